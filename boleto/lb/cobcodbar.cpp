/*
 * Encodes a digit string as interleaved 2 of 5 modules, and from that pattern derives the width
 * and the image. The digitable line is cut from the same Codigo on its own path, with Modulo10
 * adding its field digits.
 */
#include "boleto/lb/cobcodbar.h"

#include "boleto/lb/checkdigits.h"

#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// Five modules per digit, "1" wide.
constexpr const char* digitPatterns[10] = {"00110", "10001", "01001", "11000", "00101",
                                           "10100", "01100", "00011", "10010", "01010"};

bool allDigits(const QString& text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// A checked field of the line: digits, their modulo-10 digit, a point after five.
QString checkedField(const QString& digits) {
    const QString field = digits + Modulo10(digits);
    return field.left(5) + u'.' + field.mid(5);
}

}  // namespace

QString TRLCobCodBar::PadraoBarras() const {
    if (!allDigits(Codigo)) return u"Erro"_s;
    // Digits are encoded in pairs, so an odd count gets a leading zero.
    QByteArray modules = Codigo.size() % 2 ? QByteArray(digitPatterns[0]) : QByteArray();
    for (QChar c : Codigo) modules += digitPatterns[c.unicode() - u'0'];
    QString pattern = u"0000"_s;
    pattern.reserve(4 + modules.size() + 3);
    // Each pair: the first digit's modules are bars, the second's the spaces between them.
    for (qsizetype j = 0; j + 10 <= modules.size(); j += 10)
        for (int k = 0; k < 5; ++k) {
            // For "01" the patterns 00110 and 10001 interleave to 0100101001.
            pattern += QChar::fromLatin1(modules[j + k]);
            pattern += QChar::fromLatin1(modules[j + 5 + k]);
        }
    return pattern + u"100"_s;
}

int TRLCobCodBar::Largura() const {
    const QString pattern = PadraoBarras();
    if (pattern == u"Erro") return 0;
    int width = 0;
    // A 44-digit code takes 4 for the start, 22 pairs of 18 and 5 for the stop, 405 in all.
    for (QChar module : pattern) width += module == u'1' ? 3 : 1;
    return width;
}

QImage TRLCobCodBar::Imagem() const {
    const int width = Largura();
    if (width == 0) return {};
    const QString pattern = PadraoBarras();
    QImage image(width, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    int x = 0;
    for (qsizetype k = 0; k < pattern.size(); ++k) {
        const int moduleWidth = pattern[k] == u'1' ? 3 : 1;
        // Bars and spaces alternate from the first module, so even indexes are bars and odd ones
        // only advance x.
        if (k % 2 == 0) painter.fillRect(x, 0, moduleWidth, 50, Qt::black);
        x += moduleWidth;
    }
    return image;
}

QString TRLCobCodBar::LinhaDigitavel() const {
    const QString& c = Codigo;
    // The slices assume 44 digits: indexes 0-3 with 19-23, then 24-33 and 34-43, each gaining a
    // check digit, then index 4 and indexes 5-18 unchanged. A non-digit in the first three fields
    // throws from Modulo10.
    return checkedField(c.mid(0, 4) + c.mid(19, 5)) + u' ' + checkedField(c.mid(24, 10)) + u' ' +
           checkedField(c.mid(34, 10)) + u' ' + c.mid(4, 1) + u' ' + c.mid(5, 14);
}
