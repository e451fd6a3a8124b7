/*
 * Reads the rows a sales output needs and answers the per-document questions asked while it is
 * printed. salesReportReadings turns the filter into a list of tasks, each filling its own place
 * in one SalesReportRows; readSalesReportRows runs them in turn on one connection. SalesReportData
 * takes the finished rows, joins the parts of query1 and indexes the instalment forms. Items and
 * cost go to the database at each call, while instalment forms come from that index.
 */
#include "sales/reports/salesreportdata.h"

#include "platform/db/connection.h"
#include "sales/reports/resultrow.h"

using namespace Qt::StringLiterals;

namespace {

ResultSet run(Connection& db, const Statement& statement, const RowsRead& rowsRead) {
    return queryInBatches(db, statement.sql, statement.params, rowsRead);
}

// The parts' rows one after the other.
ResultSet concatenated(std::vector<ResultSet> parts) {
    ResultSet all;
    if (parts.empty()) return all;
    // The first part is moved whole and so brings the columns; the later ones give only their
    // rows, which must therefore have the same columns in the same order.
    all = std::move(parts.front());
    for (std::size_t i = 1; i < parts.size(); ++i) {
        all.rows.reserve(all.rows.size() + parts[i].rows.size());
        for (QVariantList& row : parts[i].rows) all.rows.push_back(std::move(row));
    }
    return all;
}

// The outputs that print the totals by payment form (query2).
bool printsFormTotals(const SalesFilter& filter) {
    return filter.output == SalesOutput::Report || filter.output == SalesOutput::MadeReport;
}

}  // namespace

std::vector<Reading> salesReportReadings(Connection& db, const SalesFilter& filter, SalesReportRows& rows, int parts) {
    std::vector<Reading> readings;
    const std::vector<Statement> documents = salesDocumentParts(db, filter, parts);
    // Sized before any task is made: the tasks keep references to the elements, and a later resize
    // could leave them dangling. For the same reason `rows` must outlive the tasks.
    rows.query1.resize(documents.size());
    for (std::size_t i = 0; i < documents.size(); ++i)
        readings.push_back([&part = rows.query1[i], statement = documents[i]](
                               Connection& db, const RowsRead& rowsRead) { part = run(db, statement, rowsRead); });
    const SalesOutput output = filter.output;
    if (printsFormTotals(filter) && filter.paymentForm)
        readings.push_back(
            [&rows, filter](Connection& db, const RowsRead&) { rows.query2 = paymentFormSummary(db, filter); });
    // The roll lists receipts by client and needs their names; the report only sums them and takes
    // the shorter selection without the client join.
    if (output == SalesOutput::Roll || output == SalesOutput::Report) {
        const Statement receipts =
            output == SalesOutput::Roll ? receiptsOfPeriod(filter) : receiptAmountsOfPeriod(filter);
        readings.push_back([&rows, receipts](Connection& db, const RowsRead& rowsRead) {
            rows.tblreceber = run(db, receipts, rowsRead);
        });
    }
    if (output == SalesOutput::Report) {
        const std::vector<Statement> instalments = instalmentFormParts(filter, parts);
        rows.instalmentForms.resize(instalments.size());
        for (std::size_t i = 0; i < instalments.size(); ++i)
            readings.push_back([&part = rows.instalmentForms[i], statement = instalments[i]](
                                   Connection& db, const RowsRead&) { part = run(db, statement, {}); });
    }
    return readings;
}

SalesReportRows readSalesReportRows(Connection& db, const SalesFilter& filter, const RowsRead& rowsRead) {
    SalesReportRows rows;
    // Every task has run before `rows` is returned, so none of their references is used
    // afterwards.
    for (const Reading& reading : salesReportReadings(db, filter, rows, 1)) reading(db, rowsRead);
    return rows;
}

SalesReportData::SalesReportData(Connection& db, const SalesFilter& filter, SalesReportRows rows)
    : db_(db), filter_(filter), query1_(concatenated(std::move(rows.query1))), tblreceber_(std::move(rows.tblreceber)) {
    // A query2 read apart wins. Otherwise it is summed from query1_, already filled by the
    // initialisers, and `db` is queried only if those totals name no form.
    if (rows.query2) query2_ = std::move(*rows.query2);
    else if (printsFormTotals(filter)) query2_ = paymentFormSummary(db, filter, paymentFormTotalsOf(query1_));
    // Columns are taken by position, in the order instalmentFormParts selects them. An instalment
    // listed by two parts keeps its first entry, as emplace ignores the second.
    for (const ResultSet& part : rows.instalmentForms)
        for (const QVariantList& form : part.rows)
            instalmentCredits_.emplace(std::tuple{form[0].toInt(), form[1].toInt(), form[2].toInt()},
                                       form[3].toString());
}

ResultSet SalesReportData::items(int company, int document) const {
    return db_.query(
        u"select * from itensorca where emp_codigo = :emp and orc_numero = :orca"
        u" order by ite_item, pro_codigo"_s,
        {{u"emp"_s, company}, {u"orca"_s, document}});
}

// A missing key gives an empty text, which receiptCounts takes as a receipt that counts.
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

// The result points at this object's rows and its functions capture `this`, so it must not outlive
// the object. The four display options keep their defaults here.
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
