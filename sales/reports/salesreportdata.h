#pragma once
// The sales report's selections opened on a connection (`query1`, `query2`,
// `tblreceber`) with the look-ups its outputs make per document: items,
// instalments and item cost.

#include "sales/reports/salesreportinput.h"
#include "sales/reports/salesselection.h"

class Connection;

class SalesReportData {
public:
    SalesReportData(Connection& db, const SalesFilter& filter);

    const ResultSet& query1() const { return query1_; }
    const ResultSet& query2() const { return query2_; }
    const ResultSet& tblreceber() const { return tblreceber_; }

    ResultSet items(int company, int document) const;  // tblitens
    QString instalmentCredit(int company, int document, int instalment) const;  // tblpagamento
    Currency documentCost(int company, int document) const;  // tbltotcus

    // What the printed layouts read, with the screen's options.
    SalesReportInput layoutInput(const QString& fantasia, const QDateTime& now) const;

private:
    Connection& db_;
    SalesFilter filter_;
    ResultSet query1_, query2_, tblreceber_;
};
