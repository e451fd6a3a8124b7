#pragma once
// Credit checks of the quote screens' client: credit limit against the open
// balance, the blocked flag and (resellers) receivables overdue past the
// tolerance, with the administration's one-time release.

#include "sales/orders/quotevariant.h"

#include <QDate>
#include <QString>

class Connection;

enum class CreditRefusal { None, Limit, Blocked, Overdue };

// The message each refusal shows ("" for none).
QString creditRefusalMessage(CreditRefusal refusal);

// Checks the client as the screen of `policy` does. A release that lapsed
// before `today` while the client has overdue receivables is cleared in the
// register. `vencidos`: days a receivable may be overdue; 18000 or more
// switches that check off.
CreditRefusal checkClientCredit(Connection& db, const QuotePolicy& policy, int client, int vencidos,
                                const QDate& today);
