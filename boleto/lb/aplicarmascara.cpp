/*
 * Formats a value through an edit mask in two steps: the pattern is first parsed into slots and
 * literals, then the items are walked from the left, or from the right after a leading "!", while
 * the value's characters fill the slots. Parsing first lets the backward walk meet an escaped
 * character as one finished item.
 */
#include "boleto/lb/aplicarmascara.h"

#include <QList>

namespace {

struct MaskItem {
    bool slot;
    QChar literal;
};

}  // namespace

QString AplicarMascara(const QString& Mascara, const QString& Valor) {
    const QList<QStringView> parts = QStringView(Mascara).split(u';');
    QStringView pattern = parts.value(0);
    // The middle part is not read. A mask without a third part, or with an empty one, pads with a
    // space.
    const QChar blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2][0] : QChar(u' ');
    const bool fromRight = pattern.startsWith(u'!');
    if (fromRight) pattern = pattern.sliced(1);

    QList<MaskItem> items;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A backslash that ends the pattern has nothing to escape and is kept as a literal.
        if (pattern[i] == u'\\' && i + 1 < pattern.size()) items.append(MaskItem{false, pattern[++i]});
        else if (pattern[i] == u'0') items.append(MaskItem{true, QChar()});
        else items.append(MaskItem{false, pattern[i]});
    }

    QString result;
    if (fromRight) {
        qsizetype v = Valor.size();
        for (qsizetype i = items.size() - 1; i >= 0; --i) {
            if (items[i].slot) result.prepend(v > 0 ? Valor[--v] : blank);
            else result.prepend(items[i].literal);
        }
        // Here v counts the characters no slot took. Pattern "!0-0" with value "1234" gives "3-4"
        // and leaves v at 2, so "12" goes in front: "123-4".
        return Valor.left(v) + result;
    }
    qsizetype v = 0;
    for (const MaskItem& item : items) {
        if (item.slot) result += v < Valor.size() ? Valor[v++] : blank;
        else result += item.literal;
    }
    return result + Valor.mid(v);
}
