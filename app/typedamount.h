#pragma once
// Prices and amounts as the operator types them ("1.234,56", "9,9"): a text
// that is no number, or a number below zero, is refused with the message to
// show, so no screen stores 0,00 for a mistyped figure or a negative price.

#include "platform/text/currency.h"

#include <QString>
#include <optional>

struct TypedAmount {
    std::optional<Currency> amount;  // none: refused
    QString refusal;  // why, for the operator
};

// A blank text is refused too (asked for); with a caption the messages name
// the field.
TypedAmount readTypedAmount(QStringView typed, QStringView caption = {});

// The refusal of an amount about to be stored; empty when it may be. With a
// caption the message names the field, for screens with several amounts.
QString negativeAmountRefusal(Currency amount, QStringView caption = {});

// What an amount typed in a field may be.
enum class AmountRule {
    NotNegative,  // a price, a cost, a balance, a rate: zero or more
    Positive,  // an amount the document is made of: above zero
    Percent,  // a share of something: 0 to 100
};

// Why `amount` (none: the field left blank, read as zero) cannot be stored
// under `rule`; empty when it can.
QString amountRefusal(std::optional<Currency> amount, AmountRule rule, QStringView caption = {});
