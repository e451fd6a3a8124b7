#pragma once
// The sales report's selections opened on a connection (`query1`, `query2`,
// `tblreceber`) with the look-ups its outputs make per document: items,
// instalments and item cost.

#include "platform/db/backgroundreading.h"
#include "sales/reports/salesreportinput.h"
#include "sales/reports/salesselection.h"

#include <map>
#include <optional>
#include <tuple>

class Connection;

// query1 in parts, one after the other, query2 when it was read apart,
// tblreceber (as the output reads it) and the receipts' instalment forms as
// read.
struct SalesReportRows {
    std::vector<ResultSet> query1;
    std::optional<ResultSet> query2;
    ResultSet tblreceber;
    std::vector<ResultSet> instalmentForms;  // in parts
};

// The selections the filter's output prints (the others stay empty) read
// into `rows`, each on the connection it is given: on connections of their
// own they are read at the same time. The longest, query1 and the
// instalment forms, come in `parts` readings each; `db` finds where the
// parts of query1 meet when it is sorted by order number. query2 is read
// apart only when a payment form is chosen: else it is summed from query1.
std::vector<Reading> salesReportReadings(Connection& db, const SalesFilter& filter, SalesReportRows& rows,
                                         int parts = 2);

// The selections one after the other on `db`. `rowsRead` is told the rows
// read so far of each; false stops the reading with ReadingStopped.
SalesReportRows readSalesReportRows(Connection& db, const SalesFilter& filter, const RowsRead& rowsRead = {});

class SalesReportData {
public:
    SalesReportData(Connection& db, const SalesFilter& filter)
        : SalesReportData(db, filter, readSalesReportRows(db, filter)) {}
    // Rows read already, maybe on another connection; `db` serves the look-ups.
    SalesReportData(Connection& db, const SalesFilter& filter, SalesReportRows rows);

    const ResultSet& query1() const { return query1_; }
    const ResultSet& query2() const { return query2_; }
    const ResultSet& tblreceber() const { return tblreceber_; }

    ResultSet items(int company, int document) const;  // tblitens
    // tblpagamento, for the receipts: empty when the document has no such
    // instalment, its form is gone or its form counts its receipts.
    QString instalmentCredit(int company, int document, int instalment) const;
    Currency documentCost(int company, int document) const;  // tbltotcus

    // What the printed layouts read, with the screen's options.
    SalesReportInput layoutInput(const QString& fantasia, const QDateTime& now) const;

private:
    Connection& db_;
    SalesFilter filter_;
    ResultSet query1_, query2_, tblreceber_;
    // A year's receipts ask for hundreds of thousands: one reading serves them.
    std::map<std::tuple<int, int, int>, QString> instalmentCredits_;
};
