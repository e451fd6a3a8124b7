#include "app/stockmovement.h"

#include "app/datamodule.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QDateTime>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString productByCode = u"select * from produtos where pro_codigo = :pro "_s;
const QString composition = u"select * from composicao where pro_codigo = :pro order by com_produto"_s;

bool reopenOnCode(Dataset& dataset, const QString& sql, int code) {
    dataset.setSql(sql);
    dataset.setParam(u"pro"_s, code);
    dataset.open();
    return !dataset.isEmpty();
}

// Adds `quantity` (negative to deduct) to the stock of the current product.
// Another terminal may have moved it since it was read: the stock is read
// again as the row is locked, so that no terminal's movement is written over.
void moveCurrentProduct(Dataset& produto, Currency quantity) {
    const int code = produto.fieldByName(u"PRO_CODIGO"_s).asInteger();
    const ResultSet locked = produto.connection()->query(
        u"select pro_codigo from produtos where pro_codigo = :pro with lock"_s, {{u"pro"_s, code}});
    if (locked.rows.isEmpty()) return;  // deleted meanwhile: nothing to move
    // Read again now that it is held: the movement adds to the stock as it
    // is, and writes over nothing another terminal saved.
    reopenOnCode(produto, productByCode, code);
    produto.edit();
    produto.fieldByName(u"ULTIMAVENDA"_s).setValue(QDateTime(QDate::currentDate(), QTime()));
    produto.fieldByName(u"QTDATUAL"_s).setValue(produto.fieldByName(u"QTDATUAL"_s).asCurrency() + quantity);
    produto.post();
}

bool groupKeepsNoStock(Dataset& grupo, const QVariant& groupCode) {
    return grupo.locate(u"CODIGO"_s, groupCode) && grupo.fieldByName(u"ESTOQUE"_s).asString() == u"N";
}

// `sign` is -1 to deduct, +1 to give back.
void moveLine(Tdmvend& dm, int sign) {
    Dataset& produto = *dm.tblproduto;
    Dataset& compos = *dm.tblcompos;
    const Currency quantity = dm.tblitensorca->fieldByName(u"ITE_QUANTIDADE"_s).asCurrency() * sign;
    const int code = dm.tblitensorca->fieldByName(u"PRO_CODIGO"_s).asInteger();
    if (!reopenOnCode(produto, productByCode, code)) return;  // a deleted product moves nothing
    reopenOnCode(compos, composition, code);
    compos.first();
    if (!compos.isEmpty() && produto.fieldByName(u"MATERIAPRIMA"_s).asString() != u"P") {
        for (; !compos.eof(); compos.next()) {
            if (!reopenOnCode(produto, productByCode, compos.fieldByName(u"COM_PRODUTO"_s).asInteger())) continue;
            moveCurrentProduct(produto, quantity * compos.fieldByName(u"COM_QTDE"_s).asCurrency());
        }
        return;
    }
    if (groupKeepsNoStock(*dm.tblgrupo, produto.fieldByName(u"GRU_CODIGO"_s).value())) return;
    moveCurrentProduct(produto, quantity);
}

bool moveDocument(int sign) {
    Tdmvend& dm = *dmvend;
    Dataset& itens = *dm.tblitensorca;
    if (sign > 0) itens.open();  // no-op when already open
    dm.tblgrupo->refresh();  // groups changed by other screens count
    // A caller closing a whole document holds its own transaction: the
    // movement joins it and commits or rolls back with the rest.
    Connection& connection = *dm.tblproduto->connection();
    std::optional<TransactionGuard> transaction;
    if (!connection.inTransaction()) transaction.emplace(connection);
    try {
        for (itens.first(); !itens.eof(); itens.next()) moveLine(dm, sign);
        if (transaction) transaction->commit();
    } catch (...) {
        const Dataset::State state = dm.tblproduto->state();
        if (state == Dataset::State::Edit || state == Dataset::State::Insert) dm.tblproduto->cancel();
        throw;
    }
    return true;
}

}  // namespace

bool BaixaEstoque() { return moveDocument(-1); }

bool EstornaEstoque() { return moveDocument(+1); }

void refuseDeletedProducts(Connection& db, int company, int document) {
    const QVariant missing = db.value(
        u"select first 1 i.pro_codigo from itensorca i where i.emp_codigo = :emp and i.orc_numero = :orc "
        "and not exists (select 1 from produtos p where p.pro_codigo = i.pro_codigo)"_s,
        {{u"emp"_s, company}, {u"orc"_s, document}});
    if (!missing.isNull())
        throw std::runtime_error(u"O produto %1 desta venda não está mais cadastrado: foi excluído em outro terminal. "
                                 "Retire-o da venda e feche-a de novo."_s.arg(missing.toInt())
                                     .toStdString());
}
