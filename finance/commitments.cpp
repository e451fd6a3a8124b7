/*
 * Lists and totals the open payables or receivables that fall due in a range. Both entry points
 * take their joins and conditions from rowsOf and their amount from openAmountSql, so the total
 * covers the same rows as the list.
 */
#include "finance/commitments.h"

#include "finance/openentries.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;

namespace {

// The aliases p and r must match those in the from clauses of rowsOf, since the open-entry
// conditions and amounts are built on them.
EntryColumns columnsOf(Commitment kind) {
    return kind == Commitment::Payables ? EntryColumns::payable(u"p"_s) : EntryColumns::receivable(u"r"_s);
}

// The left join keeps an entry whose supplier or customer is missing, with an empty name. The text
// ends inside the where clause, so a caller can append only further conditions or an order by.
QString rowsOf(Commitment kind) {
    return (kind == Commitment::Payables
                ? u"from pagar p left join fornecedor f on f.for_codigo = p.for_codigo "
                  "where p.ctp_vencto between :dat1 and :dat2 and "_s
                : u"from receber r left join cliente c on c.cli_codigo = r.cli_codigo "
                  "where r.ctr_vencto between :dat1 and :dat2 and "_s) +
           openEntrySql(columnsOf(kind));
}

Params range(const QDate& from, const QDate& to) { return {{u"dat1"_s, from}, {u"dat2"_s, to}}; }

}  // namespace

void openCommitments(Dataset& list, Commitment kind, const QDate& from, const QDate& to) {
    const QString owed = openAmountSql(columnsOf(kind));
    list.close();
    // Both kinds return the due date as vencto and the name as clifor, but the amount owed is
    // named pagar or receber by kind.
    list.setSql(kind == Commitment::Payables
                    ? u"select p.for_codigo, p.ctp_lcto, p.ctp_vencto as vencto, f.for_nome as clifor, "
                      "%1 as pagar "_s.arg(owed) +
                          rowsOf(kind)
                    : u"select r.cli_codigo, r.ctr_lcto, r.ctr_vencto as vencto, c.cli_nome as clifor, "
                      "%1 as receber "_s.arg(owed) +
                          rowsOf(kind) + u" order by r.cli_codigo, r.ctr_lcto"_s);
    list.setParam(u"dat1"_s, from);
    list.setParam(u"dat2"_s, to);
    list.open();
}

Currency commitmentTotal(Connection& db, Commitment kind, const QDate& from, const QDate& to) {
    return valueconversion::toCurrency(
        db.value(u"select sum(%1) "_s.arg(openAmountSql(columnsOf(kind))) + rowsOf(kind), range(from, to)));
}
