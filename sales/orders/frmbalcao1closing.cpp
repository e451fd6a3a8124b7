// Finalisation of the keyboard quote and order screen: payment form and
// condition, customer checks, the discount above the maximum behind the
// supervisor's password, down payment, instalments, and how a document ends
// (quote, order, quick order) or is loaded again and reversed.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/receivedmoney.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/security/usercontrol.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/counter/customercheck.h"
#include "sales/counter/paymentrules.h"
#include "sales/orders/balcao1document.h"
#include "sales/orders/balcao1instalments.h"
#include "sales/orders/balcao1rules.h"
#include "sales/orders/documenttotals.h"
#include "sales/orders/frmbalcao1.h"
#include "sales/orders/quotedocument.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Dates before this day, an empty date included, count as not set: GeraParcelas puts today in
// their place.
const QDate FirstOf2000(2000, 1, 1);

Dataset& empresa() { return *dmvend->tblempresa; }
// Reads the row tblempresa stands on, so the cursor must be on the document's company. After a
// refresh it has to be located again, as ConfirmaPedido does.
QString companyField(const QString& field) { return empresa().fieldByName(field).asString(); }

}  // namespace

// ONF_TOTAL and the base from the items (no base or ICMS for Simples Nacional).
void Tfrmbalcao1::documentTotals() {
    // Summed from the stored item rows, so an item still being entered is not in the total.
    // ONF_TOTAL gets the gross sum here; RecalculaTotais later replaces it with the amount after
    // discount.
    const LineTotals lines = readLineTotals(*dmvend->zcon, EmpresaOrcamento, NumeroOrcamento);
    const bool simples = companyField(u"EMP_SIMPLES"_s) == u"1";
    TotalItens = lines.total;
    setHeader(u"ONF_TOTAL"_s, currencyValue(lines.total));
    setHeader(u"ONF_BASEICMS"_s, currencyValue(simples ? Currency() : lines.base));
    if (simples) setHeader(u"ONF_ICMS"_s, currencyValue(Currency()));
}

void Tfrmbalcao1::finalisation() {
    // With this tag editbarExit does not try to resolve what is in the code field when the focus
    // moves on to the payment form.
    Tag = TagProduto;
    documentTotals();
    ValorTrabalho = TotalItens;
    // The group is enabled before the focus goes there, because a disabled widget cannot take it.
    GroupBox6->setEnabled(true);
    dblfin->setFocus();
}

void Tfrmbalcao1::dblfinEnter() {
    // newDocument sets NovoDocumento to 1 and dblfinExit sets it to 2, so the default form and
    // seller are proposed on the first visit and do not overwrite a later choice.
    if (NovoDocumento != 1) return;
    tblformas->locate(u"FPG_CODIGO"_s, gFormaPadrao);
    // A seller already in the header stays; without one the first row of tblvendedor is taken.
    if (orca().fieldByName(u"FUN_CODIGO"_s).asInteger() == 0 && !dmvend->tblvendedor->isEmpty()) {
        dmvend->tblvendedor->first();
        setHeader(u"FUN_CODIGO"_s, dmvend->tblvendedor->fieldByName(u"FUN_CODIGO"_s).value());
    }
    if (!tblformas->isEmpty()) setHeader(u"ORC_FORMAPG"_s, tblformas->fieldByName(u"FPG_CODIGO"_s).value());
}

void Tfrmbalcao1::dblfinExit() {
    // Ends the proposing of defaults in dblfinEnter, even when the field is left without a
    // document.
    NovoDocumento = 2;
    if (!hasDocument()) return;
    FormaPagamentoAtual = orca().fieldByName(u"ORC_FORMAPG"_s).asInteger();
    // tblformas has to stand on the chosen form before openConditions, which reads the finance
    // company and the condition code from its current row.
    tblformas->locate(u"FPG_CODIGO"_s, FormaPagamentoAtual);
    openConditions();
    setHeader(u"ORC_FORMAPG"_s, FormaPagamentoAtual);
}

// The conditions of the current payment form: its finance company's, else
// the general ones of its condition code.
void Tfrmbalcao1::openConditions() {
    Dataset& condic = *dmvend->tblcondic;
    const int financeira = tblformas->fieldByName(u"CLI_CODIGO"_s).asInteger();
    const QString condition = tblformas->fieldByName(u"CON_CODIGO"_s).asString().trimmed();
    // Closed first, so that a form with neither finance company nor condition code leaves the
    // dataset inactive. GeraParcelas then plans without interest instead of using the previous
    // form's condition.
    condic.close();
    if (financeira != 0) {
        setHeader(u"ORC_FINANCEIRA"_s, financeira);
        condic.setSql(u"select * from condicaopgto where cli_codigo = :cli order by con_codigo"_s);
        condic.clearParams();
        condic.setParam(u"cli"_s, financeira);
    } else if (!condition.isEmpty()) {
        condic.setSql(
            u"select * from condicaopgto where (cli_codigo is null or cli_codigo = 0) and con_codigo = :con "
            "order by con_codigo"_s);
        condic.clearParams();
        condic.setParam(u"con"_s, condition);
    } else {
        return;
    }
    condic.open();
    // Without a matching condition the instalment count in Edit1 and the days in Edit2 stay as
    // they are; otherwise the first condition by code fills both, and GeraParcelas reads them from
    // there.
    if (condic.isEmpty()) return;
    condic.first();
    Edit1->setText(condic.fieldByName(u"CON_PARCELAS"_s).asString());
    Edit2->setText(condic.fieldByName(u"CON_DIA"_s).asString());
}

// Leaves one customer row in tblcliente, or none for an unknown code. It is also called after an
// update of cliente, since the open dataset would still show the old values.
void Tfrmbalcao1::loadCustomer(int code) {
    Dataset& cliente = *dmvend->tblcliente;
    cliente.close();
    cliente.setSql(u"select * from cliente where cli_codigo = :cli"_s);
    cliente.setParam(u"cli"_s, code);
    cliente.open();
}

bool Tfrmbalcao1::customerHasDocument() const {
    const Dataset& cliente = *dmvend->tblcliente;
    return hasCpfOrCnpj(cliente.fieldByName(u"CLI_CPF"_s).asString(), cliente.fieldByName(u"CLI_CGC"_s).asString());
}

void Tfrmbalcao1::bitbtn2Click() {
    Tag = TagCliente;
    CodigoSelecionado = 0;
    openScreenModeless(u"Tfrmccli"_s);
}

// The widget that gets the focus decides how much is done. A missing or zero code becomes customer
// 1 wherever the focus goes; loading the customer, copying the address and checking for debts
// happen on the way to dbenome.
void Tfrmbalcao1::dbeclienteExit(QWidget* towards) {
    if (!hasDocument()) return;
    CodigoSelecionado = typedCount(dbecliente->text());
    if (CodigoSelecionado <= 0) {
        CodigoSelecionado = 1;
        dbecliente->setText(u"1"_s);
        setHeader(u"CLI_CODIGO"_s, 1);
    }
    Dataset& cliente = *dmvend->tblcliente;
    if (towards == dbenome) {
        loadCustomer(CodigoSelecionado);
        if (cliente.isEmpty()) {
            dialogs().error(u"Cliente Inválido!"_s, u"Erro"_s);
            dbecliente->setFocus();
            return;
        }
        dmvend->tblpropri->reopen({{u"cli"_s, CodigoSelecionado}});
        setHeader(u"CLI_CODIGO"_s, CodigoSelecionado);
        setHeader(u"ORC_ENDERECO"_s, cliente.fieldByName(u"CLI_ENDERECO"_s).value());
        const QString padrao = cliente.fieldByName(u"CLI_PADRAO"_s).asString();
        // A name already in the header is kept when CLI_PADRAO holds something other than N. With
        // N or an empty CLI_PADRAO the registered name replaces it.
        if (orca().fieldByName(u"ORC_NOME"_s).asString().isEmpty() || padrao == u"N" || padrao.isEmpty())
            setHeader(u"ORC_NOME"_s, cliente.fieldByName(u"CLI_NOME"_s).value());
        setHeader(u"ORC_BAIRRO"_s, cliente.fieldByName(u"CLI_BAIRRO"_s).value());
        setHeader(u"CID_CODIGO"_s, cliente.fieldByName(u"CID_CODIGO"_s).value());
        setHeader(u"ORC_TELEFONE"_s, cliente.fieldByName(u"CLI_TELEFONE"_s).value());
        if (cliente.fieldByName(u"CLI_SITUACAO"_s).asString() == u"S") {
            dialogs().warning(u"Procurar a Administração!"_s, u"Aviso"_s);
            dbecliente->setFocus();
        } else if (gVencidos >= VencidosDesligado) {
            if (companyField(u"EMP_DOCOBR"_s) == u"S" && !customerHasDocument()) {
                dialogs().warning(u"Cliente sem CPF ou CNPJ, cadastre antes de prosseguir!!!"_s, u"Atenção"_s);
                dbecliente->setFocus();
            }
        } else {
            // Open receivables are those whose ctr_credito is zero or null; one of them due before
            // the limit worked out from gVencidos is enough to count as overdue.
            const bool overdue =
                dmvend->mdcon
                    ->value(
                        u"select count(*) from receber where ctr_vencto < :venc and (ctr_credito = 0 or "
                        "ctr_credito is null) and cli_codigo = :cod"_s,
                        {{u"venc"_s, QDateTime(overdueBefore(shopToday(), gVencidos), QTime())},
                         {u"cod"_s, CodigoSelecionado}})
                    .toInt() > 0;
            const QDate release = cliente.fieldByName(u"CLI_LIBERACAO"_s).asDateTime().date();
            // A release by the administration holds through the day in CLI_LIBERACAO. Released
            // until the 10th, an overdue customer still passes on the 10th; on the 11th CLI_LIBERA
            // goes back to 0. An empty release date counts as past.
            if (overdue && shopToday() > release && cliente.fieldByName(u"CLI_LIBERA"_s).asInteger() != 0) {
                dmvend->juxdados->execute(u"update cliente set cli_libera = 0 where cli_codigo = :cli"_s,
                                          {{u"cli"_s, CodigoSelecionado}});
                // Loaded again so that the next test sees the cleared CLI_LIBERA and not the value
                // read before the update.
                loadCustomer(CodigoSelecionado);
            }
            const bool allowed = !overdue || cliente.fieldByName(u"CLI_LIBERA"_s).asInteger() != 0;
            // Both ways of ending the document follow the result, so a customer in order enables
            // the buttons again after a blocked one.
            btnpedido->setEnabled(allowed);
            btngravar->setEnabled(allowed);
            if (!allowed) {
                dialogs().warning(
                    u"Não será possível concluir esta venda, favor pedir ao cliente para que se dirija a "
                    "administração!"_s,
                    u"Atenção"_s);
                dbecliente->setFocus();
            }
        }
        // The customer's CLI_VENCIMENTO goes into the base date of the instalments, so a change of
        // customer plans them anew.
        GeraParcelas();
    }
    const int reserved =
        cliente.isActive() && !cliente.isEmpty() ? cliente.fieldByName(u"FPG_FORMAPG"_s).asInteger() : 0;
    // The payment form in the customer's FPG_FORMAPG binds customer 1 alone. Zero there means no
    // restriction.
    if (CodigoSelecionado == 1 && reserved > 0 && reserved != tblformas->fieldByName(u"FPG_CODIGO"_s).asInteger()) {
        dialogs().error(u"Forma de pagamento inválida para este Cliente!"_s, u"Atenção!!!"_s);
        dblfin->setFocus();
    }
}

// Turns the percentage into the amount kept in ORC_DESCONTO: 5% on items of 200.00 stores 10.00.
// The item total is read again first, as items may have changed since the last calculation.
void Tfrmbalcao1::CurrencyEdit2Exit() {
    Tag = TagProduto;
    documentTotals();
    const Currency percent = CurrencyEdit2->value();
    if (percent < Currency() || percent > Currency(100)) {
        dialogs().warning(u"O desconto deve ficar entre 0 e 100%!"_s, u"Atenção"_s);
        CurrencyEdit2->setValue(Currency());
        CurrencyEdit2->setFocus();
        return;
    }
    if (percent > Currency()) {
        // The discount in force before: a refused password brings it back.
        DescontoAnterior = orca().fieldByName(u"ORC_DESCONTO"_s).asCurrency();
        setHeader(u"ORC_DESCONTO"_s, currencyValue((TotalItens / Currency(100) * percent).rounded(4)));
        // The new discount is already in the header while the password is awaited. Edit3Exit then
        // either recalculates with it or puts DescontoAnterior back, so net total and instalments
        // are not worked out before the answer.
        if (discountNeedsSupervisor(percent, gDescontoMax)) {
            askSupervisorPassword();
            return;
        }
    }
    RecalculaTotais();
}

void Tfrmbalcao1::dbedescontoEnter() { DescontoAnterior = orca().fieldByName(u"ORC_DESCONTO"_s).asCurrency(); }

// The counterpart of CurrencyEdit2Exit: the amount is typed and the percentage follows. An amount
// outside the allowed range is replaced by the one held on entry, and the focus comes back.
void Tfrmbalcao1::dbedescontoExit() {
    if (!hasDocument()) return;
    const Currency discount = orca().fieldByName(u"ORC_DESCONTO"_s).asCurrency();
    if (!quoteDiscountFits(discount, TotalItens)) {
        dialogs().warning(
            u"O desconto deve ficar entre 0,00 e o total dos produtos (%1)!"_s.arg(formatFloat(u"##,##0.00", TotalItens)),
            u"Atenção"_s);
        setHeader(u"ORC_DESCONTO"_s, currencyValue(DescontoAnterior));
        dbedesconto->setFocus();
        return;
    }
    const Currency percent = discountPercent(discount, TotalItens);
    // Without items there is no total to take a percentage of, so the field is left alone.
    if (TotalItens > Currency()) CurrencyEdit2->setValue(percent);
    if (!discountNeedsSupervisor(percent, gDescontoMax)) {
        // RecalculaTotais replaces the stored instalments, so passing through the field without a
        // change leaves them untouched.
        if (discount != DescontoAnterior) RecalculaTotais();
        return;
    }
    askSupervisorPassword();
}

// A discount above DESCONTOMAX waits for the supervisor's password.
void Tfrmbalcao1::askSupervisorPassword() {
    // Tells Edit3Exit that the password is for a discount; without this tag a refusal would not
    // bring the old discount back.
    Tag = TagDescontoPendente;
    Panel7->show();
    Panel7->raise();
    Edit3->setFocus();
}

// The supervisor's password is checked without logging anybody in or out.
void Tfrmbalcao1::Edit3Exit() {
    const QString password = Edit3->text();
    Edit3->clear();
    // Without a user control the password counts as refused.
    const bool valid = userControl && userControl->supervisorAccepts(password);
    if (!valid) {
        Panel7->hide();
        if (Tag == TagDescontoPendente) {
            Tag = 0;
            // Amount and percentage go back together, so that the two fields keep describing the
            // same discount.
            setHeader(u"ORC_DESCONTO"_s, currencyValue(DescontoAnterior));
            CurrencyEdit2->setValue(discountPercent(DescontoAnterior, TotalItens));
            CurrencyEdit2->setFocus();
        }
        return;
    }
    userControl->applyRights(this, UserControl::NotAllowed::Disable);
    if (Tag != TagDescontoPendente) return;
    Tag = 0;
    Panel7->hide();
    RecalculaTotais();
    // EMP_BOTAO picks the next stop: O goes to the quote button, P to the order button or, when
    // that is disabled, to the quote button. Other values leave the choice to gCaderno.
    const QString botao = companyField(u"EMP_BOTAO"_s);
    if (botao == u"O") {
        btngravar->setFocus();
        return;
    }
    // RecalculaTotais has just set ORC_VFINAN to the net amount less the down payment, so this
    // gives the down payment back: 190.00 net with 150.00 financed is 40.00. A down payment above
    // the net amount comes out cut to that amount.
    setHeader(u"ORC_VPROPRIO"_s, currencyValue(ValorTrabalho - orca().fieldByName(u"ORC_VFINAN"_s).asCurrency()));
    FinanciadoAnterior = orca().fieldByName(u"ORC_VFINAN"_s).asCurrency();
    if (botao == u"P") (btnpedido->isEnabled() ? btnpedido : btngravar)->setFocus();
    else if (gCaderno != u"S") showPanel1(32);
    else btnpedido->setFocus();
}

void Tfrmbalcao1::DBEdit22Enter() {
    // The whole amount is proposed as financed and remembered, so DBEdit22Exit can tell whether
    // ORC_VFINAN was changed in between.
    setHeader(u"ORC_VFINAN"_s, currencyValue(ValorTrabalho));
    FinanciadoAnterior = ValorTrabalho;
}

void Tfrmbalcao1::DBEdit22Exit() {
    if (!hasDocument()) return;
    // An ORC_VFINAN equal to the remembered figure is worked out from the down payment: 190.00
    // less 40.00 leaves 150.00. A different figure is kept as it stands.
    if (orca().fieldByName(u"ORC_VFINAN"_s).asCurrency() == FinanciadoAnterior)
        setHeader(u"ORC_VFINAN"_s, currencyValue(ValorTrabalho - orca().fieldByName(u"ORC_VPROPRIO"_s).asCurrency()));
    const QString botao = companyField(u"EMP_BOTAO"_s);
    // dbeclienteExit may have disabled the order button, and a disabled button cannot take the
    // focus; the quote button stands in for it.
    QPushButton* orderOrQuote = btnpedido->isEnabled() ? btnpedido : btngravar;
    if (gCaderno == u"N") {
        // PainelMostrado keeps the panel from opening again on a later exit; the focus then goes
        // to a button.
        if (!PainelMostrado && tblformas->fieldByName(u"FPG_CREDITO"_s).asString() == u"N") {
            PainelMostrado = true;
            showPanel1(16);
        } else {
            (botao == u"P" ? orderOrQuote : btngravar)->setFocus();
        }
    } else if (!UltimaTeclaF1) {
        if (botao == u"P") orderOrQuote->setFocus();
        else if (botao == u"O") btngravar->setFocus();
        else (orca().fieldByName(u"ORC_FORMAPG"_s).asInteger() == 1 ? btngravar : btnpedido)->setFocus();
    }
}

void Tfrmbalcao1::showPanel1(int left) {
    Panel1->move(left, 120);
    Panel1->show();
    Panel1->raise();
    DBMemo2->setFocus();
}

// The customer's fixed due date moves on a month once it is due.
void Tfrmbalcao1::GroupBox3Enter() {
    Dataset& cliente = *dmvend->tblcliente;
    if (!cliente.isActive() || cliente.isEmpty()) return;
    // The date moves when the current operation code creates receivables, that is, when
    // CFO_RECEBER is S.
    if (dmvend->tblcfo->fieldByName(u"CFO_RECEBER"_s).asString() != u"S") return;
    const QDate billing = cliente.fieldByName(u"CLI_VENCIMENTO"_s).asDateTime().date();
    // An empty result means the date stays. After a move the customer is loaded again, because
    // GeraParcelas takes the billing date from tblcliente and would otherwise plan with the old
    // one.
    if (const std::optional<QDate> moved = billingDateOnInstalments(billing, shopToday())) {
        dmvend->juxdados->execute(
            u"update cliente set cli_vencimento = :venc where cli_codigo = :cli"_s,
            {{u"venc"_s, QDateTime(*moved, QTime())}, {u"cli"_s, cliente.fieldByName(u"CLI_CODIGO"_s).value()}});
        loadCustomer(cliente.fieldByName(u"CLI_CODIGO"_s).asInteger());
    }
}

void Tfrmbalcao1::editparExit() {
    if (typedCount(Edit1->text()) == 0) Edit1->setText(u"1"_s);
    // GeraParcelas comes before the sum, since SomaPagamentos reads the stored rows and not the
    // fields of the panel.
    GeraParcelas();
    label40->setText(formatFloat(u"####0.00", SomaPagamentos()));
    DBGrid3->setFocus();
}

// Brings header, labels and instalments in line with items and discount. With items of 200.00 and
// a discount of 10.00, ONF_TOTAL is first 200.00 and ends as 190.00, so documentTotals must run
// before the net amount is written.
void Tfrmbalcao1::RecalculaTotais() {
    Tag = TagProduto;
    documentTotals();
    ValorTrabalho = TotalItens;
    const Currency discount = orca().fieldByName(u"ORC_DESCONTO"_s).asCurrency();
    if (TotalItens > Currency()) CurrencyEdit2->setValue(discountPercent(discount, TotalItens));
    ValorTrabalho = amountToPay(TotalItens, discount);
    setHeader(u"ONF_TOTAL"_s, currencyValue(ValorTrabalho));
    setHeader(u"ORC_VFINAN"_s, currencyValue(ValorTrabalho));
    label40->setText(formatFloat(u"#,###,##0.00", ValorTrabalho));
    lbldesc->setText(formatFloat(u"##,##0.00", discount) + u' ');
    // GeraParcelas also takes the down payment off ORC_VFINAN, written above as the full net
    // amount. Afterwards label40 changes from the net amount to the sum of the stored instalments.
    GeraParcelas();
    label40->setText(formatFloat(u"##,##0.00", SomaPagamentos()));
}

// The instalments as the panel, the payment form and its condition give them.
void Tfrmbalcao1::GeraParcelas() {
    if (!hasDocument()) return;
    // The document date can become the base date of the due dates, so an unset one is filled with
    // today before planning.
    if (orca().fieldByName(u"ORC_DATA"_s).asDateTime().date() < FirstOf2000)
        setHeader(u"ORC_DATA"_s, QDateTime(shopToday(), QTime()));
    postHeader();
    const Dataset& condic = *dmvend->tblcondic;
    // openConditions leaves the dataset closed for a form without condition; the interest is then
    // zero.
    const bool hasCondition = condic.isActive() && !condic.isEmpty();
    const Dataset& cliente = *dmvend->tblcliente;
    const QDate billing = cliente.isActive() && !cliente.isEmpty()
                              ? cliente.fieldByName(u"CLI_VENCIMENTO"_s).asDateTime().date()
                              : QDate();
    // The instalments share what is still owed: the items less the discount
    // and the down payment.
    const Currency downPayment = orca().fieldByName(u"ORC_VPROPRIO"_s).asCurrency();
    // Items of 200.00, a discount of 10.00 and a down payment of 40.00 leave 150.00. The lower
    // bound of zero stops a down payment above the net amount from giving negative instalments.
    const Currency financed = std::max(
        Currency(), amountToPay(readLineTotals(*dmvend->zcon, EmpresaOrcamento, NumeroOrcamento).total,
                                orca().fieldByName(u"ORC_DESCONTO"_s).asCurrency()) -
                        downPayment);
    setHeader(u"ORC_VFINAN"_s, currencyValue(financed));
    const int count = typedCount(Edit1->text());
    // An amount already typed is kept. An empty or zero one gets an equal share, 150.00 in 3
    // giving 50.00; a count below 1 takes the whole amount, which avoids dividing by zero.
    if (typedAmount(editpar->text()).isZero())
        editpar->setText(formatFloat(u"0.00", count < 1 ? financed : financed / count));
    const Balcao1Plan plan{instalmentBaseDate(billing, tblformas->fieldByName(u"FPG_CREDITO"_s).asString(),
                                              orca().fieldByName(u"ORC_DATA"_s).asDateTime().date()),
                           typedCount(Edit2->text()),
                           count,
                           financed,
                           downPayment,
                           hasCondition ? instalmentInterest(condic.fieldByName(u"CON_JUROS"_s).asCurrency(),
                                                             condic.fieldByName(u"CON_JCHEIO"_s).asString(),
                                                             condic.fieldByName(u"CON_PARCELAS"_s).asInteger())
                                        : Currency(),
                           tblformas->fieldByName(u"FPG_CODIGO"_s).asInteger(),
                           tblformas->fieldByName(u"FPG_DESCRICAO"_s).asString(),
                           shopToday()};
    // The stored instalments are replaced as a set, not added to, so this can run after every
    // change. tblpagamento is reopened next, because the rows were written past it.
    replaceInstalments(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento, balcao1Instalments(plan));
    Dataset& pagamento = *dmvend->tblpagamento;
    pagamento.reopen({{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}});
    // The header was posted above; it goes back to editing for the fields still to be filled in.
    orca().edit();
}

Currency Tfrmbalcao1::SomaPagamentos() const {
    // In SQL a sum over no rows is null, not zero. To tell missing instalments from instalments of
    // zero, use hasInstalments.
    return valueconversion::toCurrency(dmvend->juxdados->value(
        u"select sum(pag_valor) from pagamento where emp_numero = :emp and orc_numero = :orca"_s,
        {{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}}));
}

void Tfrmbalcao1::btngravarClick() {
    if (!hasDocument()) return;
    // Posted first, so that the checks and the customer code below work with what is on the
    // screen.
    postHeader();
    // Refused when there are no instalment rows; rows that add up to zero pass.
    if (SomaPagamentos().isZero() && !hasInstalments()) {
        dialogs().error(u"Pagamento não informado!!!!"_s, u"Erro"_s);
        Panel1->hide();
        dblfin->setFocus();
        return;
    }
    // tblcliente may still hold another customer than the header, and customerHasDocument looks at
    // its current row.
    loadCustomer(orca().fieldByName(u"CLI_CODIGO"_s).asInteger());
    if (companyField(u"EMP_DOCOBR"_s) == u"S" && !customerHasDocument()) {
        dialogs().warning(u"Cliente sem CPF ou CNPJ, cadastre antes de prosseguir!!!"_s, u"Atenção"_s);
        Panel1->hide();
        dbecliente->setFocus();
        return;
    }
    setHeader(u"ONF_MODELO"_s, empresa().fieldByName(u"EMP_MODELONOTA"_s).value());
    postHeader();
    // Set before ImprimeOrcamento; an order number of 0 marks the print as a quote. The document
    // stops being new here, before BitBtn3Click takes over the screen.
    NumeroImpressao = NumeroOrcamento;
    PedidoImpressao = 0;
    DocumentoNovo = false;
    ImprimeOrcamento();
    BitBtn3Click();
}

// Has two endings. With payment form 1 it stops at the received amount and recebidoExit writes the
// order; with other forms the order is confirmed right here.
void Tfrmbalcao1::btnpedidoClick() {
    if (!hasDocument()) return;
    postHeader();
    if (!hasInstalments()) {
        // Planned again whole, with the payment form and discount the operator chose.
        FormaPagamentoAtual = orca().fieldByName(u"ORC_FORMAPG"_s).asInteger();
        tblformas->locate(u"FPG_CODIGO"_s, FormaPagamentoAtual);
        if (typedCount(Edit1->text()) < 1) Edit1->setText(u"1"_s);
        RecalculaTotais();
    }
    loadCustomer(orca().fieldByName(u"CLI_CODIGO"_s).asInteger());
    if (companyField(u"EMP_DOCOBR"_s) == u"S" && !customerHasDocument()) {
        dialogs().warning(u"Cliente sem CPF ou CNPJ, cadastre antes de prosseguir!!!"_s, u"Atenção"_s);
        Panel1->hide();
        dbecliente->setFocus();
        return;
    }
    // A cash order is written once its money is received.
    if (FormaPagamentoAtual == 1) {
        // Coverage is checked before the operator is asked for money, so a shortfall shows up
        // before cash is counted.
        if (orderCovered()) askReceivedAmount();
        return;
    }
    // Clears what an earlier cash sale received and gave back, so it does not carry over to this
    // order.
    ValorRecebido = Troco = {};
    if (!ConfirmaPedido()) return;
    resetAfterOrder();
}

bool Tfrmbalcao1::hasInstalments() const {
    return dmvend->juxdados
               ->value(u"select count(*) from pagamento where emp_numero = :emp and orc_numero = :orca"_s,
                       {{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}})
               .toInt() > 0;
}

// Edits are abandoned before the datasets close. DocumentoAberto at 0 makes editbarExit create a
// new document when the next code is entered.
void Tfrmbalcao1::resetAfterOrder() {
    GroupBox6->setEnabled(false);
    abandonEdits();
    btngravar->setEnabled(false);
    Panel1->hide();
    DocumentoAberto = 0;
    itens().close();
    orca().close();
    editbar->setFocus();
}

// Skips the payment panel: customer 1, the first payment form, one instalment and zero days. It
// then joins the cash path of btnpedidoClick, whatever that first form is.
void Tfrmbalcao1::quickOrder() {
    Edit1->setText(u"1"_s);
    Edit2->setText(u"0"_s);
    Tag = TagProduto;
    documentTotals();
    setHeader(u"ORC_VFINAN"_s, currencyValue(TotalItens));
    ValorTrabalho = TotalItens;
    tblformas->first();
    FormaPagamentoAtual = tblformas->fieldByName(u"FPG_CODIGO"_s).asInteger();
    setHeader(u"ORC_FORMAPG"_s, FormaPagamentoAtual);
    // Takes over the amount shown on the screen; GeraParcelas calculates an instalment of its own
    // only when this field is zero.
    editpar->setText(label40->text());
    CodigoSelecionado = 1;
    dbecliente->setText(u"1"_s);
    setHeader(u"CLI_CODIGO"_s, 1);
    loadCustomer(1);
    Dataset& cliente = *dmvend->tblcliente;
    if (!cliente.isEmpty()) {
        const QString padrao = cliente.fieldByName(u"CLI_PADRAO"_s).asString();
        if (padrao == u"N" || padrao.isEmpty()) setHeader(u"ORC_NOME"_s, cliente.fieldByName(u"CLI_NOME"_s).value());
        setHeader(u"ORC_BAIRRO"_s, cliente.fieldByName(u"CLI_BAIRRO"_s).value());
        setHeader(u"CID_CODIGO"_s, cliente.fieldByName(u"CID_CODIGO"_s).value());
        setHeader(u"ORC_TELEFONE"_s, cliente.fieldByName(u"CLI_TELEFONE"_s).value());
        if (!dmvend->tblcaixa->isEmpty())
            setHeader(u"FUN_CODIGO"_s, dmvend->tblcaixa->fieldByName(u"CAX_CODIGO"_s).value());
    }
    Tag = 1;
    if (orderCovered()) askReceivedAmount();
}

// Panel5: the cash received for the order, its amount to pay proposed; the
// order is written when the amount is confirmed.
void Tfrmbalcao1::askReceivedAmount() {
    // Worked out from the stored items and the discount, not from a label. recebidoExit measures
    // the money received against this figure.
    ValorAPagar = amountToPay(readLineTotals(*dmvend->zcon, EmpresaOrcamento, NumeroOrcamento).total,
                              orca().fieldByName(u"ORC_DESCONTO"_s).asCurrency());
    Panel5->show();
    Panel5->raise();
    recebido->setValue(ValorAPagar);
    recebido->setFocus();
    recebido->selectAll();
}

// The instalments (planned from the panel when there are none) cover what
// the order owes; else the operator is told and goes back to the payment.
bool Tfrmbalcao1::orderCovered() {
    if (!hasInstalments()) GeraParcelas();
    // The shortfall is read from the database, so header edits have to be stored before it is
    // asked for.
    postHeader();
    const Currency missing = balcao1Shortfall(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento);
    if (missing > Currency()) {
        refuseUncovered(OrderNotCovered(missing));
        return false;
    }
    return true;
}

// Shared by the check before the confirmation and by the refusal during it, so both leave the
// screen alike: header in edit, payment group enabled, focus on the payment form.
void Tfrmbalcao1::refuseUncovered(const OrderNotCovered& refused) {
    dialogs().warning(QString::fromStdString(refused.what()), u"Atenção"_s);
    orca().edit();
    GroupBox6->setEnabled(true);
    dblfin->setFocus();
}

// The order is written in one transaction; the print question comes after it.
bool Tfrmbalcao1::ConfirmaPedido() {
    ProximoItem = 0;
    if (!documentMayBeClosed(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento)) return false;
    // Checked here too, although the cash path did so before asking for the money: the document
    // may have changed in the meantime.
    if (!orderCovered()) return false;
    bool keepDate = true;
    // The question comes up when the document is dated other than today; a document of today keeps
    // its date without asking.
    if (orca().fieldByName(u"ORC_DATA"_s).asDateTime().date() != shopToday())
        keepDate =
            dialogs().ask(u"Manter a data original da venda?"_s, u"Atenção!!!"_s, DialogButtons::YesNo) == Answer::Yes;
    tblformas->locate(u"FPG_CODIGO"_s, FormaPagamentoAtual);
    ConfirmedOrder order;
    try {
        order = confirmBalcao1Order(*dmvend->tblproduto->connection(),
                                    {EmpresaOrcamento, NumeroOrcamento, gTerminal, keepDate, FormaPagamentoAtual,
                                     shopToday(), gNaoAtualizaSaldo != u"S"});
    } catch (const OrderNotCovered& refused) {
        refuseUncovered(refused);
        return false;
    }
    PedidoImpressao = order.pedido;
    NumeroImpressao = NumeroOrcamento;
    DocumentoNovo = false;
    orca().refresh();
    empresa().refresh();
    // The refresh may move the cursor, and companyField reads the current row, so the company is
    // located again before SONOTA is read.
    empresa().locate(u"EMP_EMPRESA"_s, EmpresaOrcamento);
    const QString sonota = companyField(u"SONOTA"_s);
    if ((sonota == u"N" || sonota == u"P") && dialogs().confirm(u"Deseja imprimir o pedido?"_s)) ImprimePedido();
    return true;
}

void Tfrmbalcao1::recebidoExit() {
    // Once Panel5 is hidden a further exit does nothing, so one amount does not confirm the order
    // twice.
    if (!Panel5->isVisible()) return;
    // Less than the amount due keeps the operator in the field. With 190.00 to pay, 150.00 is
    // refused and 200.00 gives 10.00 change.
    if (recebido->value() < ValorAPagar) {
        dialogs().warning(u"O valor recebido não cobre o total a pagar (%1)!"_s.arg(formatFloat(u"##,##0.00", ValorAPagar)),
                          u"Atenção"_s);
        recebido->setFocus();
        recebido->selectAll();
        return;
    }
    // Received amount and change are set before ConfirmaPedido, which also runs the print; a
    // refusal clears both again.
    ValorRecebido = recebido->value();
    Troco = changeFor(ValorRecebido, ValorAPagar);
    Panel5->hide();
    // Refused, nothing is written: the operator is back at the payment.
    if (!ConfirmaPedido()) {
        ValorRecebido = Troco = {};
        return;
    }
    // Written after the order succeeded. They stay on screen for handing out the change until
    // newDocument sets them back to zero.
    lblrecebido->setText(formatFloat(u"##,##0.00", ValorRecebido));
    lbltroco->setText(formatFloat(u"##,##0.00", Troco));
    resetAfterOrder();
    lbltotal->setText(u"0,00 "_s);
    lbldesc->setText(u"0,00 "_s);
}

void Tfrmbalcao1::btnprocurarClick() {
    // Refused before anything on screen is given up.
    if (!screenMayOpen(u"Tfrmedorca"_s)) return;
    Tag = TagDocumento;
    abandonEdits();
    // A header made here before any customer was named goes.
    if (hasDocument() && orca().fieldByName(u"CLI_CODIGO"_s).asInteger() == 0) discardUnsaved();
    NumeroOrcamento = 0;
    openScreen(u"Tfrmedorca"_s, this);
}

void Tfrmbalcao1::loadByCustomer() {
    EmpresaOrcamento = 1;
    const int customer = typedCount(editbar->text());
    if (customer > 0) {
        // Picks the customer's quote with the highest number that has no order yet. The search
        // covers all companies, so the company comes from the row found and replaces the 1 set
        // above.
        const ResultSet found = dmvend->juxdados->query(
            u"select first 1 emp_codigo, orc_numero from orcamento where orc_pedido = 0 and cli_codigo = :cli "
            "order by orc_numero desc"_s,
            {{u"cli"_s, customer}});
        if (found.rows.isEmpty()) {
            DocumentoAberto = 0;
            btngravar->setEnabled(false);
        } else {
            EmpresaOrcamento = found.rows[0][0].toInt();
            NumeroOrcamento = found.rows[0][1].toInt();
            loadDocument(true);
        }
    }
    editbar->clear();
    editbar->setFocus();
}

void Tfrmbalcao1::CarregaDocumento() { loadDocument(false); }

// The document EmpresaOrcamento/NumeroOrcamento on the screen; a confirmed
// order is offered for reversal once per load.
void Tfrmbalcao1::loadDocument(bool byCustomer) {
    Q_UNUSED(byCustomer);
    discardUnsaved();
    DocumentoAberto = 0;
    orca().close();
    orca().setSql(u"select * from orcamento where emp_codigo = :emp and orc_numero = :orca"_s);
    orca().setParam(u"emp"_s, EmpresaOrcamento);
    orca().setParam(u"orca"_s, NumeroOrcamento);
    orca().open();
    // A document that does not exist or may not be closed is not shown: the header is closed again
    // and DocumentoAberto stays 0.
    if (orca().isEmpty() || !documentMayBeClosed(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento)) {
        orca().close();
        btngravar->setEnabled(false);
        return;
    }
    DocumentoAberto = 1;
    DocumentoNovo = false;
    FormaPagamentoAtual = orca().fieldByName(u"ORC_FORMAPG"_s).asInteger();
    // tblformas must stand on the document's form for openConditions, so the conditions are opened
    // when that form was found.
    if (tblformas->locate(u"FPG_CODIGO"_s, FormaPagamentoAtual)) openConditions();
    dbgitens->setEnabled(true);
    btngravar->setEnabled(true);
    itens().reopen({{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}});
    ProximoItem = itens().isEmpty() ? 1 : itemCount() + 1;
    Dataset& pagamento = *dmvend->tblpagamento;
    pagamento.reopen({{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}});
    TotalItens = readLineTotals(*dmvend->zcon, EmpresaOrcamento, NumeroOrcamento).total;
    const Currency discount = orca().fieldByName(u"ORC_DESCONTO"_s).asCurrency();
    if (discount > Currency()) CurrencyEdit2->setValue(discountPercent(discount, TotalItens));
    loadCustomer(orca().fieldByName(u"CLI_CODIGO"_s).asInteger());
    label40->setText(formatFloat(u"#,###,##0.00", SomaPagamentos()));
    lbltotal->setText(formatFloat(u"#,###,##0.00", TotalItens) + u' ');
    lbldesc->setText(formatFloat(u"##,##0.00", discount) + u' ');
    dmvend->tblcfo->locate(u"CFO_CODIGO"_s, orca().fieldByName(u"CFO_CODIGO"_s).value());
    // Without an order number it is still a quote and can be edited at once.
    if (orca().fieldByName(u"ORC_PEDIDO"_s).asInteger() == 0) {
        orca().edit();
        return;
    }
    // No is the preselected answer, so a hasty Enter does not reverse a sale.
    if (dialogs().ask(u"Esta venda já foi confirmada, deseja realmente estorná-la?"_s, u"Atenção"_s,
                      DialogButtons::YesNo, DialogIcon::Question, Answer::No) == Answer::Yes) {
        // Receivables with a payment against them can stand in the way of the reversal. In that
        // case, as after a No, the document is closed again and remains a confirmed order.
        if (receivablesMayGo(*dmvend->tblproduto->connection(), EmpresaOrcamento, NumeroOrcamento,
                             ReceivedScope::AnyPayment)) {
            reverseOrder();
            orca().edit();
            return;
        }
    }
    DocumentoAberto = 0;
    btngravar->setEnabled(false);
    orca().close();
    itens().close();
}

// Stock back, receivables gone and a quote again, in one go.
void Tfrmbalcao1::reverseOrder() {
    ::reverseOrder(*dmvend->tblproduto->connection(), EmpresaOrcamento, NumeroOrcamento,
                   orca().fieldByName(u"ORC_TIPO"_s).asString(), std::nullopt);
    // The reversal writes to the database past this dataset, so the row is read again before
    // loadDocument puts it into edit.
    orca().refresh();
}
