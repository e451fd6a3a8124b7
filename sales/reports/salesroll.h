#pragma once
// The sales report's list for the receipt printer: the documents of the
// selection once each (by form with subtotals, or with their items), and the
// receipts of the period.

#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QDateTime>
#include <functional>

class ReceiptRoll;

struct SalesRollInput {
    QString company;  // EMP_DESCRICAO
    QDateTime now;
    QDate from, to;
    bool orcamentos = false;  // "Situação" "Orçamentos"
    bool listProducts = false;
    const ResultSet* documents = nullptr;  // query1
    const ResultSet* receipts = nullptr;  // tblreceber
    // FPG_DESCRICAO of a payment form code.
    std::function<QString(int form)> formName;
    // The items of a document (`tblitens`): PRO_DESCRICAO, ITE_QUANTIDADE, ITE_TOTAL.
    std::function<ResultSet(int company, int document)> items;
};

void writeSalesRoll(ReceiptRoll& roll, const SalesRollInput& input);
