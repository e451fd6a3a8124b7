/*
 * Finds the money recorded on receivables and payables and refuses the deletions that would lose
 * it. SQL fragments built at load decide what counts as paid; the queries put them in their
 * conditions, `listed` turns the rows into message lines and a debit total, and the refusing
 * functions throw when there is a line. deleteDocumentReceivables runs that check first and then
 * deletes by the same condition, so both agree on what stays. The last functions serve the account
 * screens, where one entry is deleted after a question.
 */
#include "app/receivedmoney.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"
#include "platform/ui/dialogs.h"

#include <optional>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// A payment date on an entry of 0,00 is no money received.
const QString Paid =
    u"(coalesce(r.ctr_credito, 0) <> 0 or (r.ctr_pgto is not null and coalesce(r.ctr_debito, 0) <> 0))"_s;

// With CTR_ORDEM null, a CTR_TITULAR of "3" finds the PAGAMENTO line of order 3, while "Entrada"
// is no number, matches no line and falls through to the document's ORC_FORMAPG. The limit of nine
// digits keeps the cast inside a 32-bit integer, so a long text cannot make the query fail. The
// text expects RECEBER under the alias `r`, and it must stay defined above ReceivedOnSale, which
// is joined from it when the program loads.
const QString SaleForm =
    u"coalesce(case when r.ctr_ordem is null then "
    "(select first 1 p.fpg_codigo from pagamento p where p.emp_numero = r.emp_codigo "
    "and p.orc_numero = r.orc_numero and p.pag_ordem = case when trim(r.ctr_titular) similar to '[0-9]{1,9}' "
    "then cast(trim(r.ctr_titular) as integer) end) "
    "else (select first 1 g.fpg_codigo from orcapg g where g.emp_codigo = r.emp_codigo "
    "and g.orc_numero = r.orc_numero and g.opg_ordem = r.ctr_ordem) end, "
    "(select o.orc_formapg from orcamento o where o.emp_codigo = r.emp_codigo and o.orc_numero = r.orc_numero))"_s;

// Paid, and not settled whole by the sale's own closing: under a form the
// sale gave with FPG_CREDITO "S", as the down payment (order 0 or "Entrada"),
// or as an instalment a financing party pays (CTR_FINANCEIRA).
const QString ReceivedOnSale =
    Paid +
    u" and not (r.ctr_pgto is not null and coalesce(r.ctr_credito, 0) = coalesce(r.ctr_debito, 0) "
    "and (coalesce(r.ctr_ordem, -1) = 0 or coalesce(r.ctr_titular, '') = 'Entrada' "
    "or coalesce(r.ctr_financeira, 0) <> 0 "
    "or exists (select 1 from formapg f where f.fpg_credito = 'S' and f.fpg_codigo = "_s +
    SaleForm + u")))"_s;

QString entryLine(const QVariant& number, const QDate& due, Currency debit, Currency credit) {
    return u"Lcto %1, venc. %2, valor %3, pago %4"_s.arg(toText(number), due.toString(u"dd/MM/yyyy"_s),
                                                         formatFloat(u"##,##0.00", debit),
                                                         formatFloat(u"##,##0.00", credit));
}

// Rows of entry number, due date, debit and credit, one line each.
PaidReceivables listed(const ResultSet& rows, const QString& prefix = {}) {
    // Columns are read by position, so a select passed here must give number, due date, debit and
    // credit in that order.
    PaidReceivables paid;
    for (const QVariantList& row : rows.rows) {
        paid.debit += toCurrency(row.at(2));
        paid.lines << prefix + entryLine(row.at(0), toDate(row.at(1)), toCurrency(row.at(2)), toCurrency(row.at(3)));
    }
    return paid;
}

}  // namespace

// Anything but "C" takes money, an empty value included.
bool formTakesMoney(const QString& fpgCredito) { return fpgCredito.trimmed() != u"C"; }

// The coalesce makes a null column pass, as an empty value does in formTakesMoney; without it the
// comparison would be null and the row would drop out.
QString formTakesMoneySql(const QString& column) { return u"coalesce(trim(%1), '') <> 'C'"_s.arg(column); }

QString saleFormOfReceivable() { return SaleForm; }

PaidReceivables paidOnServiceOrder(Connection& db, int company, int order) {
    return listed(
        db.query(u"select r.ctr_lcto, r.ctr_vencto, r.ctr_debito, r.ctr_credito from receber r "
                 "where r.emp_codigo = :emp and r.ord_numero = :num and "_s +
                     Paid + u" order by r.ctr_vencto, r.ctr_lcto"_s,
                 {{u"emp"_s, company}, {u"num"_s, order}}));
}

// Under BeyondTheSale, an entry of 100,00 with a payment date and 100,00 credited, in a sale form
// with FPG_CREDITO "S", is left out; with only 40,00 credited it is listed, because credit and
// debit differ. AnyPayment lists both.
PaidReceivables receivedOnDocument(Connection& db, int company, int number, ReceivedScope scope) {
    const Params key{{u"emp"_s, company}, {u"num"_s, number}};
    PaidReceivables paid =
        listed(db.query(u"select r.ctr_lcto, r.ctr_vencto, r.ctr_debito, r.ctr_credito from receber r "
                        "where r.emp_codigo = :emp and r.orc_numero = :num and "_s +
                            (scope == ReceivedScope::AnyPayment ? Paid : ReceivedOnSale) +
                            u" order by r.ctr_vencto, r.ctr_lcto"_s,
                        key));
    // RECEBIDO entries count under either scope, and their prefix tells them apart in the message.
    const PaidReceivables kept =
        listed(db.query(u"select ctr_lcto, ctr_vencto, ctr_debito, ctr_credito from recebido "
                        "where emp_codigo = :emp and orc_numero = :num order by ctr_vencto, ctr_lcto"_s,
                        key),
               u"Recebido: "_s);
    paid.lines << kept.lines;
    paid.debit += kept.debit;
    return paid;
}

void refusePaidPayables(Connection& db, const QString& condition, const QVariantMap& params) {
    // Read again under lock: a payment another terminal is taking, or has
    // taken, is seen here, and none can come after this look before the
    // caller's transaction ends.
    if (db.inTransaction()) db.query(u"select ctp_lcto from pagar where "_s + condition + u" with lock"_s, params);
    // The brackets keep an `or` inside `condition` from bypassing the paid test. A payment date is
    // enough here even on an entry of 0,00, unlike in `Paid`.
    const PaidReceivables paid = listed(
        db.query(u"select ctp_lcto, ctp_vencto, ctp_debito, ctp_credito from pagar where ("_s + condition +
                     u") and (coalesce(ctp_credito, 0) <> 0 or ctp_dtpg is not null) order by ctp_vencto, ctp_lcto"_s,
                 params));
    if (paid.isEmpty()) return;
    throw PaidReceivablesRefusal(
        u"Esta nota tem parcelas já pagas ao fornecedor, que não podem ser apagadas:\n%1\n"
        "Estorne esses pagamentos antes de continuar."_s.arg(paid.lines.join(u'\n')));
}

void refuseReceivedOnDocument(Connection& db, int company, int number, ReceivedScope scope) {
    // Read again under lock, as the payables above.
    if (db.inTransaction())
        db.query(u"select ctr_lcto from receber where emp_codigo = :emp and orc_numero = :num with lock"_s,
                 {{u"emp"_s, company}, {u"num"_s, number}});
    const PaidReceivables received = receivedOnDocument(db, company, number, scope);
    if (received.isEmpty()) return;
    throw PaidReceivablesRefusal(
        u"Este pedido tem recebimentos que não podem ser apagados:\n%1\n"
        "Estorne esses recebimentos antes de continuar."_s.arg(received.lines.join(u'\n')));
}

// Turns the refusal into a warning and a false answer. Other exceptions, such as a database error,
// go on to the caller.
bool receivablesMayGo(Connection& db, int company, int number, ReceivedScope scope) {
    try {
        refuseReceivedOnDocument(db, company, number, scope);
        return true;
    } catch (const PaidReceivablesRefusal& refused) {
        dialogs().warning(refused.message(), u"Atenção"_s);
        return false;
    }
}

QString receivedBeyondTheSale() { return ReceivedOnSale; }

void deleteDocumentReceivables(Connection& db, int company, int number) {
    // Joins the caller's transaction when one is open and leaves the commit to it; otherwise it
    // opens its own, so that the check, the delete and the balance updates stand or fall together.
    std::optional<TransactionGuard> own;
    if (!db.inTransaction()) own.emplace(db);
    refuseReceivedOnDocument(db, company, number);
    // A payment another terminal records meanwhile stays too.
    const QString going = u"from receber r where r.emp_codigo = :emp and r.orc_numero = :num and not ("_s +
                          ReceivedOnSale + u")"_s;
    const Params key{{u"emp"_s, company}, {u"num"_s, number}};
    // Must be read before the delete, since afterwards no row tells whose balance changed. The
    // distinct gives one procedure call for each customer.
    const ResultSet customers = db.query(u"select distinct r.cli_codigo "_s + going, key);
    db.execute(u"delete "_s + going, key);
    // The customers' balances lose the entries too.
    for (const QVariantList& customer : customers.rows)
        db.executeProcedure(u"PRC_GRAVAREC"_s, {{u"CLI_CODIGO"_s, customer.at(0)}});
    if (own) own->commit();
}

// The values follow the field order of LedgerEntry. The payment date is chosen apart because its
// two column names differ in more than the prefix.
LedgerEntry currentEntry(const Dataset& entries, Ledger ledger) {
    const bool receivable = ledger == Ledger::Receivables;
    const QString prefix = receivable ? u"CTR_"_s : u"CTP_"_s;
    return {entries.fieldByName(prefix + u"LCTO"_s).value(), entries.fieldByName(prefix + u"VENCTO"_s).asDate(),
            entries.fieldByName(prefix + u"DEBITO"_s).asCurrency(),
            entries.fieldByName(prefix + u"CREDITO"_s).asCurrency(),
            !entries.fieldByName(receivable ? u"CTR_PGTO"_s : u"CTP_DTPG"_s).isNull()};
}

// With no credit and no payment date the question comes back unchanged; a credit of 20,00, or a
// payment date alone, puts the entry's line before it.
QString deletionQuestion(const QString& question, const LedgerEntry& entry) {
    if (entry.credit.isZero() && !entry.paymentDated) return question;
    return u"Este lançamento tem pagamento registrado, que será apagado com ele:\n%1\n%2"_s.arg(
        entryLine(entry.number, entry.due, entry.debit, entry.credit), question);
}
