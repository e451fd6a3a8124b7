// The two ways a document leaves the quote screens: "&Pedido" closes it as
// an order in one transaction and prints it after the commit; "&Orçam."
// keeps it as a quote and prints it.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/receivedmoney.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dialogs.h"
#include "sales/counter/counterpayments.h"
#include "sales/orders/clientcredit.h"
#include "sales/orders/quoteclosing.h"
#include "sales/orders/quotedocument.h"
#include "sales/orders/quoteinstalments.h"
#include "sales/orders/quoteplan.h"
#include "sales/orders/quotescreen.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString InvalidFormForClient = u"Forma de pagamento inválida para este cliente!"_s;

// Whether the document is paid on credit ("N"): by any listed instalment's
// form, or by the chosen form when the instalments name none.
bool paidOnCredit(Connection& db, int company, int number, int chosenForm) {
    return db.value(
                 u"select count(*) from formapg f where f.fpg_credito = 'N' and (f.fpg_codigo = :fpg "
                 "or f.fpg_codigo in (select p.fpg_codigo from pagamento p "
                 "where p.emp_numero = :emp and p.orc_numero = :orca))"_s,
                 {{u"fpg"_s, chosenForm}, {u"emp"_s, company}, {u"orca"_s, number}})
               .toInt() > 0;
}

}  // namespace

// The checks that keep "&Pedido" from writing anything.
bool QuoteScreen::closingRefused() {
    const int client = orca().fieldByName(u"CLI_CODIGO"_s).asInteger();
    if (!paidOnCredit(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento, FormaPagamentoAtual)) return false;
    if (client <= 1) {
        dialogs().error(InvalidFormForClient, u"ATENÇÃO!"_s);
        dbecliente->setFocus();
        return true;
    }
    const CreditRefusal refusal =
        checkClientCredit(*dmvend->juxdados, policy_, client, gVencidos, shopToday());
    if (refusal == CreditRefusal::None) return false;
    dialogs().warning(creditRefusalMessage(refusal), u"Atenção"_s);
    dbecliente->setFocus();
    return true;
}

// An order is closed on a plan for what it leaves to pay now: one made
// before its items, discount or freight changed is refused, and the focus
// goes to the payment panel, which makes it again.
bool QuoteScreen::planRefused(const std::vector<Instalment>& plan) {
    const Currency downPayment =
        policy_.hasResellerKeys ? Currency() : orca().fieldByName(u"ORC_VPROPRIO"_s).asCurrency();
    const QString refused =
        planRefusal(*dmvend->juxdados, {amountDue(), orca().fieldByName(u"ORC_VFINAN"_s).asCurrency() + downPayment},
                    plan, FormaPagamentoAtual);
    if (refused.isEmpty()) return false;
    dialogs().warning(refused, u"Atenção"_s);
    if (policy_.hasResellerKeys) dblfin->setFocus();
    else Edit1->setFocus();
    return true;
}

// The form the down payment is received in (0 when the document has none):
// one paid at once, or the operator is told and nothing is closed.
std::optional<int> QuoteScreen::takenDownPaymentForm() {
    if (!(orca().fieldByName(u"ORC_VPROPRIO"_s).asCurrency() > Currency())) return 0;
    const QVariant chosen = downPaymentForm->keyValue();
    if (chosen.isNull() || chosen.toInt() <= 0) {
        dialogs().warning(u"Falta forma de pagamento da entrada!"_s);
    } else if (downPaymentFormOf(*dmvend->juxdados, chosen.toInt())) {
        return chosen.toInt();
    } else {
        dialogs().warning(InvalidDownPaymentForm);
    }
    downPaymentForm->setFocus();
    return std::nullopt;
}

void QuoteScreen::btnpedidoClick() {
    if (!orca().isActive() || orca().isEmpty()) return;
    const bool reseller = policy_.hasResellerKeys;
    Dataset& header = orca();
    if (!documentMayBeClosed(*dmvend->juxdados, header.fieldByName(u"EMP_CODIGO"_s).asInteger(),
                             header.fieldByName(u"ORC_NUMERO"_s).asInteger()))
        return;
    if (downPaymentRefused()) return;
    std::optional<int> downPayment;
    if (!reseller) {
        const QVariant form = dblfin->keyValue();
        if (form.isNull() || form.toInt() == -1 || dblfin->currentText().trimmed().isEmpty()) {
            dialogs().warning(u"Falta forma de pagamento!"_s);
            dblfin->setFocus();
            return;
        }
        downPayment = takenDownPaymentForm();
        if (!downPayment) return;
    } else if (const QVariant form = dblfin->keyValue(); !form.isNull()) {
        FormaPagamentoAtual = form.toInt();
    }
    EmpresaOrcamento = header.fieldByName(u"EMP_CODIGO"_s).asInteger();
    ProximoItem = 0;
    CodigoSelecionado = header.fieldByName(u"CLI_CODIGO"_s).asInteger();
    loadClient(CodigoSelecionado);
    if (dmvend->tblcliente->isEmpty()) {
        dialogs().message(u"Cliente Inválido!"_s);
        return;
    }
    tblformas->locate(u"FPG_CODIGO"_s, FormaPagamentoAtual);
    QuoteClosingInput input;
    input.variant = policy_.variant;
    input.company = EmpresaOrcamento;
    input.number = NumeroOrcamento;
    input.formaPagamento = FormaPagamentoAtual;
    input.keepAddress = EnderecoDoPedido == 1;
    input.updatesBalance = gNaoAtualizaSaldo != u"S";
    input.today = shopToday();
    if (downPayment) input.downPaymentForm = *downPayment;
    Connection& db = *dmvend->juxdados;
    std::vector<Instalment> plan = plannedRows(readInstalments(db, EmpresaOrcamento, NumeroOrcamento));
    if (plan.empty()) {
        // One plan from the panel as it stands, without grace days.
        takeAmountOnAccount();
        Edit2->setText(u"0"_s);
        auto fromPanel = panelInstalments();
        if (!fromPanel) return;
        input.planWhenNone = *fromPanel;
        plan = std::move(*fromPanel);
    }
    if (planRefused(plan)) return;
    if (closingRefused()) return;
    if (header.state() != Dataset::State::Browse) header.post();
    const bool writesReceivables = !reseller || tblformas->fieldByName(u"FPG_CREDITO"_s).asString() != u"C";
    if (writesReceivables && existingReceivables(db, EmpresaOrcamento, NumeroOrcamento) > 0) {
        input.replaceReceivables =
            dialogs().ask(
                u"Os pagamentos já foram lançados anteriormente em contas a receber, clique em SIM para que "
                "sejam substituídos ou NÃO para gravar apenas o pedido?"_s,
                u"Confirmação"_s, DialogButtons::YesNo, DialogIcon::Question) == Answer::Yes;
        // Receivables with money received on them are never replaced, the
        // down payment or cash a closing took included.
        if (input.replaceReceivables &&
            !receivablesMayGo(db, EmpresaOrcamento, NumeroOrcamento, ReceivedScope::AnyPayment))
            return;
    }
    Dataset& caixa = *dmvend->tblcaixa;
    if (!reseller) {
        caixa.close();
        caixa.setSql(u"select * from caixa where cax_terminal = :term order by cax_data, cax_turno"_s);
        caixa.setParam(u"term"_s, gTerminal);
        caixa.open();
        caixa.last();
    }
    if (caixa.isActive() && !caixa.isEmpty())
        input.shift = {caixa.fieldByName(u"CAX_CODIGO"_s).value(), caixa.fieldByName(u"CAX_DATA"_s).value(),
                       caixa.fieldByName(u"CAX_TERMINAL"_s).value(), caixa.fieldByName(u"CAX_TURNO"_s).value()};
    NumeroImpressao = NumeroOrcamento;
    EmpresaImpressao = EmpresaOrcamento;
    const QuoteClosingResult closed = closeQuoteOrder(db, input);
    PedidoImpressao = closed.pedido;
    memo1 << closed.dueDateLines;
    header.refresh();
    Dataset& empresa = *dmvend->tblempresa;
    empresa.refresh();
    empresa.locate(u"EMP_EMPRESA"_s, EmpresaOrcamento);
    reloadInstalments();
    if (reseller) {
        ImprimePedido();
    } else {
        if (dialogs().confirm(u"Deseja imprimir o pedido?"_s, u"Confirmação"_s)) ImprimePedido();
        if (empresa.fieldByName(u"EMP_CARNE"_s).asString() == u"S" &&
            dialogs().confirm(u"Deseja emitir o Carnê de pagamentos?"_s, u"Carnê de pagamento"_s))
            GeraCarne();
        empresa.refresh();
    }
    BitBtn3Click();
}

void QuoteScreen::btngravarClick() {
    if (!orca().isActive() || orca().isEmpty()) return;
    if (downPaymentRefused()) return;
    Dataset& header = orca();
    Connection& db = *dmvend->juxdados;
    std::optional<std::vector<Instalment>> plan;
    if (readInstalments(db, EmpresaOrcamento, NumeroOrcamento).empty()) {
        takeAmountOnAccount();
        if (tblcondic->isActive()) tblcondic->first();
        Edit2->setText(u"0"_s);
        plan = panelInstalments();
        if (!plan) return;
    }
    PedidoImpressao = 0;
    {
        // The quote and its plan are saved together.
        TransactionGuard transaction(db);
        header.edit();
        header.fieldByName(u"ORC_DTORC"_s).setValue(QDateTime(shopToday(), QTime()));
        header.fieldByName(u"ONF_TOTAL"_s).setValue(amountDue());
        header.post();
        if (plan) writeInstalments(db, EmpresaOrcamento, NumeroOrcamento, *plan);
        transaction.commit();
    }
    DocumentoNovo = 0;  // saved: no give-up takes it away
    NumeroImpressao = header.fieldByName(u"ORC_NUMERO"_s).asInteger();
    EmpresaImpressao = header.fieldByName(u"EMP_CODIGO"_s).asInteger();
    reloadInstalments();
    printQuote();
    if (policy_.hasResellerKeys) CurrencyEdit1->setValue(std::nullopt);
    btnpedido->setEnabled(false);
    btngravar->setEnabled(false);
    dblempresa->setFocus();
}
