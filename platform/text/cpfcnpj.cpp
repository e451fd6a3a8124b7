/*
 * Checks CPF and CNPJ numbers by weighted sums modulo 11. The Valida functions strip the text to
 * digits and refuse wrong lengths and certain repeated digits, then the CheckDigitsMatch functions
 * pass their weight lists to the shared digitsMatch.
 */
#include "platform/text/cpfcnpj.h"

#include "platform/text/digits.h"

#include <QString>
#include <algorithm>
#include <span>

namespace {

// Remainders 0 and 1 give 0.
int checkDigit(QStringView digits, std::span<const int> weights) {
    // The weights decide how many digits are read. For "111444777" with the first CPF weights the
    // sum is 162, the remainder 8 and the check digit 3.
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) sum += (digits[qsizetype(i)].unicode() - u'0') * weights[i];
    const int remainder = sum % 11;
    return remainder < 2 ? 0 : 11 - remainder;
}

bool digitsMatch(QStringView digits, std::span<const int> first, std::span<const int> second) {
    // The second list also covers the first check digit, so the whole number is one longer: 10 + 1
    // for a CPF, 13 + 1 for a CNPJ.
    const qsizetype length = qsizetype(second.size()) + 1;
    if (digits.size() != length) return false;
    if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return false;
    return checkDigit(digits, first) == digits[length - 2].unicode() - u'0' &&
           checkDigit(digits, second) == digits[length - 1].unicode() - u'0';
}

}  // namespace

bool cpfCheckDigitsMatch(QStringView digits) {
    static constexpr int first[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int second[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitsMatch(digits, first, second);
}

bool cnpjCheckDigitsMatch(QStringView digits) {
    static constexpr int first[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int second[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return digitsMatch(digits, first, second);
}

bool ValidaCPF(QStringView text) {
    const QString digits = digitsOnly(text);
    if (digits.size() != 11) return false;
    // Eleven equal digits satisfy both sums, so the arithmetic alone would accept them.
    if (std::all_of(digits.begin(), digits.end(), [&](QChar c) { return c == digits.front(); })) return false;
    return cpfCheckDigitsMatch(digits);
}

bool ValidaCNPJ(QStringView text) {
    const QString digits = digitsOnly(text);
    // Fourteen zeros would pass as well: a sum of 0 gives check digit 0.
    if (digits.size() != 14 || digits == u"00000000000000") return false;
    return cnpjCheckDigitsMatch(digits);
}

bool ValidaCPFCNPJ(QStringView text) { return ValidaCPF(text) || ValidaCNPJ(text); }
