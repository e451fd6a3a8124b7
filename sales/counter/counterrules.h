#pragma once
// Rules shared by the counter screens (the default, pharmacy and weighing
// counters), apart from any window.

#include "platform/text/currency.h"

#include <QString>

// The counters' rounding of item totals: the value is cut to decimals + 1
// places, then that last place is rounded half to even.
Currency Arredonda(Currency value, int decimals);

// A code that starts a sale loses the scanner's leading zeros in front of
// "111": "00111…" keeps its text from the third character, then "0111…" from
// the second, each time at most 13 characters of the trimmed text.
QString stripSaleStartPrefix(const QString& code);

// Whether the code field's text is longer than any product's code, bar code
// or reference can be (a reference may follow a "-"): it finds no product,
// so no sale starts for it.
bool longerThanAnyProductCode(const QString& text);

// Quantity of an item row once one more entry of its product is counted:
// `pending` (a label's or the typed quantity) or, when none, one unit, added
// to the row's quantity when that is above 0, else taking its place.
Currency quantityStep(Currency rowQuantity, Currency pending);

// Commission of an item: the payment form's rate when above 0, else the
// salesperson's; a product's own non-zero rate overrides both. Never negative.
Currency itemCommission(Currency itemTotal, Currency paymentFormRate, Currency salespersonRate, Currency productRate);
