#pragma once
// The selections of the products-sold report: the items of the sales
// documents of a period, filtered by the screen's choices, for each of its
// outputs. An item counts once whatever the number of its document's payment
// lines: the payment-form conditions look at those lines without joining them.

#include "reportkit/conditions.h"

#include <optional>

enum class ProductsSoldKind { Analitico, Sintetico, Extrato, Bobina };

struct ProductsSoldFilter {
    QDate from, to;
    std::optional<int> shift;  // CAX_TURNO
    bool shiftDate = false;  // the period on CAX_DATA instead of ORC_DATA
    int client = 0;  // 0: every client
    std::optional<int> salesperson, company, group, paymentForm;
    QString brand;  // empty: every brand
    int product = 0;  // 0: every product
    bool financialOnly = false;  // leave out forms "Sem Caixa"
    bool byQuantity = false;
    bool withStock = false;
    bool fiscalOnly = false;  // documents with an invoice or a coupon
    bool looseInvoices = false;  // type "A" too ("A" only for the analytic report)
    bool commissionGroups = false;
};

Statement productsSoldSelection(ProductsSoldKind kind, const ProductsSoldFilter& filter);
