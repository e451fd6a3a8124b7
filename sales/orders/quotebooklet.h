#pragma once
// The payment booklet of a closed order: one sheet per receivable, with a
// stub for the customer and one for the store, on pre-printed booklet forms
// at the positions of section [CARNE] of juxdados.ini, or on the receipt
// roll. The instalments are numbered "01/03", the down payment "Entrada".

#include "sales/orders/quoteprintdata.h"
#include "sales/orders/quotevariant.h"

#include <QList>
#include <QStringList>

class Connection;
class IniFile;
class TextReport;

struct BookletSheet {
    QuotePrintData::Receivable receivable;  // CTR_TITULAR as numbered
    int instalment = 0;  // from 1; 0 for the down payment
    int instalments = 0;  // the highest CTR_ORDEM
    bool isDownPayment() const { return instalment == 0; }
};

// The order's receivables in CTR_ORDEM order, numbered; the down payment's
// label is "Entrada", or "ENTRADA" on the furniture screen.
QList<BookletSheet> bookletSheets(Connection& db, int empresa, int numero, QuoteVariant variant);
// Writes the sheets' labels to CTR_TITULAR, once their print goes ahead.
void storeBookletLabels(Connection& db, int empresa, const QList<BookletSheet>& sheets);

// The booklet on pre-printed forms, one page per sheet. Throws
// std::runtime_error when a value of the section is not a whole number.
TextReport GeraCarne(const IniFile& layout, const QList<BookletSheet>& sheets, const QuotePrintData& d,
                     QuoteVariant variant);

// One sheet on the receipt roll; `model` is BOBINAM.
QStringList GeraCarneBobina(const BookletSheet& sheet, const QuotePrintData& d, const QString& model);

// `text` trimmed, centred in 40 columns.
QString CentralizaLinha(const QString& text);
