/*
 * Writes dates and times by walking a pattern once. appendFormatted copies quoted text and signs,
 * gathers each run of the same letter into a token, and appends the token's value to one shared
 * output string. Tokens that stand for a whole date or time call it again with a fixed pattern;
 * those patterns hold no such tokens, so the recursion ends after one level.
 */
#include "platform/text/datetimeformat.h"

#include "platform/text/dates.h"

namespace {

constexpr QStringView ShortDatePattern = u"dd/mm/yyyy";
constexpr QStringView LongDatePattern = u"dddd, d 'de' mmmm 'de' yyyy";
constexpr QStringView ShortTimePattern = u"hh:nn";
constexpr QStringView LongTimePattern = u"hh:nn:ss";

QString padded(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

void appendFormatted(QString& out, QStringView pattern, const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Remembers the last letter token so that "m" after an hour means minutes. Signs and quoted
    // text leave it alone, which is why the colon in "hh:mm" does not matter.
    char16_t lastToken = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar ch = pattern[i];
        if (ch == u'\'' || ch == u'"') {
            const qsizetype close = pattern.indexOf(ch, i + 1);
            // A quote that is never closed runs to the end of the pattern.
            const qsizetype end = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const char16_t letter = ch.toUpper().unicode();
        qsizetype count = 1;
        while (i + count < pattern.size() && pattern[i + count].toUpper() == ch.toUpper()) ++count;
        // Signs are copied one at a time, whatever the length of their run.
        if (letter < u'A' || letter > u'Z') {
            out += ch;
            ++i;
            continue;
        }
        // An "m" read as minutes is remembered as N, so a further "m" is the month again: "hh:mm
        // mm" gives hour, minutes, month.
        const char16_t token = (letter == u'M' && lastToken == u'H') ? u'N' : letter;
        lastToken = token;
        i += count;
        switch (token) {
        case u'Y':
            out += count <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
            break;
        case u'M':
            // The run's length is also the width: March is "3" for "m" and "03" for "mm".
            if (count <= 2) out += padded(date.month(), int(count));
            else out += count == 3 ? shortMonthName(date.month()) : longMonthName(date.month());
            break;
        case u'D':
            if (count <= 2) out += padded(date.day(), int(count));
            else if (count == 3) out += shortDayName(date.dayOfWeek());
            else if (count == 4) out += longDayName(date.dayOfWeek());
            else appendFormatted(out, count == 5 ? ShortDatePattern : LongDatePattern, moment);
            break;
        case u'H':
            out += padded(time.hour(), count >= 2 ? 2 : 1);
            break;
        case u'N':
            out += padded(time.minute(), count >= 2 ? 2 : 1);
            break;
        case u'S':
            out += padded(time.second(), count >= 2 ? 2 : 1);
            break;
        case u'Z':
            // Milliseconds go to three places from "zz" on, so 7 gives "007".
            out += padded(time.msec(), count >= 2 ? 3 : 1);
            break;
        case u'T':
            appendFormatted(out, count >= 2 ? LongTimePattern : ShortTimePattern, moment);
            break;
        case u'C':
            appendFormatted(out, ShortDatePattern, moment);
            // Any part of the time counts, so even one millisecond past midnight brings the time
            // into the text.
            if (time != QTime(0, 0)) {
                out += u' ';
                appendFormatted(out, LongTimePattern, moment);
            }
            break;
        default:
            // Unknown letters are copied in their own case; i is already past the run, so the run
            // starts count places back.
            out += pattern.mid(i - count, count);
        }
    }
}

}  // namespace

QString formatDateTime(QStringView pattern, const QDateTime& moment) {
    QString out;
    appendFormatted(out, pattern, moment);
    return out;
}

QString formatDateTime(QStringView pattern, QDate date) {
    // UTC has no daylight saving, whereas in local time a midnight skipped by the clock change
    // would not exist.
    return formatDateTime(pattern, QDateTime(date, QTime(0, 0), Qt::UTC));
}

QString formatLongTime(QTime time) {
    // The date is only there to make a full moment; the pattern does not use it.
    return formatDateTime(LongTimePattern, QDateTime(QDate(2000, 1, 1), time, Qt::UTC));
}
