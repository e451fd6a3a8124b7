#pragma once
// The commission report's figures per salesperson, on the sales of a period
// or on the receivables paid in it, and its three prints: the A4 text
// reports of both bases and the sales summary of the receipt printer.

#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QList>

class ReceiptRoll;
class TextReport;

struct CommissionLine {
    int code = 0;  // FUN_CODIGO
    QString name;  // FUN_NOME
    Currency sales;  // net sales, or the amount received
    Currency commission;
    Currency participation;  // percent of the gross total (sales basis)
    Currency items;  // whole items (sales basis)
    Currency cost;  // sales basis
};

struct CommissionSummary {
    QList<CommissionLine> lines;  // one per run of rows of one name
    Currency sales, commission, cost;
};

// From the rows of salesSummarySelection: each document's discount spread
// over its rows by their share of its gross value.
CommissionSummary salesBasisSummary(const ResultSet& rows);
// From the rows of receivedSelection: each entry's credit once, each item's
// commission from the share of its document the entry paid (the item's full
// commission from 101 % on).
CommissionSummary receivedBasisSummary(const ResultSet& rows);

struct CommissionHeading {
    QString company;  // EMP_DESCRICAO
    QDate from, to, today;
    bool withCost = false;  // "Com custo (somente A4)"
};

TextReport commissionTextReport();
void printSalesBasis(TextReport& report, const CommissionHeading& heading, const CommissionSummary& summary);
void printReceivedBasis(TextReport& report, const CommissionHeading& heading, const CommissionSummary& summary);
// The 60-column sales summary of the receipt printer.
void writeCommissionRoll(ReceiptRoll& roll, const CommissionHeading& heading, const CommissionSummary& summary);
