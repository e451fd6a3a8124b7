#pragma once
// The amounts of an entry typed on an account (a client's receivables, a
// supplier's payables): the debit owed, the credit paid on it and the
// surcharge inside the debit. None may be negative (a negative debit would be
// a credit with no payment taken), and an entry needs a debit or a credit
// above zero.

#include "platform/text/currency.h"

#include <QString>

// Why the entry cannot be saved; empty when it can.
QString entryAmountRefusal(Currency debit, Currency credit, Currency surcharge);
