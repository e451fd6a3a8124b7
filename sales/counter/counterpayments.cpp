/*
 * Reads and writes the money rows of a sale: payment lines in orcapg and instalments in pagamento,
 * both found by company 1, the document number and an order. The order carries meaning: 0 is the
 * down payment, the rest count from 1, and queries given `kept` pass over the orders up to the
 * kept ones. Payment lines are read back with their forms' terms to feed a plan, and the
 * instalments made from it are written over the rows of the same order. Changes that must stand or
 * fall together run inside a transaction.
 */
#include "sales/counter/counterpayments.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "sales/counter/paymentrules.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

Params paymentsKey(int number) { return {{u"orc"_s, number}}; }

QDate dateOf(const QVariant& value) { return value.isNull() ? QDate() : value.toDateTime().date(); }

// Reads five columns starting at `first`, in the order formColumns lists them, so the two must
// change together. paymentShares passes 1 because opg_real comes before them in its row.
PaymentFormTerms termsOf(const QVariantList& row, int first) {
    PaymentFormTerms form;
    form.code = row[first].toInt();
    form.description = row[first + 1].toString();
    form.credito = row[first + 2].toString();
    form.parcelas = row[first + 3].toInt();
    form.dia = row[first + 4].toInt();
    return form;
}

// Each query that uses these columns has to name formapg `f`.
const QString formColumns = u"f.fpg_codigo, f.fpg_descricao, f.fpg_credito, f.fpg_parcelas, f.fpg_dia"_s;

// The ORCAPG row of `valor` received with `form`, `real` of it paying the sale.
void insertPaymentLine(Connection& db, int number, const PaymentFormTerms& form, Currency valor, Currency real,
                       int order) {
    db.execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_descricao, opg_valor, opg_real, opg_ordem) "
        "values (1, :orc, :fpg, :descricao, :valor, :real, :ordem)"_s,
        {{u"orc"_s, number},
         {u"fpg"_s, form.code},
         {u"descricao"_s, form.description.left(20)},
         {u"valor"_s, currencyValue(valor)},
         {u"real"_s, currencyValue(real)},
         {u"ordem"_s, order}});
}

// The down payment's payment line and row go.
void deleteDownPayment(Connection& db, int number) {
    // The down payment lives in two tables under the same order, and both rows must go together.
    // No transaction is opened here because both callers already have one.
    deletePayment(db, number, DownPaymentOrder);
    db.execute(u"delete from pagamento where emp_numero = 1 and orc_numero = :orc and pag_ordem = :ordem"_s,
               {{u"orc"_s, number}, {u"ordem"_s, DownPaymentOrder}});
}

}  // namespace

PaymentFormTerms paymentFormTerms(Connection& db, int code) {
    const ResultSet rows =
        db.query(u"select "_s + formColumns + u" from formapg f where f.fpg_codigo = :fpg"_s, {{u"fpg"_s, code}});
    return rows.rows.isEmpty() ? PaymentFormTerms{} : termsOf(rows.rows.front(), 0);
}

bool hasPaymentRows(Connection& db, int number, const KeptPayments& kept) {
    // With nothing kept the limit is -1, so a down payment's line, order 0, counts as a payment
    // row too.
    return db.value(u"select count(*) from orcapg where emp_codigo = 1 and orc_numero = :orc and opg_ordem > :kept"_s,
                    {{u"orc"_s, number}, {u"kept"_s, kept.lastPayment}})
               .toInt() > 0;
}

int recordPayment(Connection& db, int number, const PaymentFormTerms& form, Currency typed, Currency restante) {
    // With no lines the maximum is null and reads as 0, so the first payment gets order 1 and 0
    // stays free for a down payment. Kept lines count as well: a highest order of 3 gives 4.
    const int order =
        db.value(u"select max(opg_ordem) as maxi from orcapg where emp_codigo = 1 and orc_numero = :orc"_s,
                 paymentsKey(number))
            .toInt() +
        1;
    insertPaymentLine(db, number, form, typed, paymentReal(typed, restante), order);
    return order;
}

std::vector<PaymentShare> paymentShares(Connection& db, int number, const KeptPayments& kept) {
    // The inner join leaves out a payment line whose form is no longer in formapg; such a line
    // gives no share to the plan.
    const ResultSet rows = db.query(u"select op.opg_real, "_s + formColumns +
                                        u" from orcapg op join formapg f on f.fpg_codigo = op.fpg_codigo "
                                        "where op.emp_codigo = 1 and op.orc_numero = :orc and op.opg_ordem > :kept "
                                        "order by op.opg_ordem"_s,
                                    {{u"orc"_s, number}, {u"kept"_s, kept.lastPayment}});
    std::vector<PaymentShare> shares;
    for (const QVariantList& row : rows.rows) shares.push_back({valueconversion::toCurrency(row[0]), termsOf(row, 1)});
    return shares;
}

FormPlan formPlanFor(Connection& db, int number, int customer, const QDate& saleDate, const QDate& dueField,
                     const KeptPayments& kept) {
    FormPlan plan;
    // The floor of 1 keeps order 0 for the down payment. Nothing kept (-1) gives 1, a kept down
    // payment (0) gives 1, and kept instalments up to 3 give 4.
    plan.firstOrder = std::max(kept.lastInstalment + 1, 1);
    plan.saleDate = saleDate;
    plan.dueField = dueField.isValid() ? dueField : saleDate;
    const ResultSet rows = db.query(
        u"select cli_inifat1, cli_fimfat1, cli_diav1, cli_inifat2, cli_fimfat2, cli_diav2, cli_vencimento "
        "from cliente where cli_codigo = :cli"_s,
        {{u"cli"_s, customer}});
    // The indexes follow the column order of the query: three values for each window, then the
    // billing date. A customer who is not registered leaves the windows and the date at their
    // defaults.
    if (!rows.rows.isEmpty()) {
        const QVariantList& c = rows.rows.front();
        plan.window1 = {c[0].toInt(), c[1].toInt(), c[2].toInt()};
        plan.window2 = {c[3].toInt(), c[4].toInt(), c[5].toInt()};
        plan.billingDate = dateOf(c[6]);
    }
    plan.payments = paymentShares(db, number, kept);
    return plan;
}

// Rows whose order is not in the list stay untouched: writing orders 1 and 2 over a plan of 1 to 3
// leaves 3 standing. A caller replacing a longer plan has to delete it first. No transaction is
// opened here.
void writeInstalments(Connection& db, int number, const std::vector<Instalment>& rows) {
    for (const Instalment& row : rows) {
        const Params values{{u"orc"_s, number},
                            {u"ordem"_s, row.ordem},
                            {u"venc"_s, QDateTime(row.vencimento, QTime())},
                            {u"valor"_s, currencyValue(row.valor)},
                            {u"origem"_s, row.origem.left(20)},
                            {u"fpg"_s, row.formCode}};
        // The update comes first and its count of changed rows decides on the insert.
        // pag_documento is set to 0 only on a new row; an edited one keeps the value it had.
        const qint64 changed = db.execute(
            u"update pagamento set pag_vencimento = :venc, pag_valor = :valor, pag_origem = :origem, "
            "fpg_codigo = :fpg where emp_numero = 1 and orc_numero = :orc and pag_ordem = :ordem"_s,
            values);
        if (changed == 0)
            db.execute(
                u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor, pag_origem, "
                "fpg_codigo, pag_documento) values (1, :orc, :ordem, :venc, :valor, :origem, :fpg, 0)"_s,
                values);
    }
}

void deleteInstalments(Connection& db, int number, const KeptPayments& kept) {
    // With nothing kept the limit is -1, so the down payment's row, order 0, goes too.
    db.execute(u"delete from pagamento where emp_numero = 1 and orc_numero = :orc and pag_ordem > :kept"_s,
               {{u"orc"_s, number}, {u"kept"_s, kept.lastInstalment}});
}

void deletePayment(Connection& db, int number, int order) {
    Params key = paymentsKey(number);
    key.insert(u"ordem"_s, order);
    db.execute(u"delete from orcapg where emp_codigo = 1 and orc_numero = :orc and opg_ordem = :ordem"_s, key);
}

void deleteDocumentPayments(Connection& db, int number, const KeptPayments& kept) {
    TransactionGuard transaction(db);
    deleteInstalments(db, number, kept);
    db.execute(u"delete from orcapg where emp_codigo = 1 and orc_numero = :orc and opg_ordem > :kept"_s,
               {{u"orc"_s, number}, {u"kept"_s, kept.lastPayment}});
    transaction.commit();
}

void dropPlansOfFormsLeft(Connection& db, int number, int form, const KeptPayments& kept) {
    // An instalment without a form is read as form -1 and matches no payment line, so it goes as
    // well. With `form` 2, instalments in form 2 stay, and those in form 3 stay only while a
    // payment line after the kept ones is in form 3.
    db.execute(u"delete from pagamento p where p.emp_numero = 1 and p.orc_numero = :orc and p.pag_ordem > :kept "
               "and coalesce(p.fpg_codigo, -1) <> :form and not exists (select 1 from orcapg o "
               "where o.emp_codigo = 1 and o.orc_numero = p.orc_numero and o.opg_ordem > :keptpay "
               "and o.fpg_codigo = p.fpg_codigo)"_s,
               {{u"orc"_s, number},
                {u"kept"_s, kept.lastInstalment},
                {u"keptpay"_s, kept.lastPayment},
                {u"form"_s, form}});
}

std::optional<PlanApart> planApartFromPayments(Connection& db, int number, Currency tolerance,
                                               const KeptPayments& kept) {
    // A down payment is settled on its own receivable, whatever form takes it.
    if (!db.value(u"select first 1 1 from pagamento where emp_numero = 1 and orc_numero = :orc and pag_ordem = 0"_s,
                  {{u"orc"_s, number}})
             .isNull())
        return std::nullopt;
    // Each instalment adds to the first sum and each payment line to the second, so a form present
    // on one side only still gets a row, with 0 on the other: 300 in instalments and no payment
    // gives a gap of 300. The left join keeps forms that are no longer registered.
    const ResultSet sums = db.query(
        u"select s.fpg_codigo, max(f.fpg_descricao), sum(s.instalments), sum(s.payments) from ("
        "select p.fpg_codigo, p.pag_valor as instalments, 0 as payments from pagamento p "
        "where p.emp_numero = 1 and p.orc_numero = :orc and p.pag_ordem > :kept union all "
        "select o.fpg_codigo, 0, o.opg_real from orcapg o "
        "where o.emp_codigo = 1 and o.orc_numero = :orc and o.opg_ordem > :keptpay) s "
        "left join formapg f on f.fpg_codigo = s.fpg_codigo group by s.fpg_codigo order by s.fpg_codigo"_s,
        {{u"orc"_s, number}, {u"kept"_s, kept.lastInstalment}, {u"keptpay"_s, kept.lastPayment}});
    for (const QVariantList& row : sums.rows) {
        const Currency instalments = valueconversion::toCurrency(row[2]);
        const Currency payments = valueconversion::toCurrency(row[3]);
        // The gap is taken larger minus smaller, so a plan above its payments and one below them
        // are both caught.
        const Currency gap = instalments > payments ? instalments - payments : payments - instalments;
        // A gap equal to the tolerance still passes: with 0.05 allowed, 0.05 is accepted and 0.06
        // is reported.
        if (!(gap > tolerance)) continue;
        const QString name = row[1].toString().trimmed();
        return PlanApart{name.isEmpty() ? row[0].toString() : name, instalments, payments};
    }
    return std::nullopt;
}

StandingPlan standingPlan(Connection& db, int number, const KeptPayments& kept) {
    // nullif and iif turn order 0 into null, which count and min skip, while the sum still takes
    // it in. Rows of 100 at order 0 and 200 at orders 1 and 2 give a count of 2 and a total of
    // 500.
    const ResultSet rows = db.query(
        u"select count(nullif(pag_ordem, 0)), min(iif(pag_ordem > 0, pag_vencimento, null)), sum(pag_valor) "
        "from pagamento where emp_numero = 1 and orc_numero = :orc and pag_ordem > :kept"_s,
        {{u"orc"_s, number}, {u"kept"_s, kept.lastInstalment}});
    // Aggregates without a group by return one row even when no instalment matches, so front()
    // needs no check; the count is then 0 and the date invalid.
    const QVariantList& r = rows.rows.front();
    return {r[0].toInt(), r[1].toDateTime().date(), valueconversion::toCurrency(r[2])};
}

bool hasInstalments(Connection& db, int number, const KeptPayments& kept) {
    // With no rows and nothing kept this compares -1 with -1 and answers false. A down payment
    // alone, order 0, answers true.
    return lastInstalmentOrder(db, number) > kept.lastInstalment;
}

int lastInstalmentOrder(Connection& db, int number) {
    const QVariant last = db.value(u"select max(pag_ordem) from pagamento where emp_numero = 1 and orc_numero = :orc"_s,
                                   paymentsKey(number));
    // Null has to be told apart from 0 here: read as a number it would look like a down payment's
    // order.
    return last.isNull() ? -1 : last.toInt();
}

Currency instalmentsTotal(Connection& db, int number) {
    // Sums the down payment and the kept instalments too, unlike standingPlan, which starts after
    // the kept ones.
    return valueconversion::toCurrency(
        db.value(u"select coalesce(sum(pag_valor), 0) from pagamento where emp_numero = 1 and orc_numero = :orc"_s,
                 paymentsKey(number)));
}

bool hasPaymentsBesideDownPayment(Connection& db, int number) {
    return db.value(u"select count(*) from orcapg where emp_codigo = 1 and orc_numero = :orc and opg_ordem <> :ordem"_s,
                    {{u"orc"_s, number}, {u"ordem"_s, DownPaymentOrder}})
               .toInt() > 0;
}

TypedPlanResult writeTypedPlan(Connection& db, int number, TypedPlan plan, const KeptPayments& kept) {
    TransactionGuard transaction(db);
    // The amount of the earlier down payment has to be read before its line is deleted. If 400 is
    // left to pay after an earlier 100, the new plan starts from 500. `plan` is a copy, so the
    // caller's own figure does not change.
    if (plan.downPaymentTaken) {
        plan.restante += valueconversion::toCurrency(
            db.value(u"select sum(opg_real) from orcapg where emp_codigo = 1 and orc_numero = :orc "
                     "and opg_ordem = :ordem"_s,
                     {{u"orc"_s, number}, {u"ordem"_s, DownPaymentOrder}}));
        deleteDownPayment(db, number);
    }
    // This test must follow the removal of the earlier down payment, whose line would otherwise
    // count as a recorded payment and keep the old plan in place. When other payments exist and
    // something is left to pay, the rows stay and the new ones are added after them.
    if (plan.restante.isZero() || !hasPaymentRows(db, number, kept)) deleteInstalments(db, number, kept);
    int last = lastInstalmentOrder(db, number);
    if (plan.downPayment > Currency()) last = std::max(last, 0);
    // Instalments left up to order 3 make the new ones start at 4; a down payment at order 0, or
    // no rows at all, makes them start at 1.
    plan.firstOrder = last >= 0 ? last + 1 : 1;
    TypedPlanResult result = GeraParcelas(plan);
    writeInstalments(db, number, result.rows);
    // The whole down payment pays the sale, so both amounts of the line are the same. The line an
    // earlier plan recorded went above, which leaves order 0 free for this one.
    if (plan.downPaymentTaken && plan.downPayment > Currency())
        insertPaymentLine(db, number, plan.downPaymentForm, plan.downPayment, plan.downPayment, DownPaymentOrder);
    transaction.commit();
    return result;
}

// The extern declaration in the header gives this constant external linkage; a const at this level
// would otherwise be visible in this file alone.
const QString InvalidDownPaymentForm = u"Forma de pagamento inválida para a entrada!"_s;

std::optional<PaymentFormTerms> downPaymentFormOf(Connection& db, int code) {
    // A null cod_operadora counts as 0, so a form that never had one filled in is accepted.
    const bool takenAtOnce = db.value(
                                   u"select count(*) from formapg where fpg_codigo = :fpg and fpg_credito = 'S' "
                                   "and coalesce(cod_operadora, 0) < 1"_s,
                                   {{u"fpg"_s, code}})
                                 .toInt() > 0;
    if (!takenAtOnce) return std::nullopt;
    return paymentFormTerms(db, code);
}

void dropDownPayment(Connection& db, int number, Currency amountToPay) {
    // The rows and the header change together, so the header cannot keep a down payment whose rows
    // are gone.
    TransactionGuard transaction(db);
    deleteDownPayment(db, number);
    db.execute(
        u"update orcamento set orc_vproprio = 0, orc_vfinan = :vfinan where emp_codigo = 1 and orc_numero = :orc"_s,
        {{u"orc"_s, number}, {u"vfinan"_s, currencyValue(amountToPay)}});
    transaction.commit();
}

ConditionTerms conditionOfForm(Connection& db, int formCode) {
    // A form with a customer code takes that customer's condition and ignores its own con_codigo;
    // a form without one takes the condition of its con_codigo that belongs to no customer. Form
    // customer 50 finds conditions of customer 50; customer 0 with con_codigo 3 finds condition 3.
    // When several match, the lowest con_codigo wins.
    const ResultSet rows = db.query(
        u"select first 1 c.con_parcelas, c.con_juros, c.con_difdia, c.con_dia, c.con_jcheio, c.con_fator, "
        "f.cli_codigo from formapg f left join condicaopgto c on "
        "(coalesce(f.cli_codigo, 0) <> 0 and c.cli_codigo = f.cli_codigo) or "
        "(coalesce(f.cli_codigo, 0) = 0 and coalesce(c.cli_codigo, 0) = 0 and c.con_codigo = f.con_codigo) "
        "where f.fpg_codigo = :fpg order by c.con_codigo"_s,
        {{u"fpg"_s, formCode}});
    // Only an unregistered form ends here. A registered form without a condition still gives a row
    // through the left join, with the condition's columns null and the form's customer code filled
    // in.
    if (rows.rows.isEmpty()) return {};
    const QVariantList& r = rows.rows.front();
    ConditionTerms terms;
    terms.parcelas = r[0].toInt();
    terms.juros = valueconversion::toCurrency(r[1]);
    terms.difDia = r[2].toInt();
    terms.dia = r[3].toInt();
    terms.jurosCheio = r[4].toString() == u"T";
    terms.fator = valueconversion::toCurrency(r[5]);
    // A null or negative customer code becomes 0.
    terms.financeira = std::max(r[6].toInt(), 0);
    return terms;
}

FormPlan conditionPlanFor(Connection& db, int number, const QDate& saleDate, const KeptPayments& kept) {
    FormPlan plan;
    plan.firstOrder = std::max(kept.lastInstalment + 1, 1);
    plan.saleDate = saleDate;
    plan.dueField = saleDate;
    // The left join still brings the financed value when the customer is not registered; only the
    // billing date is then invalid.
    const ResultSet header = db.query(
        u"select h.orc_vfinan, c.cli_vencimento from orcamento h left join cliente c on c.cli_codigo = h.cli_codigo "
        "where h.emp_codigo = 1 and h.orc_numero = :orc"_s,
        paymentsKey(number));
    if (!header.rows.isEmpty()) {
        plan.financed = valueconversion::toCurrency(header.rows[0][0]);
        plan.billingDate = dateOf(header.rows[0][1]);
    }
    plan.payments = paymentShares(db, number, kept);
    // Conditions are matched to payments by position, so one is added for each share, even when
    // two shares use the same form or a form has no condition.
    for (const PaymentShare& share : plan.payments) plan.conditions.push_back(conditionOfForm(db, share.form.code));
    return plan;
}
