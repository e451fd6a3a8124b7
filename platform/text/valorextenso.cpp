/*
 * Writes an amount in words by cutting its plain decimal text into groups of three digits.
 * ExtensoCentena words one group, and ValorExtenso adds the scale names, the separators, the
 * currency name and the centavos. An empty result from ExtensoCentena marks a zero group, and the
 * steps that follow rely on that to leave out both the group and its separator.
 */
#include "platform/text/valorextenso.h"

#include "platform/text/currency.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

const std::array<QString, 9> hundreds{u"CEM"_s,          u"DUZENTOS"_s,   u"TREZENTOS"_s,
                                      u"QUATROCENTOS"_s, u"QUINHENTOS"_s, u"SEISCENTOS"_s,
                                      u"SETECENTOS"_s,   u"OITOCENTOS"_s, u"NOVECENTOS"_s};
const std::array<QString, 8> tens{u"VINTE"_s,    u"TRINTA"_s,  u"QUARENTA"_s, u"CINQUENTA"_s,
                                  u"SESSENTA"_s, u"SETENTA"_s, u"OITENTA"_s,  u"NOVENTA"_s};
const std::array<QString, 10> teens{u"DEZ"_s,    u"ONZE"_s,      u"DOZE"_s,      u"TREZE"_s,   u"QUATORZE"_s,
                                    u"QUINZE"_s, u"DEZESSEIS"_s, u"DEZESSETE"_s, u"DEZOITO"_s, u"DEZENOVE"_s};
const std::array<QString, 9> units{u"UM"_s,   u"DOIS"_s, u"TRES"_s, u"QUATRO"_s, u"CINCO"_s,
                                   u"SEIS"_s, u"SETE"_s, u"OITO"_s, u"NOVE"_s};

}  // namespace

// Reads exactly three digits by position, so a shorter text is out of range. The word tables start
// at their first used digit, hence the index shifts: 305 takes hundreds[2] and units[4], giving
// TREZENTOS E CINCO.
QString ExtensoCentena(const QString& digits) {
    const int h = digits.at(0).digitValue();
    const int t = digits.at(1).digitValue();
    const int u = digits.at(2).digitValue();
    QString result;
    // An exact 100 is CEM; 101 to 199 start with CENTO. Comparing as text works because both sides
    // have three digits.
    if (h > 0) result = (h == 1 && digits > u"100"_s) ? u"CENTO"_s : hundreds[h - 1];
    // 10 to 19 are single words, so the units digit is used up here and must not be added again.
    if (t == 1) {
        if (!result.isEmpty()) result += u" E "_s;
        return result + teens[u];
    }
    if (!result.isEmpty() && t > 0) result += u" E "_s;
    if (t > 1) result += tens[t - 2];
    if (u > 0) {
        if (!result.isEmpty()) result += u" E "_s;
        result += units[u - 1];
    }
    return result;
}

QString ValorExtenso(Currency amount) {
    if (amount.isZero()) return u"ZERO"_s;
    const Currency value = amount.isNegative() ? -amount : amount;
    // Five groups of three digits (trillions down to units), the separator at
    // 15 and the centavos at 16-17: the whole range of the amounts held.
    const QString text = value.toPlain(2).replace(u'.', u',').rightJustified(18, u'0');
    struct Scale {
        const char16_t *one, *many;
    };
    static constexpr Scale scales[] = {
        {u" TRILHAO", u" TRILHOES"}, {u" BILHAO", u" BILHOES"}, {u" MILHAO", u" MILHOES"}, {u" MIL", u" MIL"}};
    QString result;
    // The groups start at 0, 3, 6 and 9; 1234,56 is padded to 000 000 000 001 234,56, so only MIL
    // is written here.
    for (int group = 0; group < 4; ++group) {
        const QString digits = text.mid(group * 3, 3);
        const QString words = ExtensoCentena(digits);
        if (words.isEmpty()) continue;
        if (!result.isEmpty()) result += u", "_s;
        result += words + QString::fromUtf16(digits == u"001"_s ? scales[group].one : scales[group].many);
    }
    const QString ones = ExtensoCentena(text.mid(12, 3));
    if (!ones.isEmpty()) {
        // With centavos to come, the last group is joined by a comma, because E then introduces
        // the centavos.
        if (!result.isEmpty()) result += value.units() % Currency::Scale != 0 ? u", "_s : u" E "_s;
        result += ones;
    }
    // DE is needed when thousands and units are both zero, as in UM MILHAO DE REAIS.
    if (text.mid(9, 6) == u"000000"_s) result += u" DE REAIS"_s;
    else result += value.whole() == 1 ? u" REAL"_s : u" REAIS"_s;
    // Below one real the text so far is only a currency name, so it is dropped before the
    // centavos: 0,50 gives CINQUENTA CENTAVOS.
    if (value.whole() == 0) result.clear();
    // The leading zero makes the two centavo digits a group of three.
    const QString cents = ExtensoCentena(u"0"_s + text.mid(16, 2));
    if (!cents.isEmpty()) {
        if (!result.isEmpty()) result += u" E "_s;
        result += cents + (cents == u"UM"_s ? u" CENTAVO"_s : u" CENTAVOS"_s);
    }
    return result;
}
