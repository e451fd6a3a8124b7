#include "app/stockmovement.h"

#include "app/datamodule.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QDateTime>

namespace {

const QString productByCode = QStringLiteral("select * from produtos where pro_codigo = :pro ");
const QString composition = QStringLiteral("select * from composicao where pro_codigo = :pro order by com_produto");

bool reopen(Dataset& dataset, const QString& sql, int code) {
    dataset.setSql(sql);
    dataset.setParam(QStringLiteral("pro"), code);
    dataset.open();
    return !dataset.isEmpty();
}

// Adds `quantity` (negative to deduct) to the stock of the current product.
void moveCurrentProduct(Dataset& produto, Currency quantity) {
    produto.edit();
    produto.fieldByName(QStringLiteral("ULTIMAVENDA")).setValue(QDateTime(QDate::currentDate(), QTime()));
    Field& stock = produto.fieldByName(QStringLiteral("QTDATUAL"));
    stock.setValue(stock.asCurrency() + quantity);
    produto.post();
}

bool groupKeepsNoStock(Dataset& grupo, const QVariant& groupCode) {
    return grupo.locate(QStringLiteral("CODIGO"), groupCode) &&
           grupo.fieldByName(QStringLiteral("ESTOQUE")).asString() == u"N";
}

// `sign` is -1 to deduct, +1 to give back.
void moveLine(Tdmvend& dm, int sign) {
    Dataset& produto = *dm.tblproduto;
    Dataset& compos = *dm.tblcompos;
    const Currency quantity = dm.tblitensorca->fieldByName(QStringLiteral("ITE_QUANTIDADE")).asCurrency() * sign;
    const int code = dm.tblitensorca->fieldByName(QStringLiteral("PRO_CODIGO")).asInteger();
    if (!reopen(produto, productByCode, code)) return;   // a deleted product moves nothing
    reopen(compos, composition, code);
    compos.first();
    if (!compos.isEmpty() && produto.fieldByName(QStringLiteral("MATERIAPRIMA")).asString() != u"P") {
        for (; !compos.eof(); compos.next()) {
            if (!reopen(produto, productByCode, compos.fieldByName(QStringLiteral("COM_PRODUTO")).asInteger())) continue;
            moveCurrentProduct(produto, quantity * compos.fieldByName(QStringLiteral("COM_QTDE")).asCurrency());
        }
        return;
    }
    if (groupKeepsNoStock(*dm.tblgrupo, produto.fieldByName(QStringLiteral("GRU_CODIGO")).value())) return;
    moveCurrentProduct(produto, quantity);
}

bool moveDocument(int sign) {
    Tdmvend& dm = *dmvend;
    Dataset& itens = *dm.tblitensorca;
    if (sign > 0) itens.open();   // no-op when already open
    dm.tblgrupo->refresh();        // groups changed by other screens count
    TransactionGuard transaction(*dm.tblproduto->connection());
    try {
        for (itens.first(); !itens.eof(); itens.next()) moveLine(dm, sign);
        transaction.commit();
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
