/*
 * Adds back to stock what stockMoves derives from one sales line, one product update per move.
 */
#include "sales/orders/stockreturn.h"

#include "app/stockmovement.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/sqlvalue.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

void giveBackLineStock(Connection& db, int product, Currency quantity) {
    // With no moves nothing is updated. A null qtdatual counts as zero, so such a product ends at
    // exactly the quantity given back.
    for (const StockMove& move : stockMoves(db, product, quantity))
        // pro_enviar: the product changed, as every post of the shared product dataset marks it.
        db.execute(
            u"update produtos set qtdatual = coalesce(qtdatual, 0) + :qtd, ultimavenda = :hoje, pro_enviar = 1 "
            "where pro_codigo = :pro"_s,
            {{u"qtd"_s, currencyValue(move.quantity)},
             {u"hoje"_s, QDateTime(shopToday(), QTime())},
             {u"pro"_s, move.product}});
}
