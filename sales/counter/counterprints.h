#pragma once
// What the counters' prints of a closed sale share: the document read from
// the data module's datasets, the e-mail presets of the order preview, the
// text orders through their print dialog, the printer ports of the settings
// and the question for each further copy.

#include "platform/text/currency.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class Dataset;
class PortMap;
struct OrderPrintData;
struct ReportMailPresets;
struct TextOrderLayout;

// The closed sale's working values that the prints show.
struct SaleOutcome {
    int numeroPedido = 0;  // 0 for a quote
    Currency troco;
};

// Opens or positions what the prints read besides the document: its
// payments and instalments, the salespeople, the company of the document
// and the payment forms.
void openPrintDatasets();

// The current company of the data module, as the prints head their pages.
OrderPrintData companyPrintData();

// The document current in the data module as the prints read it; `formas`
// is on the sale's payment form. What was handed over (recebido) is the sum
// of the payments as typed (OPG_VALOR), change included.
OrderPrintData readOrderPrintData(const Dataset& formas, const SaleOutcome& outcome);

// The presets of the order preview's e-mail; a quote's subject carries
// `quoteNumber`.
ReportMailPresets orderMailPresets(int pedido, int quoteNumber, const QString& nome);

enum class TextOrder { Ticket, FullPage };

// The ticket (32 columns, 17 per inch), or the text order: the full page,
// or with PED4 not 0 the two half sheets (46-line pages with PED4 1). The
// print dialog comes first, starting on `port`; false when it was cancelled.
bool printTextOrder(const OrderPrintData& sale, TextOrder kind, int ped4, const TextOrderLayout& layout,
                    const QString& port);

// Plain lines as a text report: each at column 1 in the default style, 66
// lines a page. The print dialog comes first, starting on `port`; false when
// it was cancelled.
bool printLinesOnPages(const QStringList& lines, const QString& port);

// Opens the port, writes the bytes, closes it; throws std::runtime_error
// with the reason when the port fails.
void writeToPort(const QString& port, const QByteArray& bytes);

// Asks "Deseja imprimir a via 02?" and so on up to `copies`; each Yes prints
// one more.
void printFurtherCopies(int copies, const std::function<void()>& print);
