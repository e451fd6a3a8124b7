// Tfrmbalcao0: the instalment panel, the sale closing and the other ways
// out of a sale ("&Desistir", closing the screen, "&Caixa", "&Recebimento").

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "finance/cashshift.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterclosing.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/countershift.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/instalmentpanel.h"
#include "sales/counter/paymentpanel.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/pharmacypayment.h"
#include "sales/counter/saleclosing.h"
#include "sales/counter/weighingdocument.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// ---- Instalment panel -----------------------------------------------------

void Tfrmbalcao0::reopenInstalments() { reopenCounterInstalments(NumeroOrcamento); }

// The total is read back from the stored instalments, so callers run it after their rows are
// written. TotalAPagar and label40 then agree with the database, not with what was typed.
void Tfrmbalcao0::showInstalmentsTotal() {
    TotalAPagar = instalmentsTotal(counterDatabase(), NumeroOrcamento);
    label40->setText(formatFloat(u"####0.00", TotalAPagar));
}

// Opens the instalment panel over the payment panel. A counter with condition plans goes its own
// way. Otherwise a form that can't be located stops here, before any plan is touched.
void Tfrmbalcao0::btparcelaClick() {
    if (variant_.conditionPlans) {
        conditionPlanClick();
        return;
    }
    // The plan takes the form "Forma Pagto" shows.
    if (!locateTypedForm(*tblformas, edit3)) return;
    openHeader(NumeroOrcamento);
    // Payments already recorded are turned into a plan first, so the panel opens on calculated
    // rows. Without them it opens on the instalments as they are stored.
    if (hasPaymentRows(counterDatabase(), NumeroOrcamento, recalledOrder_.kept())) {
        // The form's code is remembered and located again after the plan, because JvDateEdit2Enter
        // and JvDateEdit2Exit read the current row of tblformas.
        const QVariant form = tblformas->fieldByName(u"FPG_CODIGO"_s).value();
        ParcelasPorForma();
        showInstalmentsTotal();
        tblformas->locate(u"FPG_CODIGO"_s, form);
    }
    reopenInstalments();
    Panel2->move(240, 36);
    Panel2->show();
    Panel2->raise();
    // Edit6 takes the focus before Panel5 is disabled, since Qt moves the focus off a control that
    // becomes disabled. Panel5 stays disabled until DBGrid1Return or resetAfterAbandon enables it.
    Edit6->setFocus();
    Panel5->setEnabled(false);
}

// Rebuilds the instalments from the document's payments, by conditions or by payment forms, and
// then shows the last condition or form in Edit6 and Edit7. Both branches commit before the
// instalments are reopened, so the grid reads the finished plan.
void Tfrmbalcao0::ParcelasPorForma() {
    if (variant_.conditionPlans) {
        TransactionGuard transaction(counterDatabase());
        const ConditionPlanResult plan =
            writeConditionPlan(counterDatabase(), NumeroOrcamento, counterHeaderDate(), recalledOrder_.kept());
        transaction.commit();
        Condicao = plan.lastCondition;
        Edit6->setText(QString::number(Condicao.parcelas));
        Edit7->setText(QString::number(Condicao.dia));
        // The base date counts the condition's days from the header date: 10 March with dia 30
        // gives 9 April.
        DataBaseParcelas = counterHeaderDate().addDays(Condicao.dia);
        if (counterHasHeader()) counterHeader().refresh();
        reopenInstalments();
        return;
    }
    // Without an open header the plan is worked out for the counter's current customer,
    // ClienteBalcao.
    const int client = counterHasHeader() ? counterHeader().fieldByName(u"CLI_CODIGO"_s).asInteger() : ClienteBalcao;
    const FormPlan plan =
        formPlanFor(counterDatabase(), NumeroOrcamento, client, counterHeaderDate(), JvDateEdit2->date(),
                    recalledOrder_.kept());
    // Deleting the old rows and writing the new ones share one commit, so the old plan doesn't go
    // without its replacement. The plan itself was worked out beforehand.
    TransactionGuard transaction(counterDatabase());
    deleteInstalments(counterDatabase(), NumeroOrcamento, recalledOrder_.kept());
    // The leading :: picks the free function that computes the rows; without it the name would
    // find this method, which takes no plan.
    const std::vector<Instalment> rows = ::ParcelasPorForma(plan);
    writeInstalments(counterDatabase(), NumeroOrcamento, rows);
    transaction.commit();
    if (!plan.payments.empty()) {
        const PaymentFormTerms& last = plan.payments.back().form;
        // A form with 0 instalments is shown as 1.
        Edit6->setText(QString::number(std::max(last.parcelas, 1)));
        Edit7->setText(QString::number(last.dia));
    }
    // The field is left on the last due date, which the next formPlanFor call receives. With no
    // rows it keeps its date.
    if (!rows.empty()) JvDateEdit2->setDate(rows.back().vencimento);
    reopenInstalments();
}

void Tfrmbalcao0::GroupBox3Enter() { moveCustomerBillingDate(NumeroOrcamento); }

// Proposes the first due date from the days in Edit7. Empty or non-numeric text counts as 0 days,
// which makes the header date the base.
void Tfrmbalcao0::JvDateEdit2Enter() {
    bool ok = false;
    const int days = Edit7->text().trimmed().toInt(&ok);
    DataBaseParcelas = counterHeaderDate().addDays(ok ? days : 0);
    // Conditions start from the grace days, not from the customer's billing windows.
    if (variant_.conditionPlans) {
        JvDateEdit2->setDate(DataBaseParcelas);
        return;
    }
    JvDateEdit2->setDate(VencimentoInicial(DataBaseParcelas, customerBillingWindow(1), customerBillingWindow(2),
                                           currentPaymentForm(*tblformas).credito, JvDateEdit2->date()));
}

// The typed plan is written just when the focus moves on to the instalment grid; leaving for
// another control writes nothing.
void Tfrmbalcao0::JvDateEdit2Exit(QWidget* next) {
    if (next != DBGrid1) return;
    TypedPlan plan = typedPlanFromPanel(Edit6, Edit7, JvDateEdit2, *tblformas, Restante);
    if (variant_.conditionPlans) {
        // The rate is multiplied by the number of instalments: 2 percent over 3 instalments gives
        // 6 percent.
        plan.interestPercent = Condicao.juros * Condicao.parcelas;
        plan.instalmentValue = editpar->value();
        plan.wholeUnits = gTela == u"PGPX";
        // The down payment is taken now, in its own form: a payment of the sale.
        std::optional<PaymentFormTerms> taken;
        // A refused down payment form returns before writeTypedPlan, so the stored instalments
        // stay as they were.
        if (!takeDownPaymentForm(taken)) return;
        plan.downPaymentTaken = true;
        if (taken) plan.downPaymentForm = *taken;
    }
    const TypedPlanResult result = writeTypedPlan(counterDatabase(), NumeroOrcamento, plan, recalledOrder_.kept());
    if (result.nothingToSplit) dialogs().warning(NothingToSplit, u"Atenção"_s);
    // This comes before the next assignment so that the remainder worked out by the plan is the
    // one left in Restante.
    if (variant_.conditionPlans) AtualizaRestante();
    Restante = result.restante;
    DataBaseParcelas = result.baseDate;
    TotalVenda = plan.financed;
    showInstalmentsTotal();
    Tag = 99;
    reopenInstalments();
    DBGrid1->setFocus();
}

void Tfrmbalcao0::DBGrid1Return() {
    Panel2->hide();
    // Panel5 has to be enabled before recebido can take the focus, because a disabled parent keeps
    // its children from getting it.
    Panel5->setEnabled(true);
    // What the plan leaves to receive, shown as the amount it records.
    if (!variant_.conditionPlans) recebido->setValue(Restante);
    recebido->setFocus();
}

void Tfrmbalcao0::BTNINCLUIRClick() {
    // With conditions a new row takes only its due date and amount.
    const QList<DBEdit*> editable = variant_.conditionPlans ? QList<DBEdit*>{DBEVENCIMENTO, DBEVALOR}
                                                            : QList<DBEdit*>{DBEVENCIMENTO, DBEVALOR, DBEdit4, DBEdit6};
    // A plan by conditions may carry interest over the amount to pay.
    const std::optional<PlanTotal> planTotal =
        variant_.conditionPlans ? std::nullopt
                                : std::optional(PlanTotal{CurrencyEdit1->value(), recalledOrder_.kept().lastInstalment});
    includeOrSaveInstalment(instalmentEditors(), NumeroOrcamento, editable, planTotal,
                            [this] { showInstalmentsTotal(); });
}

// There is no holder with conditions.
void Tfrmbalcao0::btnalterarClick() {
    editInstalment(instalmentEditors(), !variant_.conditionPlans, recalledOrder_.kept().lastInstalment);
}

void Tfrmbalcao0::btnexcluirClick() {
    deleteInstalment(instalmentEditors(), recalledOrder_.kept().lastInstalment, [this] { showInstalmentsTotal(); });
}

// ---- Closing ----------------------------------------------------------------

void Tfrmbalcao0::FechaVenda() {
    // Done ahead of the header check, so the numbering is reset even when no header opens and the
    // closing stops there.
    SequenciaItem = 0;
    if (variant_.formulaItems) ItemFormula = 0;
    openHeader(NumeroOrcamento);
    if (!counterHasHeader()) return;
    SaleClosingInput input = closingInputFromPanel(
        {NumeroOrcamento, CheckBox1, jvdesconto, lblcliente, Edit4, JvDateEdit2, ObservacoesVenda,
         recalledOrder_.keepsPayments()});
    if (variant_.conditionPlans) conditionClosing(input);
    else input.instalmentTolerance = variant_.paymentTolerance ? PaymentTolerance : Currency();
    input.reopening = recalledOrder_.asClosed();
    input.hold = &hold_;
    if (settings_.convenienceAccounts()) input.comandaForm = settings_.conveniencia;
    // If this call throws, the lines below don't run: the hold isn't forgotten here, the recalled
    // order isn't marked closed and NumeroPedido keeps its value.
    const SaleClosingResult result = closeSaleOffGrid(input, dbgitens, itens_);
    hold_.forget();
    recalledOrder_.closed();
    NumeroPedido = result.pedido;
    EmpresaOrcamento = dmvend->tblempresa->fieldByName(u"EMP_EMPRESA"_s).asInteger();
    // The customer, header and items are reopened before printing because the print reads the
    // closed sale from them; leaveClosedSale comes last.
    showClosedSale([this] {
        if (const std::optional<QString> document = reloadClosedCustomer(lblcliente)) DocumentoConsumidor = *document;
        openHeader(NumeroOrcamento);
        reopenItems();
        if (variant_.conditionPlans) printBySonota();
        else offerOrderPrint(settings_.simOuNao, [this] { impedido(); });
        leaveClosedSale();
    });
    TravaBotoes();
    // The sale's figures stay in sight; the stock is the one it left.
    showStoredStock();
    clearAmountLabels({lbltotal, lbldesc});
    editbar->clear();
    // Cleared so that the next sale doesn't carry this consumer's document.
    DocumentoConsumidor.clear();
}

// ---- The ways out -------------------------------------------------------------

void Tfrmbalcao0::btndesistirClick() {
    stcusto->hide();
    saldo->hide();
    saldo1->hide();
    ValorPendente = 0;
    st2->setText(formatFloat(u"00000", NumeroOrcamento));
    // An unposted header edit is cancelled before the document is given up or dropped.
    if (counterHeader().isActive() && counterHeader().state() != Dataset::State::Browse) counterHeader().cancel();
    // Another terminal's document stays as that terminal wrote it.
    if (pendingReopening() > 0) {
        // A recalled closed order isn't given up like an open sale: dropping it leaves the order
        // as it was closed.
        dropRecalledOrder();
    } else if (NumeroOrcamento > 0 && documentStillOurs()) {
        giveUpCounterDocument(counterDatabase(), NumeroOrcamento, shopToday(), settings_.desistirDel == u"N");
        if (settings_.tipoCarne == 1) storeCounterDocumentTotal(counterDatabase(), NumeroOrcamento, false);
    }
    resetAfterAbandon();
}

// After a closed sale (no document number left) its figures stay in sight
// until the next one.
void Tfrmbalcao0::leaveDocument() {
    if (NumeroOrcamento <= 0) return;
    leaveGivenUpDocument({st2, label40, lblitens, lblrecebido, lbltroco, dbgitens, CurrencyEdit1, Edit5});
    TotalVenda = 0;
}

void Tfrmbalcao0::resetAfterAbandon() {
    hold_.release(counterDatabase());
    leaveDocument();
    Panel1->hide();
    showProductName({});
    DocumentoAberto = 0;
    clearAmountLabels({lbltotal, lbldesc});
    Edit4->clear();
    LiberaBotoes();
    // Both discount fields are enabled and emptied, with no value rather than zero, for the next
    // sale.
    for (AmountEdit* edit : {jvperdes, jvdesconto}) {
        edit->setEnabled(true);
        edit->setValue(std::nullopt);
    }
    BitBtn300->setEnabled(true);
    btnprocurar->setEnabled(true);
    CheckBox1->setChecked(false);
    // Rights are applied after the buttons are enabled; the other way round, enabling them would
    // override what the user is denied.
    if (userControl) userControl->applyRights(this, UserControl::NotAllowed::Disable);
    editbar->clear();
    TextoSelecionado.clear();
    // Back to customer 1, so the next sale doesn't start with the abandoned sale's customer.
    ClienteBalcao = 1;
    Panel5->hide();
    Panel2->hide();
    Panel5->setEnabled(true);
    editbar->setFocus();
}

bool Tfrmbalcao0::FormCloseQuery() {
    cancelDocumentEdits();
    // A document another terminal took meanwhile stays as that terminal wrote it.
    const bool ours = documentStillOurs();
    bool closes = true;
    // With conditions, closeQueryRemovesNewSale may refuse the close, but it is asked just for a
    // document still ours. Otherwise the total is stored when the document is ours,
    // recalledOrder_.leave answers false and there is a number.
    if (variant_.conditionPlans) closes = !ours || closeQueryRemovesNewSale();
    else if (ours && !recalledOrder_.leave(counterDatabase()) && NumeroOrcamento > 0)
        storeCounterDocumentTotal(counterDatabase(), NumeroOrcamento, true);
    // A sale left open stays for the next start of this terminal, or any other.
    if (closes) hold_.release(counterDatabase());
    // A refused close keeps the hold, since the sale is still on the screen.
    return closes;
}

void Tfrmbalcao0::BitBtn300Click() {
    openScreen(u"Tfrmcaixa"_s, this);
    // The shift and its salesperson are loaded again because the cash screen may have changed
    // them.
    loadShift();
    loadShiftSalesperson();
    BitBtn300->setEnabled(true);
    btnprocurar->setEnabled(true);
    if (userControl) userControl->applyRights(this, UserControl::NotAllowed::Disable);
    editbar->setFocus();
}

void Tfrmbalcao0::BitBtn301Click() {
    // Tag goes back to TagProduto when openCounterReceipts answers false; otherwise it is left
    // alone.
    if (!openCounterReceipts(this)) Tag = TagProduto;
    editbar->setFocus();
}
