#pragma once
// What the stock text reports share: their page set-up, the header's date and
// page number, and sending the pages out through a set-up dialog of the
// report's own caption.

#include <QDate>
#include <QString>

class TextReport;
struct TextReportSettings;

// 66 lines of `columns` columns (132 at 17 characters per inch, 156 at 20),
// accents printed as plain letters, previewed, the print job named `title`.
TextReportSettings stockReportSettings(int columns, const QString& title);

QString shortDate(const QDate& date);
// "Pag: " and the report's current page as "##00".
QString pageNumberText(const TextReport& report);

// The set-up dialog titled `setupCaption`, the preview, then the printer or
// the port. False when the dialog or the preview was cancelled.
bool sendStockReport(TextReport& report, const QString& setupCaption);
