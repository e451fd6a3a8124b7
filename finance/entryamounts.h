#pragma once
// The amounts of an entry typed on an account (a client's receivables, a
// supplier's payables): the debit owed, the credit paid on it and the
// surcharge inside the debit. None may be negative (a negative debit would be
// a credit with no payment taken), and an entry needs a debit or a credit
// above zero.

#include "platform/text/currency.h"

#include <QString>
#include <optional>

enum class EntryAmount { Debit, Credit, Surcharge };

struct EntryAmountRefusal {
    EntryAmount amount;  // the one to mend
    QString text;
};

// Why the entry cannot be saved; none when it can. A payables entry has no
// surcharge.
std::optional<EntryAmountRefusal> entryAmountRefusal(Currency debit, Currency credit, Currency surcharge = {});

// A part payment of an entry receives money: one of zero or below would
// close the instalment with nothing paid and move the whole debt to its rest.
std::optional<EntryAmountRefusal> partPaymentRefusal(Currency credit);
