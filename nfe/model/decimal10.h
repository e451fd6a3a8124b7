#pragma once
// Exact decimal with ten places, for the unit values the NF-e writes with up
// to ten decimals (vUnCom, vUnTrib) and for decimals read from XML. Held as a
// 128-bit count of 10^-10, never a binary float.

#include <QChar>
#include <QString>
#include <QStringView>
#include <array>
#include <compare>
#include <cstdint>
#include <optional>

class Currency;

class Decimal10 {
public:
    using Units = __int128;
    static constexpr int Decimals = 10;

    constexpr Decimal10() = default;
    constexpr Decimal10(int whole) : units_(Units(whole) * scale()) {}
    static Decimal10 fromInteger(std::int64_t whole);
    static Decimal10 fromCurrency(Currency value);
    static constexpr Decimal10 fromUnits(Units units) {
        Decimal10 d;
        d.units_ = units;
        return d;
    }

    // Optional sign, digits and one decimal mark ("." or ","); no grouping.
    // More than ten decimals round half-even; anything else gives nullopt.
    static std::optional<Decimal10> parse(QStringView text);

    constexpr Units units() const { return units_; }
    constexpr bool isZero() const { return units_ == 0; }
    constexpr bool isNegative() const { return units_ < 0; }
    constexpr bool isWhole() const { return units_ % scale() == 0; }
    // Rounded half-even to four decimals; nullopt when out of Currency's range.
    std::optional<Currency> toCurrency() const;
    // Whole part rounded half-even; nullopt beyond 64 bits.
    std::optional<std::int64_t> toInteger() const;

    // `decimals` places (0 to 10), halves away from zero, as fiscal texts round.
    QString toText(int decimals, QChar separator = u'.') const;
    // Room for toText's characters of any value.
    using TextBuffer = std::array<char16_t, 64>;
    // toText's characters, written at the end of `buffer` without a string.
    QStringView writeText(TextBuffer& buffer, int decimals, QChar separator = u'.') const;
    // Shortest exact text with a point: "1234.5", "-3".
    QString toShortText() const;

    friend constexpr auto operator<=>(Decimal10, Decimal10) = default;
    friend constexpr bool operator==(Decimal10, Decimal10) = default;

private:
    static constexpr Units scale() { return Units(10'000'000'000LL); }
    Units units_ = 0;
};
