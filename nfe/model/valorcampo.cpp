/*
 * Converts a field value of any kind to the one kind a caller needs, by visiting the variant with
 * one lambda per alternative. A value that cannot be converted gives an empty text, a zero or an
 * invalid date-time instead of an error, so callers cannot tell a bad value from a real zero.
 */
#include "nfe/model/valorcampo.h"

using namespace Qt::StringLiterals;

namespace {

// Joins several lambdas into one callable, and overload resolution picks the one for the held
// type. A lambda taking `const auto&` serves as the fallback, because an exact non-template match
// wins over it.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

}  // namespace

bool ehDataZero(const QDate& data) { return !data.isValid() || data == QDate(1899, 12, 30); }

// There is no fallback here, so a kind added to ValorCampo needs its own lambda. In the formats
// "MM" is the month and "mm" the minutes.
QString valorComoTexto(const ValorCampo& valor) {
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](const QString& s) { return s; },
                          [](std::int64_t n) { return QString::number(n); },
                          [](const QDate& d) { return d.toString(u"dd/MM/yyyy"); },
                          [](const QTime& t) { return t.toString(u"hh:mm:ss"); },
                          [](const QDateTime& dt) { return dt.toString(u"dd/MM/yyyy hh:mm:ss"); },
                          [](Currency c) { return Decimal10::fromCurrency(c).toShortText(); },
                          [](Decimal10 d) { return d.toShortText(); },
                          [](bool b) { return b ? u"true"_s : u"false"_s; },
                      },
                      valor);
}

std::int64_t valorComoInteiro(const ValorCampo& valor) {
    return std::visit(Overloaded{
                          [](const QString& s) -> std::int64_t {
                              bool ok = false;
                              // Text must be a whole number: " 12 " gives 12, but "12.5" fails to
                              // convert and gives 0.
                              const qlonglong n = s.trimmed().toLongLong(&ok);
                              return ok ? n : 0;
                          },
                          [](std::int64_t n) { return n; },
                          [](Currency c) { return Decimal10::fromCurrency(c).toInteger().value_or(0); },
                          [](Decimal10 d) { return d.toInteger().value_or(0); },
                          [](bool b) -> std::int64_t { return b ? 1 : 0; },
                          [](const auto&) -> std::int64_t { return 0; },
                      },
                      valor);
}

// A flag falls to the last lambda and gives 0 here, while valorComoInteiro gives 1 for true.
Decimal10 valorComoDecimal(const ValorCampo& valor) {
    return std::visit(Overloaded{
                          [](const QString& s) { return Decimal10::parse(s).value_or(Decimal10()); },
                          [](std::int64_t n) { return Decimal10::fromInteger(n); },
                          [](Currency c) { return Decimal10::fromCurrency(c); },
                          [](Decimal10 d) { return d; },
                          [](const auto&) { return Decimal10(); },
                      },
                      valor);
}

Currency valorComoCurrency(const ValorCampo& valor) {
    return valorComoDecimal(valor).toCurrency().value_or(Currency());
}

QDateTime valorComoDataHora(const ValorCampo& valor) {
    // A time alone is placed on the zero date: 13:45 becomes 30/12/1899 13:45:00. A QDateTime
    // passes unchanged even on that date, and text is not parsed, so it gives an invalid result.
    return std::visit(Overloaded{
                          [](const QDate& d) { return ehDataZero(d) ? QDateTime() : QDateTime(d, QTime(0, 0)); },
                          [](const QDateTime& dt) { return dt; },
                          [](const QTime& t) { return QDateTime(QDate(1899, 12, 30), t); },
                          [](const auto&) { return QDateTime(); },
                      },
                      valor);
}
