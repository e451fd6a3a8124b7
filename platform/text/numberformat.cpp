/*
 * Formats a value in two passes over the mask. shapeOf() first counts the placeholders and finds
 * the decimal point, the zeros and the grouping; formatFloat() then rounds the value, has
 * digitsOf() split it into digit strings, pads or trims them to that shape, and walks the mask
 * again to write them. Both passes must agree on what is quoted and on which point is the decimal
 * one, or digits land at the wrong placeholders.
 */
#include "platform/text/numberformat.h"

#include "platform/text/currency.h"

namespace {

bool isPlaceholder(QChar ch) { return ch == u'0' || ch == u'#'; }

// Where the mask's placeholders stand, counted in placeholders.
struct MaskShape {
    int placeholders = 0;
    int decimalIndex = -1;  // placeholders before the decimal point
    int firstZero = -1;  // index of the first "0", -1 when none
    int lastZero = 0;  // placeholders up to and including the last "0"
    bool grouping = false;
};

// For "#,##0.00" this gives 6 placeholders, decimalIndex 4, firstZero 3, lastZero 6 and grouping
// on.
MaskShape shapeOf(QStringView mask) {
    MaskShape shape;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar ch = mask[i];
        if (ch == u'\'' || ch == u'"') {
            const qsizetype close = mask.indexOf(ch, i + 1);
            // An unclosed quote runs to the end of the mask; otherwise the loop's own increment
            // steps past the closing one.
            i = close < 0 ? mask.size() : close;
        } else if (ch == u'#') {
            ++shape.placeholders;
        } else if (ch == u'0') {
            if (shape.firstZero < 0) shape.firstZero = shape.placeholders;
            ++shape.placeholders;
            shape.lastZero = shape.placeholders;
        } else if (ch == u'.' && shape.decimalIndex < 0) {
            shape.decimalIndex = shape.placeholders;
        } else if (ch == u',') {
            shape.grouping = true;
        }
    }
    // Without a point all placeholders belong to the whole part.
    if (shape.decimalIndex < 0) shape.decimalIndex = shape.placeholders;
    return shape;
}

// The plain digits of |value| at `decimals` places, split at the point.
// Straight from its units: reports format several figures a row.
void digitsOf(Currency value, int decimals, QString& whole, QString& fraction) {
    const int places = qMin(decimals, Currency::Decimals);
    // formatFloat() passes a value already rounded half up to these places, so this rounding, in
    // the default mode, changes nothing there.
    const std::int64_t units = value.rounded(places).units();
    // Negating in unsigned arithmetic keeps the most negative 64-bit value from overflowing.
    const std::uint64_t magnitude = units < 0 ? 0 - std::uint64_t(units) : std::uint64_t(units);
    whole = QString::number(magnitude / Currency::Scale);
    // The remainder needs its leading zeros back: 12,05 leaves 500, which must read "0500".
    fraction = QString::number(magnitude % Currency::Scale).rightJustified(Currency::Decimals, u'0');
    fraction.truncate(places);
    // A mask with more decimals than the type holds gets zeros for the rest.
    fraction = fraction.leftJustified(decimals, u'0');
}

}  // namespace

QString formatFloat(QStringView mask, Currency value) {
    if (mask.isEmpty()) mask = u"0.####";
    const MaskShape shape = shapeOf(mask);
    const int decimals = shape.placeholders - shape.decimalIndex;
    const Currency rounded = value.rounded(qMin(decimals, Currency::Decimals), Rounding::HalfUp);
    QString whole, fraction;
    digitsOf(rounded, decimals, whole, fraction);

    // Digits are forced from the first "0" up to the point: "##00" has firstZero 2 and
    // decimalIndex 4, so 7 becomes "07".
    const int minWhole =
        shape.firstZero >= 0 && shape.firstZero < shape.decimalIndex ? shape.decimalIndex - shape.firstZero : 0;
    // A lone zero counts as no digit, so "#" shows nothing for it; a "0" in the whole part brings
    // it back through the padding below.
    if (whole == u"0") whole.clear();
    whole = whole.rightJustified(minWhole, u'0');
    // Decimals up to the last "0" stay even when zero: "0.0##" keeps at least one, so 1,5 goes
    // from "500" to "5".
    const int minFraction = qMax(0, shape.lastZero - shape.decimalIndex);
    while (fraction.size() > minFraction && fraction.endsWith(u'0')) fraction.chop(1);

    QString out;
    out.reserve(mask.size() + whole.size() * 4 / 3 + 1);
    // The sign goes before everything in the mask, literals included, and comes from the rounded
    // value so that no "-0,00" appears.
    if (rounded.isNegative()) out += u'-';
    // Digits beyond the integer placeholders all go to the first one.
    const qsizetype extra = whole.size() - shape.decimalIndex;
    // A point follows a digit when a multiple of three digits remains to its right: in "1234" the
    // "1" has three after it.
    const auto appendWholeDigit = [&](qsizetype index) {
        out += whole[index];
        const qsizetype fromRight = whole.size() - 1 - index;
        if (shape.grouping && fromRight > 0 && fromRight % 3 == 0) out += u'.';
    };
    int placeholder = 0;
    bool pointDone = false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar ch = mask[i];
        if (ch == u'\'' || ch == u'"') {
            const qsizetype close = mask.indexOf(ch, i + 1);
            const qsizetype end = close < 0 ? mask.size() : close;
            out += mask.mid(i + 1, end - i - 1);
            i = end;
        } else if (isPlaceholder(ch)) {
            if (placeholder < shape.decimalIndex) {
                // With "#,##0.00", 1234567 has extra = 3, so the first placeholder writes three
                // more digits before its own; 5 has extra = -3, so the first three placeholders
                // write nothing.
                const qsizetype index = extra + placeholder;
                if (placeholder == 0)
                    for (qsizetype j = 0; j < extra; ++j) appendWholeDigit(j);
                if (index >= 0) appendWholeDigit(index);
            } else if (placeholder - shape.decimalIndex < fraction.size()) {
                out += fraction[placeholder - shape.decimalIndex];
            }
            ++placeholder;
        } else if (ch == u'.' && !pointDone) {
            pointDone = true;
            if (shape.decimalIndex == 0)  // no integer placeholders: the whole part goes here
                for (qsizetype j = 0; j < whole.size(); ++j) appendWholeDigit(j);
            // The comma appears only if a decimal survived the trimming: "0.##" shows 3 as "3".
            if (!fraction.isEmpty()) out += u',';
        } else if (ch != u'.' && ch != u',') {
            out += ch;
        }
    }
    return out;
}
