#pragma once
// The credit checks of a sale on account, run by the counters' payment
// panels on the customer the data module holds: the block, the limit
// against the customer's balance and overdue receivables. The messages are
// shown here; each screen moves its focus by what the check answers.

#include "platform/text/currency.h"
#include "sales/counter/paymentrules.h"

class Connection;

// Reads the standing of the data module's current customer, checks it, ends
// a lapsed release in the database and tells the operator what failed.
// Answers the check (all false when there is no customer row).
CreditCheck checkCurrentCustomerCredit(Connection& db, Currency itemsTotal, Currency vproprio);

// The credit limit alone, as the pharmacy counter checks it: `caderno` "S"
// enforces it. Answers whether the customer is over the limit (told).
bool checkCurrentCustomerLimit(Connection& db, Currency itemsTotal, Currency vproprio, const QString& caderno);

// The overdue receivables alone (VENCIDOS below 18000). Answers whether the
// customer is refused (told).
bool checkCurrentCustomerOverdue(Connection& db);

struct CustomerCheck;

// F2's checks of the customer the data module holds, `selected` being the
// code typed or picked (0 when none): a lapsed release ends in the database
// and a refusal is told. Answers the check.
CustomerCheck checkIdentifiedCustomer(Connection& db, int selected);
