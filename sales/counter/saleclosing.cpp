#include "sales/counter/saleclosing.h"

#include "app/cancelleddocument.h"
#include "app/datamodule.h"
#include "app/documenthold.h"
#include "app/receivedmoney.h"
#include "app/stockmovement.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/documentsnapshot.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/receivablemapping.h"
#include "sales/counter/recalledorder.h"

#include <QDateTime>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using Part = DocumentSnapshot::Part;

QVariant saleTimestamp(const QDate& date) { return QDateTime(date, QTime()); }

struct ItemTotals {
    Currency total, base, icms;
};

ItemTotals itemTotals(Connection& db, int number) {
    const ResultSet rows = db.query(
        u"select sum(ite_total), sum(ite_baseicms), sum(ite_icms) from itensorca "
        "where emp_codigo = 1 and orc_numero = :orc"_s,
        {{u"orc"_s, number}});
    const QVariantList& r = rows.rows.front();
    return {valueconversion::toCurrency(r[0]), valueconversion::toCurrency(r[1]), valueconversion::toCurrency(r[2])};
}

// A recalled closed order's stock: what its closing wrote off comes back, so
// that the closing writes off the items as they are now.
void giveBackClosedStock(Connection& db, const SaleClosingInput& input) {
    if (input.trgEstoque != u"N" || (input.bxEst != u"S" && input.bxEst != u"P")) return;
    if (!wasClosed(*input.reopening)) return;
    input.reopening->withItemsAsTaken(db, [&] { CounterDocuments(db).returnStock(input.number); });
}

QString moneyWithSymbol(Currency value) { return u"R$ "_s + formatFloat(u"###,##0.00", value); }

// What a recalled order was closed with stays: the sale cannot come to less.
void refuseBelowKept(Connection& db, const SaleClosingInput& input, const KeptPayments& kept) {
    const QString refused = belowKeptRefusal(kept, itemTotals(db, input.number).total - input.discount);
    if (!refused.isEmpty()) throw std::runtime_error(refused.toStdString());
}

// The instalments a recalled order was closed with hold the money it took
// and the receivables it wrote, which stay: one taken out or changed would
// charge the customer again for what he paid.
void refuseChangedKept(Connection& db, const SaleClosingInput& input) {
    if (!input.reopening) return;
    const QString refused = changedKeptRefusal(
        *input.reopening,
        db.query(u"select * from pagamento where emp_numero = 1 and orc_numero = :orc"_s, {{u"orc"_s, input.number}}));
    if (!refused.isEmpty()) throw std::runtime_error(refused.toStdString());
}

// The payment lines a closing adds name the cashier, shift and day that took
// them: on a recalled closed order that is the shift taking them, not the one
// the order was closed in, whatever day the sale keeps.
void stampAddedPayments(Connection& db, const SaleClosingInput& input, const KeptPayments& kept) {
    const ReceivableShift shift = terminalShift(db, input.terminal, input.shiftByDateAndTurn);
    db.execute(
        u"update orcapg set opg_caixa = :caixa, opg_turno = :turno, opg_data = :data "
        "where emp_codigo = 1 and orc_numero = :orc and opg_ordem > :kept"_s,
        {{u"orc"_s, input.number},
         {u"kept"_s, kept.lastPayment},
         {u"caixa"_s, shift.codigo},
         {u"turno"_s, shift.turno},
         {u"data"_s, saleTimestamp(input.today)}});
}

QString shiftQuery(bool byDateAndTurn) {
    return u"select first 1 cax_codigo, cax_data, cax_terminal, cax_turno from caixa where cax_terminal = :term "_s +
           (byDateAndTurn ? u"order by cax_data desc, cax_turno desc"_s : u"order by cax_id desc"_s);
}

// A recalled order that keeps payments stays in the shift and on the day it
// was closed in: that shift's closing never changes afterwards. One that
// keeps none (a conditional) is a sale of the shift taking it, on the day
// the operator keeps.
void writeHeader(Connection& db, const SaleClosingInput& input, int customer, int pedido, const SaleCfop& cfop,
                 bool keepsClosing) {
    const ResultSet found = db.query(
        u"select cli_endereco, cli_endnumero, cli_bairro, cid_codigo, cli_telefone from cliente "
        "where cli_codigo = :cli"_s,
        {{u"cli"_s, customer}});
    const QVariantList c = found.rows.isEmpty() ? QVariantList(5) : found.rows.front();
    const ItemTotals totals = itemTotals(db, input.number);
    Currency icms, base;
    if (input.empDigito != u"S" && cfop.imposto == u"S" && input.empSimples != u"1") {
        icms = totals.icms;
        base = icms.isZero() ? Currency() : totals.base;
    }
    const ResultSet shift = db.query(shiftQuery(input.shiftByDateAndTurn), {{u"term"_s, input.terminal}});
    QVariantList s = shift.rows.isEmpty() ? QVariantList(4) : shift.rows.front();
    QVariant date = saleTimestamp(input.date), hora = input.hora;
    if (keepsClosing) {
        const DocumentSnapshot& closed = *input.reopening;
        s = {closed.headerValue(u"ORC_CAIXA"_s), closed.headerValue(u"CAX_DATA"_s),
             closed.headerValue(u"CAX_TERMINAL"_s), closed.headerValue(u"CAX_TURNO"_s)};
        date = closed.headerValue(u"ORC_DATA"_s);
        hora = closed.headerValue(u"ORC_HORA"_s);
    }
    const QVariant lastForm = db.value(
        u"select first 1 fpg_codigo from orcapg where emp_codigo = 1 and orc_numero = :orc order by opg_ordem desc"_s,
        {{u"orc"_s, input.number}});
    QString notes;
    for (const QString& line : input.observations) notes += line + u"\r\n"_s;
    db.execute(
        u"update orcamento set orc_data = :data, orc_tipo = :tipo, orc_desconto = :desconto, cli_codigo = :cli, "
        "orc_endereco = :endereco, orc_nome = :nome, orc_bairro = :bairro, cid_codigo = :cid, "
        "orc_telefone = :telefone, onf_baseicms = :base, onf_icms = :icms, onf_total = :total, orc_obsv = :obsv, "
        "orc_pedobs = :pedobs, orc_hora = :hora, orc_caixa = :caixa, cax_data = :caxdata, "
        "cax_terminal = :caxterminal, cax_turno = :caxturno, onf_modelo = :modelo, fun_codigo = :fun, "
        "orc_pedido = :pedido, orc_formapg = coalesce(:formapg, orc_formapg), "
        "orc_comanda = coalesce(:comanda, orc_comanda) where emp_codigo = 1 and orc_numero = :orc"_s,
        {{u"orc"_s, input.number},
         {u"tipo"_s, input.model ? u"L"_s : u"O"_s},
         {u"data"_s, date},
         {u"desconto"_s, currencyValue(input.discount)},
         {u"cli"_s, customer},
         {u"endereco"_s, (c[0].toString().trimmed() + u' ' + c[1].toString().left(7)).left(80)},
         {u"nome"_s, input.nome.left(80)},
         {u"bairro"_s, c[2]},
         {u"cid"_s, c[3]},
         {u"telefone"_s, c[4]},
         {u"base"_s, currencyValue(base)},
         {u"icms"_s, currencyValue(icms)},
         {u"total"_s, currencyValue(totals.total - input.discount)},
         // The column keeps 100 characters; the order text keeps them all.
         {u"obsv"_s, notes.left(100)},
         {u"pedobs"_s, notes},
         {u"hora"_s, hora},
         {u"caixa"_s, s[0]},
         {u"caxdata"_s, s[1]},
         {u"caxterminal"_s, s[2]},
         {u"caxturno"_s, s[3]},
         {u"modelo"_s, input.empModeloNota},
         {u"fun"_s, input.salesperson},
         {u"pedido"_s, pedido},
         {u"formapg"_s, lastForm},
         {u"comanda"_s,
          input.comandaForm > 0 && lastForm.toInt() == input.comandaForm ? QVariant(u"S"_s) : QVariant()}});
}

// Receivables of the instalments after the kept ones, which have theirs; an
// instalment in a form that takes no money (goods on approval) is no debt.
int writeReceivables(Connection& db, const SaleClosingInput& input, int customer, int pedido) {
    const ResultSet header = db.query(
        u"select o.onf_cupom, o.orc_nome, c.cli_diav1, c.cli_diav2 from orcamento o "
        "left join cliente c on c.cli_codigo = o.cli_codigo where o.emp_codigo = 1 and o.orc_numero = :orc"_s,
        {{u"orc"_s, input.number}});
    const QVariantList& h = header.rows.front();
    ReceivableDocument document{input.number,
                                customer,
                                input.date,
                                pedido,
                                h[0].toInt(),
                                h[1].toString(),
                                h[2].toInt() > 0 || h[3].toInt() > 0};
    const ReceivableShift onShift = terminalShift(db, input.terminal, input.shiftByDateAndTurn);
    const ResultSet instalments = db.query(
        u"select p.pag_ordem, p.pag_vencimento, p.pag_valor, p.fpg_codigo, p.pag_origem, p.pag_documento, "
        "p.pag_titular, f.fpg_credito, f.fpg_categ, c.ban_codigo from pagamento p "
        "left join formapg f on f.fpg_codigo = p.fpg_codigo left join categoria c on c.codigo = f.fpg_categ "
        "where p.emp_numero = 1 and p.orc_numero = :orc and p.pag_ordem > :kept and "_s +
            formTakesMoneySql(u"f.fpg_credito"_s) + u" order by p.pag_ordem"_s,
        {{u"orc"_s, input.number}, {u"kept"_s, keptOnClosing(input).lastInstalment}});
    for (const QVariantList& row : instalments.rows) {
        const InstalmentDetails details{{row[0].toInt(), row[1].toDateTime().date(),
                                         valueconversion::toCurrency(row[2]), row[3].toInt(), row[4].toString()},
                                        row[5].toInt(),
                                        row[6].toString()};
        const Params values =
            receivableRow(details, {row[7].toString(), row[8].toString(), row[9]}, document, onShift, input.today);
        postReceivable(db, values, customer, input.naoAtualizaSaldo);
    }
    return int(instalments.rows.size());
}

// The items' commission less the discount on the total, 0 when they have none.
void writeCommission(Connection& db, const SaleClosingInput& input) {
    const Currency commission = valueconversion::toCurrency(
        db.value(u"select coalesce(sum(ite_comissao), 0) from itensorca where emp_codigo = 1 and orc_numero = :orc"_s,
                 {{u"orc"_s, input.number}}));
    db.execute(u"update orcamento set orc_comissao = :comissao where emp_codigo = 1 and orc_numero = :orc"_s,
               {{u"orc"_s, input.number},
                {u"comissao"_s, currencyValue(commission > Currency() ? commission - input.discount : Currency())}});
}

// The instalments are what the customer is charged: short of the amount to
// pay, the missing part would be lost.
void refuseShortInstalments(Connection& db, const SaleClosingInput& input) {
    if (!input.instalmentTolerance) return;
    const Currency toPay = itemTotals(db, input.number).total - input.discount;
    const Currency instalments =
        input.instalmentsCover ? input.instalmentsCover(db, input.number) : instalmentsTotal(db, input.number);
    if (paymentComplete(instalments, toPay, *input.instalmentTolerance)) return;
    throw std::runtime_error(
        u"As parcelas somam %1 e não cobrem o valor a pagar de %2: faltam %3.\n"
        "Acerte as parcelas (F7 - Parcelar Venda) antes de fechar a venda."_s
            .arg(moneyWithSymbol(instalments), moneyWithSymbol(toPay), moneyWithSymbol(toPay - instalments))
            .toStdString());
}

// Where the plan is the payment lines split (no financing covers it), each
// form's instalments are what the sale takes in that form: a plan left in a
// form the payment moved away from, or one that still counts a discount or an
// instalment changed since, would charge the customer what he did not owe.
void refusePlanApartFromPayments(Connection& db, const SaleClosingInput& input) {
    if (!input.instalmentTolerance || input.instalmentsCover) return;
    const std::optional<PlanApart> apart =
        planApartFromPayments(db, input.number, *input.instalmentTolerance, keptOnClosing(input));
    if (!apart) return;
    throw std::runtime_error(
        u"As parcelas em %1 somam %2, e a venda recebe %3 nessa forma.\n"
        "Refaça as parcelas (F7 - Parcelar Venda) antes de fechar a venda."_s
            .arg(apart->form, moneyWithSymbol(apart->instalments), moneyWithSymbol(apart->payments))
            .toStdString());
}

// A discount below 0 or above the goods would make the sale's total negative
// or larger than its items.
void refuseDiscountAboveItems(Connection& db, const SaleClosingInput& input) {
    const Currency items = itemTotals(db, input.number).total;
    if (!input.discount.isNegative() && !(input.discount > items)) return;
    throw std::runtime_error(u"O desconto de %1 não pode ser negativo nem passar do total dos produtos (%2)."_s
                                 .arg(moneyWithSymbol(input.discount), moneyWithSymbol(items))
                                 .toStdString());
}

// Payments on account (forms that are not paid at once) in the payment rows
// or the instalments.
bool hasPaymentsOnAccount(Connection& db, int number) {
    return !db.value(u"select first 1 1 from rdb$database where "
                     "exists (select 1 from orcapg p join formapg f on f.fpg_codigo = p.fpg_codigo "
                     "where p.emp_codigo = 1 and p.orc_numero = :orc and f.fpg_credito = 'N') or "
                     "exists (select 1 from pagamento p join formapg f on f.fpg_codigo = p.fpg_codigo "
                     "where p.emp_numero = 1 and p.orc_numero = :orc and f.fpg_credito = 'N')"_s,
                     {{u"orc"_s, number}})
                .isNull();
}

// An order sold on account whose CFOP writes no receivables would leave the
// customer's debt nowhere.
void refuseDebtWithoutReceivables(Connection& db, const SaleClosingInput& input, const SaleCfop& cfop) {
    if (cfop.receber == u"S" || input.gravaRec != u"S" || !hasPaymentsOnAccount(db, input.number)) return;
    QString why;
    if (cfop.code.isEmpty())
        why = u"a venda não tem CFOP, e sem ele as parcelas não geram contas a receber."_s;
    else if (!cfop.found)
        why = u"o CFOP %1 da venda não está cadastrado, e sem ele as parcelas não geram contas a receber.\n"
              "Cadastre o CFOP %1 com \"Gerar Recebimento\" Sim."_s.arg(cfop.code);
    else
        why = u"o CFOP %1 da venda não gera contas a receber (\"Gerar Recebimento\" Não).\n"
              "Ajuste o CFOP ou receba a venda em forma de pagamento à vista."_s.arg(cfop.code);
    throw std::runtime_error((u"Venda a prazo não gravada: "_s + why).toStdString());
}

void writeOffStock(int number) {
    Dataset& itens = *dmvend->tblitensorca;
    itens.reopen({{u"emp"_s, 1}, {u"orca"_s, number}});
    BaixaEstoque();
}

}  // namespace

void refuseClosedElsewhere(int number, int pedido, const DocumentSnapshot* reopening) {
    // A recalled closed order keeps its number.
    if (reopening || pedido <= 0) return;
    throw DocumentTakenOver(u"A venda %1 já foi fechada em outro terminal (pedido %2): nada foi gravado aqui."_s
                                .arg(number)
                                .arg(pedido));
}

void refuseDocumentNotHeld(Connection& db, int number, const DocumentHold& hold, const DocumentSnapshot* reopening) {
    hold.confirm(db);
    refuseClosedElsewhere(
        number,
        db.value(u"select orc_pedido from orcamento where emp_codigo = 1 and orc_numero = :orc"_s, {{u"orc"_s, number}})
            .toInt(),
        reopening);
}

KeptPayments keptOnClosing(const SaleClosingInput& input) {
    return input.reopening ? keptPaymentsOf(*input.reopening) : KeptPayments{};
}

SaleCfop saleCfop(Connection& db, int number) {
    const ResultSet found = db.query(
        u"select o.cfo_codigo, c.cfo_codigo, c.cfo_receber, c.cfo_imposto from orcamento o "
        "left join cfo c on c.cfo_codigo = o.cfo_codigo where o.emp_codigo = 1 and o.orc_numero = :orc"_s,
        {{u"orc"_s, number}});
    if (found.rows.isEmpty()) return {};
    const QVariantList& r = found.rows.front();
    return {r[0].toString().trimmed(), !r[1].isNull(), r[2].toString(), r[3].toString()};
}

void updateCustomerBalance(Connection& db, int customer, const QVariant& due, const QString& naoAtualizaSaldo) {
    if (naoAtualizaSaldo == u"S" || customer <= 0) return;
    db.executeProcedure(u"PRC_GRAVAREC"_s, {{u"CLI_CODIGO"_s, customer},
                                            {u"CTR_VENCTO"_s, due},
                                            {u"SALDO"_s, 0},
                                            {u"EMPRESA"_s, 1},
                                            {u"LANCTO"_s, 0},
                                            {u"DEBITO"_s, 0},
                                            {u"CREDITO"_s, 0}});
}

void postReceivable(Connection& db, const Params& row, int customer, const QString& naoAtualizaSaldo) {
    QStringList columns, marks;
    for (auto it = row.begin(); it != row.end(); ++it) {
        columns << it.key();
        marks << u':' + it.key();
    }
    db.execute(u"insert into receber (%1) values (%2)"_s.arg(columns.join(u", "_s), marks.join(u", "_s)), row);
    updateCustomerBalance(db, customer, row.value(u"CTR_VENCTO"_s), naoAtualizaSaldo);
}

ReceivableShift terminalShift(Connection& db, int terminal, bool byDateAndTurn) {
    const ResultSet shift = db.query(shiftQuery(byDateAndTurn), {{u"term"_s, terminal}});
    if (shift.rows.isEmpty()) return {};
    const QVariantList& s = shift.rows.front();
    return {s[0], s[3], s[1]};
}

SaleClosingResult closeSale(Connection& db, const SaleClosingInput& input) {
    SaleClosingResult result;
    TransactionGuard transaction(db);
    if (input.hold) input.hold->confirm(db, true);
    refuseCancelledDocument(db, 1, input.number);
    const KeptPayments kept = keptOnClosing(input);
    const bool closedBefore = input.reopening && wasClosed(*input.reopening);
    int pedido = db.value(u"select orc_pedido from orcamento where emp_codigo = 1 and orc_numero = :orc with lock"_s,
                          {{u"orc"_s, input.number}})
                     .toInt();
    refuseClosedElsewhere(input.number, pedido, input.reopening);
    if (input.reopening) giveBackClosedStock(db, input);
    const int customer = input.customer > 0 ? input.customer : 1;
    // A payment that made no instalments gets the automatic plan, from the
    // day the sale keeps: one moved to today takes its money in today.
    if (!hasInstalments(db, input.number, kept) && input.automaticPlan) {
        input.automaticPlan(db, input);
    } else if (!hasInstalments(db, input.number, kept)) {
        FormPlan plan = formPlanFor(db, input.number, customer, input.date, input.dueField, kept);
        plan.spacing = input.spacing;
        writeInstalments(db, input.number, ParcelasPorForma(plan));
    }
    const bool quote = input.quote || input.model;
    // Numbered, its money and stock counted in a shift's closing, a closed
    // order never turns back into a quote.
    if (quote && closedBefore)
        throw std::runtime_error(
            u"Este pedido já foi fechado e não pode voltar a ser orçamento.\nDesmarque \"Orçamento\" ou tecle "
            "\"Desistir\" para deixar o pedido como estava."_s.toStdString());
    refuseDiscountAboveItems(db, input);
    refuseBelowKept(db, input, kept);
    refuseChangedKept(db, input);
    const SaleCfop cfop = saleCfop(db, input.number);
    if (!quote) {
        refuseDeletedProducts(db, 1, input.number);
        refuseShortInstalments(db, input);
        refusePlanApartFromPayments(db, input);
        refuseDebtWithoutReceivables(db, input, cfop);
    }
    if (quote) pedido = 0;
    else if (pedido <= 0) pedido = int(db.nextGeneratorValue(u"pedido_id"_s));
    writeHeader(db, input, customer, pedido, cfop, !kept.isEmpty());
    if (!quote) stampAddedPayments(db, input, kept);
    if (input.storesCommission) writeCommission(db, input);
    result.pedido = pedido;
    // The payment has used the customer's release; a customer without one is
    // not written, so that terminals selling to the same one do not collide.
    db.execute(u"update cliente set cli_libera = 0 where cli_codigo = :cli and cli_libera <> 0"_s,
               {{u"cli"_s, customer}});
    if (input.billingDate)
        db.execute(u"update cliente set cli_vencimento = :venc where cli_codigo = :cli"_s,
                   {{u"venc"_s, saleTimestamp(*input.billingDate)}, {u"cli"_s, customer}});

    if (!quote) {
        ReceivableConditions conditions{false, input.gravaRec, input.gravaVendasAvulsas, {}, 0, customer, cfop.receber};
        const ResultSet form = db.query(
            u"select first 1 f.fpg_credito, f.cli_codigo from orcapg op join formapg f on f.fpg_codigo = op.fpg_codigo "
            "where op.emp_codigo = 1 and op.orc_numero = :orc order by op.opg_ordem desc"_s,
            {{u"orc"_s, input.number}});
        if (!form.rows.isEmpty()) {
            conditions.formCredito = form.rows[0][0].toString();
            conditions.formCustomer = form.rows[0][1].toInt();
        }
        if (writesReceivables(conditions))
            result.receivables = input.receivables ? input.receivables(db, input, customer, pedido)
                                                   : writeReceivables(db, input, customer, pedido);
        if (input.trgEstoque == u"N" && (input.bxEst == u"S" || input.bxEst == u"P")) {
            writeOffStock(input.number);
            result.stockMoved = true;
        }
    }
    transaction.commit();
    return result;
}
