#pragma once
// Products sold in a period per supplier (each product under every supplier
// it is linked to) or per product group: their selections and their text
// reports, one implementation with the differences of the two.

#include "reportkit/conditions.h"

#include <QDateTime>
#include <optional>

class TextReport;

enum class SoldBy { Supplier, Group };

struct SoldByFilter {
    QDate from, to;
    std::optional<int> company, salesperson;
    int supplier = 0;  // 0: all
    bool financialOnly = false;  // "Somente com movimentação financeira"
    bool fiscalOnly = false;  // "Fiscal" (groups)
};

// Supplier: FORNECEDOR, FOR_NOME, GRU_CODIGO, NOME, PRO_CODIGO, PRO_DESCRICAO,
// QUANTIDATE, UNITARIO, TOTAL, TOTCUS, DESCONTO, QTDATUAL. Group:
// GRU_CODIGO, NOME, QUANTIDATE, TOTAL. Largest quantity first.
Statement soldBySelection(SoldBy kind, const SoldByFilter& filter);

struct SoldByHeading {
    QString company;  // with " - Todas" when no company is chosen
    QDate from, to, today;
    QString salesperson;  // empty: none chosen
    bool supplierTyped = false;  // the supplier code is not empty
    QString supplierName;
};

TextReport soldByTextReport();
void printSoldBy(TextReport& report, SoldBy kind, const SoldByHeading& heading, const ResultSet& rows);
