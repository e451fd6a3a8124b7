/*
 * Converts between dates and Portuguese text. typedDate rewrites digits typed in a row into the
 * slashed form, so that parseShortDate alone decides the century and whether the day exists. The
 * name functions share pick, which looks up a table by a number counted from one.
 */
#include "platform/text/dates.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

const std::array<const char16_t*, 7> LongDayNames = {u"Segunda", u"Terça",  u"Quarta", u"Quinta",
                                                     u"Sexta",   u"Sábado", u"Domingo"};
const std::array<const char16_t*, 7> ShortDayNames = {u"Seg", u"Ter", u"Qua", u"Qui", u"Sex", u"Sab", u"Dom"};
const std::array<const char16_t*, 12> LongMonthNames = {u"Janeiro",  u"Fevereiro", u"Março",    u"Abril",
                                                        u"Maio",     u"Junho",     u"Julho",    u"Agosto",
                                                        u"Setembro", u"Outubro",   u"Novembro", u"Dezembro"};
const std::array<const char16_t*, 12> ShortMonthNames = {u"Jan", u"Fev", u"Mar", u"Abr", u"Mai", u"Jun",
                                                         u"Jul", u"Ago", u"Set", u"Out", u"Nov", u"Dez"};

template <std::size_t N>
QString pick(const std::array<const char16_t*, N>& names, int oneBased) {
    // Numbers outside the table give an empty text, as does the 0 that QDate returns as the month
    // or weekday of an invalid date.
    if (oneBased < 1 || oneBased > int(N)) return {};
    return QString::fromUtf16(names[oneBased - 1]);
}

// The ASCII digits of `part` as a number when it has `minDigits` to `maxDigits` of them and nothing else.
std::optional<int> digitsValue(QStringView part, int minDigits, int maxDigits) {
    if (part.size() < minDigits || part.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (QChar ch : part) {
        // Signs and blanks are refused too, so "1 /2/2024" is not a date.
        if (ch < u'0' || ch > u'9') return std::nullopt;
        value = value * 10 + (ch.unicode() - u'0');
    }
    return value;
}

}  // namespace

QString formatShortDate(QDate date) { return date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString(); }

std::optional<QDate> parseShortDate(QStringView text, int referenceYear) {
    const auto parts = text.trimmed().split(u'/');
    if (parts.size() != 3) return std::nullopt;
    const auto day = digitsValue(parts[0], 1, 2);
    const auto month = digitsValue(parts[1], 1, 2);
    const QStringView yearText = parts[2];
    // The year's length is tested here because digitsValue, asked for two to four digits, would
    // let three through.
    if (!day || !month || (yearText.size() != 2 && yearText.size() != 4)) return std::nullopt;
    auto year = digitsValue(yearText, 2, 4);
    if (!year) return std::nullopt;
    if (yearText.size() == 2) {
        // With 2026 the window starts at 1976 and its century is 1900: 76 gives 1976, while 75
        // gives 1975, which is before the start and moves to 2075.
        const int windowStart = referenceYear - 50;
        *year += windowStart / 100 * 100;
        if (*year < windowStart) *year += 100;
    }
    const QDate date(*year, *month, *day);
    // Each part may be well formed and the day still not exist, as in 31/02/2024.
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QDate> typedDate(const QString& text) {
    const QString trimmed = text.trimmed();
    // A text with a slash is read as it stands; the length test below is for digits in a row.
    if (trimmed.contains(u'/')) return parseShortDate(trimmed);
    // Only digits count: "15012027" is the day, the month and the year in a row.
    if (trimmed.size() != 6 && trimmed.size() != 8) return std::nullopt;
    // The cut does not look at the characters; digitsValue later refuses those that are not
    // digits. "150127" becomes "15/01/27".
    return parseShortDate(QString(trimmed.left(2) + u'/' + trimmed.mid(2, 2) + u'/' + trimmed.mid(4)));
}

QString longDayName(int dayOfWeek) { return pick(LongDayNames, dayOfWeek); }
QString shortDayName(int dayOfWeek) { return pick(ShortDayNames, dayOfWeek); }
QString longMonthName(int month) { return pick(LongMonthNames, month); }
QString shortMonthName(int month) { return pick(ShortMonthNames, month); }
