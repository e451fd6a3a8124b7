#pragma once
// What the sales report's printed layouts read from the sales report screen:
// its selections, the documents' items and instalments, and its options.

#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QDateTime>
#include <functional>

struct SalesReportInput {
    QString fantasia;  // EMP_FANTASIA of the current company
    QDate from, to;
    QDateTime now;
    const ResultSet* documents = nullptr;  // query1
    const ResultSet* formTotals = nullptr;  // query2
    const ResultSet* receipts = nullptr;  // tblreceber
    // `tblitens`: the items of a document.
    std::function<ResultSet(int company, int document)> items;
    // `tblpagamento`: FPG_CREDITO of the form of a document's instalment; empty when none.
    std::function<QString(int company, int document, int instalment)> instalmentCredit;
    // `tbltotcus`: the summed item cost of a document.
    std::function<Currency(int company, int document)> documentCost;
    bool listProducts = false;  // "Listar produtos"
    bool summaryOnly = false;  // "Somente Resumo"
    bool showCost = false;  // "Exibir Custo"
    bool negativeOnly = false;  // "Somente custo negativo"
};
