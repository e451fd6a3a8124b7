/*
 * Validates CPF and CNPJ numbers by digit count and check digits; everything but 0 to 9 is dropped
 * first, so punctuation does not matter.
 */
#include "app/cpfcnpj.h"

#include "platform/text/cpfcnpjdigits.h"

#include <QString>
#include <algorithm>

namespace {

QString digitsOf(QStringView text) {
    QString digits;
    for (QChar ch : text)
        if (ch >= u'0' && ch <= u'9') digits += ch;
    return digits;
}

}  // namespace

bool ValidaCPF(QStringView text) {
    const QString digits = digitsOf(text);
    if (digits.size() != 11) return false;
    // Eleven equal digits, such as 111.111.111-11, satisfy the check digits and must be refused
    // separately.
    if (std::all_of(digits.begin(), digits.end(), [&](QChar c) { return c == digits.front(); })) return false;
    return cpfCheckDigitsMatch(digits);
}

bool ValidaCNPJ(QStringView text) {
    const QString digits = digitsOf(text);
    if (digits.size() != 14 || digits == u"00000000000000") return false;
    return cnpjCheckDigitsMatch(digits);
}

bool ValidaCPFCNPJ(QStringView text) { return ValidaCPF(text) || ValidaCNPJ(text); }
