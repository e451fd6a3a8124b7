#pragma once
// What an order of the quote screens leaves to pay, to the cent, and whether
// its instalments are still the plan for it. Items, a discount or freight
// changed after the instalments were made leave them short or long: such an
// order is not closed until its plan is made again.

#include "platform/text/currency.h"
#include "sales/counter/instalmentschedule.h"
#include "sales/orders/quotevariant.h"

#include <QString>

#include <vector>

class Connection;

struct QuoteCharges {
    Currency discount;  // ORC_DESCONTO
    Currency freight;  // ONF_VALORFRETE
    Currency others;  // ONF_OUTRAS, which the reseller screen charges
};

// The lines less the discount, with the freight (and the reseller's other
// charges), never below 0, to the cent as the screen shows it.
Currency quoteAmountDue(Connection& db, QuoteVariant variant, int company, int number, const QuoteCharges& charges);

struct QuotePlanFigures {
    Currency total;  // what the document leaves to pay now
    Currency basis;  // what the plan was made for: ORC_VFINAN, with the furniture's down payment
};

// Why the order may not be closed on `plan`: empty when its instalments add
// up to the total, or, when a form of the plan charges interest, when they
// were made for the total as it stands. `chosenForm` stands for rows that
// name no form.
QString planRefusal(Connection& db, const QuotePlanFigures& figures, const std::vector<Instalment>& plan,
                    int chosenForm);
