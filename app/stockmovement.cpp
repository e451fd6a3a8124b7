#include "app/stockmovement.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"

#include <QDateTime>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString productByCode = u"select * from produtos where pro_codigo = :pro "_s;

bool reopenOnCode(Dataset& dataset, const QString& sql, int code) {
    dataset.setSql(sql);
    dataset.setParam(u"pro"_s, code);
    dataset.open();
    return !dataset.isEmpty();
}

// Adds `quantity` (negative to deduct) to the stock of product `code`.
// Another terminal may have moved it: the row is locked first and only then
// read, so that the movement adds to the stock as it is and writes over
// nothing another terminal saved.
void moveProduct(Dataset& produto, int code, Currency quantity) {
    const ResultSet locked = produto.connection()->query(
        u"select pro_codigo from produtos where pro_codigo = :pro with lock"_s, {{u"pro"_s, code}});
    if (locked.rows.isEmpty()) return;  // deleted meanwhile: nothing to move
    reopenOnCode(produto, productByCode, code);
    produto.edit();
    produto.fieldByName(u"ULTIMAVENDA"_s).setValue(QDateTime(shopToday(), QTime()));
    produto.fieldByName(u"QTDATUAL"_s).setValue(produto.fieldByName(u"QTDATUAL"_s).asCurrency() + quantity);
    produto.post();
}

// `sign` is -1 to deduct, +1 to give back.
void moveLine(Tdmvend& dm, int sign) {
    Dataset& produto = *dm.tblproduto;
    const Currency quantity = dm.tblitensorca->fieldByName(u"ITE_QUANTIDADE"_s).asCurrency() * sign;
    const int code = dm.tblitensorca->fieldByName(u"PRO_CODIGO"_s).asInteger();
    for (const StockMove& move : stockMoves(*produto.connection(), code, quantity))
        moveProduct(produto, move.product, move.quantity);
}

bool moveDocument(int sign) {
    Tdmvend& dm = *dmvend;
    Dataset& itens = *dm.tblitensorca;
    if (sign > 0) itens.open();  // no-op when already open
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

QList<StockMove> stockMoves(Connection& db, int product, Currency quantity) {
    const ResultSet found = db.query(
        u"select p.materiaprima, g.estoque from produtos p left join grupo g on g.codigo = p.gru_codigo "
        "where p.pro_codigo = :pro"_s,
        {{u"pro"_s, product}});
    if (found.rows.isEmpty()) return {};
    QList<StockMove> moves;
    if (valueconversion::toText(found.rows[0][0]).trimmed() != u"P") {
        const ResultSet components = db.query(
            u"select com_produto, com_qtde from composicao where pro_codigo = :pro order by com_produto"_s,
            {{u"pro"_s, product}});
        for (const QVariantList& component : components.rows)
            moves << StockMove{int(valueconversion::toInt64(component[0])),
                               quantity * valueconversion::toCurrency(component[1])};
        if (!moves.isEmpty()) return moves;
    }
    if (valueconversion::toText(found.rows[0][1]).trimmed() == u"N") return {};
    return {StockMove{product, quantity}};
}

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
