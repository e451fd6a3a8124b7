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

QString ExtensoCentena(const QString& digits) {
    const int h = digits.at(0).digitValue();
    const int t = digits.at(1).digitValue();
    const int u = digits.at(2).digitValue();
    QString result;
    if (h > 0) result = (h == 1 && digits > u"100"_s) ? u"CENTO"_s : hundreds[h - 1];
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
    // Positions 0-2 billions, 3-5 millions, 6-8 thousands, 9-11 units, 12 the
    // separator, 13-14 centavos.
    QString text = (amount.isNegative() ? -amount : amount).toPlain(2).replace(u'.', u',');
    text = text.rightJustified(15, u'0').right(15);
    const QString billions = ExtensoCentena(text.mid(0, 3));
    const QString millions = ExtensoCentena(text.mid(3, 3));
    const QString thousands = ExtensoCentena(text.mid(6, 3));
    const QString ones = ExtensoCentena(text.mid(9, 3));
    const QString cents = ExtensoCentena(u"0"_s + text.mid(13, 2));

    QString result;
    if (text.mid(0, 3) == u"001"_s) result = billions + u" BILHAO"_s;
    else if (!billions.isEmpty()) result = billions + u" BILHOES"_s;
    if (!millions.isEmpty()) {
        if (!result.isEmpty()) result += u", "_s;
        result += millions + (text.mid(3, 3) == u"001"_s ? u" MILHAO"_s : u" MILHOES"_s);
    }
    if (!thousands.isEmpty()) {
        if (!result.isEmpty()) result += u", "_s;
        result += thousands + u" MIL"_s;
    }
    const bool hasCents = amount.units() % Currency::Scale != 0;
    if (!ones.isEmpty()) {
        if (!result.isEmpty()) result += hasCents ? u", "_s : u" E "_s;
        result += ones;
    }
    // The whole-part tests keep the sign: -1,00 reads "UM REAIS".
    if (text.mid(6, 6) == u"000000"_s) result += u" DE REAIS"_s;
    else result += amount.whole() == 1 ? u" REAL"_s : u" REAIS"_s;
    if (amount.whole() == 0) result.clear();
    if (!cents.isEmpty()) {
        if (!result.isEmpty()) result += u" E "_s;
        result += cents + (cents == u"UM"_s ? u" CENTAVO"_s : u" CENTAVOS"_s);
    }
    return result;
}
