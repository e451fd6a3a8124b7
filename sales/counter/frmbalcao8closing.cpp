// Tfrmbalcao8: the paid sale, the closing, the instalment panel and the
// buttons that open the finance screens.

#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/settings.h"
#include "finance/cashshift.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "sales/counter/cashdrawer.h"
#include "sales/counter/counterclosing.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/countershift.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/frmbalcao8.h"
#include "sales/counter/instalmentpanel.h"
#include "sales/counter/paymentpanel.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/saleclosing.h"
#include "sales/counter/tirapontuacao.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The sale's payment form, whose condition spaces the instalments.
int saleForm(Dataset& formas) {
    // A FormaPagamentoAtual above zero wins over the row the list stands on: with 3 there, form 3
    // spaces the instalments even if another row is current. At zero or below, currentPaymentForm
    // supplies the code.
    return FormaPagamentoAtual > 0 ? FormaPagamentoAtual : currentPaymentForm(formas).code;
}

}  // namespace

// ---- Paid sale ----------------------------------------------------------------------

void Tfrmbalcao8::finishPayment() {
    // Refused before any change is shown for it.
    if (!keptPaymentsAllow(recalledOrder_.kept(), itemsTotal() - jvdesconto->value())) {
        // The refusal still goes through payAgain, so the payments just recorded are removed and
        // the operator starts again at the payment form.
        payAgain();
        return;
    }
    // Built before FechaVenda, which hands ObservacoesVenda to the closing along with the panel's
    // fields.
    ObservacoesVenda = saleObservations(Edit2->text(), Edit8->text(), onAccount(),
                                        counterCompany().fieldByName(u"EMP_MENSAGEM1"_s).asString(),
                                        tblformas->fieldByName(u"FPG_OBSV"_s).asString());
    // The amount comes from the label the operator sees, stripped of its punctuation, and text
    // that doesn't parse counts as zero. showInstalmentsTotal and showAmountToPay write the same
    // label, so a change to its format there reaches this parse.
    TotalAPagar = Currency::parse(TiraPontuacao(label40->text().trimmed())).value_or(Currency());
    Troco = showChange(paymentControls(), TotalRecebido, TotalAPagar, label40, lbltroco);
    // Cleared ahead of the closing; the catch below sets it to 1 again, so a sale that failed to
    // close remains the open document.
    DocumentoAberto = 0;
    if (settings_.gaveta == u"S") BitBtn3Click();
    try {
        FechaVenda();
    } catch (const std::exception& error) {
        // Nothing of the closing was written: the sale is paid again.
        DocumentoAberto = 1;
        dialogs().error(closingFailureMessage(error), u"Erro"_s);
        // Another terminal's sale keeps what that terminal wrote: only this
        // payment's lines go.
        if (dynamic_cast<const DocumentTakenOver*>(&error)) {
            // recordedLines_ holds what recebidoExit recorded since the payment was opened.
            // payAgain would be wrong here, because it deletes by document number and could reach
            // lines the other terminal wrote.
            recordedLines_.takeBack(counterDatabase(), NumeroOrcamento);
            letGoOfDocument();
            return;
        }
        // In this case the recorded payments are left alone and the operator returns to the
        // amount, without the deletion that payAgain does.
        if (closingCutOff(error)) {
            recebido->setFocus();
            return;
        }
        payAgain();
        return;
    }
    // Reached when FechaVenda returned without throwing; each failure branch above returns first,
    // so the screen keeps the sale.
    resetAfterSale();
}

// Deletes the payments recorded for the document, except those a recalled order keeps, and only
// then sums again. With a sale of 100.00 paid as 60.00 and 40.00 and nothing kept, the sum falls
// to zero and Restante goes back to 100.00.
void Tfrmbalcao8::payAgain() {
    deleteDocumentPayments(counterDatabase(), NumeroOrcamento, recalledOrder_.kept());
    AtualizaRecebido();
    Panel5->show();
    edit3->setFocus();
}

// Runs after a successful closing, when DocumentoAberto is already 0. Hiding the panels can move
// the focus and set off the leave handlers, and those of the form and the amount return at once
// when no document is open.
void Tfrmbalcao8::resetAfterSale() {
    Panel5->hide();
    Panel2->hide();
    clearAfterSale(paymentControls(), lbltotal, lbldesc, Edit5, editbar);
    LiberaBotoes();
    CheckBox1->setChecked(false);
    // Lets the events raised by hiding and clearing run while NumeroOrcamento still holds the
    // closed sale's number; it is zeroed just after.
    QCoreApplication::processEvents();
    Tag = 0;
    NumeroOrcamento = 0;
    BitBtn2Click();
    editbar->setFocus();
}

// ---- Closing --------------------------------------------------------------------------

void Tfrmbalcao8::FechaVenda() {
    ProximoItem = 0;
    // The header is read again by NumeroOrcamento, so the closing starts from the stored row.
    // Without one, nothing is closed.
    openHeader();
    if (!counterHasHeader()) return;
    SaleClosingInput input = closingInputFromPanel(
        {NumeroOrcamento, CheckBox1, jvdesconto, lblcliente, Edit4, JvDateEdit2, ObservacoesVenda,
         recalledOrder_.keepsPayments()});
    input.spacing = {conditionOfForm(counterDatabase(), saleForm(*tblformas)).difDia, false};
    input.instalmentTolerance = PaymentTolerance;
    input.reopening = recalledOrder_.asClosed();
    // The closing gets a pointer to the form's own hold, not a copy, and the hold is forgotten
    // further down once the closing has returned.
    input.hold = &hold_;
    if (settings_.convenienceAccounts()) input.comandaForm = settings_.conveniencia;
    // A failure leaves here as an exception, so the lines below run for a closed sale only. Keep
    // them after this call: finishPayment's failure path still needs recalledOrder_.kept() to know
    // which payments to spare.
    const SaleClosingResult result = closeSaleOffGrid(input, dbgitens, dtsitens);
    hold_.forget();
    recalledOrder_.closed();
    // btnprocurarClick may remove, with its items, a header whose number equals startedHere_. Zero
    // takes the closed sale out of that.
    startedHere_ = 0;
    NumeroPedido = result.pedido;
    EmpresaOrcamento = counterCompany().fieldByName(u"EMP_EMPRESA"_s).asInteger();
    showClosedSale([this] {
        if (const std::optional<QString> document = reloadClosedCustomer(lblcliente)) TextoCpfCnpj = *document;
        openHeader();
        items().reopen({{u"emp"_s, 1}, {u"orca"_s, NumeroOrcamento}});
        reopenInstalments();
        offerOrderPrint(settings_.simOuNao, [this] { impedido(); });
        leaveClosedSale();
    });
    TravaBotoes();
    clearAmountLabels({lbltotal, lbldesc});
    editbar->clear();
    // Cleared last, since the step above may have filled it from the closed customer; the next
    // sale must not start with that document.
    TextoCpfCnpj.clear();
}

// ---- Instalment panel -----------------------------------------------------------------

void Tfrmbalcao8::buildInstalmentPanel() {
    Panel2 = make<QFrame>(this, u"Panel2"_s);
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setAutoFillBackground(true);
    Panel2->setGeometry(240, 36, 600, 470);
    Panel2->hide();
    // The buttons connected below are created in this call, so it has to come first.
    buildInstalmentControls(Panel2, this, {u"Parcelas de Pagamento"_s, false, true}, *this);
    connectHandler(BTNINCLUIR, &QPushButton::clicked, this, &Tfrmbalcao8::BTNINCLUIRClick);
    connectHandler(btnalterar, &QPushButton::clicked, this, &Tfrmbalcao8::btnalterarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmbalcao8::btnexcluirClick);
}

void Tfrmbalcao8::reopenInstalments() { reopenCounterInstalments(NumeroOrcamento); }

// The total is summed from the stored instalments, not from the grid. It also lands in label40,
// from which finishPayment later takes the amount to pay.
void Tfrmbalcao8::showInstalmentsTotal() {
    TotalAPagar = instalmentsTotal(counterDatabase(), NumeroOrcamento);
    label40->setText(formatFloat(u"####0.00", TotalAPagar));
}

void Tfrmbalcao8::btparcelaClick() {
    // A code in edit3 that is not found in the list stops here, before the panel opens; a found
    // one becomes FormaPagamentoAtual, which spaces the plan.
    if (!takeShownForm()) return;
    openHeader();
    if (hasPaymentRows(counterDatabase(), NumeroOrcamento, recalledOrder_.kept())) {
        // The row's code is remembered and located again after the split, so the list ends on the
        // operator's form whatever the calls between do to its position.
        const QVariant form = tblformas->fieldByName(u"FPG_CODIGO"_s).value();
        ParcelasPorForma();
        showInstalmentsTotal();
        tblformas->locate(u"FPG_CODIGO"_s, form);
    }
    reopenInstalments();
    if (counterHasHeader()) counterHeader().edit();
    // The payment panel stays disabled while the plan is edited; DBGrid1Return enables it again,
    // as does creditChecks when the limit is exceeded.
    Panel5->setEnabled(false);
    Panel2->move(240, 36);
    Panel2->show();
    Panel2->raise();
    Edit6->setFocus();
}

// GeraParcelasFormas: every payment split by its form, spaced by the sale's condition.
void Tfrmbalcao8::ParcelasPorForma() {
    const int client = counterHasHeader() ? counterHeader().fieldByName(u"CLI_CODIGO"_s).asInteger() : ClienteBalcao;
    FormPlan plan = formPlanFor(counterDatabase(), NumeroOrcamento, client, counterHeaderDate(), JvDateEdit2->date(),
                                recalledOrder_.kept());
    plan.spacing = {conditionOfForm(counterDatabase(), saleForm(*tblformas)).difDia, false};
    // The leading :: picks the free function that computes the rows; without it the name would
    // mean this method, which takes no argument.
    const std::vector<Instalment> rows = ::ParcelasPorForma(plan);
    // Deleting the old plan and writing the new one share a transaction, and an exception between
    // them leaves the commit unreached.
    TransactionGuard transaction(counterDatabase());
    deleteInstalments(counterDatabase(), NumeroOrcamento, recalledOrder_.kept());
    writeInstalments(counterDatabase(), NumeroOrcamento, rows);
    transaction.commit();
    if (!plan.payments.empty()) {
        const PaymentFormTerms& last = plan.payments.back().form;
        // The panel shows the terms of the last payment when there are several. A form with 0
        // instalments is shown as 1.
        Edit6->setText(QString::number(std::max(last.parcelas, 1)));
        Edit7->setText(QString::number(last.dia));
    }
    reopenInstalments();
}

void Tfrmbalcao8::GroupBox3Enter() { moveCustomerBillingDate(NumeroOrcamento); }

void Tfrmbalcao8::JvDateEdit2Enter() {
    bool ok = false;
    // Blank or non-numeric text counts as 0 days. A header dated 10 March with 30 typed gives 9
    // April as the base date.
    const int days = Edit7->text().trimmed().toInt(&ok);
    const QDate base = counterHeaderDate().addDays(ok ? days : 0);
    JvDateEdit2->setDate(VencimentoInicial(base, customerBillingWindow(1), customerBillingWindow(2),
                                           currentPaymentForm(*tblformas).credito, base));
}

// GeraParcelasCondicao: the plan typed in the panel, with the condition's interest.
void Tfrmbalcao8::JvDateEdit2Exit(QWidget* next) {
    // Moving on to the grid is what accepts the typed plan; leaving for another control writes
    // nothing.
    if (next != DBGrid1) return;
    const ConditionTerms condition = conditionOfForm(counterDatabase(), saleForm(*tblformas));
    TypedPlan plan = typedPlanFromPanel(Edit6, Edit7, JvDateEdit2, *tblformas, Restante);
    // The condition's rate is taken once per instalment, without compounding: 2 percent over 3
    // instalments makes 6 percent.
    plan.interestPercent = condition.juros * condition.parcelas;
    const TypedPlanResult result = writeTypedPlan(counterDatabase(), NumeroOrcamento, plan, recalledOrder_.kept());
    if (result.nothingToSplit) dialogs().warning(NothingToSplit, u"Atenção"_s);
    Restante = result.restante;
    showInstalmentsTotal();
    Tag = 99;
    reopenInstalments();
    DBGrid1->setFocus();
}

void Tfrmbalcao8::DBGrid1Return() {
    Panel2->hide();
    // Has to come before the focus call below, because Qt ignores setFocus on a disabled widget.
    Panel5->setEnabled(true);
    // What the plan leaves to receive, shown as the amount it records.
    recebido->setValue(Restante);
    recebido->setFocus();
}

void Tfrmbalcao8::BTNINCLUIRClick() {
    includeOrSaveInstalment(instalmentEditors(), NumeroOrcamento, instalmentEditors().all(),
                            PlanTotal{CurrencyEdit1->value(), recalledOrder_.kept().lastInstalment},
                            [this] { showInstalmentsTotal(); });
}

void Tfrmbalcao8::btnalterarClick() { editInstalment(instalmentEditors(), true, recalledOrder_.kept().lastInstalment); }

void Tfrmbalcao8::btnexcluirClick() {
    deleteInstalment(instalmentEditors(), recalledOrder_.kept().lastInstalment, [this] { showInstalmentsTotal(); });
}

// ---- Finance screens and the drawer -------------------------------------------------------

void Tfrmbalcao8::saldoDblClick() {
    openCustomerAccount(counterHasHeader() ? counterHeader().fieldByName(u"CLI_CODIGO"_s).asInteger() : 1, Edit9,
                        false);
}

void Tfrmbalcao8::saldo1DblClick() {
    openCustomerAccount(counterHasCustomer() ? counterCustomer().fieldByName(u"CLI_CODIGO"_s).asInteger() : 1, editbar,
                        true);
}

void Tfrmbalcao8::openCustomerAccount(int code, QWidget* focusAfter, bool captioned) {
    QString title;
    if (captioned) {
        const ResultSet found = counterDatabase().query(
            u"select cli_codigo, cli_nome, cli_cpf, cli_telefone from cliente where cli_codigo = :cli"_s,
            {{u"cli"_s, code}});
        // A code with no customer row leaves the title empty, and the screen then keeps its own
        // caption.
        if (!found.rows.isEmpty()) {
            const QVariantList& c = found.rows.front();
            title = c[0].toString() + u" - "_s + c[1].toString().trimmed() + u" - "_s + c[2].toString() + u" - "_s +
                    c[3].toString();
        }
    }
    // Both globals are set before the screen opens, as the customer's code is not among the
    // arguments of openScreen.
    OrigemChamada = u"BC"_s;
    CodigoSelecionado = code;
    openScreen(u"Tfrmpgcli"_s, this, [&title](Form& account) {
        account.Tag = 0;
        if (!title.isEmpty()) account.setWindowTitle(title);
        if (auto* include = account.findChild<QPushButton*>(u"btnincluir"_s)) include->setText(u"&Incluir"_s);
    });
    focusAfter->setFocus();
}

void Tfrmbalcao8::BitBtn301Click() {
    if (!openCounterReceipts(this)) Tag = TagProduto;
    editbar->setFocus();
}

void Tfrmbalcao8::BitBtn1Click() {
    openScreen(u"Tfrmcaixa"_s, this);
    loadShift();
    Timer1Timer();
    // The buttons are enabled first and the user's rights applied after. The other way round, a
    // button the rights had disabled would be usable again.
    BitBtn1->setEnabled(true);
    btnprocurar->setEnabled(true);
    if (userControl) userControl->applyRights(this, UserControl::NotAllowed::Disable);
    editbar->setFocus();
}

// The terminal's current shift and its salesperson, who names the clock
// line and is paid on the items until another is chosen.
void Tfrmbalcao8::loadShift() {
    reopenCurrentShift(*dmvend->tblcaixa, gTerminal);
    const CounterSalesperson salesperson = shiftSalesperson();
    NomeOperador = salesperson.name;
    // Edit4Exit replaces this rate when a salesperson is chosen, and RecuperaDocumento when a
    // recalled document names one.
    salespersonRate_ = salesperson.commissionRate;
}

void Tfrmbalcao8::BitBtn3Click() { openCashDrawer(settings_.gavLpt, settings_.gavMod); }
