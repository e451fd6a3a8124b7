/*
 * Stores a pharmacy sale's payments as instalments and, when the sale closes, turns the
 * instalments into receivables and card-fee payables. preparePharmacyClosing hands the closing its
 * hooks: writeConditionPlan replaces the sale's pagamento rows, pharmacyInstalmentsCover adds up
 * what they cover, and GravaReceber reads them back and posts them. Nothing is kept in memory
 * between these, so the instalments must be stored before GravaReceber runs. A row with a
 * financing company goes to addToFinancingReceivable; another gets a receivable of its own and,
 * when its form has a supplier, a payable from GravaTaxaCartao.
 */
#include "sales/counter/pharmacypayment.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/valueconversion.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/receivablemapping.h"
#include "sales/counter/saleclosing.h"

#include <QDateTime>
#include <QThread>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Qt takes a null time on a valid date as midnight. Due dates are stored and searched through this
// one function, so the equality on ctr_vencto in addToFinancingReceivable finds the rows written
// earlier for the same day.
QVariant paymentTimestamp(const QDate& date) { return QDateTime(date, QTime()); }

// One instalment of the sale with its payment form, as the receivables read it.
struct InstalmentRow {
    InstalmentDetails details;
    ReceivableForm form;
    int financeira = 0;  // the form's financing company
    int supplier = 0;  // FOR_CODIGO
    QString supplierAccount;  // FOR_CATEG
    Currency cardPercent;  // FPG_PERCARTAO
};

// The document's instalments after the order `after`.
std::vector<InstalmentRow> instalmentRows(Connection& db, int number, int after = -1) {
    // The left joins keep an instalment whose form or category is not registered; its company and
    // supplier codes then read as 0, so it is posted as a plain receivable without a fee. The
    // default `after` of -1 takes in order 0, the down payment; with `after` 3 the rows start at
    // order 4.
    const ResultSet rows = db.query(
        u"select p.pag_ordem, p.pag_vencimento, p.pag_valor, p.fpg_codigo, p.pag_origem, p.pag_documento, "
        "p.pag_titular, f.fpg_credito, f.fpg_categ, c.ban_codigo, f.cli_codigo, f.for_codigo, f.for_categ, "
        "f.fpg_percartao from pagamento p left join formapg f on f.fpg_codigo = p.fpg_codigo "
        "left join categoria c on c.codigo = f.fpg_categ "
        "where p.emp_numero = 1 and p.orc_numero = :orc and p.pag_ordem > :after order by p.pag_ordem"_s,
        {{u"orc"_s, number}, {u"after"_s, after}});
    std::vector<InstalmentRow> result;
    for (const QVariantList& r : rows.rows)
        result.push_back({{{r[0].toInt(), r[1].toDateTime().date(), valueconversion::toCurrency(r[2]), r[3].toInt(),
                            r[4].toString()},
                           r[5].toInt(),
                           r[6].toString()},
                          {r[7].toString(), r[8].toString(), r[9]},
                          std::max(r[10].toInt(), 0),
                          r[11].toInt(),
                          r[12].toString(),
                          valueconversion::toCurrency(r[13])});
    return result;
}

// Two terminals closing financed sales of one company at once would each
// find no receivable of the due date and make one of their own. The
// company's customer row is held until the closing ends; a terminal that
// finds it held waits for the other closing to end (a few seconds at most)
// and then reads the receivables as that one left them.
void holdFinancingCompany(Connection& db, int company) {
    // The waits grow by 20 ms up to 200 ms: 20, 40 and so on for ten attempts, then 200 each. The
    // 59 waits before the last attempt add up to 10.9 seconds.
    constexpr int Attempts = 60;
    for (int attempt = 1;; ++attempt) {
        try {
            db.query(u"select cli_codigo from cliente where cli_codigo = :cli with lock"_s, {{u"cli"_s, company}});
            return;
        } catch (const DatabaseError& error) {
            // Waiting only helps against a lock conflict; another error goes to the caller at
            // once, as does the conflict of the last attempt.
            if (error.reason() != DatabaseError::Reason::LockConflict || attempt == Attempts) throw;
            QThread::msleep(unsigned(20 * std::min(attempt, 10)));
        }
    }
}

// The financing company's receivable of the due date grows by `share`; the
// first financed sale of that date makes it.
void addToFinancingReceivable(Connection& db, const InstalmentRow& row, int company, Currency share,
                              const ReceivableShift& shift, const PharmacyReceivables& sale) {
    // The hold comes before the search: taken after it, another terminal could change the debit
    // between reading and writing, and its share would be lost.
    holdFinancingCompany(db, company);
    const QDate& today = sale.today;
    const Instalment& instalment = row.details.instalment;
    const QVariant due = paymentTimestamp(instalment.vencimento);
    const ResultSet found = db.query(
        u"select first 1 ctr_lcto, ctr_debito from receber where emp_codigo = 1 and ctr_vencto = :vencto "
        "and cli_codigo = :cli order by cli_codigo, ctr_vencto, ctr_cheque, ctr_lcto"_s,
        {{u"vencto"_s, due}, {u"cli"_s, company}});
    // Written by both branches below, so the receivable carries the order, shift and day of the
    // last instalment added to it. Order 3 is written as "03".
    const Params settled{{u"titular"_s, QString::number(instalment.ordem).rightJustified(2, u'0')},
                         {u"caixa"_s, shift.codigo},
                         {u"data"_s, paymentTimestamp(today)}};
    if (found.rows.isEmpty()) {
        // ORC_NUMERO is 0 because the row belongs to no single sale: later sales of the same
        // company and due date add to it.
        postReceivable(db,
                       {{u"EMP_CODIGO"_s, 1},
                        {u"CTR_LCTO"_s, PlaceholderLcto},
                        {u"ORC_NUMERO"_s, 0},
                        {u"CLI_CODIGO"_s, company},
                        {u"CTR_DEBITO"_s, currencyValue(share)},
                        {u"CTR_DATA"_s, paymentTimestamp(today)},
                        {u"CTR_CREDITO"_s, 0},
                        {u"CTR_VENCTO"_s, due},
                        {u"CTR_SALDO"_s, currencyValue(-share)},
                        {u"CTR_CATEG"_s, row.form.categ},
                        {u"CAX_CODIGO"_s, shift.codigo},
                        {u"CTP_CC"_s, row.form.banCodigo},
                        {u"FPG_CODIGO"_s, instalment.formCode},
                        {u"CTR_TITULAR"_s, settled.value(u"titular"_s)}},
                       company, sale.naoAtualizaSaldo);
        return;
    }
    Params grown = settled;
    grown.insert(u"lcto"_s, found.rows[0][0]);
    // The balance is kept as the negative of the debit: a found debit of 100.00 and a share of
    // 50.00 give a debit of 150.00 and a balance of -150.00.
    grown.insert(u"debito"_s, currencyValue(valueconversion::toCurrency(found.rows[0][1]) + share));
    db.execute(
        u"update receber set ctr_debito = :debito, ctr_data = :data, ctr_credito = 0, ctr_saldo = -:debito, "
        "ctr_pgto = null, ctr_titular = :titular, cax_codigo = :caixa where emp_codigo = 1 and ctr_lcto = :lcto"_s,
        grown);
    // The insert above hands the company and naoAtualizaSaldo to postReceivable; this update is
    // written directly, so the balance call has to be made here.
    updateCustomerBalance(db, company, due, sale.naoAtualizaSaldo);
}

}  // namespace

ConditionPlanResult writeConditionPlan(Connection& db, int number, const QDate& saleDate, const KeptPayments& kept) {
    const FormPlan plan = conditionPlanFor(db, number, saleDate, kept);
    ConditionPlanResult result;
    result.rows = ParcelasPorForma(plan);
    int financeira = 0;
    // lastCondition follows each condition, while `financeira` keeps the last positive code:
    // companies 12, 15 and 0 in turn leave 15.
    for (const ConditionTerms& condition : plan.conditions) {
        result.lastCondition = condition;
        if (condition.financeira > 0) financeira = condition.financeira;
    }
    // The new rows are complete before the old ones go, and plan and delete are given the same
    // `kept`, so both agree on which instalments stay.
    deleteInstalments(db, number, kept);
    writeInstalments(db, number, result.rows);
    if (financeira > 0)
        db.execute(u"update orcamento set orc_financeira = :fin where emp_codigo = 1 and orc_numero = :orc"_s,
                   {{u"fin"_s, financeira}, {u"orc"_s, number}});
    return result;
}

int GravaReceber(Connection& db, const PharmacyReceivables& sale) {
    const ResultSet header = db.query(
        u"select onf_cupom, orc_nome, orc_vfinan, orc_financeira from orcamento "
        "where emp_codigo = 1 and orc_numero = :orc"_s,
        {{u"orc"_s, sale.number}});
    // The document must already be stored: its first row is read without a test for an empty
    // result.
    const QVariantList& h = header.rows.front();
    ReceivableDocument document;
    document.number = sale.number;
    document.customer = sale.customer;
    document.date = sale.saleDate;
    document.pedido = sale.pedido;
    document.cupom = h[0].toInt();
    document.nome = h[1].toString();
    document.pharmacy = true;
    const ReceivableShift shift = terminalShift(db, sale.terminal, true);
    const std::vector<InstalmentRow> rows = instalmentRows(db, sale.number, sale.kept.lastInstalment);
    // The sale adds its financed value once, shared over its financed rows.
    int financedRows = 0;
    // This test must stay the same as the one in the loop below, which takes one share for each
    // financed row; a different count would run `share` past the end or leave part of the financed
    // value unposted.
    for (const InstalmentRow& row : rows) financedRows += row.financeira > 0 ? 1 : 0;
    const std::vector<Currency> shares = splitInstalments(valueconversion::toCurrency(h[2]), financedRows);
    auto share = shares.begin();
    for (const InstalmentRow& row : rows) {
        if (row.financeira > 0) {
            // A sale whose plan named no company is financed by the form's own.
            const int company = h[3].toInt() > 0 ? h[3].toInt() : row.financeira;
            addToFinancingReceivable(db, row, company, *share++, shift, sale);
            // A financed row ends here: it gets no receivable under the customer and no card fee.
            continue;
        }
        const Params receivable = receivableRow(row.details, row.form, document, shift, sale.today);
        postReceivable(db, receivable, sale.customer, sale.naoAtualizaSaldo);
        if (row.supplier >= 1)
            GravaTaxaCartao(db,
                            {row.supplier, row.supplierAccount, row.cardPercent, row.form.credito == u"S", sale.number,
                             row.details.instalment.valor, sale.today, row.details.instalment.vencimento});
    }
    // Counts instalments, not receivables: two financed rows that grew one existing receivable
    // still count as two.
    return int(rows.size());
}

int GravaTaxaCartao(Connection& db, const CardFee& fee) {
    // A Firebird generator stands outside transactions, so closings running together get different
    // numbers and a rolled back one leaves a gap.
    const int entry = int(db.nextGeneratorValue(u"PAGLCTO"_s));
    // The percentage is applied to this instalment alone and rounded to cents: 149.90 at 3 percent
    // is 4.497, written as 4.50. A fee paid at once has the same amount as debit and credit; an
    // owed one has credit 0.
    const Currency amount = (fee.amount * fee.percent / 100).rounded(2);
    db.execute(
        u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_nota, ctp_serie, ctp_data, ctp_vencto, ctp_dtpg, "
        "ctp_conta, ctp_debito, ctp_credito, ctp_cheque, ctp_banco) values (1, :lcto, :fornecedor, :nota, '0', "
        ":data, :vencto, :dtpg, :conta, :debito, :credito, :nota, 'CARTAO')"_s,
        {{u"lcto"_s, entry},
         {u"fornecedor"_s, fee.supplier},
         {u"nota"_s, QString::number(fee.number)},
         {u"data"_s, paymentTimestamp(fee.date)},
         {u"vencto"_s, paymentTimestamp(fee.due)},
         // A fee not paid at once is owed: no payment date, as on every payable.
         {u"dtpg"_s, fee.paidAtOnce ? paymentTimestamp(fee.due) : QVariant()},
         {u"conta"_s, fee.account},
         {u"debito"_s, currencyValue(amount)},
         {u"credito"_s, currencyValue(fee.paidAtOnce ? amount : Currency())}});
    return entry;
}

Currency pharmacyInstalmentsCover(Connection& db, int number) {
    Currency covered;
    bool financed = false;
    // Financed rows only raise the flag, since their own values are replaced by one ORC_VFINAN.
    // With a down payment of 50.00, two financed rows of 80.00, a financed value of 150.00 and
    // 30.00 in a form without instalments, the result is 50 + 150 + 30 = 230.00.
    for (const InstalmentRow& row : instalmentRows(db, number)) {
        // The down payment is paid whatever its form.
        if (row.financeira > 0 && row.details.instalment.ordem > 0) financed = true;
        else covered += row.details.instalment.valor;
    }
    if (financed)
        covered += valueconversion::toCurrency(db.value(
            u"select orc_vfinan from orcamento where emp_codigo = 1 and orc_numero = :orc"_s, {{u"orc"_s, number}}));
    // Only payments whose form has no pagamento row of this document are added; the others are
    // already counted through their instalments. The coalesce turns the null sum of no rows into
    // 0.
    return covered + valueconversion::toCurrency(db.value(
                         u"select coalesce(sum(o.opg_real), 0) from orcapg o where o.emp_codigo = 1 "
                         "and o.orc_numero = :orc and not exists (select 1 from pagamento p where p.emp_numero = 1 "
                         "and p.orc_numero = o.orc_numero and p.fpg_codigo = o.fpg_codigo)"_s,
                         {{u"orc"_s, number}}));
}

void preparePharmacyClosing(SaleClosingInput& input) {
    input.storesCommission = true;
    input.shiftByDateAndTurn = true;
    input.gravaRec = u"S"_s;
    input.trgEstoque = u"N"_s;
    input.bxEst = u"S"_s;
    // The hooks capture nothing and read the sale they are given when called, so values changed in
    // the input after this setup still count.
    input.automaticPlan = [](Connection& db, const SaleClosingInput& sale) {
        writeConditionPlan(db, sale.number, sale.date, keptOnClosing(sale));
    };
    input.instalmentTolerance = PaymentTolerance;
    input.instalmentsCover = pharmacyInstalmentsCover;
    input.receivables = [](Connection& db, const SaleClosingInput& sale, int customer, int pedido) {
        // The values follow the field order of PharmacyReceivables. keptOnClosing serves here and
        // in the plan above, so the instalments the plan leaves alone are the ones not posted
        // again.
        return GravaReceber(db, {sale.number, customer, pedido, sale.date, sale.today, sale.terminal,
                                 sale.naoAtualizaSaldo, keptOnClosing(sale)});
    };
}
