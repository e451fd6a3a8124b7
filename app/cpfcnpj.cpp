#include "app/cpfcnpj.h"

#include <QString>
#include <algorithm>
#include <span>

namespace {

QString digitsOf(QStringView text) {
    QString digits;
    for (QChar ch : text)
        if (ch >= u'0' && ch <= u'9') digits += ch;
    return digits;
}

// Modulo-11 check digit of the first weights.size() digits.
QChar checkDigit(const QString& digits, std::span<const int> weights) {
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) sum += (digits[qsizetype(i)].unicode() - '0') * weights[i];
    const int remainder = sum % 11;
    return QChar(u'0' + (remainder < 2 ? 0 : 11 - remainder));
}

bool checkDigitsMatch(const QString& digits, std::span<const int> first, std::span<const int> second) {
    QString rebuilt = digits.left(qsizetype(first.size()));
    rebuilt += checkDigit(rebuilt, first);
    rebuilt += checkDigit(rebuilt, second);
    return rebuilt == digits;
}

} // namespace

bool ValidaCPF(QStringView text) {
    static constexpr int first[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int second[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    const QString digits = digitsOf(text);
    if (digits.size() != 11) return false;
    if (std::all_of(digits.begin(), digits.end(), [&](QChar c) { return c == digits.front(); })) return false;
    return checkDigitsMatch(digits, first, second);
}

bool ValidaCNPJ(QStringView text) {
    static constexpr int first[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int second[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const QString digits = digitsOf(text);
    if (digits.size() != 14 || digits == u"00000000000000") return false;
    return checkDigitsMatch(digits, first, second);
}

bool ValidaCPFCNPJ(QStringView text) {
    return ValidaCPF(text) || ValidaCNPJ(text);
}
