/*
 * Drives a receipt printer by sending escape sequences and Windows-1252 text through a port.
 * IniciaPorta opens the port and has to come before anything is printed; the printing methods
 * build one byte string and hand it to send(). Port exceptions stop here and callers get 1 for
 * success or 0 for failure.
 */
#include "platform/device/mp2032.h"

#include "platform/text/windows1252.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

QByteArray letterSequence(int letterType) {
    switch (letterType) {
    case 1:
        return "\x0f";  // condensed
    case 3:
        return "\x1b"
               "M";  // elite
    default:
        return "\x12";  // normal
    }
}

}  // namespace

int Mp2032::ConfiguraModeloImpressora(int model) {
    model_ = model;
    return 1;
}

int Mp2032::IniciaPorta(const QString& portName) {
    try {
        // Closing first lets the method be called again to move to another port.
        port_.close();
        port_.setPortName(portName);
        port_.open();
        port_.send("\x1b@");  // printer reset
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int Mp2032::send(const QByteArray& bytes) {
    try {
        port_.send(bytes);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int Mp2032::FormataTX(const QString& text, int letterType, int italic, int underline, int expanded, int bold) {
    // Each face switched on before the text and off after it, in reverse order.
    QByteArray on = letterSequence(letterType), off;
    // The letter type goes first. Prepending the off codes reverses their order: italic and bold
    // give ESC 4, ESC E, the text, ESC F, ESC 5.
    auto face = [&](int wanted, const QByteArray& enable, const QByteArray& disable) {
        if (wanted) {
            on += enable;
            off.prepend(disable);
        }
    };
    // The literals are split because a hex escape swallows every hex digit after it: "\x1b4" would
    // be read as one number. The same holds for E and F below.
    face(italic,
         "\x1b"
         "4",
         "\x1b"
         "5");
    // The length is given because the off sequence ends in a zero byte, where a plain C string
    // would stop.
    face(underline, QByteArray("\x1b-\x01", 3), QByteArray("\x1b-\x00", 3));
    face(expanded, QByteArray("\x1bW\x01", 3), QByteArray("\x1bW\x00", 3));
    face(bold,
         "\x1b"
         "E",
         "\x1b"
         "F");
    return send(on + toWindows1252(text) + off);
}

int Mp2032::ImprimeCodigoBarrasEAN13(const QString& code) {
    static const QRegularExpression twelveDigits(u"^\\d{12}$"_s);
    // The sequence below announces 12 digits in its last byte, \x0c, so the code is checked before
    // anything is sent. The printer works out the thirteenth, the check digit.
    if (!twelveDigits.match(code).hasMatch()) return 0;
    // Height 80 dots, module of 3 dots, digits printed below; then GS k 67 with 12 digits.
    return send(QByteArray("\x1dh\x50\x1dw\x03\x1dH\x02\x1dk\x43\x0c", 13) + code.toLatin1() + "\n");
}

int Mp2032::AcionaGuilhotina(int mode) { return send(mode == 1 ? "\x1bw" : "\x1bm"); }

int Mp2032::FechaPorta() {
    try {
        port_.close();
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}
