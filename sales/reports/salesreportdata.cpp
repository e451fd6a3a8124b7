#include "sales/reports/salesreportdata.h"

#include "platform/db/connection.h"
#include "sales/reports/resultrow.h"

using namespace Qt::StringLiterals;

namespace {

ResultSet run(Connection& db, const Statement& statement, const RowsRead& rowsRead) {
    return queryInBatches(db, statement.sql, statement.params, rowsRead);
}

}  // namespace

std::vector<Reading> salesReportReadings(const SalesFilter& filter, SalesReportRows& rows) {
    return {[&rows, filter](Connection& db, const RowsRead& rowsRead) {
                rows.query1 = run(db, salesDocuments(filter), rowsRead);
            },
            [&rows, filter](Connection& db, const RowsRead&) { rows.query2 = paymentFormSummary(db, filter); },
            [&rows, filter](Connection& db, const RowsRead& rowsRead) {
                rows.tblreceber = run(db, receiptsOfPeriod(filter), rowsRead);
            },
            [&rows, filter](Connection& db, const RowsRead&) {
                rows.instalmentForms = run(db, instalmentFormsOfPeriod(filter), {});
            }};
}

SalesReportRows readSalesReportRows(Connection& db, const SalesFilter& filter, const RowsRead& rowsRead) {
    SalesReportRows rows;
    for (const Reading& reading : salesReportReadings(filter, rows)) reading(db, rowsRead);
    return rows;
}

SalesReportData::SalesReportData(Connection& db, const SalesFilter& filter, SalesReportRows rows)
    : db_(db), filter_(filter), query1_(std::move(rows.query1)), query2_(std::move(rows.query2)),
      tblreceber_(std::move(rows.tblreceber)) {
    for (const QVariantList& form : rows.instalmentForms.rows)
        instalmentCredits_.emplace(std::tuple{form[0].toInt(), form[1].toInt(), form[2].toInt()}, form[3].toString());
}

ResultSet SalesReportData::items(int company, int document) const {
    return db_.query(
        u"select * from itensorca where emp_codigo = :emp and orc_numero = :orca"
        u" order by ite_item, pro_codigo"_s,
        {{u"emp"_s, company}, {u"orca"_s, document}});
}

QString SalesReportData::instalmentCredit(int company, int document, int instalment) const {
    const auto found = instalmentCredits_.find({company, document, instalment});
    return found == instalmentCredits_.end() ? QString() : found->second;
}

Currency SalesReportData::documentCost(int company, int document) const {
    return moneyOf(
        db_.value(u"select sum(ite_totcusto) as custo from itensorca where emp_codigo = :emp"
                  u" and orc_numero = :orc"_s,
                  {{u"emp"_s, company}, {u"orc"_s, document}}));
}

SalesReportInput SalesReportData::layoutInput(const QString& fantasia, const QDateTime& now) const {
    SalesReportInput in;
    in.fantasia = fantasia;
    in.from = filter_.from;
    in.to = filter_.to;
    in.now = now;
    in.documents = &query1_;
    in.formTotals = &query2_;
    in.receipts = &tblreceber_;
    in.items = [this](int company, int document) { return items(company, document); };
    in.instalmentCredit = [this](int c, int d, int i) { return instalmentCredit(c, d, i); };
    in.documentCost = [this](int company, int document) { return documentCost(company, document); };
    return in;
}
