#pragma once
// The purchases report: the goods receipts of a period, optionally of one
// company, supplier and product, as an analytic list of their lines or as a
// one-line-per-receipt text summary.

#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QString>

#include <optional>

class Connection;
struct ResultSet;
class TextReport;

struct PurchaseReportFilter {
    // COM_DATA, both included; empty selects nothing. A receipt incomplete and
    // not dated yet is in every period.
    QDate first, last;
    std::optional<int> company, supplier, product;
};

// "INCOMPLETA" for a receipt not saved whole (COM_INCOMPLETE), else empty.
QString incompleteMark(const QVariant& incomplete);

// The chosen company's description; with none, the first company's followed
// by " - Todas".
QString purchaseReportTitle(Connection& db, std::optional<int> company);

// Every receipt line that passes the filter with its header and FOR_NOME,
// ordered by date, supplier name, number and series.
ResultSet purchaseLines(Connection& db, const PurchaseReportFilter& filter);

// The 132-column summary: per receipt its filtered lines' total plus its
// whole IPI and freight less its discount, and the grand total.
void printPurchaseSummary(TextReport& report, Connection& db, const PurchaseReportFilter& filter, const QString& title,
                          const QDate& today);

// The summary's text report settings: 132 columns, 66 lines, 17 cpi.
TextReport purchaseSummaryReport();
