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

TypedAmount readTypedAmount(QStringView typed);

// The refusal of an amount about to be stored; empty when it may be.
QString negativeAmountRefusal(Currency amount);
