#include "app/textreportoutput.h"

#include "app/globals.h"
#include "app/settings.h"
#include "platform/device/printerport.h"
#include "platform/settings/inifile.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"

#include <QPrinter>

using namespace Qt::StringLiterals;

PortMap programPorts() { return PortMap::fromIni(IniFile(settingsFilePath(gPastaSistema)), u"PORTAS"_s); }

bool chooseTextPrinter(TextPrintChoice& choice) { return chooseTextPrinterWithCaption(choice, u"Imprimir"_s); }

bool chooseTextPrinterWithCaption(TextPrintChoice& choice, const QString& caption) {
    QPrinter printer;
    printer.setPrinterName(choice.printerName);
    if (!dialogs().choosePrinter(printer, caption)) return false;
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        choice.printerName = printer.printerName();
    choice.copies = std::max(1, printer.copyCount());
    return true;
}

bool sendTextReport(TextReport& report) {
    report.setPrintDialog(chooseTextPrinter);
    PrinterPort port(programPorts());
    port.setPortName(u"LPT1"_s);
    return report.close(port);
}
