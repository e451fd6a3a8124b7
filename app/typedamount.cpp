#include "app/typedamount.h"

using namespace Qt::StringLiterals;

TypedAmount readTypedAmount(QStringView typed, QStringView caption) {
    const QStringView text = typed.trimmed();
    if (text.isEmpty()) return {std::nullopt, amountRefusal(std::nullopt, AmountRule::Positive, caption)};
    const std::optional<Currency> amount = Currency::parse(text);
    if (!amount) return {std::nullopt, u"'%1' não é um valor válido."_s.arg(text)};
    if (QString refusal = negativeAmountRefusal(*amount, caption); !refusal.isEmpty()) return {std::nullopt, refusal};
    return {amount, {}};
}

namespace {

// A field captioned "Valor" is named by the message's own "o valor".
QStringView named(QStringView caption) {
    return caption.compare(u"Valor", Qt::CaseInsensitive) == 0 ? QStringView() : caption;
}

}  // namespace

QString negativeAmountRefusal(Currency amount, QStringView caption) {
    if (!amount.isNegative()) return {};
    caption = named(caption);
    return caption.isEmpty() ? u"O valor não pode ser negativo."_s
                             : u"O valor em %1 não pode ser negativo."_s.arg(caption);
}

QString amountRefusal(std::optional<Currency> amount, AmountRule rule, QStringView caption) {
    const Currency value = amount.value_or(Currency());
    if (QString refusal = negativeAmountRefusal(value, caption); !refusal.isEmpty()) return refusal;
    caption = named(caption);
    switch (rule) {
    case AmountRule::NotNegative: return {};
    case AmountRule::Positive:
        if (!value.isZero()) return {};
        return caption.isEmpty() ? u"Informe o valor."_s : u"Informe o valor em %1."_s.arg(caption);
    case AmountRule::Percent:
        if (value <= Currency(100)) return {};
        return caption.isEmpty() ? u"O valor deve estar entre 0 e 100."_s
                                 : u"O valor em %1 deve estar entre 0 e 100."_s.arg(caption);
    }
    return {};
}
