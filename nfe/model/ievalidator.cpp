// State registrations (IE): each state's published check-digit rule.
#include "nfe/model/docvalidators.h"

#include "nfe/model/textutils.h"

#include <functional>
#include <initializer_list>
#include <map>

using namespace Qt::StringLiterals;

namespace {

using Digits = QString;

// Neither the position nor the character is tested here, so callers compare the size before they
// read a digit.
int at(const Digits& d, qsizetype i) { return d[i].unicode() - u'0'; }

// The number of weights decides how many digits are read, so d must hold at least that many after
// from. A check digit stays out of its own sum because the list stops before it.
int weighted(const Digits& d, std::initializer_list<int> weights, qsizetype from = 0) {
    int sum = 0;
    qsizetype i = from;
    for (int w : weights) sum += at(d, i++) * w;
    return sum;
}

// Remainder 0 or 1 gives 0.
int mod11(int sum) {
    // Remainders 2 to 10 give 9 down to 1, so the result is one digit: sum 219 leaves 10 and gives
    // 1.
    const int r = sum % 11;
    return r < 2 ? 0 : 11 - r;
}

// 11 minus the remainder, where 10 and 11 give 0.
int mod11Zero(int sum) {
    const int dv = 11 - sum % 11;
    return dv >= 10 ? 0 : dv;
}

// 11 minus the remainder, where 10 and 11 give 0 and 1.
int mod11Wrap(int sum) {
    // Remainder 0 makes 11 and ends as 1, where mod11 gives 0; the other remainders give the same
    // digit in both.
    const int dv = 11 - sum % 11;
    return dv >= 10 ? dv - 10 : dv;
}

// Nine digits, the last a plain modulo-11 digit over weights 9 to 2.
bool nineDigitsMod11(const Digits& d) {
    return d.size() == 9 && mod11(weighted(d, {9, 8, 7, 6, 5, 4, 3, 2})) == at(d, 8);
}

bool checkAC(const Digits& d) {  // also DF: 13 digits, two digits
    // The second list has one weight more and so takes in the first check digit, at index 11. The
    // size test stands first because && then stops before a missing digit is read.
    return d.size() == 13 && mod11Zero(weighted(d, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == at(d, 11) &&
           mod11Zero(weighted(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == at(d, 12);
}

bool checkAL(const Digits& d) {
    if (d.size() != 9 || !d.startsWith(u"24") || !QStringView(u"03578").contains(d[2])) return false;
    // Multiplying by 10 first gives 11 minus the remainder directly: sum 25 leaves 3, and 250 % 11
    // is 8. Remainder 0 stays 0, so only a result of 10 has to be turned into 0.
    const int dv = weighted(d, {9, 8, 7, 6, 5, 4, 3, 2}) * 10 % 11;
    return (dv == 10 ? 0 : dv) == at(d, 8);
}

bool checkAP(const Digits& d) {
    if (d.size() != 9 || !d.startsWith(u"03")) return false;
    const qint64 base = d.left(8).toLongLong();
    int p = 0, fallback = 0;
    // The first eight digits, read as a number, choose the constant added to the sum and the digit
    // that stands for a result of 11. Above 3019022 both stay 0.
    if (base <= 3017000) {
        p = 5;
        fallback = 0;
    } else if (base <= 3019022) {
        p = 9;
        fallback = 1;
    }
    int dv = 11 - (p + weighted(d, {9, 8, 7, 6, 5, 4, 3, 2})) % 11;
    if (dv == 10) dv = 0;
    else if (dv == 11) dv = fallback;
    return dv == at(d, 8);
}

bool checkAM(const Digits& d) {
    if (d.size() != 9) return false;
    const int sum = weighted(d, {9, 8, 7, 6, 5, 4, 3, 2});
    // The smallest sum other than 0 is 2, so this case differs from mod11 only for eight zeros: it
    // gives 11, which equals no digit, and the number is refused.
    return (sum < 11 ? 11 - sum : mod11(sum)) == at(d, 8);
}

// Bahia: modulo 10 or 11 chosen by the first digit (second for nine digits);
// the last check digit is computed first and enters the other's sum.
bool checkBA(const Digits& d) {
    if (d.size() != 8 && d.size() != 9) return false;
    const qsizetype body = d.size() - 2;
    const int selector = at(d, d.size() == 8 ? 0 : 1);
    const bool modulo10 = QStringView(u"0123458").contains(QChar(u'0' + selector));
    const int modulus = modulo10 ? 10 : 11;
    // The weights run from count + 1 down to 2, so one function serves both lengths and both check
    // digits.
    auto digitFor = [&](const Digits& digits, qsizetype count) {
        int sum = 0;
        for (qsizetype i = 0; i < count; ++i) sum += at(digits, i) * int(count + 1 - i);
        const int r = sum % modulus;
        if (modulo10) return r == 0 ? 0 : 10 - r;
        return r < 2 ? 0 : 11 - r;
    };
    // For 123456 the selector 1 means modulo 10. The sum is 77, so the last digit is 3; then
    // 1234563 sums to 104 and gives 6, which makes 12345663 valid.
    const int second = digitFor(d, body);
    const Digits withSecond = d.left(body) + QChar(u'0' + second);
    const int first = digitFor(withSecond, body + 1);
    return first == at(d, body) && second == at(d, body + 1);
}

bool checkCE(const Digits& d) {  // also ES, PB, PI, SE
    return d.size() == 9 && mod11Zero(weighted(d, {9, 8, 7, 6, 5, 4, 3, 2})) == at(d, 8);
}

bool checkDF(const Digits& d) { return d.startsWith(u"07") && checkAC(d); }
bool checkACState(const Digits& d) { return d.startsWith(u"01") && checkAC(d); }

bool checkGO(const Digits& d) {
    if (d.size() != 9) return false;
    const QStringView prefix = QStringView(d).left(2);
    // Strings of two digits compare in numeric order, so the last test covers 20 to 29.
    if (prefix != u"10" && prefix != u"11" && prefix != u"15" && !(prefix >= u"20" && prefix <= u"29")) return false;
    const int r = weighted(d, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    const qint64 base = d.left(8).toLongLong();
    int dv = 11 - r;
    // Remainder 1 would give 10, which is no digit: it becomes 1 for bases 10103105 to 10119997
    // and 0 for the others.
    if (r == 0) dv = 0;
    else if (r == 1) dv = (base >= 10103105 && base <= 10119997) ? 1 : 0;
    return dv == at(d, 8);
}

bool checkMA(const Digits& d) { return d.startsWith(u"12") && nineDigitsMod11(d); }

bool checkMT(const Digits& raw) {
    if (raw.size() > 11) return false;
    // Leading zeros add nothing to the sum, but they bring each digit of a shorter number under
    // its weight and the check digit to index 10.
    const Digits d = raw.rightJustified(11, u'0');
    return mod11(weighted(d, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == at(d, 10);
}

bool checkMS(const Digits& d) {
    if (d.size() != 9 || (!d.startsWith(u"28") && !d.startsWith(u"50"))) return false;
    const int r = weighted(d, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    const int dv = (r == 0 || 11 - r > 9) ? 0 : 11 - r;
    return dv == at(d, 8);
}

// Minas Gerais: the first digit sums the digits of each product, with a zero
// put after the three-digit municipality code.
bool checkMG(const Digits& d) {
    if (d.size() != 13) return false;
    const Digits widened = d.left(3) + u'0' + d.mid(3, 8);
    int sum = 0;
    for (qsizetype i = 0; i < widened.size(); ++i) {
        // A product of two digits counts as their sum: 12 adds 3 and 18 adds 9.
        const int product = at(widened, i) * (i % 2 == 0 ? 1 : 2);
        sum += product / 10 + product % 10;
    }
    // The outer remainder turns 10 into 0: sum 32 gives 8, sum 40 gives 0.
    const int first = (10 - sum % 10) % 10;
    // This sum reads d itself, without the zero put in above, and its twelve weights include the
    // first check digit.
    const int second = mod11(weighted(d, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return first == at(d, 11) && second == at(d, 12);
}

bool checkPA(const Digits& d) { return d.startsWith(u"15") && nineDigitsMod11(d); }

bool checkPR(const Digits& d) {
    return d.size() == 10 && mod11(weighted(d, {3, 2, 7, 6, 5, 4, 3, 2})) == at(d, 8) &&
           mod11(weighted(d, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == at(d, 9);
}

bool checkPE(const Digits& d) {
    // The check digits are the last two, and the second sum includes the first of them, at index
    // 7.
    if (d.size() == 9)  // e-Fisco
        return mod11(weighted(d, {8, 7, 6, 5, 4, 3, 2})) == at(d, 7) &&
               mod11(weighted(d, {9, 8, 7, 6, 5, 4, 3, 2})) == at(d, 8);
    if (d.size() == 14)  // former registration
        return mod11Wrap(weighted(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})) == at(d, 13);
    return false;
}

bool checkRJ(const Digits& d) { return d.size() == 8 && mod11(weighted(d, {2, 7, 6, 5, 4, 3, 2})) == at(d, 7); }

bool checkRN(const Digits& d) {
    if (!d.startsWith(u"20")) return false;
    int sum = 0;
    if (d.size() == 9) sum = weighted(d, {9, 8, 7, 6, 5, 4, 3, 2});
    else if (d.size() == 10) sum = weighted(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    else return false;
    const int dv = sum * 10 % 11;
    return (dv == 10 ? 0 : dv) == at(d, d.size() - 1);
}

bool checkRS(const Digits& d) {
    return d.size() == 10 && mod11Zero(weighted(d, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == at(d, 9);
}

bool checkRO(const Digits& d) {
    if (d.size() == 14) return mod11Wrap(weighted(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == at(d, 13);
    // The sum starts at index 3, so the municipality code has no effect on the check digit.
    if (d.size() == 9)  // before 2000: municipality code, then the number
        return mod11Wrap(weighted(d, {6, 5, 4, 3, 2}, 3)) == at(d, 8);
    return false;
}

bool checkRR(const Digits& d) {
    // Modulo 9 leaves 0 to 8 and is compared as it is, so a number ending in 9 never matches.
    return d.size() == 9 && d.startsWith(u"24") && weighted(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == at(d, 8);
}

bool checkSC(const Digits& d) { return nineDigitsMod11(d); }

// São Paulo: the ninth digit uses its own weights; a rural producer's
// registration starts with "P" and carries only that digit.
bool checkSP(QStringView raw) {
    // The second remainder turns 10 into 0: sum 164 leaves 10 and gives 0.
    auto ninth = [](const Digits& d) { return weighted(d, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10; };
    const QString compact = raw.trimmed().toString().toUpper();
    // The letter is looked for before the text is reduced to digits, since it decides which check
    // digits count.
    if (compact.startsWith(u'P')) {
        const Digits d = digitsOnly(compact);
        return d.size() == 12 && ninth(d) == at(d, 8);
    }
    const Digits d = digitsOnly(compact);
    return d.size() == 12 && ninth(d) == at(d, 8) &&
           weighted(d, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10 == at(d, 11);
}

// Tocantins: eleven digits carry a two-digit category after the first two,
// left out of the sum; nine digits follow the plain rule.
bool checkTO(const Digits& d) {
    if (d.size() == 9) return nineDigitsMod11(d);
    if (d.size() != 11) return false;
    const QStringView category = QStringView(d).mid(2, 2);
    if (category != u"01" && category != u"02" && category != u"03" && category != u"99") return false;
    // Without the category the number has nine digits again, so the check digit is at index 8.
    const Digits body = d.left(2) + d.mid(4);
    return mod11(weighted(body, {9, 8, 7, 6, 5, 4, 3, 2})) == at(body, 8);
}

// The table is built at the first call and kept. SP is not in it, because checkSP needs the text
// with its letter while these rules receive digits only.
const std::map<QString, std::function<bool(const Digits&)>>& rules() {
    static const std::map<QString, std::function<bool(const Digits&)>> table{
        {u"AC"_s, checkACState}, {u"AL"_s, checkAL}, {u"AP"_s, checkAP}, {u"AM"_s, checkAM}, {u"BA"_s, checkBA},
        {u"CE"_s, checkCE},      {u"DF"_s, checkDF}, {u"ES"_s, checkCE}, {u"GO"_s, checkGO}, {u"MA"_s, checkMA},
        {u"MT"_s, checkMT},      {u"MS"_s, checkMS}, {u"MG"_s, checkMG}, {u"PA"_s, checkPA}, {u"PB"_s, checkCE},
        {u"PR"_s, checkPR},      {u"PE"_s, checkPE}, {u"PI"_s, checkCE}, {u"RJ"_s, checkRJ}, {u"RN"_s, checkRN},
        {u"RS"_s, checkRS},      {u"RO"_s, checkRO}, {u"RR"_s, checkRR}, {u"SC"_s, checkSC}, {u"SE"_s, checkCE},
        {u"TO"_s, checkTO},
    };
    return table;
}

}  // namespace

// An empty result means the registration is accepted; otherwise the text is the message to show.
QString validateIe(QStringView ie, QStringView uf) {
    const QString state = uf.trimmed().toString().toUpper();
    const QString trimmed = ie.trimmed().toString();
    // This comes before the state is looked up, so an exempt taxpayer passes with whatever uf was
    // given.
    if (trimmed.compare(u"ISENTO", Qt::CaseInsensitive) == 0) return {};
    if (trimmed.isEmpty()) return u"Inscrição Estadual não informada"_s;
    // Only digits and the usual punctuation (and SP's rural "P") may appear.
    for (QChar c : trimmed)
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'/' || c == u' ' ||
              (state == u"SP" && c.toUpper() == u'P')))
            return u"Inscrição Estadual inválida: caractere não permitido"_s;
    bool valid = false;
    if (state == u"SP") {
        valid = checkSP(trimmed);
    } else {
        const auto rule = rules().find(state);
        if (rule == rules().end()) return u"UF inválida para a Inscrição Estadual: %1"_s.arg(state);
        valid = rule->second(digitsOnly(trimmed));
    }
    return valid ? QString() : u"Inscrição Estadual inválida para %1"_s.arg(state);
}
