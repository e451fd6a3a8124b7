/*
 * Tries the limit, the block and the overdue receivables in that order and stops at the first test
 * that applies.
 */
#include "sales/counter/customercheck.h"

CustomerCheck checkCustomer(const CustomerStanding& customer, int selected, int vencidos, const QDate& today) {
    CustomerCheck check;
    // A limit decides alone: with 500, a balance of 500 passes and 500.01 is refused, whatever the
    // block or overdue state.
    if (customer.limite > Currency()) {
        if (customer.saldo > customer.limite) check.refusal = CustomerRefusal::OverLimit;
        return check;
    }
    if (selected > 0 && customer.blocked) {
        check.refusal = CustomerRefusal::Blocked;
        return check;
    }
    if (vencidos < VencidosDesligado) {
        check.overdueChecked = true;
        int libera = customer.libera;
        // A release dated today still holds; one without a date counts as run out.
        if (customer.hasOverdue && (!customer.liberacao.isValid() || today > customer.liberacao)) {
            check.endRelease = libera != 0;
            libera = 0;
        }
        if (customer.hasOverdue && libera == 0) check.refusal = CustomerRefusal::Overdue;
        return check;
    }
    check.reachesDocument = true;
    return check;
}
