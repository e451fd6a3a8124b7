#include "boleto/lb/formatarcampo.h"

namespace {

bool isAsciiAlnum(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool isAccepted(QChar c) {
    static constexpr QStringView signs = u" `~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>";
    return isAsciiAlnum(c) || signs.contains(c);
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

}  // namespace

QString FormatarCampo(QStringView Texto, int Largura, bool AlinharEsquerda, QChar Preenchimento) {
    const QChar fill = isAsciiAlnum(Preenchimento) ? Preenchimento.toUpper() : QChar(u' ');
    const QStringView source = trimmed(Texto);
    QString text;
    text.reserve(source.size());
    for (QChar c : source) {
        // One character for one: unlike QString::toUpper, "ß" stays a single character.
        const QChar upper = c.toUpper();
        text += isAccepted(upper) ? upper : folded(upper);
    }
    const qsizetype width = qMax(Largura, 0);
    const qsizetype missing = qMax<qsizetype>(width - text.size(), 0);
    if (AlinharEsquerda) return text.left(width) + QString(missing, fill);
    return QString(missing, fill) + text.right(width);
}
