/*
 * Turns typed text into an amount or a refusal, never both: the text is trimmed and parsed first,
 * and only a number that parsed is tested for its sign.
 */
#include "app/typedamount.h"

using namespace Qt::StringLiterals;

TypedAmount readTypedAmount(QStringView typed) {
    const QStringView text = typed.trimmed();
    const std::optional<Currency> amount = Currency::parse(text);
    if (!amount) return {std::nullopt, u"'%1' não é um valor válido."_s.arg(text)};
    if (QString refusal = negativeAmountRefusal(*amount); !refusal.isEmpty()) return {std::nullopt, refusal};
    return {amount, {}};
}

QString negativeAmountRefusal(Currency amount) {
    return amount.isNegative() ? u"O valor não pode ser negativo."_s : QString();
}
