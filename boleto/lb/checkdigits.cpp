/*
 * Computes check digits and reads whole numbers from text. Both modulo routines walk the digits
 * from right to left through digitValue, which throws on a non-digit, while integerValue checks
 * the whole text before converting it.
 */
#include "boleto/lb/checkdigits.h"

#include "boleto/lb/lberror.h"

namespace {

int digitValue(QChar c) {
    if (c < u'0' || c > u'9') throw LBError::notAnInteger(QString(c));
    return c.unicode() - u'0';
}

}  // namespace

QString Modulo10(QStringView Numero) {
    int sum = 0;
    int weight = 2;
    for (qsizetype i = Numero.size() - 1; i >= 0; --i) {
        // A product has at most two digits (9 * 2 = 18), so quotient plus remainder is its digit
        // sum. "79" gives 9 + 7 = 16, hence 4.
        const int product = digitValue(Numero[i]) * weight;
        sum += product / 10 + product % 10;
        weight = weight == 2 ? 1 : 2;
    }
    const int remainder = sum % 10;
    return QString::number(remainder == 0 ? 0 : 10 - remainder);
}

QString Modulo11(QStringView Numero, int Base, bool Resto) {
    std::int64_t sum = 0;
    int weight = 2;
    for (qsizetype i = Numero.size() - 1; i >= 0; --i) {
        sum += digitValue(Numero[i]) * weight;
        // With Base 9 the ninth digit from the right gets weight 2 again.
        weight = weight >= Base ? 2 : weight + 1;
    }
    const int remainder = int(sum % 11);
    if (Resto) return QString::number(remainder);
    return QString::number(remainder <= 1 ? 0 : 11 - remainder);
}

std::int64_t integerValue(QStringView text) {
    // Leading blanks are allowed, as the platform's conversion reads " 0" as 0.
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ') ++start;
    const QStringView number = text.sliced(start);
    const qsizetype signs = !number.isEmpty() && (number[0] == u'-' || number[0] == u'+') ? 1 : 0;
    bool plain = number.size() > signs;
    for (qsizetype i = signs; i < number.size() && plain; ++i) plain = number[i] >= u'0' && number[i] <= u'9';
    bool ok = false;
    // A failed check leaves ok false, so empty text, a lone sign and overflow all throw.
    const std::int64_t value = plain ? number.toLongLong(&ok) : 0;
    if (!ok) throw LBError::notAnInteger(text.toString());
    return value;
}
