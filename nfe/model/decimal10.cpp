/*
 * Implements a decimal number held as a whole count of its smallest unit, so sums of money and
 * quantities avoid binary fractions. Parsing and conversions round halves to even, while text
 * output rounds them away from zero. Conversions that cannot hold the result return nothing.
 */
#include "nfe/model/decimal10.h"

#include "platform/text/currency.h"

#include <algorithm>
#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

using Units = Decimal10::Units;

// Powers of ten that fit in 64 bits, 10^0 to 10^18.
constexpr auto SmallPowers = [] {
    std::array<std::int64_t, 19> table{1};
    for (std::size_t n = 1; n < table.size(); ++n) table[n] = table[n - 1] * 10;
    return table;
}();

// Past the table it goes on multiplying from 10^18, so n = 20 takes two more steps. n must not be
// negative.
Units powerOfTen(int n) {
    constexpr int last = int(SmallPowers.size()) - 1;
    if (n <= last) return SmallPowers[std::size_t(n)];
    Units p = SmallPowers[last];
    for (n -= last; n > 0; --n) p *= 10;
    return p;
}

// Quotient rounded with halves going to `halfUp` ? away from zero : even.
template <typename N>
N divideRounded(N numerator, N denominator, bool halfUp) {
    // Division truncates towards zero, so the remainder has the numerator's sign; the denominator
    // must be positive. 25 over 10 leaves 2 and a tie, giving 3 with halfUp and 2 without, while
    // 35 gives 4 either way.
    N quotient = numerator / denominator;
    const N remainder = numerator % denominator;
    if (remainder == 0) return quotient;
    const N twice = (remainder < 0 ? -remainder : remainder) * 2;
    const int sign = numerator < 0 ? -1 : 1;
    if (twice > denominator || (twice == denominator && (halfUp || quotient % 2 != 0))) quotient += sign;
    return quotient;
}

// Writes `value` with `decimals` places before `end` and returns where it
// begins.
template <typename N>
char16_t* writeDigits(N value, int decimals, char16_t separator, char16_t* end) {
    // Takes a non-negative value and writes backwards. For 5 with two decimals it writes 5, 0, the
    // separator and 0, which reads "0.05"; the second loop condition supplies the leading zeros.
    int written = 0;
    do {
        if (written == decimals && decimals > 0) *--end = separator;
        *--end = char16_t(u'0' + int(value % 10));
        value /= 10;
        ++written;
    } while (value > 0 || written <= decimals);
    return end;
}

constexpr Units UnitsLimit = Units(1) << 120;  // far beyond any fiscal value
// 10^38 still fits in 127 bits and exceeds twice any mantissa below the limit.
constexpr int MaxDivisorDigits = 38;

}  // namespace

Decimal10 Decimal10::fromInteger(std::int64_t whole) { return fromUnits(Units(whole) * scale()); }

Decimal10 Decimal10::fromCurrency(Currency value) {
    return fromUnits(Units(value.units()) * powerOfTen(Decimals - Currency::Decimals));
}

// Accepts a point or a comma as the decimal separator, but only one: "1,234" is a little over one
// and "1.234,56" is refused. "5." and ".5" are read; a sign or separator alone is not.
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
            // Checked before multiplying, so the mantissa can pass the limit by one digit at most
            // and still fits its type.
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
    // Short fractions are scaled up exactly: "1.5" is mantissa 15 with one fraction digit,
    // multiplied by 10^(Decimals - 1).
    if (fractionDigits <= Decimals) {
        const Units factor = powerOfTen(Decimals - fractionDigits);
        // Dividing the limit tests the product without computing it, so the test itself cannot
        // overflow.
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

// Rounds to the nearest whole number with ties to even: 2.5 gives 2 and 3.5 gives 4.
std::optional<std::int64_t> Decimal10::toInteger() const {
    const Units whole = divideRounded(units_, scale(), false);
    if (whole > INT64_MAX || whole < INT64_MIN) return std::nullopt;
    return std::int64_t(whole);
}

// The text is copied out before the local buffer goes away.
QString Decimal10::toText(int decimals, QChar separator) const {
    TextBuffer buffer;
    return writeText(buffer, decimals, separator).toString();
}

// The view points into the caller's buffer, at its end and not its start, so it holds only while
// that buffer lives and is not written again.
QStringView Decimal10::writeText(TextBuffer& buffer, int decimals, QChar separator) const {
    decimals = std::clamp(decimals, 0, Decimals);
    const Units divisor = powerOfTen(Decimals - decimals);
    // 64-bit arithmetic for the values of everyday notes is much faster.
    const Units rounded = units_ >= INT64_MIN && units_ <= INT64_MAX
                              ? divideRounded(std::int64_t(units_), std::int64_t(divisor), true)
                              : divideRounded(units_, divisor, true);
    const Units magnitude = rounded < 0 ? -rounded : rounded;
    // Written from the right: the digits, at least one before the
    // separator, then the sign.
    char16_t* const end = buffer.data() + buffer.size();
    char16_t* start = magnitude <= Units(UINT64_MAX)
                          ? writeDigits(std::uint64_t(magnitude), decimals, separator.unicode(), end)
                          : writeDigits(magnitude, decimals, separator.unicode(), end);
    // Tests the rounded value, so -0.001 with two decimals prints "0.00" without a sign.
    if (rounded < 0) *--start = u'-';
    return QStringView(start, end - start);
}

QString Decimal10::toShortText() const {
    // The point stops the trimming from reaching the whole part: 100 is cut to "100." and then to
    // "100".
    QString text = toText(Decimals);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}
