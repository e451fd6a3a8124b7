#include "sales/orders/stockreturn.h"

#include "platform/db/connection.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

void addStock(Connection& db, const QVariant& product, Currency quantity) {
    // pro_enviar: the product changed, as every post of the shared product dataset marks it.
    db.execute(
        u"update produtos set qtdatual = coalesce(qtdatual, 0) + :qtd, ultimavenda = :hoje, pro_enviar = 1 "
        "where pro_codigo = :pro"_s,
        {{u"qtd"_s, currencyValue(quantity)},
         {u"hoje"_s, QDateTime(QDate::currentDate(), QTime())},
         {u"pro"_s, product}});
}

}  // namespace

void giveBackLineStock(Connection& db, int product, Currency quantity) {
    const ResultSet found = db.query(
        u"select p.materiaprima, g.estoque, g.codigo from produtos p left join grupo g on g.codigo = p.gru_codigo "
        "where p.pro_codigo = :pro"_s,
        {{u"pro"_s, product}});
    if (found.rows.isEmpty()) return;  // a deleted product moves nothing
    const QVariantList& row = found.rows.first();
    const ResultSet components =
        db.query(u"select com_produto, com_qtde from composicao where pro_codigo = :pro order by com_produto"_s,
                 {{u"pro"_s, product}});
    if (!components.rows.isEmpty() && valueconversion::toText(row[0]) != u"P") {
        for (const QVariantList& component : components.rows)
            addStock(db, component[0], quantity * valueconversion::toCurrency(component[1]));
        return;
    }
    const bool groupFound = !row[2].isNull();
    if (groupFound && valueconversion::toText(row[1]) == u"N") return;
    addStock(db, product, quantity);
}
