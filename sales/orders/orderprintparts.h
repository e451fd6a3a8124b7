#pragma once
// What the order print forms share: the document and the rows around it as
// the forms read them, and the report elements they are drawn with.

#include "platform/report/reportband.h"
#include "platform/text/currency.h"

#include <QImage>
#include <QString>

#include <functional>
#include <utility>

class Dataset;

namespace orderprint {

Dataset& orca();
Dataset& cliente();
// A column of the current row; empty or zero on a closed or empty dataset.
QString text(Dataset& d, const QString& column);
Currency money(Dataset& d, const QString& column);
int number(Dataset& d, const QString& column);
QString six(int value);  // "000000"
QString amount(Currency value);  // "###,##0.00"

// The document's company, found by the forms themselves.
void locateCompany();
QString company(const QString& column);
// Reopens tblcliente on the document's client.
void reloadClient();
// The city's name and state, or nothing when it is not registered.
std::pair<QString, QString> city(const QVariant& code);
// "Solicitação:" with the order number, or "Orçamento..:" with the document's.
std::pair<QString, QString> documentCaption();
// The payment form's description when the document has no instalments.
QString paymentFormWithoutInstalments();
// logo.jpg of the program folder; null when there is none.
QImage logo();
// Reopens a dataset of the document's rows on the document being printed, so
// that each document of tblorca prints its own.
void reopenOnDocument(Dataset& d, const QString& numberParam);
// A section without data printed once per document.
std::function<bool(int)> once();
// The instalments `perLine` to a line, each cell made by `cell`.
QString instalmentLines(int perLine, const std::function<QString(const QDate&, Currency)>& cell);

ReportElement label(const QString& name, QRectF where, const QString& caption = {}, bool bold = false,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, int points = 9);
ReportElement field(const QString& column, QRectF where, const QString& mask = {},
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, int points = 9);
void setText(ReportBand& band, const QString& name, const QString& value);
void showElement(ReportBand& band, const QString& name, bool visible);
// Shows the item's complement under its line, or hides it so the line does not grow.
void showComplement(ReportBand& band, double height);

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace orderprint
