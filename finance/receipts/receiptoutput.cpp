/*
 * Offers two independent routes for finished lines: encoded bytes through a port, or Bematech
 * library calls, where a port that fails to open returns false instead of throwing.
 */
#include "finance/receipts/receiptoutput.h"

#include "platform/device/mp2032.h"
#include "platform/device/printerport.h"
#include "platform/text/windows1252.h"

using namespace Qt::StringLiterals;

void writeReceiptText(const PortMap& ports, const QString& portName, const QStringList& lines, int copies, bool cut) {
    QByteArray copy = toWindows1252(lines.join(u"\r\n"_s) + u"\r\n"_s);
    if (cut) copy += "\x1bm\r\n";
    PrinterPort port(ports);
    port.setPortName(portName.trimmed());
    port.open();
    for (int i = 0; i < qMax(1, copies); ++i) port.send(copy);
    port.close();
}

bool printThroughBematech(Mp2032& library, const QString& portName, const QStringList& lines) {
    library.ConfiguraModeloImpressora(0);
    // Releases a port that an earlier print may have left open before opening this one.
    library.FechaPorta();
    if (library.IniciaPorta(portName) == 0) return false;
    for (const QString& line : lines) library.FormataTX(line + u"\n"_s, 1, 0, 0, 0, 0);
    library.FechaPorta();
    return true;
}
