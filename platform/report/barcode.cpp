/*
 * Turns text into filled rectangles for bar codes and QR codes. barcodeBars validates the text and
 * picks a route: EAN-13 and EAN-8 are built here as strings of '1' and '0' modules that
 * barsFromModules converts to bars, while the Code 128 and interleaved 2 of 5 types go through
 * zint. qrCodeModules uses qrencode and returns one square per dark module. Bad input is reported
 * as std::invalid_argument.
 */
#include "platform/report/barcode.h"

#include "platform/text/code128charset.h"

#include <qrencode.h>
#include <zint.h>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// False for empty text. Only '0' to '9' pass, not other Unicode digits, so digitValue() later
// gives a valid table index.
bool allDigits(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Runs of '1' in a module string become bars across the box.
QList<QRectF> barsFromModules(const QString& modules, const QRectF& box) {
    QList<QRectF> bars;
    const double moduleWidth = box.width() / modules.size();
    for (qsizetype i = 0; i < modules.size();) {
        if (modules[i] != u'1') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < modules.size() && modules[end] == u'1') ++end;
        // A whole run becomes one rectangle, so no seams show inside a bar. In a box 4 wide at
        // left 0, "1101" gives a bar at 0 of width 2 and one at 3 of width 1.
        bars << QRectF(box.left() + i * moduleWidth, box.top(), (end - i) * moduleWidth, box.height());
        i = end;
    }
    return bars;
}

// The odd-parity (left) and right-hand digit patterns of EAN-13 and EAN-8.
const char* const eanLeft[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                 "0110001", "0101111", "0111011", "0110111", "0001011"};
// Each pattern is the matching left one with its bits inverted: digit 0 is 0001101 on the left and
// 1110010 here.
const char* const eanRight[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                  "1001110", "1010000", "1000100", "1001000", "1110100"};

// Eight digits drawn as given, four odd-parity ones left of the centre guard.
QString ean8Modules(const QString& digits) {
    if (digits.size() != 8) throw std::invalid_argument("EAN-8 precisa de 8 dígitos.");
    QString modules = u"101"_s;
    for (int i = 0; i < 4; ++i) modules += QLatin1String(eanLeft[digits[i].digitValue()]);
    modules += u"01010"_s;
    for (int i = 4; i < 8; ++i) modules += QLatin1String(eanRight[digits[i].digitValue()]);
    return modules + u"101"_s;
}

// Takes the digits by value because a missing check digit is appended to them. The result has 95
// modules: guards of 3, 5 and 3 around two halves of 6 × 7.
QString ean13Modules(QString digits) {
    const auto& left = eanLeft;
    const auto& right = eanRight;
    static const char* const even[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                         "0111001", "0000101", "0010001", "0001001", "0010111"};
    static const char* const parity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                           "LGGLLG", "LGGGLG", "LGLGLG", "LGLGGL", "LGGLGL"};
    if (digits.size() == 12) {
        int sum = 0;
        // Weights alternate 1, 3 from the left. 123456789012 sums to 92, so the check digit is 10
        // - 2 = 8; the outer % 10 turns a 10 into 0 when the sum ends in 0.
        for (int i = 0; i < 12; ++i) sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
        digits += QChar(u'0' + (10 - sum % 10) % 10);
    }
    if (digits.size() != 13) throw std::invalid_argument("EAN-13 precisa de 12 ou 13 dígitos.");
    // The first digit gets no pattern of its own; it only selects which of the two left tables
    // each of the next six digits uses.
    const int first = digits[0].digitValue();
    QString modules = u"101"_s;
    for (int i = 1; i <= 6; ++i) {
        const int d = digits[i].digitValue();
        modules += QLatin1String(parity[first][i - 1] == 'L' ? left[d] : even[d]);
    }
    modules += u"01010"_s;
    for (int i = 7; i <= 12; ++i) modules += QLatin1String(right[digits[i].digitValue()]);
    modules += u"101"_s;
    return modules;
}

QList<QRectF> zintBars(int symbology, const QString& digits, const QRectF& box) {
    // The deleter frees the symbol, its vector included, on the throwing paths as well.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    symbol->symbology = symbology;
    symbol->show_hrt = 0;
    const QByteArray data = digits.toLatin1();
    // Results below ZINT_ERROR are warnings and still give a usable symbol.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size())) >=
            ZINT_ERROR ||
        ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR)
        throw std::invalid_argument(symbol->errtxt);
    const zint_vector* vector = symbol->vector;
    QList<QRectF> bars;
    // Only the horizontal measures are scaled; top and height come from the box, so every bar
    // fills its full height.
    const double sx = box.width() / vector->width;
    for (const zint_vector_rect* r = vector->rectangles; r; r = r->next)
        bars << QRectF(box.left() + r->x * sx, box.top(), r->width * sx, box.height());
    return bars;
}

}  // namespace

QList<QRectF> barcodeBars(BarcodeType type, const QString& text, const QRectF& box) {
    // Code 128 in full carries ASCII; zint picks the subsets.
    if (type == BarcodeType::Code128) {
        if (text.isEmpty() || !charactersOutsideCode128(text).isEmpty())
            throw std::invalid_argument("Código 128 aceita apenas caracteres ASCII.");
        return zintBars(BARCODE_CODE128, text, box);
    }
    if (!allDigits(text)) throw std::invalid_argument("Código de barras aceita apenas dígitos.");
    // "123" becomes "0123". The EAN cases get the unpadded text, since their own length checks
    // must see the real digit count.
    const QString even = text.size() % 2 ? u'0' + text : text;
    switch (type) {
    case BarcodeType::Ean13:
        return barsFromModules(ean13Modules(text), box);
    case BarcodeType::Ean8:
        return barsFromModules(ean8Modules(text), box);
    case BarcodeType::Code128:
        break;
    // All digits in pairs: zint's Code 128 then encodes in subset C alone.
    case BarcodeType::Code128C:
        return zintBars(BARCODE_CODE128, even, box);
    case BarcodeType::Interleaved2of5:
        return zintBars(BARCODE_C25INTER, even, box);
    }
    return {};
}

QList<QRectF> qrCodeModules(const QString& text, const QRectF& box) {
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets qrencode choose the smallest size that fits; a null result means that it
    // could not encode the text.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M),
                                                         &QRcode_free);
    if (!code) throw std::invalid_argument("Texto grande demais para o QR Code.");
    // The code stays square in the middle of the box: 40 × 30 gives a side of 30, shifted 5 from
    // the left. No quiet zone is added.
    const double side = std::min(box.width(), box.height());
    const double module = side / code->width;
    const QPointF origin(box.left() + (box.width() - side) / 2, box.top() + (box.height() - side) / 2);
    QList<QRectF> modules;
    // The data is one byte per module, row after row, and the lowest bit marks a dark one.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                modules << QRectF(origin.x() + x * module, origin.y() + y * module, module, module);
    return modules;
}
