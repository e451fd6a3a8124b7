/*
 * Gives each client's receivables of a period one common due date and boleto number.
 * moveBillingDueDates finds each client's first and last entry dates, derives both values from
 * them and updates the entries still open to change.
 */
#include "finance/billingduedates.h"

#include "platform/db/connection.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

QDate billingDueDate(QDate firstPurchase, QDate lastPurchase) {
    // The span cancels out to first + 31 + span / 2, halves rounded down. Purchases from 1 to 11
    // March give a span of 10, so 11 March plus 26 days: 6 April.
    const qint64 span = firstPurchase.daysTo(lastPurchase);
    return lastPurchase.addDays(16 - span + 15 + span / 2);
}

QString billingBoletoNumber(QDate dueDate, int client) {
    return dueDate.toString(u"ddMM"_s) + u"%1"_s.arg(dueDate.year() % 100, 2, 10, QChar(u'0')) +
           u"%1"_s.arg(client, 5, 10, QChar(u'0'));
}

void moveBillingDueDates(Connection& db, QDate from, QDate to) {
    if (!from.isValid() || !to.isValid()) return;
    TransactionGuard transaction(db);
    const ResultSet clients = db.query(
        u"select cli_codigo, min(ctr_data) as primeira, max(ctr_data) as ultima from receber "
        "where cli_codigo > 1 and ctr_data between :data1 and :data2 "
        "group by cli_codigo order by 3 desc"_s,
        {{u"data1"_s, QDateTime(from, QTime())}, {u"data2"_s, QDateTime(to, QTime(23, 59, 59))}});
    // The numbers written here make these entries fail this condition on a later run, so they are
    // not moved twice.
    const QString untouched =
        u" where cli_codigo = :cli and ctr_data between :data1 and :data2 "
        "and (ctr_mudavencfat is null or ctr_mudavencfat = '') and (ctr_nossonum is null or ctr_nossonum = '')"_s;
    for (const QVariantList& row : clients.rows) {
        const int client = row[0].toInt();
        const QDate dueDate = billingDueDate(row[1].toDate(), row[2].toDate());
        const Params params{{u"cli"_s, client},
                            {u"data1"_s, row[1]},
                            {u"data2"_s, row[2]},
                            {u"vencto"_s, QDateTime(dueDate, QTime())},
                            {u"nosso"_s, billingBoletoNumber(dueDate, client)}};
        db.execute(u"update receber set ctr_vencto = :vencto, ctr_nossonum = :nosso"_s + untouched, params);
    }
    transaction.commit();
}
