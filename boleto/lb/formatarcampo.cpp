#include "boleto/lb/formatarcampo.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr bool isAsciiAlnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// The signs a field keeps besides letters and digits, all of them ASCII.
constexpr std::array<bool, 128> acceptedAscii() {
    std::array<bool, 128> table{};
    for (char16_t u = 0; u < 128; ++u) table[u] = isAsciiAlnum(QChar(u));
    for (char16_t u : std::u16string_view(u" `~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>")) table[u] = true;
    return table;
}

bool isAccepted(QChar c) {
    static constexpr std::array<bool, 128> table = acceptedAscii();
    return c.unicode() < 128 && table[c.unicode()];
}

// Accented capitals keep their plain letter; everything else unknown is a blank.
QChar folded(QChar c) {
    const char16_t u = c.unicode();
    if (u >= 0xC0 && u <= 0xC4) return u'A';
    if (u == 0xC7) return u'C';
    if (u >= 0xC8 && u <= 0xCB) return u'E';
    if (u >= 0xCC && u <= 0xCF) return u'I';
    if (u == 0xD1) return u'N';
    if (u >= 0xD2 && u <= 0xD6) return u'O';
    if (u >= 0xD9 && u <= 0xDC) return u'U';
    return u' ';
}

// Trim drops blanks and control characters at both ends.
QStringView trimmed(QStringView text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first].unicode() <= 0x20) ++first;
    while (last > first && text[last - 1].unicode() <= 0x20) --last;
    return text.sliced(first, last - first);
}

// Only upper-case letters, digits and the accepted signs reach a field.
QChar mapped(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
        const QChar upper = u >= u'a' && u <= u'z' ? QChar(char16_t(u - u'a' + u'A')) : c;
        return isAccepted(upper) ? upper : QChar(u' ');
    }
    // One character for one: unlike QString::toUpper, "ß" stays a single character.
    const QChar upper = c.toUpper();
    return isAccepted(upper) ? upper : folded(upper);
}

}  // namespace

void FormatarCampoEm(QChar* destino, QStringView Texto, int Largura, bool AlinharEsquerda, QChar Preenchimento) {
    const QChar fill = isAsciiAlnum(Preenchimento) ? Preenchimento.toUpper() : QChar(u' ');
    const qsizetype width = qMax(Largura, 0);
    const QStringView source = trimmed(Texto);
    const qsizetype kept = qMin(source.size(), width);
    const QStringView shown = AlinharEsquerda ? source.first(kept) : source.last(kept);
    QChar* out = destino;
    if (!AlinharEsquerda) out = std::fill_n(out, width - kept, fill);
    for (QChar c : shown) *out++ = mapped(c);
    if (AlinharEsquerda) std::fill_n(out, width - kept, fill);
}

QString FormatarCampo(QStringView Texto, int Largura, bool AlinharEsquerda, QChar Preenchimento) {
    QString text(qMax(Largura, 0), Qt::Uninitialized);
    FormatarCampoEm(text.data(), Texto, Largura, AlinharEsquerda, Preenchimento);
    return text;
}
