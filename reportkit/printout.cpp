/*
 * Gives the report its dialog and its port, then lets close() do the output and passes its result
 * on. An exception is shown and becomes false, so the result alone does not tell a failure from a
 * cancelled print.
 */
#include "reportkit/printout.h"

#include "app/textreportoutput.h"
#include "platform/device/portmap.h"
#include "platform/device/printerport.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "reportkit/receiptroll.h"

using namespace Qt::StringLiterals;

bool sendTextReport(TextReport& report, const QString& title) {
    report.setPrintDialog([title](TextPrintChoice& choice) { return chooseTextPrint(choice, title); });
    PrinterPort port(programPorts());
    port.setPortName(u"LPT1"_s);
    try {
        return report.close(port);
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
        return false;
    }
}
