#include "nfe/model/decimal10.h"

#include "platform/text/currency.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Units = Decimal10::Units;

Units powerOfTen(int n) {
    Units p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Quotient rounded with halves going to `halfUp` ? away from zero : even.
Units divideRounded(Units numerator, Units denominator, bool halfUp) {
    Units quotient = numerator / denominator;
    const Units remainder = numerator % denominator;
    if (remainder == 0) return quotient;
    const Units twice = (remainder < 0 ? -remainder : remainder) * 2;
    const int sign = numerator < 0 ? -1 : 1;
    if (twice > denominator || (twice == denominator && (halfUp || quotient % 2 != 0))) quotient += sign;
    return quotient;
}

QString digitsOf(Units value) {
    if (value == 0) return u"0"_s;
    QString digits;
    for (; value > 0; value /= 10) digits.prepend(QChar(u'0' + int(value % 10)));
    return digits;
}

constexpr Units UnitsLimit = Units(1) << 120;  // far beyond any fiscal value
// 10^38 still fits in 127 bits and exceeds twice any mantissa below the limit.
constexpr int MaxDivisorDigits = 38;

}  // namespace

Decimal10 Decimal10::fromInteger(std::int64_t whole) { return fromUnits(Units(whole) * scale()); }

Decimal10 Decimal10::fromCurrency(Currency value) {
    return fromUnits(Units(value.units()) * powerOfTen(Decimals - Currency::Decimals));
}

std::optional<Decimal10> Decimal10::parse(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    Units mantissa = 0;
    int fractionDigits = 0, digits = 0;
    bool inFraction = false;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            if (mantissa > UnitsLimit) return std::nullopt;
            mantissa = mantissa * 10 + (c.unicode() - u'0');
            ++digits;
            if (inFraction) ++fractionDigits;
        } else if ((c == u'.' || c == u',') && !inFraction) {
            inFraction = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    Units units = 0;
    if (fractionDigits <= Decimals) {
        const Units factor = powerOfTen(Decimals - fractionDigits);
        if (mantissa > UnitsLimit / factor) return std::nullopt;
        units = mantissa * factor;
    } else if (fractionDigits - Decimals <= MaxDivisorDigits) {
        units = divideRounded(mantissa, powerOfTen(fractionDigits - Decimals), false);
    }  // else the mantissa is far below half a unit: 0
    return fromUnits(negative ? -units : units);
}

std::optional<Currency> Decimal10::toCurrency() const {
    const Units units = divideRounded(units_, powerOfTen(Decimals - Currency::Decimals), false);
    if (units > INT64_MAX || units < INT64_MIN) return std::nullopt;
    return Currency::fromUnits(std::int64_t(units));
}

std::optional<std::int64_t> Decimal10::toInteger() const {
    const Units whole = divideRounded(units_, scale(), false);
    if (whole > INT64_MAX || whole < INT64_MIN) return std::nullopt;
    return std::int64_t(whole);
}

QString Decimal10::toText(int decimals, QChar separator) const {
    decimals = std::clamp(decimals, 0, Decimals);
    const Units rounded = divideRounded(units_, powerOfTen(Decimals - decimals), true);
    QString digits = digitsOf(rounded < 0 ? -rounded : rounded);
    if (decimals > 0) {
        digits = digits.rightJustified(decimals + 1, u'0');
        digits.insert(digits.size() - decimals, separator);
    }
    return rounded < 0 ? u'-' + digits : digits;
}

QString Decimal10::toShortText() const {
    QString text = toText(Decimals);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}
