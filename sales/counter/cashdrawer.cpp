/*
 * Picks the drawer's byte sequence by exact model name, with one sequence for all other names, and
 * writes it to the port.
 */
#include "sales/counter/cashdrawer.h"

#include "sales/counter/counterprints.h"

using namespace Qt::StringLiterals;

// Lengths are given because two sequences contain a zero byte, where a plain C string would end.
QByteArray drawerBytes(const QString& model) {
    QByteArray bytes;
    if (model == u"EPSON") bytes = QByteArray("\x1b\x70\x00\x30\x32", 5);
    else if (model == u"BEMATECH") bytes = QByteArray("\x1d\xf9\x20\x00\x1b\x74\x08\x1b\x76\x8c", 10);
    else bytes = QByteArray("\x1b\x26\x30\x0c\x30", 5);
    return bytes + "\r\n";
}

void openCashDrawer(const QString& port, const QString& model) { writeToPort(port, drawerBytes(model)); }
