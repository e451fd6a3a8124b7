/*
 * Builds a printer list in memory as byte lines and sends it in one go. A start function supplies
 * the opening control lines, line() and feed() append text, and bytes() ends every entry, control
 * lines included, with CR LF. Nothing reaches the port before send(), which leaves the list
 * unchanged.
 */
#include "reportkit/receiptroll.h"

#include "app/settings.h"
#include "app/globals.h"
#include "platform/device/printerport.h"
#include "platform/settings/inifile.h"
#include "platform/text/windows1252.h"

using namespace Qt::StringLiterals;

namespace {

constexpr char Esc = '\x1b';

QByteArray bytesOf(std::initializer_list<char> chars) { return QByteArray(chars.begin(), qsizetype(chars.size())); }

const QByteArray condensed = bytesOf({18, Esc, 'M', 15});

}  // namespace

// Each array entry becomes a line of its own: 1 gives five short lines, while 6 or -1 gives one
// line holding all its codes, and 0 gives none.
QByteArrayList rollStartByCompacta(int compacta) {
    switch (compacta) {
    case 0:
        return {};
    case 1:
        return {bytesOf({18}), bytesOf({Esc, 'P'}), bytesOf({Esc, 'F'}), bytesOf({Esc, 'x', '0'}),
                bytesOf({Esc, 'M', 15})};
    case 2:
        return {bytesOf({15})};
    case 3:
        return {bytesOf({Esc, '!', 9})};
    case 4:
        return {bytesOf({Esc, '!', 4})};
    case 5:
        return {bytesOf({Esc, '!', 1})};
    default:
        return {condensed};
    }
}

// Case does not matter: "b_ema" gets the same bytes as COMPACTA 3.
QByteArrayList rollStartByModel(const QString& model) {
    const QString upper = model.toUpper();
    if (upper == u"BEMA" || upper == u"B_EMA") return {bytesOf({Esc, '!', 9})};
    return {condensed};
}

ReceiptRoll::ReceiptRoll(QByteArrayList start) : lines_(std::move(start)) {}

void ReceiptRoll::line(const QString& text) { lines_ << toWindows1252(text); }

void ReceiptRoll::feed(int lines) {
    for (int i = 0; i < lines; ++i) line(u" "_s);
}

QByteArray ReceiptRoll::bytes() const {
    QByteArray all;
    for (const QByteArray& l : lines_) all += l + "\r\n";
    return all;
}

void ReceiptRoll::send(const PortMap& ports, const QString& portName) const {
    PrinterPort port(ports);
    port.setPortName(portName);
    port.open();
    port.send(bytes());
    port.close();
}

// At width 4, "ABCDEF" becomes "ABCD" and "AB" gets two blanks.
QString padded(const QString& text, int width) { return text.left(width).leftJustified(width, u' '); }

QString rightAligned(const QString& text, int width) { return text.rightJustified(width, u' '); }
