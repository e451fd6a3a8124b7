/*
 * Small decisions and conversions for the order screen, computed from their arguments alone.
 * Unreadable input counts as zero.
 */
#include "sales/orders/balcao1rules.h"

#include "platform/text/numberformat.h"
#include "sales/counter/codetext.h"

using namespace Qt::StringLiterals;

Currency typedAmount(const QString& text) {
    QString plain = text.trimmed();
    // "12.50" and "12,50" thus read alike.
    plain.replace(u'.', u',');
    return Currency::parse(plain).value_or(Currency());
}

int typedCount(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString codedCost(Currency cost, const QString& formula) {
    if (cost <= Currency()) return {};
    QString text = formatFloat(u"0.####", cost * Currency(100));
    const QString digits = u"1234567890"_s;
    // Digit 1 takes the formula's first character and 0 its tenth: 12,50 with "ABCDEFGHIJ" gives
    // ABEJ. Digits beyond a shorter formula vanish.
    for (int i = 0; i < digits.size(); ++i)
        text.replace(digits[i], i < formula.size() ? QString(formula[i]) : QString());
    return text;
}

bool hasCpfOrCnpj(const QString& cpf, const QString& cgc) {
    // Judges length alone, not check digits.
    return TiraPontos(cgc).trimmed().size() >= 14 || TiraPontos(cpf).trimmed().size() >= 11;
}

Currency discountPercent(Currency discount, Currency productsTotal) {
    if (productsTotal <= Currency()) return {};
    return (discount * Currency(100) / productsTotal).rounded(2, Rounding::HalfUp);
}

bool discountNeedsSupervisor(Currency percent, Currency maximum) { return percent > maximum; }

bool itemLimitReached(const QString& cliIp, int itemsPosted) {
    const int limit = typedCount(cliIp.left(3));
    // With "10", the eleventh item is the first to exceed the limit; 0 or non-numeric text means
    // no limit.
    return limit > 0 && itemsPosted > limit;
}

bool refusesWithoutStock(const QString& tipoLoja, const QString& vendeZero) {
    return tipoLoja.toUpper() == u"COMPA_CALHA" || vendeZero == u"N";
}
