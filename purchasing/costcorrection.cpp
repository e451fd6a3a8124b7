/*
 * Walks the sales items of a period and rewrites the stored cost of those that fail
 * costNeedsCorrection's test. Counting, reading and updating happen inside one transaction,
 * committed after the last batch. A failed update is counted and the walk goes on, while an error
 * in reading leaves the function before the commit.
 */
#include "purchasing/costcorrection.h"

#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"

#include <QDateTime>

#include <memory>

using namespace Qt::StringLiterals;
using namespace valueconversion;

// Negative costs qualify as well as zero. A cost of 12 against a sale of 10 qualifies, but against
// a sale of 0 it does not, as there is no positive price to compare with.
bool costNeedsCorrection(Currency totalCost, Currency saleTotal) {
    return totalCost <= Currency() || (totalCost > saleTotal && saleTotal > Currency());
}

Currency correctedCost(Currency quantity, Currency productCost) { return quantity * productCost; }

// Rounds the four-decimal product to the column's two: 3 x 1.115 = 3.345 is stored as 3.35.
Currency storedCost(Currency cost) { return cost.rounded(2, Rounding::HalfUp); }

CostCorrectionResult correctCostOfSales(Connection& db, const QDate& from, const QDate& to,
                                        const std::function<void(int done, int total)>& progress) {
    // The end is the midnight after the last day and is excluded, so for 1 to 31 March everything
    // before 1 April counts, whatever its time of day.
    const Params period{{u"de"_s, QDateTime(from, QTime())}, {u"ate"_s, QDateTime(to.addDays(1), QTime())}};
    // Shared by the count and the cursor, so that the total given to `progress` matches the rows
    // read.
    const QString items =
        u" from orcamento o join itensorca i on i.emp_codigo = o.emp_codigo and i.orc_numero = o.orc_numero "
        "left join produtos p on p.pro_codigo = i.pro_codigo where o.orc_data >= :de and o.orc_data < :ate"_s;
    TransactionGuard transaction(db);
    CostCorrectionResult result;
    // Documents without items bring no row: there is nothing of theirs to correct.
    result.rows = db.value(u"select count(*)"_s + items, period).toInt();
    // Read a batch at a time: a month of a busy shop does not fit in memory at once.
    const std::unique_ptr<Cursor> cursor = db.openCursor(
        u"select i.emp_codigo, i.orc_numero, i.pro_codigo, i.ite_item, i.ite_quantidade, i.ite_total, "
        "i.ite_totcusto, p.custo"_s +
            items,
        period);
    int done = 0;
    QList<QVariantList> batch;
    while (!cursor->atEnd()) {
        batch.clear();
        cursor->fetch(1000, batch);
        for (const QVariantList& row : batch) {
            if (costNeedsCorrection(toCurrency(row[6]), toCurrency(row[5]))) {
                // Caught per item, so one refused update does not end the run.
                try {
                    db.execute(
                        u"update itensorca set ite_totcusto = :valcus where emp_codigo = :emp and "
                        "orc_numero = :orca and pro_codigo = :pro and ite_item = :item"_s,
                        {{u"valcus"_s,
                          currencyValue(storedCost(correctedCost(toCurrency(row[4]), toCurrency(row[7]))))},
                         {u"emp"_s, row[0]},
                         {u"orca"_s, row[1]},
                         {u"pro"_s, row[2]},
                         {u"item"_s, row[3]}});
                    ++result.corrected;
                } catch (const std::exception&) {
                    ++result.failed;
                }
            }
            // Called for every row read, corrected or not, so `done` climbs to the row count.
            if (progress) progress(++done, result.rows);
        }
    }
    transaction.commit();
    return result;
}
