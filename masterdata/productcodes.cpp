/*
 * Builds, completes and looks up product codes. DigitoEAN13 is the common end of the three
 * barcodeFrom... builders: each composes a run of digits and passes it there to be cut to 12 and
 * closed. The builders do not touch the database, so their result may already be in use;
 * freeBarcode takes such a result and counts it up until barcodeTaken finds no holder.
 * barcodeHolder and cestForNcm are separate lookups that keep no state between calls.
 */
#include "masterdata/productcodes.h"

#include "platform/db/connection.h"

#include <QDateTime>

#include <limits>
#include <stdexcept>

using namespace Qt::StringLiterals;

// Weights run 1, 3, 1, 3 from the left, and the check digit lifts the sum to the next multiple of
// ten. "111000000000" sums to 1 + 3 + 1 = 5, so 5 is appended. Characters past the twelfth are
// ignored, so a full 13-digit code gets its last digit recomputed; a shorter body is not padded.
QString DigitoEAN13(QStringView code) {
    const QStringView body = code.left(12);
    int sum = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        // isDigit() also accepts digits of other scripts, which have higher code points than '9';
        // the second test refuses them because the subtraction below works for '0' to '9' alone.
        if (!c.isDigit() || c.unicode() > '9')
            throw std::invalid_argument(u"'%1' não é um valor inteiro válido"_s.arg(c).toStdString());
        sum += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    const int last = sum % 10;
    return body.toString() + QString::number(last == 0 ? 0 : 10 - last);
}

// Gives 3 + 6 + 2 + 1 = 12 digits; minute 27 and second 48 end the body with "274". The hour is
// not part of it, so a code can repeat within a day and needs freeBarcode afterwards.
QString barcodeFromClock(const QDateTime& now) {
    const QDate day = now.date();
    const QTime time = now.time();
    return DigitoEAN13(u"111"_s + day.toString(u"yyMMdd"_s) + time.toString(u"mm"_s) +
                       QString::number(time.second() / 10));
}

// Code 123 gives "0000123123" after padding. With "111" that makes 13 characters, of which
// DigitoEAN13 keeps 12, so the body is "111000012312" and the result "1110000123124".
QString barcodeFromDoubledCode(int code) {
    const QString doubled = QString::number(code) + QString::number(code);
    return DigitoEAN13(u"111"_s + doubled.rightJustified(10, u'0'));
}

// At 9:05:07 code 42 gives "9574242", padded to "009574242", and the result is "1110095742422".
// Longer numbers are cut by DigitoEAN13 after their ninth digit.
QString barcodeFromTimeAndCode(const QTime& now, int code) {
    const QString digits = QString::number(now.hour()) + QString::number(now.minute()) + QString::number(now.second()) +
                           QString::number(code) + QString::number(code);
    bool fits = false;
    const qint64 number = digits.toLongLong(&fits);
    return DigitoEAN13(u"111"_s + QString::number(fits ? number : 0).rightJustified(9, u'0'));
}

namespace {

// RDB$DATABASE holds a single row, so the query answers one row or none however many products
// match.
bool barcodeTaken(Connection& db, const QString& barcode) {
    return !db.query(
                  u"select 1 from rdb$database where exists (select 1 from produtos where pro_codbarras = :cod) "
                  u"or exists (select 1 from barras where pro_barras = :cod)"_s,
                  {{u"cod"_s, barcode}})
                .rows.isEmpty();
}

}  // namespace

// Counts on the 12-digit body, not the whole code, because the check digit changes with it: after
// "1110000000005" comes "1110000000012". One query runs per candidate.
QString freeBarcode(Connection& db, const QString& barcode) {
    QString candidate = barcode;
    bool isNumber = false;
    qint64 body = barcode.left(12).toLongLong(&isNumber);
    while (barcodeTaken(db, candidate)) {
        // A code that cannot be counted up (not numeric, not 13 long, or at the top of the
        // 12-digit range) ends the loop and is returned as it stands.
        if (!isNumber || barcode.size() != 13 || body >= 999999999999) return candidate;
        ++body;
        candidate = DigitoEAN13(QString::number(body).rightJustified(12, u'0'));
    }
    return candidate;
}

// Looks at PRODUTOS alone, not at the extra codes in BARRAS. Rows of `code` itself are passed
// over, so a product does not clash with its own bar code.
int barcodeHolder(Connection& db, const QString& barcode, int code) {
    const ResultSet found =
        db.query(u"select pro_codigo from produtos where pro_codbarras = :cod"_s, {{u"cod"_s, barcode}});
    for (const QVariantList& row : found.rows)
        if (row.at(0).toInt() != code) return row.at(0).toInt();
    return 0;
}

std::optional<QString> cestForNcm(Connection& db, const QString& ncm) {
    const QString trimmed = ncm.trimmed();
    // -1 stands for the whole text. "84713012" is tried as "84713012", "8471" and "84", and the
    // first length with a row wins, so the most specific entry is preferred.
    for (int length : {-1, 4, 2}) {
        const ResultSet found = db.query(u"select cest from tab_cest where ncm = :ncm"_s,
                                         {{u"ncm"_s, length < 0 ? trimmed : trimmed.left(length)}});
        if (!found.rows.isEmpty()) {
            const QString cest = found.rows.first().at(0).toString();
            return length == 2 ? cest.trimmed() : cest;
        }
    }
    return std::nullopt;
}
