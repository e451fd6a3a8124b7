#pragma once
// The quote screens' order and quote on the dot-matrix printer: 132 columns
// at 17 characters per inch, a header on every page, the items, totals,
// instalments, signature and observations.

#include "sales/orders/quotevariant.h"

class TextReport;
struct QuotePrintData;
struct TextReportSettings;

// The report as the screens open it; `pageLines` 33 or 66.
TextReportSettings quoteReportSettings(int pageLines);

// The order: header, body and, for `received` (furniture shops' stores),
// the footer of who received it.
void ImprimeRDPedido(TextReport& report, const QuotePrintData& d, QuoteVariant variant, bool received);

// The resellers' quote; `noPayments` (EMP_DIGITO "S") leaves out the
// payments and the notice of prices.
void ImprimeRDOrcamento(TextReport& report, const QuotePrintData& d, bool noPayments);
