#pragma once
// The printed outputs of the products-sold report: "Sintético" and
// "Extrato" on 132 columns of a dot-matrix page, and the list of the
// receipt printer.

#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QDateTime>

class ReceiptRoll;
class TextReport;

// What the headers show.
struct ProductsSoldHeading {
    QString company;  // the company header text
    QString fantasia;  // EMP_FANTASIA, for the receipt printer
    QDate from, to;
    QString brand;  // empty: none chosen
    QString salesperson;  // empty: none chosen
    bool clientTyped = false;  // Edit1 not empty
    QString clientName;
    QDateTime now;
};

// The page settings of both text reports.
TextReport productsSoldTextReport();

// Rows of the selection `tblmov`; without the privilege no price, discount,
// total nor "Total Geral".
void printSintetico(TextReport& report, const ProductsSoldHeading& heading, const ResultSet& rows, bool privileged);
// Rows of `tblextrato`; `byQuantity`: one row per product, without dates.
void printExtrato(TextReport& report, const ProductsSoldHeading& heading, const ResultSet& rows, bool byQuantity);
// The receipt-printer list of the rows of the roll selection.
void writeProductsSoldRoll(ReceiptRoll& roll, const ProductsSoldHeading& heading, const ResultSet& rows);
