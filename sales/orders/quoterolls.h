#pragma once
// The receipt-roll texts of the quote screens' orders and quotes, as lines:
// the "EPSON" layout (a 12-space margin, condensed) and the layouts of the
// other models. The first line carries the model's start-up bytes.

#include "sales/orders/quotevariant.h"

#include <QStringList>
#include <vector>

struct QuotePrintData;

struct RollOptions {
    bool twoLineDescriptions = false;  // PEDIDO2LINHAS other than "N"
    int copies = 1;  // VIASBOBINA
};

// The "EPSON" model: the document, a second copy when asked, the feed.
QStringList ImprimeBobinaEpson(const QuotePrintData& d, QuoteVariant variant, const RollOptions& options);

// The resellers' layout for the other models; `model` is BOBINAM.
QStringList ImprimeBobina(const QuotePrintData& d, const QString& model);

// The furniture shops' layout for the other models: one list per write to
// the port, the second only with two copies.
std::vector<QStringList> ImprimeBobinaMoveis(const QuotePrintData& d, const RollOptions& options);

// The start-up bytes of the other models' order roll by BOBINAM in upper case.
QString rollStartFor(const QString& model);
