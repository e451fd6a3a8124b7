/*
 * Does exact four-decimal arithmetic on integer units, where 1 is 10000 units. Operations that may
 * outgrow 64 bits work in 128 bits, round through divideRounded and return through checked, which
 * throws when the result does not fit. Parsing reports unreadable text as an empty optional
 * instead. For output, format builds on toPlain, which builds on rounded.
 */
#include "platform/text/currency.h"

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using Int128 = __int128;

// Divides rounding the quotient as `mode` says.
Int128 divideRounded(Int128 numerator, Int128 denominator, Rounding mode) {
    if (denominator == 0) throw std::domain_error("divisão por zero");
    // With a positive denominator the remainder's size can be compared with it directly, and the
    // numerator alone carries the sign.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Int128 quotient = numerator / denominator;
    Int128 remainder = numerator % denominator;
    if (remainder == 0 || mode == Rounding::Truncate) return quotient;
    const Int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    // The sign cannot come from the quotient, which may be 0: -7 / 10 truncates to 0 with
    // remainder -7 and must round to -1.
    const int sign = numerator < 0 ? -1 : 1;
    if (twice > denominator) return quotient + sign;
    if (twice < denominator) return quotient;
    if (mode == Rounding::HalfUp) return quotient + sign;
    // Only exact halves get here: 5 / 2 stays at 2, while 7 / 2 goes from 3 to 4.
    return (quotient % 2 == 0) ? quotient : quotient + sign;
}

std::int64_t powerOfTen(int n) {
    // Zero or a negative n gives 1; the result fits 64 bits up to n = 18.
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

std::int64_t checked(Int128 value) {
    if (value > INT64_MAX || value < INT64_MIN) throw std::overflow_error("valor fora da faixa");
    return std::int64_t(value);
}

// Parses digits with an optional sign, `decimalMark` and, when given, thousands marks.
std::optional<Currency> parseWith(QStringView text, QChar decimalMark, QChar groupMark) {
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool negative = false;
    if (text.front() == u'-' || text.front() == u'+') {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    Int128 whole = 0, fraction = 0;
    int fractionDigits = 0, digits = 0;
    bool inFraction = false, roundUpPending = false;
    int extraFirstDigit = -1;
    bool extraNonZero = false;
    for (QChar ch : text) {
        // isDigit also accepts the digits of other scripts, for which subtracting '0' would give a
        // wrong value.
        if (ch.isDigit() && ch.unicode() < 128) {
            const int d = ch.unicode() - '0';
            ++digits;
            if (!inFraction) {
                whole = whole * 10 + d;
                // Testing after each digit keeps the sum small however long the text is.
                if (whole > Int128(INT64_MAX / Currency::Scale)) return std::nullopt;
            } else if (fractionDigits < Currency::Decimals) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (extraFirstDigit < 0) {
                // Decimals past the fourth are not added; rounding needs only the first of them
                // and whether a later one is not zero.
                extraFirstDigit = d;
            } else if (d != 0) {
                extraNonZero = true;
            }
        } else if (ch == decimalMark && !inFraction) {
            inFraction = true;
        } else if (!groupMark.isNull() && ch == groupMark && !inFraction) {
            // Grouping marks are skipped wherever they stand before the decimal mark, so "1.234"
            // and "12.34" both read as 1234.
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    // Missing decimals are filled with zeros, so that "0,5" counts as 5000 units and not 5.
    while (fractionDigits < Currency::Decimals) {
        fraction *= 10;
        ++fractionDigits;
    }
    Int128 units = whole * Currency::Scale + fraction;
    // More than four decimals: round half-even on what was cut.
    if (extraFirstDigit > 5 || (extraFirstDigit == 5 && (extraNonZero || units % 2 == 1))) roundUpPending = true;
    if (roundUpPending) ++units;
    // The sign comes last, so negative values round just as positive ones do, and the lowest
    // 64-bit value, whose magnitude exceeds the highest, can still be read.
    if (negative) units = -units;
    // Just past the range ("922337203685477,9999"): not a value, like any other unreadable text.
    if (units > INT64_MAX || units < INT64_MIN) return std::nullopt;
    return Currency::fromUnits(std::int64_t(units));
}

}  // namespace

Currency Currency::fromDouble(double value) {
    if (!std::isfinite(value)) throw std::domain_error("valor inválido");
    const double scaled = value * Scale;
    // The limit lies a little under the 64-bit maximum, because converting a double outside the
    // integer's range is undefined.
    if (std::fabs(scaled) >= 9.2e18) throw std::overflow_error("valor fora da faixa");
    // nearbyint follows the current floating-point rounding mode, which is half-even by default.
    return fromUnits(std::int64_t(std::nearbyint(scaled)));
}

Currency Currency::fromScaled(std::int64_t value, int scale) {
    if (scale == Decimals) return fromUnits(value);
    // Fewer decimals are scaled up: 12345 with scale 2 becomes 1234500 units, which is 123.45.
    if (scale < Decimals) return fromUnits(checked(Int128(value) * powerOfTen(Decimals - scale)));
    return fromUnits(checked(divideRounded(value, powerOfTen(scale - Decimals), Rounding::HalfEven)));
}

std::optional<Currency> Currency::parse(QStringView text) { return parseWith(text, u',', u'.'); }

std::optional<Currency> Currency::parsePlain(QStringView text) { return parseWith(text, u'.', QChar()); }

Currency Currency::rounded(int decimals, Rounding mode) const {
    if (decimals >= Decimals) return *this;
    const std::int64_t step = powerOfTen(Decimals - decimals);
    // Counts whole steps, then scales back. To two decimals the step is 100: 12350 units give
    // 123.5 steps, rounded to 124, hence 12400.
    return fromUnits(checked(divideRounded(units_, step, mode) * step));
}

QString Currency::toPlain(int decimals) const {
    // Rounding comes before the sign is read, so -0.001 to two decimals gives "0.00" without a
    // minus.
    const Currency r = rounded(decimals);
    const std::int64_t absUnits = r.units_ < 0 ? -r.units_ : r.units_;
    QString text = QString::number(absUnits / Scale);
    if (decimals > 0) {
        // The padding keeps leading zeros: 1.05 has 500 units of fraction, which must read "0500"
        // before the cut to "05".
        const QString fraction = QString::number(absUnits % Scale).rightJustified(Decimals, u'0');
        text += u'.' + fraction.left(decimals);
    }
    return (r.units_ < 0 ? u"-"_s : QString()) + text;
}

QString Currency::format(int decimals) const {
    QString plain = toPlain(decimals);
    const bool negative = plain.startsWith(u'-');
    if (negative) plain.remove(0, 1);
    const qsizetype point = plain.indexOf(u'.');
    QString whole = point < 0 ? plain : plain.left(point);
    const QString fraction = point < 0 ? QString() : plain.mid(point + 1);
    // Going from right to left keeps the remaining positions valid: "1234567" gets its points at 4
    // and then at 1. Stopping above 0 avoids a leading point in "123".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u'.');
    QString text = fraction.isEmpty() ? whole : whole + u',' + fraction;
    return negative ? u'-' + text : text;
}

Currency operator*(Currency a, Currency b) {
    // Each factor carries the scale, so the product carries it twice and one is divided out.
    return Currency::fromUnits(
        checked(divideRounded(Int128(a.units()) * b.units(), Currency::Scale, Rounding::HalfEven)));
}

Currency operator/(Currency a, Currency b) {
    // The scales would cancel out, so the dividend is scaled once more first: 1 / 3 is 100000000 /
    // 30000, or 3333 units.
    return Currency::fromUnits(
        checked(divideRounded(Int128(a.units()) * Currency::Scale, b.units(), Rounding::HalfEven)));
}

Currency operator/(Currency a, int n) {
    return Currency::fromUnits(checked(divideRounded(a.units(), n, Rounding::HalfEven)));
}
