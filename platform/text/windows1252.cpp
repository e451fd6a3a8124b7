/*
 * Converts between UTF-16 and Windows-1252 with one table for bytes 80 to 9F and a direct copy for
 * the others. Decoding indexes the table, and encoding searches the same table, so the two
 * directions cannot drift apart.
 */
#include "platform/text/windows1252.h"

#include <array>

namespace {

// Bytes 80 to 9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> HighControlsRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t decodeByte(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return HighControlsRange[byte - 0x80];
    return byte;
}

char encodeCharacter(char16_t ch) {
    // These ranges have equal codes on both sides; 80 to 9F must go through the table, where 20AC
    // is found at index 0 and becomes byte 80.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return char(ch);
    for (std::size_t i = 0; i < HighControlsRange.size(); ++i)
        if (HighControlsRange[i] == ch) return char(0x80 + i);
    return '?';
}

}  // namespace

QByteArray toWindows1252(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // Skips the low half of a pair, so the pair yields one question mark; an unpaired half
        // also yields one.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        bytes.append(ch.isSurrogate() ? '?' : encodeCharacter(ch.unicode()));
    }
    return bytes;
}

QString fromWindows1252(QByteArrayView bytes) {
    // The buffer may start uninitialized because each byte fills exactly one character below.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = QChar(decodeByte(static_cast<unsigned char>(bytes[i])));
    return text;
}
