#pragma once
// The amounts a screen is about to take, checked where they were typed: the
// first one refused is named by its caption on the screen, its message shown
// and the focus put back in its edit, so the operator mends it at once and
// nothing of what he typed is lost.

#include "app/typedamount.h"

#include <QList>

class QLineEdit;
class QWidget;

struct TypedAmountField {
    QWidget* edit;
    std::optional<Currency> amount;  // none: left blank
    AmountRule rule = AmountRule::NotNegative;
    QString caption = {};  // empty: the caption the screen puts before the edit
};

// False when one of `fields` is refused (told and focused as above).
bool typedAmountsAccepted(const QList<TypedAmountField>& fields);

// The amount typed as text in `edit` ("1.234,56"): blank, no number or below
// zero is refused, named and focused as above; none then.
std::optional<Currency> typedAmountOf(QLineEdit* edit);

// The caption before `edit` on its window (the label whose buddy it is),
// without its "&" and ":"; empty when it has none.
QString captionOf(const QWidget* edit);
