// Receivables, payables and instalments.

#include "app/testing/books/booksqueries.h"

using namespace Qt::StringLiterals;

// Builds the checks on money owed: the customer's balance row, entries of amount zero, payments
// above the debt, and open receivables whose document is gone. The queries only select offending
// rows, whose four columns fill %1 to %4 of the message. The text of `open` is spliced into two of
// them and names the alias `r`, so receber must keep that alias there.
QList<RowCheck> receivableChecks() {
    // An entry still owed: nothing paid on it.
    const QString open = u"coalesce(r.ctr_credito, 0) = 0 and r.ctr_pgto is null and coalesce(r.ctr_debito, 0) > 0"_s;
    // The left join keeps a balance row whose customer has no receivables, and it must then be 0.
    // A debt of 50 credited with 100 sums to -50, so a balance row still at 50 is reported. Null
    // amounts count as 0 in the zero checks. A document stands only with an order number above 0
    // and no cancellation date from 1900 on; an earlier date counts as none. So an open entry of a
    // sale cancelled today reads "cancelled", one whose order number is 0 "given up", one without
    // a row "deleted".
    return {
        // PRC_GRAVAREC keeps the row as debits less credits over every company.
        {Invariant::CustomerBalance,
         u"select s.cli_codigo, s.saldo, coalesce(sum(coalesce(r.ctr_debito, 0) - coalesce(r.ctr_credito, 0)), 0), "
         "null from saldocli s left join receber r on r.cli_codigo = s.cli_codigo group by s.cli_codigo, s.saldo "
         "having s.saldo <> coalesce(sum(coalesce(r.ctr_debito, 0) - coalesce(r.ctr_credito, 0)), 0)"_s,
         u"customer %1: balance row %2, receivables %3"_s},
        {Invariant::ZeroAmount,
         u"select r.emp_codigo, r.ctr_lcto, r.cli_codigo, r.orc_numero from receber r "
         "where coalesce(r.ctr_debito, 0) = 0 and coalesce(r.ctr_credito, 0) = 0"_s,
         u"receivable %1/%2 of customer %3 (document %4) owes and pays 0,00"_s},
        {Invariant::ZeroAmount,
         u"select p.emp_codigo, p.ctp_lcto, p.for_codigo, p.ctp_nota from pagar p "
         "where coalesce(p.ctp_debito, 0) = 0 and coalesce(p.ctp_credito, 0) = 0"_s,
         u"payable %1/%2 of supplier %3 (note %4) owes and pays 0,00"_s},
        {Invariant::ZeroAmount,
         u"select p.emp_numero, p.orc_numero, p.pag_ordem, null from pagamento p "
         "where coalesce(p.pag_valor, 0) = 0"_s,
         u"instalment %3 of document %1/%2 is 0,00"_s},
        {Invariant::PaidAboveDebit,
         u"select r.emp_codigo, r.ctr_lcto, r.ctr_debito, r.ctr_credito from receber r "
         "where coalesce(r.ctr_debito, 0) > 0 and r.ctr_credito > r.ctr_debito"_s,
         u"receivable %1/%2 owes %3 and was paid %4"_s},
        {Invariant::PaidAboveDebit,
         u"select p.emp_codigo, p.ctp_lcto, p.ctp_debito, p.ctp_credito from pagar p "
         "where coalesce(p.ctp_debito, 0) > 0 and p.ctp_credito > p.ctp_debito"_s,
         u"payable %1/%2 owes %3 and was paid %4"_s},
        // The document's number is the generator's, unique over companies:
        // the entry may be another company's (the receivables' company).
        {Invariant::ReceivableOfGoneDocument,
         u"select r.emp_codigo, r.ctr_lcto, r.orc_numero, coalesce((select first 1 iif(o.orc_datacancel >= "
         "'1900-01-01', 'cancelled', 'given up') from orcamento o where o.orc_numero = r.orc_numero), 'deleted') "
         "from receber r where "_s +
             open +
             u" and coalesce(r.orc_numero, 0) > 0 and not exists (select 1 from orcamento o where "
             "o.orc_numero = r.orc_numero and coalesce(o.orc_pedido, 0) > 0 "
             "and (o.orc_datacancel is null or o.orc_datacancel < '1900-01-01'))"_s,
         u"receivable %1/%2 is open for document %3, %4"_s},
        {Invariant::ReceivableOfGoneDocument,
         u"select r.emp_codigo, r.ctr_lcto, r.ord_numero, null from receber r where "_s + open +
             u" and coalesce(r.ord_numero, 0) > 0 and not exists (select 1 from ordemserv s "
             "where s.ord_numero = r.ord_numero)"_s,
         u"receivable %1/%2 is open for service order %3, deleted"_s},
    };
}
