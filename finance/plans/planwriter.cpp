#include "finance/plans/planwriter.h"

#include "finance/payables.h"
#include "finance/plans/instalmentplan.h"
#include "finance/receivablerows.h"
#include "platform/db/connection.h"

#include <QDateTime>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The plan renegotiates the debt the screen copied when it opened: the
// entries are read again under lock, and one another terminal paid, changed
// or added since then refuses the plan before anything is written.
void requireDebtAsCopied(Connection& db, const QString& scope, const Params& key) {
    db.query(u"select ctr_lcto from receber where "_s + scope + u" with lock"_s, key);
    const QVariant changed = db.value(
        u"select first 1 r.ctr_lcto from receber r where "_s + scope +
            u" and not exists (select 1 from renegocia s where s.emp_codigo = r.emp_codigo "
            "and s.ctr_lcto = r.ctr_lcto and s.ctr_debito is not distinct from r.ctr_debito "
            "and s.ctr_credito is not distinct from r.ctr_credito)"_s,
        key);
    if (!changed.isNull())
        throw EntryChanged(
            u"Uma parcela desta dívida foi paga ou alterada em outro terminal depois que a renegociação foi "
            "aberta. Nada foi gravado; abra a renegociação de novo."_s);
}

QVariant dateValue(QDate date) { return date.isValid() ? QVariant(QDateTime(date, QTime())) : QVariant(); }

// What every plan writes of a row; CTR_LCTO is left to the database.
Params receivable(const PlanRow& row, int order, QDate today) {
    return {{u"CTR_ORDEM"_s, order},
            {u"CTR_VENCTO"_s, dateValue(row.due)},
            {u"CTR_DATA"_s, dateValue(row.entryDate)},
            {u"EMP_CODIGO"_s, row.company},
            {u"ORC_NUMERO"_s, row.document},
            {u"CLI_CODIGO"_s, row.client},
            {u"CTR_CHEQUE"_s, row.cheque},
            {u"CTR_DEBITO"_s, currencyValue(row.debit.rounded(2))},
            {u"CTR_CREDITO"_s, currencyValue(row.credit.rounded(2))},
            {u"DTLCT"_s, dateValue(today)}};
}

}  // namespace

void writeServiceOrderPlan(Connection& db, QList<PlanRow> rows, int serviceOrder, int company, int document,
                           QDate today, const ShiftStamp* shift) {
    if (rows.isEmpty()) return;
    for (PlanRow& row : rows) {
        row.company = company;
        row.document = document;
    }
    const Params key{{u"emp"_s, company}, {u"orca"_s, document}};
    std::optional<TransactionGuard> transaction;
    if (!db.inTransaction()) transaction.emplace(db);
    // Receivables already paid, in part or whole, stay with the order.
    db.execute(u"delete from receber where emp_codigo = :emp and orc_numero = :orca "
               "and coalesce(ctr_credito, 0) = 0 and ctr_pgto is null"_s,
               key);
    db.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orca"_s, key);
    for (int i = 0; i < rows.size(); ++i) {
        const PlanRow& row = rows[i];
        Params values = receivable(row, i + 1, today);
        values.insert(u"PROPRIEDADE"_s, 0);
        values.insert(u"CTR_TITULAR1"_s, row.description);
        // Titled as the counters title theirs, so the cash closing counts it
        // once, as a sale, and not again as a receipt.
        if (row.downPayment) values.insert(u"CTR_TITULAR"_s, u"Entrada"_s);
        values.insert(u"FPG_CODIGO"_s, row.paymentForm);
        values.insert(u"ORD_NUMERO"_s, serviceOrder);
        values.insert(u"HIS_CODIGO"_s, row.document);
        values.insert(u"CTR_PGTO"_s, row.credit.isZero() ? QVariant() : dateValue(row.paid));
        if (shift) {
            values.insert(u"CAX_CODIGO"_s, shift->cashier);
            values.insert(u"CAX_TURNO"_s, shift->shift);
            values.insert(u"CAX_DATA"_s, dateValue(shift->date));
        }
        insertReceivable(db, values);
        db.execute(
            u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_descricao, opg_valor, opg_real, "
            "opg_ordem) select :emp, :orca, fpg_codigo, left(fpg_descricao, 20), :valor, :valor, :ordem "
            "from formapg where fpg_codigo = :fpg"_s,
            {{u"emp"_s, row.company},
             {u"orca"_s, row.document},
             {u"fpg"_s, row.saleForm.isValid() ? row.saleForm : row.paymentForm},
             {u"valor"_s, currencyValue(row.debit.rounded(2))},
             {u"ordem"_s, i + 1}});
    }
    recomputeClientBalance(db, rows.front().client);
    if (transaction) transaction->commit();
}

void writeRenegotiationPlan(Connection& db, const QList<PlanRow>& rows, RenegotiationScope scope, QDate today) {
    if (rows.isEmpty()) return;
    const PlanRow& first = rows.front();
    TransactionGuard transaction(db);
    const bool document = scope == RenegotiationScope::Document;
    const QString replaced =
        document ? u"emp_codigo = :emp and orc_numero = :key"_s : u"emp_codigo = :emp and cli_codigo = :key"_s;
    const Params key{{u"emp"_s, first.company}, {u"key"_s, document ? first.document : first.client}};
    requireDebtAsCopied(db, replaced, key);
    // What the client owed goes into the plan; what he paid stays, dated, in
    // its form and shift: an entry with money received is kept, settled at
    // what was received. The copies of the renegotiation keep it whole.
    db.execute(u"delete from receber where "_s + replaced + u" and coalesce(ctr_credito, 0) = 0 and ctr_pgto is null"_s,
               key);
    db.execute(u"update receber set ctr_debito = coalesce(ctr_credito, 0), ctr_saldo = 0 where "_s + replaced +
                   u" and coalesce(ctr_credito, 0) < coalesce(ctr_debito, 0)"_s,
               key);
    for (int i = 0; i < rows.size(); ++i) {
        Params values = receivable(rows[i], i + 1, today);
        values.insert(u"PROPRIEDADE"_s, 999);
        values.insert(u"CTR_BANCO"_s, rows[i].description);
        values.insert(u"CTR_OBSV"_s, u"RNG"_s);
        insertReceivable(db, values);
    }
    recomputeClientBalance(db, first.client);
    transaction.commit();
}
