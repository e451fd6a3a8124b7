#pragma once
// Money and other four-decimal quantities held exactly: a 64-bit count of
// ten-thousandths, never a binary float.

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

enum class Rounding {
    HalfEven,  // banker's rounding, as the platform's Round and Currency do
    HalfUp,  // halves away from zero (SimpleRoundTo, fiscal roundings)
    Truncate,  // towards zero
};

class Currency {
public:
    static constexpr int Decimals = 4;
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int whole) : units_(std::int64_t(whole) * Scale) {}
    static constexpr Currency fromUnits(std::int64_t units) {
        Currency c;
        c.units_ = units;
        return c;
    }
    // A binary double rounded half-even to four decimals: recovers a NUMERIC
    // value a driver handed over as double.
    static Currency fromDouble(double value);
    // A value with `scale` decimals held in an integer (Firebird's scaled
    // NUMERIC); extra decimals are rounded half-even.
    static Currency fromScaled(std::int64_t value, int scale);

    // Brazilian text: "1.234,56", "-0,5", "1234,5678"; thousands points optional.
    static std::optional<Currency> parse(QStringView text);
    // Decimal text with a point and no grouping: "1234.56", "-0.5" (SQL, XML).
    static std::optional<Currency> parsePlain(QStringView text);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / Scale; }
    // Whole part, truncated towards zero.
    constexpr std::int64_t whole() const { return units_ / Scale; }
    constexpr bool isZero() const { return units_ == 0; }
    constexpr bool isNegative() const { return units_ < 0; }

    Currency rounded(int decimals, Rounding mode = Rounding::HalfEven) const;

    // "1.234,56": Brazilian grouping and comma, `decimals` places (0 to 4).
    QString format(int decimals = 2) const;
    // "1234.56": a point and no grouping, `decimals` places (0 to 4).
    QString toPlain(int decimals = Decimals) const;

    constexpr Currency operator-() const { return fromUnits(-units_); }
    constexpr Currency& operator+=(Currency o) {
        units_ += o.units_;
        return *this;
    }
    constexpr Currency& operator-=(Currency o) {
        units_ -= o.units_;
        return *this;
    }
    friend constexpr Currency operator+(Currency a, Currency b) { return a += b; }
    friend constexpr Currency operator-(Currency a, Currency b) { return a -= b; }
    friend constexpr Currency operator*(Currency a, int n) { return fromUnits(a.units_ * n); }
    friend constexpr Currency operator*(int n, Currency a) { return fromUnits(a.units_ * n); }
    // Product of two four-decimal values, rounded half-even to four decimals.
    friend Currency operator*(Currency a, Currency b);
    // Quotient rounded half-even to four decimals; throws std::domain_error on zero.
    friend Currency operator/(Currency a, Currency b);
    friend Currency operator/(Currency a, int n);

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    std::int64_t units_ = 0;
};
