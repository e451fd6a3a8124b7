/*
 * Formats an amount by the mask characters between the first and last one found, and keeps the
 * text around them. The pattern gives the decimals, the grouping and the least number of whole
 * digits; the rounded amount is then split into whole and fraction and put together again with
 * Brazilian separators.
 */
#include "platform/textprint/numbermask.h"

namespace {

bool isMaskChar(QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; }

}  // namespace

QString formatByMask(const QString& mask, Currency value) {
    qsizetype first = 0;
    while (first < mask.size() && !isMaskChar(mask[first]))
        ++first;
    qsizetype last = mask.size();
    while (last > first && !isMaskChar(mask[last - 1]))
        --last;
    const QString pattern = mask.mid(first, last - first);

    const qsizetype point = pattern.indexOf(u'.');
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    // Decimals in the mask beyond what Currency holds are ignored.
    const int decimals = point < 0 ? 0 : int(std::min<qsizetype>(Currency::Decimals, pattern.size() - point - 1));
    const bool grouped = integerPart.contains(u',');
    const int minimumDigits = int(integerPart.count(u'0'));

    // Rounding comes first, so both the digits and the sign are taken from the rounded amount.
    const Currency rounded = value.rounded(decimals, Rounding::HalfUp);
    QString digits = (rounded.isNegative() ? -rounded : rounded).toPlain(decimals);  // "1234.56"
    QString whole = digits.section(u'.', 0, 0);
    const QString fraction = decimals > 0 ? digits.section(u'.', 1, 1) : QString();
    // A mask without a 0 in its whole part shows no zero there: "#.##" gives ,50 for 0,5.
    if (whole == u"0" && minimumDigits == 0)
        whole.clear();
    while (whole.size() < minimumDigits)
        whole.prepend(u'0');
    // Goes from right to left, so an inserted point does not shift the places still to come:
    // 1234567 becomes 1234.567, then 1.234.567.
    if (grouped)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u'.');

    QString text = whole;
    if (decimals > 0)
        text += u',' + fraction;
    if (rounded.isNegative())
        text.prepend(u'-');
    return mask.left(first) + text + mask.mid(last);
}
