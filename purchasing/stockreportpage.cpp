/*
 * Gives the stock text reports one page set-up and one way out to the printer. sendStockReport
 * closes the report, so it comes after the last line is printed.
 */
#include "purchasing/stockreportpage.h"

#include "app/textreportoutput.h"
#include "platform/device/printerport.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

using namespace Qt::StringLiterals;

TextReportSettings stockReportSettings(int columns, const QString& title) {
    TextReportSettings settings;
    settings.pageLines = 66;
    settings.columns = columns;
    // 132 columns still take Cpi17; 133 and more, such as 156, take Cpi20.
    settings.defaultStyle = columns > 132 ? TextStyle::Cpi20 : TextStyle::Cpi17;
    settings.preview = true;
    settings.plainLetters = true;
    settings.title = title;
    return settings;
}

QString shortDate(const QDate& date) { return date.toString(u"dd/MM/yyyy"_s); }

QString pageNumberText(const TextReport& report) {
    return u"Pag: "_s + formatFloat(u"##00", Currency(report.currentPage()));
}

bool sendStockReport(TextReport& report, const QString& setupCaption) {
    // Set before close; the caption is copied into the callback, which therefore does not depend
    // on the caller's string.
    report.setPrintDialog(
        [setupCaption](TextPrintChoice& choice) { return chooseTextPrinterWithCaption(choice, setupCaption); });
    PrinterPort port(programPorts());
    port.setPortName(u"LPT1"_s);
    return report.close(port);
}
