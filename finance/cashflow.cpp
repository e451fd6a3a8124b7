/*
 * Builds a period's cash flow from grouped SQL sums and prints it as a landscape report. Each
 * query in buildCashFlow feeds one figure of a map keyed by date, so sums from separate tables
 * meet on the same day's row. The two daily balances are worked out only after the last query,
 * once the figures they subtract are complete. cashFlowPages then takes the finished list, carries
 * the accumulated balances from row to row and adds up the column totals.
 */
#include "finance/cashflow.h"

#include "finance/listingreport.h"
#include "finance/openentries.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/report/pagemodel.h"
#include "platform/text/numberformat.h"

#include <map>

using namespace Qt::StringLiterals;
using valueconversion::toCurrency;

namespace {

using Days = std::map<QDate, CashFlowDay>;

// Adds `value` to the figure of the row's date, making the row when it is new.
void add(Days& days, const QVariant& date, std::optional<Currency> CashFlowDay::*figure, Currency value) {
    // try_emplace keeps a row that an earlier query made, so the queries may run over the same
    // dates without wiping each other's figures. An empty figure takes the value as it is, a
    // filled one is added to: 100 from one table and 50 from another on the same day give 150.
    const QDate day = date.toDate();
    CashFlowDay& row = days.try_emplace(day, CashFlowDay{day, {}, {}, {}, {}, {}, {}}).first->second;
    row.*figure = row.*figure ? *(row.*figure) + value : value;
}

Currency absolute(Currency value) { return value < Currency(0) ? -value : value; }

// An empty figure prints as a blank cell, while a fed figure of zero still prints its digits.
QString cell(const std::optional<Currency>& value) {
    return value ? formatFloat(u"###,###,##0.00", *value) : QString();
}

}  // namespace

QList<CashFlowDay> buildCashFlow(Connection& db, const QDate& from, const QDate& to) {
    const Params period{{u"data1"_s, from}, {u"data2"_s, to}};
    Days days;
    // Open receivables by due date, each by what is still to be received on it.
    const EntryColumns receivable = EntryColumns::receivable();
    // An entry counts here when its ctr_financeira is null or 0 and openEntrySql holds it to be
    // open.
    for (const QVariantList& row :
         db.query(u"select ctr_vencto, sum(%1) from receber where coalesce(ctr_financeira, 0) = 0 and %2 "
                  "and ctr_vencto between :data1 and :data2 group by ctr_vencto"_s.arg(openAmountSql(receivable),
                                                                                       openEntrySql(receivable)),
                  period)
             .rows) {
        // A day with open receivables shows zeros rather than blanks in these columns, even when
        // nothing was paid or received on it. Adding 0 leaves a figure already there unchanged.
        for (auto figure : {&CashFlowDay::receber, &CashFlowDay::saldo, &CashFlowDay::apagar, &CashFlowDay::pagar})
            add(days, row.at(0), figure, Currency(0));
        add(days, row.at(0), &CashFlowDay::areceber, toCurrency(row.at(1)));
    }
    // Money received is read from both tables by payment date, and add() joins the two sums when
    // they share a day. The table name is put into the text because SQL parameters can carry only
    // values.
    for (const QString& table : {u"receber"_s, u"recebido"_s})
        for (const QVariantList& row :
             db.query(u"select ctr_pgto, sum(ctr_credito) from %1 where coalesce(ctr_financeira, 0) = 0 "
                      "and ctr_pgto between :data1 and :data2 group by ctr_pgto"_s.arg(table),
                      period)
                 .rows)
            add(days, row.at(0), &CashFlowDay::receber, toCurrency(row.at(1)));
    // What is still owed on each payable due; one paid in full or beyond owes nothing.
    const EntryColumns payable = EntryColumns::payable();
    // The open test sits inside the sum, not in the where clause, so a due date whose payables are
    // all settled still returns a row, with 0, and the day appears in the flow. With 80 still owed
    // on one entry and another settled on the same date, the sum is 80.
    for (const QVariantList& row :
         db.query(u"select ctp_vencto, sum(case when %1 then %2 else 0 end) from pagar "
                  "where ctp_vencto between :data1 and :data2 group by ctp_vencto"_s.arg(openEntrySql(payable),
                                                                                       openAmountSql(payable)),
                  period)
             .rows)
        add(days, row.at(0), &CashFlowDay::apagar, toCurrency(row.at(1)));
    for (const QVariantList& row : db.query(u"select ctp_dtpg, sum(ctp_credito) from pagar "
                                            "where ctp_dtpg between :data1 and :data2 group by ctp_dtpg"_s,
                                            period)
                                       .rows)
        add(days, row.at(0), &CashFlowDay::pagar, toCurrency(row.at(1)));

    QList<CashFlowDay> flow;
    // The map is ordered by its key, so the days come out by date without a sort. Days that no
    // query returned have no row.
    for (auto& [date, day] : days) {
        // Signs are dropped before the balances are taken: a paid sum of -30 against 100 received
        // must give 70, where subtracting the raw value would give 130.
        for (auto figure : {&CashFlowDay::pagar, &CashFlowDay::receber, &CashFlowDay::areceber})
            if (day.*figure) day.*figure = absolute(*(day.*figure));
        day.saldo = day.receber.value_or(Currency()) - day.pagar.value_or(Currency());
        day.saldoa = day.areceber.value_or(Currency()) - day.apagar.value_or(Currency());
        flow.append(day);
    }
    return flow;
}

PageModel cashFlowPages(const QList<CashFlowDay>& days, const QString& company, const QDate& from, const QDate& to) {
    const QList<ListingColumn> columns{{u"Data"_s, 22},
                                       {u"Recebidos"_s, 27, true},
                                       {u"Pagos"_s, 27, true},
                                       {u"Saldo Diário"_s, 27, true},
                                       {u"Saldo Acumulado"_s, 27, true},
                                       {u"A Receber"_s, 27, true},
                                       {u"A Pagar"_s, 27, true},
                                       {u"Saldo Diário"_s, 27, true},
                                       {u"Saldo Acumulado"_s, 27, true}};
    const QList<ListingColumn> groups{{{}, 22}, {u"Saldo Realizado"_s, 114}, {u"Saldo a Realizar"_s, 114}};
    ListingReport report(u"Fluxo de Caixa"_s,
                         {company, u"Fluxo de Caixa"_s,
                          u"Período: "_s + from.toString(u"dd/MM/yyyy"_s) + u" A "_s + to.toString(u"dd/MM/yyyy"_s)},
                         columns, QPageLayout::Landscape, groups);
    // Both accumulated balances start at 0 on the first listed day, with no balance brought in
    // from before the period. Daily balances of 100 and -30 print as 100 and then 70.
    Currency realised, expected, received, paid, toReceive, toPay;
    for (const CashFlowDay& day : days) {
        realised += day.saldo.value_or(Currency());
        expected += day.saldoa.value_or(Currency());
        received += day.receber.value_or(Currency());
        paid += day.pagar.value_or(Currency());
        toReceive += day.areceber.value_or(Currency());
        toPay += day.apagar.value_or(Currency());
        // The cells follow the order of the columns above. The running sums are updated before
        // this row, so each accumulated balance includes its own day.
        report.row({day.date.toString(u"dd/MM/yyyy"_s), cell(day.receber), cell(day.pagar), cell(day.saldo),
                    cell(realised), cell(day.areceber), cell(day.apagar), cell(day.saldoa), cell(expected)});
    }
    auto total = [](Currency value) { return formatFloat(u"#,###,##0.00", value); };
    // The cells under the realised daily and accumulated balances stay empty, and the row ends at
    // the payable total, leaving the last two columns without one.
    report.total({u"TOTAIS"_s, total(received), total(paid), {}, {}, total(toReceive), total(toPay)});
    return report.pages();
}
