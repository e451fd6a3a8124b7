#pragma once
// The selections of the commission report: the sales of a period summed per
// salesperson and document, and the receivables paid in a period with the
// items of their documents.

#include "reportkit/conditions.h"

#include <optional>

struct CommissionFilter {
    QDate from, to;
    std::optional<int> salesperson;  // empty: all
    bool itemSalesperson = false;  // store type "BARB": each item's own salesperson
};

// FUN_NOME, FUN_CODIGO, CUSTO, TOTAL, FUN_COMISSAO, ITENS, ORC_PEDIDO,
// ORC_DESCONTO, ONF_TOTAL; ordered by FUN_NOME.
Statement salesSummarySelection(const CommissionFilter& filter);

// One row per receivable entry and item of its document: FUN_CODIGO,
// FUN_NOME, FUN_COMISSAO, EMP_CODIGO, CTR_LCTO, ORC_NUMERO, CTR_CREDITO,
// ONF_TOTAL, ITE_TOTAL, COMISSAO (the product's rate); ordered by salesperson,
// document and entry. Takes only the period.
Statement receivedSelection(const QDate& from, const QDate& to);
