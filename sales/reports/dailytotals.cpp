/*
 * Adds up sales amounts by date in one pass, relying on the rows of an order standing next to each
 * other.
 */
#include "sales/reports/dailytotals.h"

#include "sales/reports/resultrow.h"

using namespace Qt::StringLiterals;

std::map<QDate, Currency> dailyTotals(const ResultSet& documents, const QString& tipoTela,
                                      const std::function<void(int row)>& step) {
    std::map<QDate, Currency> totals;
    const bool perDocument = tipoTela == u"NORMAL";
    int previousOrder = 0;
    int index = 0;
    for (const ResultRow row : rowsOf(documents)) {
        if (step) step(index++);
        const int order = row.integer(u"ORC_PEDIDO"_s);
        if (perDocument) {
            // With ORD_NUMERO 0, orders 7, 7, 8 count the first 7 and the 8; a row whose
            // ORC_PEDIDO equals its ORD_NUMERO counts even when repeated.
            const bool repeated = order == previousOrder && order != row.integer(u"ORD_NUMERO"_s);
            previousOrder = order;
            if (repeated) continue;
        }
        totals[row.date(u"ORC_DATA"_s)] += row.money(perDocument ? u"ONF_TOTAL"_s : u"OPG_REAL"_s);
    }
    return totals;
}
