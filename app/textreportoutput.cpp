/*
 * Joins text reports to the program's print dialog and port names. sendTextReport sets the dialog
 * before closing the report, and hands back what close returns.
 */
#include "app/textreportoutput.h"

#include "app/globals.h"
#include "app/settings.h"
#include "platform/device/printerport.h"
#include "platform/textprint/textreport.h"

using namespace Qt::StringLiterals;

// The path is worked out from gPastaSistema at each call, so that global must be set first.
PortMap programPorts() { return PortMap::fromSettingsFile(settingsFilePath(gPastaSistema), u"PORTAS"_s); }

bool chooseTextPrinter(TextPrintChoice& choice) { return chooseTextPrinterWithCaption(choice, u"Imprimir"_s); }

bool chooseTextPrinterWithCaption(TextPrintChoice& choice, const QString& caption) {
    return chooseTextPrint(choice, caption);
}

bool sendTextReport(TextReport& report) {
    report.setPrintDialog(chooseTextPrinter);
    PrinterPort port(programPorts());
    port.setPortName(u"LPT1"_s);
    return report.close(port);
}
