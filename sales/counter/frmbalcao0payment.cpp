// Tfrmbalcao0: the payment panel (customer, salesperson, payment forms,
// discount on the total, amounts received) and the balance displays.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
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
#include "platform/ui/focusleaving.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/counterholds.h"
#include "sales/counter/countercredit.h"
#include "sales/counter/countermoney.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/counterclosing.h"
#include "sales/counter/countercustomer.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/instalmentpanel.h"
#include "sales/counter/paymentpanel.h"
#include "sales/counter/paymentrules.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

int headerCustomer() { return counterHasHeader() ? counterHeader().fieldByName(u"CLI_CODIGO"_s).asInteger() : 1; }

const QString onAccountNeedsCustomer =
    u"Para esta forma de pagamento é necessário informar o cliente!\nClique em OK, tecle ESC e em seguida F2 para "
    "selecionar o cliente correto!"_s;

// What the payment showed before an amount was recorded: a refused closing
// puts it back, so that the operator goes on from where he was.
struct ShownPayment {
    explicit ShownPayment(const Tfrmbalcao0& form)
        : received(form.TotalRecebido),
          restante(form.Restante),
          change(form.Troco),
          toPay(form.TotalAPagar),
          typed(form.recebido->value()),
          itemSequence(form.SequenciaItem),
          discountOpen(form.jvdesconto->isEnabled()) {
        for (QLabel* label : {form.label40, form.lblrecebido, form.lbltroco, form.StaticText2, form.Label12})
            texts.append({label, label->text()});
    }
    void showAgain(Tfrmbalcao0& form) const {
        form.TotalRecebido = received;
        form.Restante = restante;
        form.Troco = change;
        form.TotalAPagar = toPay;
        form.recebido->setValue(typed);
        form.SequenciaItem = itemSequence;
        for (AmountEdit* discount : {form.jvperdes, form.jvdesconto}) discount->setEnabled(discountOpen);
        for (const auto& [label, text] : texts) label->setText(text);
    }

    Currency received, restante, change, toPay, typed;
    int itemSequence;
    bool discountOpen;
    QList<std::pair<QLabel*, QString>> texts;
};

}  // namespace

bool Tfrmbalcao0::onAccount() const {
    return tblformas->isActive() && !tblformas->isEmpty() &&
           tblformas->fieldByName(u"FPG_CREDITO"_s).asString() == u"N";
}

bool Tfrmbalcao0::paymentKey(QKeyEvent& event) {
    if (!Panel5->isVisible()) return false;
    QWidget* focused = focusWidget();
    const PaymentKeyActions actions{CheckBox1,
                                    editbar,
                                    DBGrid1,
                                    [this] {
                                        if (mayPress(btparcela)) btparcelaClick();
                                    },
                                    [this] { SpeedButton1Click(); },
                                    [this] { pickCustomerForForm(); },
                                    [this] { DBGrid1Return(); }};
    if (paymentPanelKey(event, focused, paymentControls(), actions)) return true;
    // F11 starts the payment again as from the code field; the panel is
    // left first as Esc leaves it, so that nothing typed in it is recorded.
    if (event.key() == Qt::Key_F11 && !Panel2->isVisible()) {
        escape();
        concludeSaleKey();
        return true;
    }
    if (event.key() == Qt::Key_Delete && focused == DBGrid2 && variant_.cardAuthorisation) {
        DBGrid2Delete();
        return true;
    }
    return false;
}

bool Tfrmbalcao0::paymentFocus(QObject* watched, bool in, QWidget* next) {
    if (watched == Edit9 || watched == edit3) showKeyHints(in);
    if (watched == Edit9 && !in) Edit9Exit();
    else if (watched == lblcliente && in && saldo->isVisible()) repaint();
    else if (watched == Edit4 && !in) Edit4Exit();
    else if (watched == edit3 && !in) edit3Exit(next);
    else if (watched == jvdesconto) in ? jvdescontoEnter() : jvdescontoExit();
    else if (watched == jvperdes && !in) jvperdesExit();
    else if (watched == recebido && !in) recebidoExit(next);
    else if (watched == Edit1) in ? Edit1Enter() : Edit1Exit();
    else if (watched == JvDateEdit2 && in) JvDateEdit2Enter();
    else if (watched == JvDateEdit2 && !variant_.conditionPlans) JvDateEdit2Exit(next);
    else if (watched == DBEdit3 && !in) DBEdit3Exit();
    else if (watched == downPaymentForm && !in) downPaymentFormExit(next);
    else if (watched == editpar && !in) editparExit(next);
    else if (watched == GroupBox3 && in) GroupBox3Enter();
    else return false;
    return true;
}

void Tfrmbalcao0::Edit9Exit() {
    saldo->hide();
    customerStep();
}

// The customer of the payment, steps in order; also when the payment form
// finds the field blank.
void Tfrmbalcao0::customerStep() {
    const std::optional<int> typed = takeTypedCustomer(paymentControls(), CheckBox1, settings_.preVenda == u"S");
    if (!typed) return;
    const int code = *typed;
    if (!variant_.conditionPlans) {
        if (counterCustomerText(u"CLI_TIPO"_s) == u"R") jva4->setChecked(true);
        // A recalled order keeps its own discount, not the customer's usual one.
        if (!recalledOrder_.closedDiscount())
            jvperdes->setValue(counterCustomer().fieldByName(u"CLI_DESCONTO"_s).asCurrency());
    }
    if (code != 1) {
        const QDate today = shopToday();
        tblsaldo->reopen({{u"cli"_s, code}, {u"data"_s, QDateTime(QDate(today.year(), today.month(), 1), QTime())}});
        const Currency due = tblsaldo->isEmpty() ? Currency() : tblsaldo->fieldByName(u"SALDO"_s).asCurrency();
        saldo->setText(u"R$ "_s + counterMoney(due));
        saldo->setVisible(due > Currency());
    }
    if (!counterHasHeader()) openHeader(NumeroOrcamento);
    askQuoteModelName(paymentControls());
    Edit5->show();
    if (lblcliente->text().trimmed().isEmpty() || code >= 2) lblcliente->setText(counterCustomerText(u"CLI_NOME"_s));
    lblcliente->setReadOnly(code >= 2);
    if (variant_.conditionPlans) {
        conditionCustomerChecks();
    } else {
        const int usual = counterCustomer().fieldByName(u"FPG_FORMAPG"_s).asInteger();
        if (usual >= 1) setPaymentForm(QString::number(usual));
        else if (gTela == u"PGM") setPaymentForm(code == 1 ? u"1"_s : u"2"_s);
    }
    storePaymentCustomer(paymentControls(), code, Edit5);
    if (gTela == u"PGPX" && focusWidget() == lblcliente && Panel5->isVisible()) Edit4->setFocus();
}

void Tfrmbalcao0::setPaymentForm(const QString& code) { showPaymentForm(*tblformas, edit3, code); }

void Tfrmbalcao0::SpeedButton1Click() { searchPaymentCustomer(this, Edit9); }

void Tfrmbalcao0::pickCustomerForForm() {
    ClienteBalcao = 1;
    CodigoSelecionado = 0;
    openScreen(u"Tfrmccli"_s, this);
    if (CodigoSelecionado > 0) {
        ClienteBalcao = CodigoSelecionado;
        loadCustomer(ClienteBalcao);
        if (ClienteBalcao >= 2 && DocumentoAberto == 1 && !counterCustomer().isEmpty()) {
            openHeader(NumeroOrcamento);
            CounterDocuments(counterDatabase())
                .setCustomer(NumeroOrcamento, loadDocumentCustomer(counterDatabase(), ClienteBalcao));
            counterHeader().refresh();
            DocumentoConsumidor = consumerDocument();
        }
        Edit5->setText(QString::number(ClienteBalcao) + u" - "_s + counterCustomerText(u"CLI_NOME"_s));
        Edit5->show();
    }
    edit3->setFocus();
}

// The items posted from here on pay the salesperson chosen.
void Tfrmbalcao0::Edit4Exit() {
    if (Tag == 91) return;
    if (const std::optional<Currency> rate = showSalesperson(paymentControls())) salespersonRate_ = *rate;
}

void Tfrmbalcao0::edit3Exit(QWidget* next) {
    // The sale given up or closed: the panel hiding moves the focus out of
    // the form, and nothing is checked or told for no document.
    if (DocumentoAberto == 0) return;
    if (settings_.preVenda == u"S" && onAccount()) {
        CheckBox1->setChecked(false);
        if (QCheckBox* model = findChild<QCheckBox*>(u"CheckBox2"_s)) model->setChecked(false);
    }
    if (typedCode(Edit9->text(), 0) == 0) {
        Edit9->setText(u"1"_s);
        customerStep();
    }
    showKeyHints(false);
    const bool skipsValidation = next == DBGrid3 || (variant_.conditionPlans && next == btparcela);
    if (!skipsValidation && Tag != 91) {
        if (!ValidaFormaPagamento()) return;
        // The plan of a form left behind is no debt of the sale's.
        if (!variant_.conditionPlans) {
            dropPlansOfFormsLeft(counterDatabase(), NumeroOrcamento, tblformas->fieldByName(u"FPG_CODIGO"_s).asInteger(),
                                 recalledOrder_.kept());
            reopenInstalments();
        }
    }
    if (variant_.conditionPlans) {
        selectCondition();
    } else {
        Edit6->setText(tblformas->fieldByName(u"FPG_PARCELAS"_s).asString());
        Edit7->setText(tblformas->fieldByName(u"FPG_DIA"_s).asString());
    }
    if (variant_.automaticDiscount) {
        applyAutomaticDiscount();
    } else if (tblformas->fieldByName(u"FPG_PRECO"_s).asString() == u"V" && settings_.tpPreco != u"V") {
        const Currency percent = cashPriceDiscount(tbltotitensp->fieldByName(u"TOTAL"_s).asCurrency(),
                                                   tbltotitensp->fieldByName(u"TOTV"_s).asCurrency());
        jvperdes->setValue(percent);
        if (percent.isZero()) jvdesconto->setValue(Currency());
    }
    if (!onAccount()) return;
    if (headerCustomer() == 1 && Tag != 91) {
        dialogs().error(onAccountNeedsCustomer, u"ATENÇÃO!!!"_s);
        focusAgain(edit3);
    }
    if (variant_.conditionPlans) conditionCreditChecks();
    else creditChecks();
}

bool Tfrmbalcao0::ValidaFormaPagamento() {
    if (!locateTypedForm(*tblformas, edit3)) return false;
    Restante = showAmountLeft(paymentControls(), tbltotitens->fieldByName(u"TOTAL"_s).asCurrency(), TotalRecebido);
    return true;
}

void Tfrmbalcao0::creditChecks() {
    const Currency vproprio =
        counterHasHeader() ? counterHeader().fieldByName(u"ORC_VPROPRIO"_s).asCurrency() : Currency();
    const CreditCheck check =
        checkCurrentCustomerCredit(counterDatabase(), tbltotitens->fieldByName(u"TOTAL"_s).asCurrency(), vproprio);
    if (check.blocked) Edit9->setFocus();
    if (check.overLimit) {
        Panel2->hide();
        Panel5->setEnabled(true);
        Edit9->setFocus();
    }
    if (check.overdue) {
        ClienteBalcao = 1;
        loadCustomer(1);
        if (Panel5->isVisible()) Edit9->setFocus();
    }
}

void Tfrmbalcao0::DBGrid3CellClick() {
    edit3->setText(tblformas->fieldByName(u"FPG_CODIGO"_s).asString());
    edit3->setFocus();
}

void Tfrmbalcao0::jvdescontoEnter() { gLiberado = 0; }

void Tfrmbalcao0::jvperdesExit() {
    // A recalled order's discount stays until the operator types a percent.
    if (recalledOrder_.closedDiscount() && !percentTyped) return;
    PercentDiscount discount;
    discount.itemsTotal = tbltotitensp->fieldByName(u"TOTAL"_s).asCurrency();
    discount.percent = jvperdes->value();
    Dataset& items = *dmvend->tblitensorca;
    discount.itemRows = items.isActive() ? items.recordCount() : 0;
    if (discount.itemRows > 0) {
        const int row = items.currentRow();
        items.first();
        discount.firstItemQuantity = items.fieldByName(u"ITE_QUANTIDADE"_s).asCurrency();
        items.setCurrentRow(row);
    }
    discount.arredonda = tblformas->fieldByName(u"FPG_ARREDONDA"_s).asString() == u"S";
    jvdesconto->setValue(discountFromPercent(discount));
}

void Tfrmbalcao0::jvdescontoExit() {
    // The percent is of the items outside promotion.
    if (Tag != 91 && !leaveDiscount(paymentControls(), tbltotitens->fieldByName(u"TOTAL"_s).asCurrency(),
                                    tbltotitensp->fieldByName(u"TOTAL"_s).asCurrency(), *tblformas,
                                    {Panel1, Edit1, {486, 241}, lbldesc}, [this] { showAmountToPay(); }))
        return;
    // Without "Parcelar Venda" the closing plans the instalments itself.
    if (onAccount() && gCaderno == u"N" && !isWithheld(btparcela)) btparcelaClick();
}

// The amount to pay once the discount is known, and what is left of it.
void Tfrmbalcao0::showAmountToPay() {
    Restante = showAmountLeft(paymentControls(), tbltotitens->fieldByName(u"TOTAL"_s).asCurrency(), TotalRecebido);
    label40->setText(formatFloat(u"#,###,##0.00", Restante));
    replanForAmountToPay();
}

// A plan typed before the discount changed splits what was then to pay: it
// is typed again, as many instalments from the same first due date, for
// what is to pay now.
void Tfrmbalcao0::replanForAmountToPay() {
    const KeptPayments& kept = recalledOrder_.kept();
    if (variant_.conditionPlans || hasPaymentRows(counterDatabase(), NumeroOrcamento, kept)) return;
    const StandingPlan standing = standingPlan(counterDatabase(), NumeroOrcamento, kept);
    if (standing.count == 0 || standing.total == Restante) return;
    TypedPlan plan = typedPlanFromPanel(Edit6, Edit7, JvDateEdit2, *tblformas, Restante);
    plan.count = QString::number(standing.count);
    plan.graceDays = u"0"_s;
    plan.firstDue = standing.firstDue;
    Restante = writeTypedPlan(counterDatabase(), NumeroOrcamento, plan, kept).restante;
    showInstalmentsTotal();
    reopenInstalments();
}

void Tfrmbalcao0::Edit1Enter() { setKeyPreview(false); }

void Tfrmbalcao0::Edit1Exit() { leaveSupervisorPassword(this, Panel1, Edit1, jvdesconto); }

// The password of a supervisor lets the discount through: a privileged
// user's, or one given the screen's total discount; nobody is logged in or
// out.
void Tfrmbalcao0::Edit1KeyPress() {
    const bool privileged = userControl && userControl->currentUser().privileged;
    if (!privileged &&
        (!userControl || !userControl->supervisorAccepts(Edit1->text(), objectName(), u"jvdesconto"_s))) {
        jvdesconto->setFocus();
        return;
    }
    gLiberado = 1;
    openHeader(NumeroOrcamento);
    if (counterHasHeader()) {
        counterHeader().edit();
        counterHeader().fieldByName(u"ORC_DESCONTO"_s).setValue(jvdesconto->value());
        counterHeader().post();
    }
    lbldesc->setText(formatFloat(u"##,##0.00", jvdesconto->value()) + u' ');
    showAmountToPay();
    recebido->setFocus();
}

void Tfrmbalcao0::recebidoExit(QWidget* next) {
    // The sale given up or closed: the panel hiding moves the focus out of
    // the amount, and nothing is received for no document.
    if (DocumentoAberto == 0) return;
    settleTypedAmount(paymentControls(), TotalRecebido, Restante);
    // Clicked or Shift+Tabbed away, the operator goes back: only moving on
    // closes the sale.
    if (!receivedLeaving->movedOn()) return;
    const QList<QWidget*> backwards{btndesistir, btparcela, DBGrid3, edit3, jvperdes, jvdesconto, Edit4, Edit2};
    // Nor towards the instalments.
    if (Tag == 91 || backwards.contains(next) || (next && Panel2->isAncestorOf(next))) return;
    // What is recorded is the form "Forma Pagto" shows.
    if (!tblformas->isActive() || tblformas->isEmpty() || !locateTypedForm(*tblformas, edit3)) return;
    // Nothing is owed on account by the walk-in customer.
    if (onAccount() && headerCustomer() == 1) {
        dialogs().error(onAccountNeedsCustomer, u"ATENÇÃO!!!"_s);
        edit3->setFocus();
        return;
    }
    Panel2->hide();
    const ShownPayment before(*this);
    const int order = recordAmountReceived(paymentControls(), *tblformas, NumeroOrcamento, TotalRecebido, Restante);
    recordedLines_.add(order);
    Panel5->show();
    if (order != NoPaymentLine && variant_.cardAuthorisation &&
        tblformas->fieldByName(u"COD_OPERADORA"_s).asInteger() > 0 && !authoriseCard(order)) {
        // Not authorised: the row goes, and the panel shows at once what is received.
        deletePayment(counterDatabase(), NumeroOrcamento, order);
        AtualizaRestante();
    }
    const Currency tolerance = variant_.paymentTolerance ? PaymentTolerance : Currency();
    if (!paymentComplete(TotalRecebido, CurrencyEdit1->value(), tolerance)) {
        edit3->setFocus();
        return;
    }
    if (finishPayment()) return;
    // Cut off from the server: the amount stays recorded, as stored, until
    // the sale is paid again or given up.
    if (closingCutOff_) {
        recebido->setFocus();
        return;
    }
    // A card payment the provider authorised cannot be taken back here.
    if (variant_.cardAuthorisation) {
        startPayment(false);
        return;
    }
    // Refused: the amount that was to close the sale is not received; the
    // form, discount and instalments stay as the operator left them.
    // Another terminal's sale keeps what that terminal wrote: only this
    // payment's lines go.
    if (documentGone_) {
        recordedLines_.takeBack(counterDatabase(), NumeroOrcamento);
        letGoOfDocument();
        return;
    }
    if (order != NoPaymentLine) deletePayment(counterDatabase(), NumeroOrcamento, order);
    dmvend->tblorcapg->refresh();
    before.showAgain(*this);
    openHeader(NumeroOrcamento);
    recebido->setFocus();
}

// The amounts cover the total: observations, change, closing, next sale.
// Answers false when the closing was refused (and told); nothing of it is
// written then.
bool Tfrmbalcao0::finishPayment() {
    closingCutOff_ = false;
    documentGone_ = false;
    // Refused before any change is shown for it.
    if (!keptPaymentsAllow(recalledOrder_.kept(),
                           tbltotitens->fieldByName(u"TOTAL"_s).asCurrency() - jvdesconto->value()))
        return false;
    ObservacoesVenda = variant_.conditionPlans
                           ? pharmacyObservations(Edit2->text(), Edit8->text(),
                                                  counterCompany().fieldByName(u"EMP_MENSAGEM"_s).asString(),
                                                  counterCompany().fieldByName(u"EMP_TELEFONE"_s).asString())
                           : saleObservations(Edit2->text(), Edit8->text(), onAccount(),
                                              counterCompany().fieldByName(u"EMP_MENSAGEM1"_s).asString(),
                                              tblformas->fieldByName(u"FPG_OBSV"_s).asString());
    TotalAPagar = Currency::parse(label40->text().trimmed()).value_or(Currency());
    Troco = showChange(paymentControls(), TotalRecebido, TotalAPagar, label40, lbltroco);
    DocumentoAberto = 0;
    if (settings_.gaveta == u"S") BitBtn3->click();
    Label12->setText(u"Preparando a impressão..."_s);
    try {
        FechaVenda();
    } catch (const std::exception& error) {
        DocumentoAberto = 1;
        closingCutOff_ = closingCutOff(error);
        documentGone_ = dynamic_cast<const DocumentTakenOver*>(&error) != nullptr;
        // Nothing is being printed any more: the note goes with the closing.
        restoreKeyHintText();
        dialogs().error(closingFailureMessage(error), u"Erro"_s);
        return false;
    }
    Label12->setText(u"Encerrando..."_s);
    resetAfterSale();
    return true;
}

void Tfrmbalcao0::resetAfterSale() {
    Panel5->hide();
    clearAfterSale(paymentControls(), lbltotal, lbldesc, Edit5, editbar);
    LiberaBotoes();
    BitBtn300->setEnabled(true);
    btnprocurar->setEnabled(true);
    CheckBox1->setChecked(false);
    if (QCheckBox* model = findChild<QCheckBox*>(u"CheckBox2"_s)) model->setChecked(false);
    QCoreApplication::processEvents();
    Tag = 0;
    NumeroOrcamento = 0;
    btndesistirClick();
    restoreKeyHintText();
    editbar->setFocus();
}

PaymentPanelControls Tfrmbalcao0::paymentControls() const {
    return PaymentPanelFields::paymentControls(CurrencyEdit1, lblrecebido);
}

void Tfrmbalcao0::saldoDblClick() { openCustomerAccount(headerCustomer(), Edit9); }

void Tfrmbalcao0::saldo1DblClick() {
    openCustomerAccount(counterCustomer().isEmpty() ? 1 : counterCustomer().fieldByName(u"CLI_CODIGO"_s).asInteger(),
                        editbar);
}

void Tfrmbalcao0::openCustomerAccount(int code, QWidget* focusAfter) {
    const ResultSet found = counterDatabase().query(
        u"select cli_codigo, cli_nome, cli_cpf, cli_telefone from cliente where cli_codigo = :cli"_s,
        {{u"cli"_s, code}});
    const QVariantList c =
        found.rows.isEmpty() ? QVariantList{code, QString(), QString(), QString()} : found.rows.front();
    if (variant_.balanceSetsCounterOrigin) OrigemChamada = u"BC"_s;
    EmpresaReceber = u"01"_s;
    CodigoSelecionado = code;
    DescricaoCliFor = c[0].toString() + u" - "_s + c[1].toString().trimmed() + u" - "_s + c[2].toString() + u" - "_s +
                      c[3].toString();
    openScreen(u"Tfrmpgcli"_s, this, [](Form& account) {
        account.Tag = 0;
        if (auto* include = account.findChild<QPushButton*>(u"btnincluir"_s)) include->setText(u"&Incluir"_s);
    });
    focusAfter->setFocus();
}
