// Purchase orders and goods receipts.

#include "app/testing/books/booksqueries.h"

using namespace Qt::StringLiterals;

// Builds two checks: an order line must not have received more than it ordered, and a whole
// receipt's payables must add up to its total. Each query's four columns fill %1 to %4 of its
// message.
QList<RowCheck> purchaseChecks() {
    // The 0.0005 absorbs rounding: 10.0004 received of 10 passes, 16 is reported. "is distinct
    // from" also compares nulls, so a receipt totalling 100 with no payables is reported just as
    // one with 60.
    return {
        {Invariant::OrderReceived,
         u"select i.emp_codigo, i.pco_numero, i.pro_codigo, cast(i.ipc_atendido as numeric(18, 3)) || ' of ' || "
         "cast(i.ipc_quantidade as numeric(18, 3)) from itpedcompra i "
         "where coalesce(i.ipc_atendido, 0) > coalesce(i.ipc_quantidade, 0) + 0.0005"_s,
         u"purchase order %1/%2 received %4 of product %3"_s,
         {u"ITPEDCOMPRA.IPC_ATENDIDO"_s}},
        // A form that takes no payables ("C") settles the receipt whole.
        {Invariant::ReceiptPayables,
         u"select c.for_codigo, trim(c.com_nota) || '/' || trim(c.com_serie), c.com_totnf, "
         "(select sum(p.ctp_debito) from pagar p where p.emp_codigo = c.emp_codigo and p.for_codigo = c.for_codigo "
         "and p.ctp_nota = c.com_nota and p.ctp_serie = c.com_serie) from compra c "
         "left join formapg f on f.fpg_codigo = c.com_formapg where c.com_incomplete is null "
         "and coalesce(f.fpg_credito, '') <> 'C' and c.com_totnf is distinct from (select sum(p.ctp_debito) "
         "from pagar p where p.emp_codigo = c.emp_codigo and p.for_codigo = c.for_codigo "
         "and p.ctp_nota = c.com_nota and p.ctp_serie = c.com_serie)"_s,
         u"receipt of note %2 of supplier %1 is whole, totals %3, its payables %4"_s,
         {u"COMPRA.COM_INCOMPLETE"_s}},
    };
}
