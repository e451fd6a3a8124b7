#pragma once
// A printed boleto's bar code and digitable line read as a bank's teller
// reads them: check digits, the bank, the due date from its factor and the
// value, and the line agreeing with the bar code field by field.

#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>

struct BoletoCodesReading {
    QString bank;
    QDate due;  // invalid for factor 0 (no due date)
    qint64 cents = 0;
    QStringList refusals;  // why a teller would refuse it; none: paid
};

// Módulo 11 of the bar code, weights 2 to 9 from the right; 0, 10 and 11 give 1.
inline int barCodeCheckDigit(const QString& digits) {
    int sum = 0;
    for (qsizetype i = digits.size() - 1, weight = 2; i >= 0; --i, weight = weight == 9 ? 2 : weight + 1)
        sum += digits[i].digitValue() * weight;
    const int digit = 11 - sum % 11;
    return digit == 0 || digit >= 10 ? 1 : digit;
}
// Módulo 10 of a digitable line's field, weights 2 and 1 from the right.
inline int lineFieldCheckDigit(const QString& digits) {
    int sum = 0;
    for (qsizetype i = digits.size() - 1, weight = 2; i >= 0; --i, weight = 3 - weight) {
        const int product = digits[i].digitValue() * weight;
        sum += product / 10 + product % 10;
    }
    return (10 - sum % 10) % 10;
}

inline BoletoCodesReading readBoletoCodes(const QString& barCode, const QString& digitableLine) {
    BoletoCodesReading reading;
    if (barCode.size() != 44 || !std::all_of(barCode.begin(), barCode.end(), [](QChar c) { return c.isDigit(); }))
        return {{}, {}, 0, {QStringLiteral("bar code \"%1\"").arg(barCode)}};
    reading.bank = barCode.left(3);
    if (barCode[3] != u'9') reading.refusals << QStringLiteral("currency %1").arg(barCode[3]);
    if (barCode[4].digitValue() != barCodeCheckDigit(barCode.left(4) + barCode.mid(5)))
        reading.refusals << QStringLiteral("bar code check digit %1").arg(barCode[4]);
    // The factor starts again at 1000 every 9000 days (22/02/2025 the last
    // time): a teller takes the date of that factor nearest to today.
    const int factor = barCode.mid(5, 4).toInt();
    if (factor > 0) {
        QDate due = QDate(1997, 10, 7).addDays(factor);
        while (due.addDays(4500) < QDate::currentDate()) due = due.addDays(9000);
        reading.due = due;
    }
    reading.cents = barCode.mid(9, 10).toLongLong();

    QString line = digitableLine;
    line.remove(u' ').remove(u'.');
    if (line.size() != 47) return reading.refusals << QStringLiteral("line \"%1\"").arg(digitableLine), reading;
    const QString fields[] = {barCode.left(4) + barCode.mid(19, 5), barCode.mid(24, 10), barCode.mid(34, 10)};
    const qsizetype starts[] = {0, 10, 21};
    for (int f = 0; f < 3; ++f) {
        const QString written = line.mid(starts[f], fields[f].size() + 1);
        if (written != fields[f] + QString::number(lineFieldCheckDigit(fields[f])))
            reading.refusals << QStringLiteral("line field %1 \"%2\"").arg(f + 1).arg(written);
    }
    if (line.mid(32) != barCode.mid(4, 1) + barCode.mid(5, 14))
        reading.refusals << QStringLiteral("line's check digit, factor and value \"%1\"").arg(line.mid(32));
    return reading;
}
