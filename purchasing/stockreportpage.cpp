#include "purchasing/stockreportpage.h"

#include "app/textreportoutput.h"
#include "platform/device/printerport.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"

#include <QPrinter>

using namespace Qt::StringLiterals;

TextReport stockTextReport(int columns, int pitch, const QString& title) {
    TextReportSettings settings;
    settings.pageLines = 66;
    settings.columns = columns;
    settings.defaultStyle = pitch;
    settings.preview = true;
    settings.title = title;
    settings.plainLetters = true;
    return TextReport(settings);
}

QString shortDate(const QDate& date) { return date.toString(u"dd/MM/yyyy"_s); }

QString pageNumberText(const TextReport& report) {
    return u"Pag: "_s + formatFloat(u"##00", Currency(report.currentPage()));
}

bool sendStockReport(TextReport& report, const QString& setupCaption) {
    report.setPrintDialog([setupCaption](TextPrintChoice& choice) {
        QPrinter printer;
        if (!dialogs().choosePrinter(printer, setupCaption)) return false;
        if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
            choice.printerName = printer.printerName();
        choice.copies = std::max(1, printer.copyCount());
        return true;
    });
    PrinterPort port(programPorts());
    port.setPortName(u"LPT1"_s);
    return report.close(port);
}
