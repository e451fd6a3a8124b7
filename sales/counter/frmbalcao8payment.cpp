// Tfrmbalcao8: the payment panel (customer, salesperson, discount, payment
// forms, amounts received), F9 and F11, and the buttons beside it.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "finance/cashshift.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/security/usercontrol.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/focusleaving.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "sales/counter/cashdrawer.h"
#include "sales/counter/countercredit.h"
#include "sales/counter/countercustomer.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/countermoney.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/frmbalcao8.h"
#include "sales/counter/paymentpanel.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/tirapontuacao.h"
#include "sales/counter/weighingdocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Answers 1, the walk-in customer, when no customer is loaded, so the on-account checks treat a
// missing customer and the walk-in alike.
int currentCustomer() {
    return counterCustomer().isActive() && !counterCustomer().isEmpty()
               ? counterCustomer().fieldByName(u"CLI_CODIGO"_s).asInteger()
               : 1;
}

const QString onAccountNeedsCustomerText =
    u"Para esta forma de pagamento é necessário informar o cliente!\r\nClique em OK, tecle ESC e em seguida F2 para "
    "selecionar o cliente correto!"_s;

}  // namespace

// Builds the panel hidden; openPayment places and shows it. createPaymentFields makes the edits
// and labels that the grid layout then arranges, so it must run before the first addWidget that
// uses them. The forms list and the document's payments each get a read-only grid, and choosing a
// form works by copying its code into edit3.
void Tfrmbalcao8::buildPaymentPanel() {
    Panel5 = make<QFrame>(this, u"Panel5"_s);
    Panel5->setFrameShape(QFrame::Box);
    Panel5->setAutoFillBackground(true);
    Panel5->setGeometry(288, 106, 580, 480);
    Panel5->hide();
    auto* grid = new QGridLayout(Panel5);
    const auto caption = [&](const QString& text, int row, int column) {
        grid->addWidget(new QLabel(text, Panel5), row, column);
    };
    createPaymentFields(Panel5, *this);
    SpeedButton1 = make<QPushButton>(Panel5, u"SpeedButton1"_s, u"..."_s);
    SpeedButton1->setMaximumWidth(30);
    // Without a focus policy a click here leaves the focus where it was, so the leave handler of
    // the current field does not run before the customer search.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    saldo = make<QLabel>(Panel5, u"saldo"_s);
    saldo->hide();
    // A QLabel has no double-click signal, so the form watches the label's events itself.
    saldo->installEventFilter(this);
    DBGrid2 = make<DBGrid>(Panel5, u"DBGrid2"_s, new DataSource(dmvend->tblorcapg, this));
    DBGrid2->setReadOnly(true);
    DBGrid2->setColumns({{u"OPG_DESCRICAO"_s, u"Forma de Pagto."_s, 170}, {u"OPG_VALOR"_s, u"Valor"_s, 90}});
    DBGrid2->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DBGrid3 = make<DBGrid>(Panel5, u"DBGrid3"_s, new DataSource(tblformas, this));
    DBGrid3->setReadOnly(true);
    DBGrid3->setColumns({{u"FPG_CODIGO"_s, u"Cód."_s, 45}, {u"FPG_DESCRICAO"_s, u"Descrição"_s, 200}});
    DBGrid3->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    Label16 = make<QLabel>(Panel5, u"Label16"_s, u"Recebido"_s);

    caption(u"Cliente"_s, 0, 0);
    grid->addWidget(Edit9, 0, 1);
    grid->addWidget(lblcliente, 0, 2, 1, 3);
    grid->addWidget(SpeedButton1, 0, 5);
    caption(u"Vendedor"_s, 1, 0);
    grid->addWidget(Edit4, 1, 1);
    grid->addWidget(lblvendedor, 1, 2, 1, 2);
    grid->addWidget(saldo, 1, 4, 1, 2);
    caption(u"Observações"_s, 2, 0);
    grid->addWidget(Edit2, 2, 1, 1, 5);
    grid->addWidget(Edit8, 3, 1, 1, 5);
    caption(u"Forma Pagto"_s, 4, 0);
    grid->addWidget(edit3, 4, 1);
    layOutDiscount(grid, 4, 2, jvperdes, jvdesconto, true);
    grid->addWidget(Label16, 5, 0);
    grid->addWidget(recebido, 5, 1);
    grid->addWidget(btparcela, 5, 3, 1, 3, Qt::AlignRight);
    grid->addWidget(DBGrid2, 6, 0, 1, 3);
    grid->addWidget(DBGrid3, 6, 3, 2, 3);
    grid->addWidget(StaticText2, 7, 0, 1, 3);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(4, 1);
    // The discount's amount comes before its percent here.
    chainTabOrder({Edit9, lblcliente, Edit4, Edit2, Edit8, edit3, jvdesconto, jvperdes, recebido, DBGrid2, DBGrid3,
                   btparcela});

    connectHandler(SpeedButton1, &QPushButton::clicked, this, &Tfrmbalcao8::SpeedButton1Click);
    connectHandler(btparcela, &QPushButton::clicked, this, &Tfrmbalcao8::btparcelaClick);
    connectHandler(DBGrid3, &QAbstractItemView::clicked, this, &Tfrmbalcao8::DBGrid3CellClick);
}

// ---- Helpers --------------------------------------------------------------------

bool Tfrmbalcao8::onAccount() const {
    // "N" in FPG_CREDITO is what marks a form as on account. A closed or empty list answers false
    // before the field is read.
    return tblformas->isActive() && !tblformas->isEmpty() &&
           tblformas->fieldByName(u"FPG_CREDITO"_s).asString() == u"N";
}

// Asks the database on each call, so the answer follows the stored items and not CurrencyEdit1,
// which holds the total from when the payment was opened.
Currency Tfrmbalcao8::itemsTotal() const { return counterDocumentTotals(counterDatabase(), NumeroOrcamento).total; }

// Reads the header of NumeroOrcamento, which must be set beforehand. The dataset is closed before
// its SQL changes, since the text differs between the two uses: the recall leaves cancelled
// documents out, the payment and the closing do not. A number that matches no row leaves the
// dataset open and empty.
void Tfrmbalcao8::openHeader(bool uncancelledOnly) {
    Dataset& orca = counterHeader();
    orca.close();
    orca.setSql(uncancelledOnly ? u"select * from orcamento where emp_codigo = :emp and orc_numero = :orca "
                                  "and orc_datacancel is null"_s
                                : u"select * from orcamento where emp_codigo = :emp and orc_numero = :orca"_s);
    orca.setParam(u"emp"_s, 1);
    orca.setParam(u"orca"_s, NumeroOrcamento);
    orca.open();
}

void Tfrmbalcao8::loadCustomer(int code) { loadCounterCustomer(code); }

// Runs the handler of the field being left and answers true if there was one. The widget gaining
// the focus is passed on where the handler depends on the direction, as when leaving the amount
// closes the sale but going back doesn't.
bool Tfrmbalcao8::paymentExit(QWidget* old, QWidget* now) {
    if (old == Edit9) Edit9Exit();
    else if (old == Edit4) Edit4Exit();
    else if (old == edit3) edit3Exit(now);
    else if (old == jvdesconto) jvdescontoExit(now);
    else if (old == jvperdes) jvperdesExit();
    else if (old == recebido) recebidoExit(now);
    else if (old == JvDateEdit2) JvDateEdit2Exit(now);
    else return false;
    return true;
}

// The counterpart for the field being entered. For GroupBox3 the handler runs when the focus comes
// from outside the box; moving between its own fields does not run it again.
bool Tfrmbalcao8::paymentEnter(QWidget* now) {
    if (now == jvdesconto) jvdescontoEnter();
    else if (now == JvDateEdit2) JvDateEdit2Enter();
    else if (now == lblcliente && saldo->isVisible()) repaint();
    else if (now && GroupBox3->isAncestorOf(now) && (!lastFocus_ || !GroupBox3->isAncestorOf(lastFocus_)))
        GroupBox3Enter();
    else return false;
    return true;
}

bool Tfrmbalcao8::paymentKey(QKeyEvent& event) {
    // With the panel hidden the key is not taken, and the caller can go on with it.
    if (!Panel5->isVisible()) return false;
    const PaymentKeyActions actions{CheckBox1,
                                    editbar,
                                    DBGrid1,
                                    [this] {
                                        // The key takes the same route as a click, but has to ask
                                        // mayPress first because it does not pass through the
                                        // button.
                                        if (mayPress(btparcela)) btparcelaClick();
                                    },
                                    [this] { SpeedButton1Click(); },
                                    [this] { pickCustomerForForm(); },
                                    [this] { DBGrid1Return(); }};
    return paymentPanelKey(event, QApplication::focusWidget(), paymentControls(), actions);
}

// ---- F9 and F11 ------------------------------------------------------------------

void Tfrmbalcao8::openPayment(int left) {
    jvperdes->setValue(std::nullopt);
    // jvperdesExit relies on this flag: while it is false, a recalled order's discount is not
    // replaced by one worked out from the percent.
    percentTyped = false;
    // A recalled order keeps the discount its payments took into account.
    jvdesconto->setValue(recalledOrder_.closedDiscount());
    // The scale's last warning may still be in the caption.
    Label16->setText(u"Recebido"_s);
    Panel5->move(left, 106);
    Panel5->setEnabled(true);
    Panel5->show();
    Panel5->raise();
    TotalRecebido = {};
    // CurrencyEdit1 must already hold the items' total, so both callers fill it before opening the
    // panel. AtualizaRecebido then counts the payments already stored, such as those a recalled
    // order keeps.
    Restante = CurrencyEdit1->value();
    AtualizaRecebido();
}

// Takes the sale from item entry to payment. It checks that the order may be paid, clears earlier
// payments, writes the customer to the document and opens the panel with a form filled in. With
// conveniencia at 2 or more it goes on to close the comanda's tab through the same leave handlers
// the operator's keys would run.
void Tfrmbalcao8::Concluir() {
    const bool hasItems = items().isActive() && items().recordCount() > 0;
    if (!hasItems) {
        dialogs().error(u"Esta venda não contém itens para ser fechada!"_s, u"Atenção"_s);
        editbar->setFocus();
        return;
    }
    // Both checks come before the first deletion, so a refused order keeps its payments and its
    // items untouched.
    if (!recalledOrderMayBePaid() || !documentStillHeld()) return;
    // Starts the list of this payment's own lines. If the closing finds the document taken over,
    // exactly the lines gathered from here on are taken back.
    recordedLines_.clear();
    Tag = TagProduto;
    if (items().state() != Dataset::State::Browse) items().cancel();
    // Lines left by a payment that was broken off would otherwise count as received; those a
    // recalled order keeps are spared.
    deleteDocumentPayments(counterDatabase(), NumeroOrcamento, recalledOrder_.kept());
    items().first();
    openHeader();
    // This total is the reference for the rest of the payment: Restante is worked out from it and
    // recebidoExit compares the money received with it.
    CurrencyEdit1->setValue(itemsTotal());
    tblformas->first();
    if (ClienteBalcao == 0) ClienteBalcao = 1;
    Edit9->setText(QString::number(ClienteBalcao));
    loadCustomer(ClienteBalcao);
    if (!counterCustomer().isEmpty() && counterHasHeader()) {
        CounterDocuments(counterDatabase())
            .setCustomer(NumeroOrcamento, loadDocumentCustomer(counterDatabase(), ClienteBalcao));
        // setCustomer works on the database and not on this dataset, so the open header is read
        // again to show the change.
        counterHeader().refresh();
    }
    Tag = 1;
    openPayment(288);
    // Called directly to do what leaving the customer field does, such as taking over the discount
    // and usual form. It has to precede the next line, which replaces that usual form.
    Edit9Exit();
    // A conveniencia of 0 or 1 proposes form 1; a higher value is itself the form's code, so 5
    // proposes form 5.
    edit3->setText(QString::number(settings_.conveniencia < 2 ? 1 : settings_.conveniencia));
    LocalizaFormaPagamento();
    if (settings_.conveniencia < 2) {
        edit3->setFocus();
        return;
    }
    // No widget is passed as the next focus, so neither handler takes this for a step back or a
    // move to the forms list. The last action gives up the document and closes the items.
    closeComandaTab(paymentControls(), {[this] { edit3Exit(nullptr); }, [this] { recebidoExit(nullptr); },
                                        [this] { return documentOpen(); },
                                        [this] {
                                            BitBtn2Click();
                                            items().close();
                                        }});
}

void Tfrmbalcao8::Finalizar() {
    const bool hasItems = items().isActive() && items().recordCount() > 0;
    if (!hasItems) {
        // With no items there is nothing to pay, and the call turns into a search for a document.
        // gPro is set before the browser opens.
        gPro = u"COND"_s;
        btnprocurarClick();
        return;
    }
    if (!recalledOrderMayBePaid() || !documentStillHeld()) return;
    recordedLines_.clear();
    if (items().state() != Dataset::State::Browse) items().cancel();
    deleteDocumentPayments(counterDatabase(), NumeroOrcamento, recalledOrder_.kept());
    Tag = TagProduto;
    items().first();
    openHeader();
    CurrencyEdit1->setValue(itemsTotal());
    // The box shows the list's first form, not the one the last sale left.
    showPaymentForm(*tblformas, edit3, {});
    // Unlike Concluir, this only loads the customer. The document gets one through customerStep,
    // when the operator leaves Edit9, where the focus is put below.
    loadCustomer(ClienteBalcao > 0 ? ClienteBalcao : 1);
    openPayment(200);
    Edit9->setText(counterCustomerText(u"CLI_CODIGO"_s));
    Edit9->setFocus();
}

// A recalled order brought below what it was paid with goes no further.
bool Tfrmbalcao8::recalledOrderMayBePaid() {
    // Items of 80.00 with a closed discount of 5.00 are checked as 75.00 against the payments
    // kept. An order without a closed discount is checked at its full items' total.
    if (keptPaymentsAllow(recalledOrder_.kept(),
                          itemsTotal() - recalledOrder_.closedDiscount().value_or(Currency())))
        return true;
    editbar->setFocus();
    return false;
}

// Takes the money received from the stored payment lines, not from a running sum, so it has to be
// called after lines are deleted. With 100.00 in CurrencyEdit1 and 30.00 stored, Restante becomes
// 70.00. The typed amount is reset to zero as well.
void Tfrmbalcao8::AtualizaRecebido() {
    TotalRecebido = valueconversion::toCurrency(
        counterDatabase().value(u"select sum(opg_real) from orcapg where emp_codigo = 1 and orc_numero = :orc"_s,
                                {{u"orc"_s, NumeroOrcamento}}));
    openDocumentPayments(NumeroOrcamento);
    recebido->setValue(Currency());
    lblrecebido->setText(counterMoney(TotalRecebido) + u' ');
    Restante = CurrencyEdit1->value() - TotalRecebido;
    StaticText2->setText(remainingText(Restante));
    st->setText(formatFloat(u"00000", NumeroOrcamento));
}

// Makes the typed form the sale's form. If the code is not found, FormaPagamentoAtual keeps its
// former value and the caller must stop.
bool Tfrmbalcao8::takeShownForm() {
    if (!locateTypedForm(*tblformas, edit3)) return false;
    FormaPagamentoAtual = tblformas->fieldByName(u"FPG_CODIGO"_s).asInteger();
    return true;
}

// Finds the typed form and works out the amount left for it, but leaves FormaPagamentoAtual alone;
// edit3Exit sets that afterwards.
bool Tfrmbalcao8::LocalizaFormaPagamento() {
    if (!locateTypedForm(*tblformas, edit3)) return false;
    Restante = showAmountLeft(paymentControls(), itemsTotal(), TotalRecebido);
    return true;
}

// ---- Customer and salesperson ---------------------------------------------------

void Tfrmbalcao8::Edit9Exit() {
    // Hidden first because customerStep may return early, and the previous customer's balance
    // would then stay on show.
    saldo->hide();
    customerStep();
}

// Settles the customer typed in Edit9: the usual discount, overdue balance, name and usual payment
// form, and last the storing of the customer. The customer's row must be loaded by
// takeTypedCustomer before the fields are read, and an empty answer from it ends the step with
// nothing changed here.
void Tfrmbalcao8::customerStep() {
    const std::optional<int> typed = takeTypedCustomer(paymentControls(), CheckBox1, settings_.preVenda == u"S");
    if (!typed) return;
    const int code = *typed;
    // A recalled order keeps its own discount, not the customer's usual one.
    if (!recalledOrder_.closedDiscount())
        jvperdes->setValue(counterCustomer().fieldByName(u"CLI_DESCONTO"_s).asCurrency());
    if (code != 1) {
        const QDate today = shopToday();
        // The limit is the first day of the current month, itself excluded: on 17 May, entries due
        // up to 30 April count and one due on 3 May doesn't. Credits are subtracted, and the label
        // appears only for a balance above zero.
        const Currency due = valueconversion::toCurrency(counterDatabase().value(
            u"select sum(ctr_debito) - sum(ctr_credito) from receber where cli_codigo = :cli and ctr_vencto < :data"_s,
            {{u"cli"_s, code}, {u"data"_s, QDateTime(QDate(today.year(), today.month(), 1), QTime())}}));
        saldo->setText(u"R$ "_s + counterMoney(due));
        saldo->setVisible(due > Currency());
    }
    if (!counterHasHeader()) openHeader();
    askQuoteModelName(paymentControls());
    Edit5->show();
    // A name typed for customer 1 survives, as it may be the buyer's own; any other code puts the
    // registered name in its place. The next line locks the field from code 2 upwards.
    if (lblcliente->text().trimmed().isEmpty() || code != 1) lblcliente->setText(counterCustomerText(u"CLI_NOME"_s));
    lblcliente->setReadOnly(code >= 2);
    const int usual = counterCustomer().fieldByName(u"FPG_FORMAPG"_s).asInteger();
    if (usual > 0) showPaymentForm(*tblformas, edit3, QString::number(usual));
    storePaymentCustomer(paymentControls(), code, Edit5);
    if (gTela == u"PGPX" && QApplication::focusWidget() == lblcliente && Panel5->isVisible()) Edit4->setFocus();
}

void Tfrmbalcao8::SpeedButton1Click() { searchPaymentCustomer(this, Edit9); }

void Tfrmbalcao8::pickCustomerForForm() {
    ClienteBalcao = 1;
    // Zeroed before the screen opens, so that a code left by an earlier screen is not mistaken for
    // a choice. If none is made, ClienteBalcao stays at 1.
    CodigoSelecionado = 0;
    openScreen(u"Tfrmccli"_s, this);
    if (CodigoSelecionado > 0) {
        ClienteBalcao = CodigoSelecionado;
        loadCustomer(ClienteBalcao);
        // The walk-in customer is not written to the document, nor is a code whose customer row
        // could not be loaded.
        if (ClienteBalcao >= 2 && documentOpen() && !counterCustomer().isEmpty()) {
            CounterDocuments(counterDatabase())
                .setCustomer(NumeroOrcamento, loadDocumentCustomer(counterDatabase(), ClienteBalcao));
            if (counterHasHeader()) counterHeader().refresh();
            TextoCpfCnpj = consumerDocument();
        }
        Edit5->setText(QString::number(ClienteBalcao) + u" - "_s + counterCustomerText(u"CLI_NOME"_s));
    }
    edit3->setFocus();
}

// The items posted from here on pay the salesperson chosen.
void Tfrmbalcao8::Edit4Exit() {
    if (Tag == 91) return;
    // An empty answer keeps the rate already in force, which came from the shift or from the
    // recalled document.
    if (const std::optional<Currency> rate = showSalesperson(paymentControls())) salespersonRate_ = *rate;
}

// ---- Payment form and credit ----------------------------------------------------

void Tfrmbalcao8::DBGrid3CellClick() {
    // The click only copies the code and goes to edit3; the form takes effect when that field is
    // left.
    edit3->setText(tblformas->fieldByName(u"FPG_CODIGO"_s).asString());
    edit3->setFocus();
}

void Tfrmbalcao8::edit3Exit(QWidget* next) {
    // The sale given up or closed: the panel hiding moves the focus out of
    // the form, and nothing is checked or told for no document.
    if (!documentOpen()) return;
    // A sale on account cannot stay ticked in CheckBox1 while preVenda is "S".
    if (settings_.preVenda == u"S" && onAccount()) CheckBox1->setChecked(false);
    // A blank or zero customer becomes 1 and goes through the same step as a typed one, so the
    // form is not judged without a customer.
    if (typedCode(Edit9->text(), 0) == 0) {
        Edit9->setText(u"1"_s);
        customerStep();
    }
    // On the way to the forms list the typed code isn't looked up, since the operator is about to
    // pick another there. Elsewhere an unknown code ends the step before the instalment fields
    // change.
    if (next != DBGrid3 && Tag != 91 && !LocalizaFormaPagamento()) return;
    FormaPagamentoAtual = tblformas->fieldByName(u"FPG_CODIGO"_s).asInteger();
    // These two fields feed the instalment panel: JvDateEdit2Enter counts its days from Edit7, and
    // the typed plan is read from both.
    Edit6->setText(tblformas->fieldByName(u"FPG_PARCELAS"_s).asString());
    Edit7->setText(tblformas->fieldByName(u"FPG_DIA"_s).asString());
    if (!onAccount() || Tag == 91) return;
    if (currentCustomer() == 1) {
        dialogs().error(onAccountNeedsCustomerText, u"ATENÇÃO!!!"_s);
        focusAgain(edit3);
        return;
    }
    // The answer is not used here, as the checks move the focus themselves. recebidoExit runs them
    // again and stops on a refusal before recording the amount.
    creditChecks();
}

// Answers whether the customer may buy on account; a refused one sends the
// focus to the customer field.
bool Tfrmbalcao8::creditChecks() {
    const Currency vproprio =
        counterHasHeader() ? counterHeader().fieldByName(u"ORC_VPROPRIO"_s).asCurrency() : Currency();
    const CreditCheck check = checkCurrentCustomerCredit(counterDatabase(), itemsTotal(), vproprio);
    if (check.blocked) focusAgain(Edit9);
    if (check.overLimit) {
        // The instalment panel may be open with the payment panel disabled behind it, and a
        // disabled panel could not give its customer field the focus.
        Panel2->hide();
        Panel5->setEnabled(true);
        focusAgain(Edit9);
    }
    if (check.overdue) {
        // An overdue customer is replaced by the walk-in one, which the on-account forms refuse,
        // so another customer has to be chosen.
        ClienteBalcao = 1;
        loadCustomer(1);
        if (Panel5->isVisible()) focusAgain(Edit9);
    }
    return !check.blocked && !check.overLimit && !check.overdue;
}

// ---- Discount ---------------------------------------------------------------------

PaymentPanelControls Tfrmbalcao8::paymentControls() const {
    // The class name is needed because the unqualified name would find this method, which takes no
    // arguments.
    return PaymentPanelFields::paymentControls(CurrencyEdit1, lblrecebido);
}

void Tfrmbalcao8::jvdescontoEnter() { gLiberado = 0; }

void Tfrmbalcao8::jvperdesExit() {
    // A recalled order's discount stays until the operator types a percent.
    if (recalledOrder_.closedDiscount() && !percentTyped) return;
    // Items of 250.00 at 10 percent give 2.50 times 10, a discount of 25.00. Four decimals are
    // kept, so a fine percentage is not cut to cents at this point.
    jvdesconto->setValue((itemsTotal() / 100 * jvperdes->value()).rounded(4));
}

void Tfrmbalcao8::jvdescontoExit(QWidget* next) {
    if (Tag != 91) {
        const Currency total = itemsTotal();
        // A discount that is not accepted ends the step here, so the instalment panel does not
        // open on an amount still in question.
        if (!leaveDiscount(paymentControls(), total, total, *tblformas, {Panel1, Edit1, {656, 284}, lbldesc},
                           [this] { showAmountToPay(); }))
            return;
    }
    // Back to the payment form nothing is planned: the form is being changed,
    // or was refused. Without the instalments' right the closing plans them.
    if (onAccount() && gCaderno == u"N" && next != edit3 && !isWithheld(btparcela)) btparcelaClick();
}

void Tfrmbalcao8::showAmountToPay() {
    // Worked out from the stored items' total and the money received so far. The label written
    // next is where finishPayment reads the amount to pay.
    Restante = showAmountLeft(paymentControls(), itemsTotal(), TotalRecebido);
    label40->setText(formatFloat(u"#,###,##0.00", Restante));
}

// ---- Amounts received --------------------------------------------------------------

void Tfrmbalcao8::recebidoExit(QWidget* next) {
    // The sale given up or closed: the panel hiding moves the focus out of
    // the amount, and nothing is received for no document.
    if (!documentOpen()) return;
    // Runs whichever way the focus goes, so the typed amount is settled even when the operator
    // only steps back.
    settleTypedAmount(paymentControls(), TotalRecebido, Restante);
    // Clicked or Shift+Tabbed away, the operator goes back: only moving on
    // closes the sale.
    if (!receivedLeaving->movedOn()) return;
    // Going to one of these controls, or into the instalment panel, means the payment is still
    // being arranged, so no money is recorded.
    const QList<QWidget*> backwards{BitBtn2, btparcela, DBGrid3, edit3, jvdesconto, jvperdes, Edit4, Edit2};
    if (Tag == 91 || backwards.contains(next) || (next && Panel2->isAncestorOf(next))) return;
    // The form is located again from edit3, so the line is recorded under the code shown there
    // even if the list has moved to another row.
    if (!tblformas->isActive() || tblformas->isEmpty() || !takeShownForm()) return;
    if (onAccount()) {
        // Nothing is owed on account by the walk-in customer, nor by one the
        // checks refuse until the administration releases him.
        if (currentCustomer() == 1) {
            dialogs().error(onAccountNeedsCustomerText, u"ATENÇÃO!!!"_s);
            focusAgain(edit3);
            return;
        }
        if (!creditChecks()) return;
    }
    Panel2->hide();
    // The lines recorded are remembered as well, so that finishPayment can take back exactly these
    // if another terminal has taken over the document.
    recordedLines_.add(recordAmountReceived(paymentControls(), *tblformas, NumeroOrcamento, TotalRecebido, Restante));
    Panel5->show();
    // A sale may be paid in several forms: with 60.00 received of 100.00 the operator returns to
    // the form field for the rest, and each pass adds its own line.
    if (!paymentComplete(TotalRecebido, CurrencyEdit1->value())) {
        edit3->setFocus();
        return;
    }
    finishPayment();
}
