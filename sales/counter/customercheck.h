#pragma once
// Whether the default counter may sell to a customer identified with F2:
// the credit limit, the block, and overdue receivables unless the
// administration has released him until a date.

#include "platform/text/currency.h"

#include <QDate>

struct CustomerStanding {
    Currency limite;  // CLI_LIMITE
    Currency saldo;  // SALDOCLI.SALDO
    bool blocked = false;  // CLI_SITUACAO "S"
    int libera = 0;  // CLI_LIBERA
    QDate liberacao;  // CLI_LIBERACAO
    bool hasOverdue = false;  // receivables due more than VENCIDOS days ago
};

enum class CustomerRefusal { None, OverLimit, Blocked, Overdue };

struct CustomerCheck {
    CustomerRefusal refusal = CustomerRefusal::None;
    bool endRelease = false;  // the release has run out: CLI_LIBERA := 0
    bool overdueChecked = false;  // the overdue check ran
    // Whether identification goes on to the document (copy the customer or
    // start a sale): only with no limit, no block and the overdue check off.
    bool reachesDocument = false;
};

// `VENCIDOS` of 18000 or more switches the overdue check off.
constexpr int VencidosDesligado = 18000;

// `selected` is the customer code typed or picked (0 when none).
CustomerCheck checkCustomer(const CustomerStanding& customer, int selected, int vencidos, const QDate& today);

// The first day from which receivables count as overdue: due before it.
inline QDate overdueBefore(const QDate& today, int vencidos) { return today.addDays(-vencidos); }
