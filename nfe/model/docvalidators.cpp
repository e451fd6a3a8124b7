/*
 * Checks CNPJ, CPF and GTIN numbers and answers with the operator's message, empty when the number
 * passes. The two tax numbers share checkTaxId, which tests length, repeated digits and check
 * digits in that order. gtinDaNota builds on validateGtin.
 */
#include "nfe/model/docvalidators.h"

#include "nfe/model/textutils.h"
#include "platform/text/cpfcnpj.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

int digitAt(const QString& digits, qsizetype i) { return digits[i].unicode() - u'0'; }

// A CPF of one repeated digit, such as eleven ones, satisfies the check-digit sums, so it has to
// be refused apart.
bool allSame(const QString& digits) {
    return std::all_of(digits.begin(), digits.end(), [&](QChar c) { return c == digits.front(); });
}

QString checkTaxId(QStringView text, const char16_t* name, qsizetype length, bool (*checkDigitsMatch)(QStringView)) {
    const QString digits = digitsOnly(text);
    if (digits.size() != length) return u"%1 inválido: deve ter %2 dígitos"_s.arg(QStringView(name)).arg(length);
    if (allSame(digits)) return u"%1 inválido"_s.arg(QStringView(name));
    if (!checkDigitsMatch(digits)) return u"%1 inválido: dígito verificador incorreto"_s.arg(QStringView(name));
    return {};
}

}  // namespace

QString validateCnpj(QStringView cnpj) { return checkTaxId(cnpj, u"CNPJ", 14, cnpjCheckDigitsMatch); }

QString validateCpf(QStringView cpf) { return checkTaxId(cpf, u"CPF", 11, cpfCheckDigitsMatch); }

QString validateGtin(QStringView gtin) {
    const QString trimmed = gtin.trimmed().toString();
    if (!std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return u"GTIN inválido: deve conter apenas dígitos"_s;
    const qsizetype n = trimmed.size();
    // An empty text passes the digit test above and is refused here, before the last digit is
    // read.
    if (n != 8 && n != 12 && n != 13 && n != 14) return u"GTIN inválido: deve ter 8, 12, 13 ou 14 dígitos"_s;
    // Weights 3 and 1 alternate from the digit left of the check digit.
    int sum = 0;
    // For "12345670" the sum is 7*3 + 6 + 5*3 + 4 + 3*3 + 2 + 1*3 = 60, so the check digit is 0.
    // The outer remainder turns 10 into 0.
    for (qsizetype i = n - 2, w = 3; i >= 0; --i, w = 4 - w) sum += digitAt(trimmed, i) * int(w);
    if ((10 - sum % 10) % 10 != digitAt(trimmed, n - 1)) return u"GTIN inválido: dígito verificador incorreto"_s;
    return {};
}

QString gtinDaNota(const QString& codigo) {
    const QString limpo = codigo.trimmed();
    QString digitos = limpo;
    digitos.remove(u'.').remove(u'/').remove(u'-');
    // The check runs on the copy without punctuation, but the text returned keeps it.
    if (limpo.startsWith(u"789"_s) && validateGtin(digitos).isEmpty()) return limpo;
    return u"SEM GTIN"_s;
}
