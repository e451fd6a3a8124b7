/*
 * Runs the payment panel shared by the counter screens: it builds the fields, checks what the
 * operator types, records what is received and works out what is left and the change. The
 * functions keep nothing between calls; they work on the fields handed in as PaymentPanelControls,
 * on the datasets of dmvend and on globals such as ClienteBalcao. The dataset of payment forms
 * also carries state, since its current row is the chosen form. Refused input gets a warning and a
 * false or empty result, and it is up to the caller to stop there.
 */
#include "sales/counter/paymentpanel.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/focusleaving.h"
#include "platform/ui/form.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterclosing.h"
#include "sales/counter/countercustomer.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/countermoney.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/panelcontrols.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/recalledorder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

void createPaymentFields(QWidget* panel, PaymentPanelFields& m) {
    m.Edit9 = make<QLineEdit>(panel, u"Edit9"_s);
    m.lblcliente = make<QLineEdit>(panel, u"lblcliente"_s);
    m.lblcliente->setMaxLength(40);
    m.Edit4 = make<QLineEdit>(panel, u"Edit4"_s);
    m.lblvendedor = make<QLabel>(panel, u"lblvendedor"_s);
    m.Edit2 = make<QLineEdit>(panel, u"Edit2"_s);
    m.Edit8 = make<QLineEdit>(panel, u"Edit8"_s);
    for (QLineEdit* line : {m.Edit2, m.Edit8}) line->setMaxLength(47);
    m.edit3 = make<QLineEdit>(panel, u"edit3"_s);
    for (QLineEdit* code : {m.Edit9, m.Edit4, m.edit3}) code->setMaximumWidth(90);
    m.jvperdes = make<AmountEdit>(panel, u"jvperdes"_s);
    m.jvdesconto = make<AmountEdit>(panel, u"jvdesconto"_s);
    m.recebido = make<AmountEdit>(panel, u"recebido"_s);
    m.receivedLeaving = new FocusLeaving(m.recebido);
    for (AmountEdit* amount : {m.jvperdes, m.jvdesconto, m.recebido}) amount->setMaximumWidth(120);
    // The handler keeps a reference to m, so the PaymentPanelFields must live as long as jvperdes
    // can send the signal.
    QObject::connect(m.jvperdes, &AmountEdit::amountEdited, m.jvperdes, [&m] { m.percentTyped = true; });
    m.btparcela = make<QPushButton>(panel, u"btparcela"_s, u"Parcelar &Venda"_s);
    m.btparcela->setToolTip(u"F7 - Parcelar Venda"_s);
    m.StaticText2 = make<QLabel>(panel, u"StaticText2"_s);
    // This is a copy of the label's font; the changes show only once it is set back.
    QFont big = m.StaticText2->font();
    big.setPointSize(13);
    big.setBold(true);
    m.StaticText2->setFont(big);
}

// Puts the label in the given column and both fields in a nested row across the next three, so the
// caller must keep four columns free: column 0 fills 0 to 3. The new labels take the amount
// field's parent.
void layOutDiscount(QGridLayout* grid, int row, int column, AmountEdit* percent, AmountEdit* amount,
                    bool amountFirst) {
    QWidget* owner = amount->parentWidget();
    grid->addWidget(new QLabel(u"Desc."_s, owner), row, column);
    auto* fields = new QHBoxLayout;
    const auto addPercent = [&] {
        fields->addWidget(percent);
        fields->addWidget(new QLabel(u"%"_s, owner));
    };
    const auto addAmount = [&] {
        fields->addWidget(new QLabel(u"R$"_s, owner));
        fields->addWidget(amount);
    };
    // The flag only swaps the sides. With amountFirst the row reads R$, amount, gap, percent, %;
    // otherwise the percent comes first.
    amountFirst ? addAmount() : addPercent();
    fields->addSpacing(12);
    amountFirst ? addPercent() : addAmount();
    fields->addStretch(1);
    grid->addLayout(fields, row, column + 1, 1, 3);
}

// The braces fill PaymentPanelControls by position, so this list must follow the order of its
// members. Neighbours such as Edit9, lblcliente and Edit4 have the same type, and a swap between
// them would still compile.
PaymentPanelControls PaymentPanelFields::paymentControls(AmountEdit* amountToPay, QLabel* receivedTotal) const {
    return {Edit9,    lblcliente, Edit4,    lblvendedor, Edit2,       Edit8,        edit3,
            jvperdes, jvdesconto, recebido, amountToPay, StaticText2, receivedTotal};
}

// Links the widgets in pairs from first to last: A, B, C sets A to B, then B to C. Qt builds the
// chain from the calls in that order.
void chainTabOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// A focus set while the field is still being left can be overridden by the change under way, so
// this waits for the event loop. With the field as context, the call is dropped if the field is
// destroyed first.
void focusAgain(QWidget* field) {
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

// Blanks around the number and leading zeros do not matter, so 07 gives 7. Empty text, letters or
// a number too large for int give the fallback, which lets a lookup pass -1 and another caller a
// usable default.
int typedCode(const QString& text, int otherwise) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : otherwise;
}

// Takes over the typed customer and writes the code really used back into the field; empty or
// unreadable text becomes 1. ClienteBalcao is set and, in a pre-sale, the quote box ticked before
// the customer is checked, so both stand even when the result is empty.
std::optional<int> takeTypedCustomer(const PaymentPanelControls& panel, QCheckBox* quote, bool preSale) {
    const int code = typedCode(panel.customerCode->text(), 1);
    panel.customerCode->setText(QString::number(code));
    ClienteBalcao = code;
    if (preSale) quote->setChecked(true);
    loadCounterCustomer(code);
    if (dmvend->tblcliente->isEmpty()) {
        dialogs().warning(u"Cliente inválido!"_s, u"Aviso"_s);
        focusAgain(panel.customerCode);
        return std::nullopt;
    }
    return code;
}

QString remainingText(Currency restante) { return u"Restante R$ "_s + counterMoney(restante); }

// Shows the form and puts the dataset on its row. A code not found falls back to the first form,
// so that field and row still agree; with no forms at all the text stays as given.
void showPaymentForm(Dataset& formas, QLineEdit* formField, const QString& code) {
    formField->setText(code);
    if (formas.locate(u"FPG_CODIGO"_s, typedCode(code, -1))) return;
    formas.first();
    if (!formas.isEmpty()) formField->setText(formas.fieldByName(u"FPG_CODIGO"_s).asString());
}

// On success the dataset stands on the typed form, the row from which leaveDiscount and
// recordAmountReceived read their terms. Text that is no number is looked up as -1.
bool locateTypedForm(Dataset& formas, QLineEdit* formField) {
    if (!formas.locate(u"FPG_CODIGO"_s, typedCode(formField->text(), -1))) {
        dialogs().warning(u"Forma de pagamento inválida"_s, u"Atenção"_s);
        focusAgain(formField);
        return false;
    }
    if (typedCode(formField->text(), 0) == 0) formField->setText(u"01"_s);
    return true;
}

// With items of 100.00, a discount of 10.00 and 30.00 received, the amount to pay is 90.00 and
// 60.00 is left, which is also put forward as the next amount received.
Currency showAmountLeft(const PaymentPanelControls& panel, Currency itemsTotal, Currency received) {
    panel.amountToPay->setValue(itemsTotal - panel.discount->value());
    const Currency restante = panel.amountToPay->value() - received;
    panel.remaining->setText(remainingText(restante));
    panel.received->setValue(restante);
    return restante;
}

// Gives the salesperson's commission, or nothing without a code or a match. The discount is
// enabled in each case, before these checks. An empty code leaves the name as it was, an unknown
// one clears it, and text that is no number is looked up as 1.
std::optional<Currency> showSalesperson(const PaymentPanelControls& panel) {
    panel.discount->setEnabled(true);
    if (panel.salesperson->text().trimmed().isEmpty()) return std::nullopt;
    Dataset& vendedor = *dmvend->tblvendedor;
    if (!vendedor.isActive()) vendedor.open();
    if (!vendedor.locate(u"FUN_CODIGO"_s, typedCode(panel.salesperson->text(), 1))) {
        panel.salespersonName->clear();
        return std::nullopt;
    }
    panel.salespersonName->setText(vendedor.fieldByName(u"FUN_NOME"_s).asString());
    return vendedor.fieldByName(u"FUN_COMISSAO"_s).asCurrency();
}

// CodigoSelecionado is zeroed first, so that a value above 0 after the search can only be a new
// choice and not one left from an earlier search. Otherwise the customer field keeps its code.
void searchPaymentCustomer(Form* screen, QLineEdit* customerCode) {
    ClienteBalcao = 1;
    CodigoSelecionado = 0;
    openScreen(u"Tfrmccli"_s, screen);
    if (CodigoSelecionado > 0) customerCode->setText(QString::number(CodigoSelecionado));
    customerCode->setFocus();
}

void openDocumentPayments(int number) {
    Dataset& payments = *dmvend->tblorcapg;
    payments.reopen({{u"emp"_s, 1}, {u"orc"_s, number}});
}

// Records one payment and moves the caller's received and restante along. With 100.00 to pay, a
// first 40.00 leaves them at 40.00 and 60.00, and a further 60.00 at 100.00 and 0.00; another call
// then returns NoPaymentLine and changes nothing.
int recordAmountReceived(const PaymentPanelControls& panel, Dataset& formas, int number, Currency& received,
                         Currency& restante) {
    // What was received already (a recalled order's payments) covers the
    // sale: the amount typed pays nothing of it and records no line.
    if (received > Currency() && !(restante > Currency())) return NoPaymentLine;
    // From the first payment on the discount is locked, as changing it would alter the total that
    // payment was counted against.
    panel.percent->setEnabled(false);
    panel.discount->setEnabled(false);
    if (ClienteBalcao == 0) ClienteBalcao = 1;
    PaymentFormTerms form;
    form.code = formas.fieldByName(u"FPG_CODIGO"_s).asInteger();
    form.description = formas.fieldByName(u"FPG_DESCRICAO"_s).asString();
    // The remaining amount passed here is the one from before this payment, so received and
    // restante must be updated only afterwards.
    const int order = recordPayment(*dmvend->juxdados, number, form, panel.received->value(), restante);
    received += panel.received->value();
    panel.receivedTotal->setText(counterMoney(received) + u' ');
    restante = panel.amountToPay->value() - received;
    panel.remaining->setText(remainingText(restante));
    // Reopened after the recording, so that the dataset is read with the new payment in it.
    openDocumentPayments(number);
    return order;
}

Currency showChange(const PaymentPanelControls& panel, Currency received, Currency amountToPay,
                    QLabel* amountToPayLabel, QLabel* changeLabel) {
    panel.received->setValue(received);
    // With nothing received, the sale on the header counts as paid exactly: a total of 50.00 less
    // a discount of 5.00 shows 45.00 as received.
    if (received.isZero() && counterHasHeader())
        panel.received->setValue(counterHeader().fieldByName(u"ONF_TOTAL"_s).asCurrency() -
                                 counterHeader().fieldByName(u"ORC_DESCONTO"_s).asCurrency());
    amountToPayLabel->setText(formatFloat(u"##,##0.00", amountToPay) + u' ');
    // Against the whole sale, as the received total is: on a recalled order
    // it holds the payments its closing took, which the amount shown to pay
    // (what is left of it) leaves out.
    const Currency change = changeFor(panel.received->value(), panel.amountToPay->value());
    panel.receivedTotal->setText(formatFloat(u"##,##0.00", panel.received->value()) + u' ');
    changeLabel->setText(formatFloat(u"##,##0.00", change) + u' ');
    return change;
}

// Readies the panel for the next sale. ClienteBalcao returns to 1, the same code takeTypedCustomer
// falls back to, and both discount fields are enabled again, which lifts the lock set by
// recordAmountReceived.
void clearAfterSale(const PaymentPanelControls& panel, QLabel* total, QLabel* discount, QLineEdit* customerLine,
                    QLineEdit* codeField) {
    leaveClosedSale();
    clearAmountLabels({total, discount});
    TextoSelecionado.clear();
    ClienteBalcao = 1;
    for (QLineEdit* edit :
         {customerLine, panel.salesperson, panel.observation, panel.unsavedObservation, codeField, panel.customerName})
        edit->clear();
    for (AmountEdit* edit : {panel.discount, panel.percent}) {
        edit->setValue(std::nullopt);
        edit->setEnabled(true);
    }
    panel.salespersonName->clear();
}

// The limits themselves are allowed: on items of 80.00 a discount of 0.00 or 80.00 passes, while
// 80.01 or a negative one does not. A refusal empties the percent too, since it may belong to the
// refused amount.
bool acceptTypedDiscount(const PaymentPanelControls& panel, Currency itemsTotal) {
    const Currency discount = panel.discount->value();
    if (!discount.isNegative() && !(discount > itemsTotal)) return true;
    dialogs().warning(u"O desconto não pode ser negativo nem passar do total dos produtos (R$ %1)."_s.arg(
                          formatFloat(u"###,##0.00", itemsTotal)),
                      u"Atenção"_s);
    for (AmountEdit* edit : {panel.discount, panel.percent}) edit->setValue(std::nullopt);
    panel.discount->setFocus();
    return false;
}

// Checks the amount, brings percent and amount into line, then either asks for the supervisor or
// shows the result. False means only a refused amount. True is also returned with the password
// panel just opened, and in that case showAmountToPay has not run.
bool leaveDiscount(const PaymentPanelControls& panel, Currency itemsTotal, Currency percentBase, const Dataset& formas,
                   const DiscountDisplays& displays, const std::function<void()>& showAmountToPay) {
    if (!acceptTypedDiscount(panel, itemsTotal)) return false;
    AmountEdit* percent = panel.percent;
    AmountEdit* discount = panel.discount;
    // Without a base there is no percentage to work out, so both fields go to zero.
    if (percentBase.isZero()) {
        percent->setValue(Currency());
        discount->setValue(Currency());
    }
    // A percentage already present stands; only a zero one is derived from the amount, so 15.00 on
    // a base of 300.00 gives 5. If it is still zero the amount is dropped. With the test that
    // follows, the two fields end up both zero or both filled.
    if (percent->value().isZero()) {
        percent->setValue(itemsTotal > Currency() && !percentBase.isZero() ? discount->value() * 100 / percentBase
                                                                            : Currency());
        if (percent->value().isZero()) discount->setValue(Currency());
    }
    if (discount->value().isZero()) percent->setValue(Currency());
    if (discountNeedsSupervisor(percent->value(), discount->value(), itemsTotal,
                                formas.fieldByName(u"FPG_DESCON"_s).asCurrency(),
                                formas.fieldByName(u"FPG_MINIMO"_s).asCurrency())) {
        askSupervisorPassword(displays.passwordPanel, displays.password, displays.where);
        return true;
    }
    // The discount given, not the one stored so far (stored at the closing).
    displays.discountTotal->setText(formatFloat(u"##,##0.00", discount->value()) + u' ');
    showAmountToPay();
    return true;
}

// Fills in the amount when the field holds nothing above zero. With 100.00 to pay it becomes
// 100.00 before any payment, and 60.00 once 40.00 has been received.
void settleTypedAmount(const PaymentPanelControls& panel, Currency received, Currency restante) {
    // Nothing typed is what is still to pay: the whole amount again after a
    // first payment would be handed back as change.
    if (!(panel.received->value() > Currency()))
        panel.received->setValue(received > Currency() ? restante : panel.amountToPay->value());
}

// The refusal arrives as the text to show, and an empty text means the amount is allowed.
bool keptPaymentsAllow(const KeptPayments& kept, Currency toPay) {
    const QString refusal = belowKeptRefusal(kept, toPay);
    if (refusal.isEmpty()) return true;
    dialogs().warning(refusal, u"Atenção"_s);
    return false;
}

// Goes through the screen's own closing steps without the operator. The received field is set to
// zero between them, so that leaveReceived starts with no amount typed. If a document is open
// afterwards the panel is left alone; otherwise giveUp ends the attempt.
void closeComandaTab(const PaymentPanelControls& panel, const ComandaClosingSteps& steps) {
    steps.leaveForm();
    panel.received->setValue(Currency());
    steps.leaveReceived();
    if (steps.documentOpen()) return;
    steps.giveUp();
}

// Applies only to a header of type L. Cancelling the question counts as an empty name, which still
// replaces the customer name, and the focus moves to the salesperson in both cases.
void askQuoteModelName(const PaymentPanelControls& panel) {
    if (!counterHasHeader() || counterHeader().fieldByName(u"ORC_TIPO"_s).asString() != u"L") return;
    const QString model = dialogs()
                              .input(u"Entrada de dados"_s, u"Digite o nome do Modelo de Orçamento"_s)
                              .value_or(QString())
                              .trimmed()
                              .toUpper();
    panel.customerName->setText(model);
    panel.salesperson->setFocus();
}

// Two names are in use here: the header stores the one in the panel, which the operator may have
// changed, while the customer line shows the one from tblcliente. That dataset must therefore
// already hold this customer. Without a header only the line is updated.
void storePaymentCustomer(const PaymentPanelControls& panel, int code, QLineEdit* customerLine) {
    if (counterHasHeader()) {
        counterHeader().edit();
        counterHeader().fieldByName(u"CLI_CODIGO"_s).setValue(code);
        counterHeader().fieldByName(u"ORC_NOME"_s).setValue(panel.customerName->text().trimmed().left(30));
        counterHeader().post();
    }
    Dataset& customer = *dmvend->tblcliente;
    const QString name = customer.isEmpty() ? QString() : customer.fieldByName(u"CLI_NOME"_s).asString();
    customerLine->setText(QString::number(code) + u" - "_s + name.trimmed().left(30));
}

// Only opens the panel and returns at once; the password is typed later. Raising it keeps sibling
// widgets from covering it, and clearing the field removes what an earlier request left.
void askSupervisorPassword(QWidget* passwordPanel, QLineEdit* password, const QPoint& where) {
    passwordPanel->move(where);
    passwordPanel->show();
    passwordPanel->raise();
    password->clear();
    password->setFocus();
}

// Clears the password before hiding the panel, so it does not stay in the field. With gLiberado at
// 0 the focus returns to the discount; otherwise it is left for the caller to place.
void leaveSupervisorPassword(Form* screen, QWidget* passwordPanel, QLineEdit* password, QWidget* discount) {
    screen->setKeyPreview(true);
    password->clear();
    passwordPanel->hide();
    if (gLiberado == 0) discount->setFocus();
}

// True means the key was used up here, false that the caller should handle it as usual. F7 works
// wherever the focus is, while the other keys depend on the focused field, so F2 searches a
// customer in one field and calls customerForForm in another.
bool paymentPanelKey(const QKeyEvent& event, const QWidget* focused, const PaymentPanelControls& panel,
                     const PaymentKeyActions& actions) {
    const int key = event.key();
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    if (key == Qt::Key_F7) {
        actions.instalments();
        return true;
    }
    if ((focused == panel.customerCode || focused == panel.form) && ctrl && key == Qt::Key_F10) {
        actions.quote->setChecked(!actions.quote->isChecked());
        actions.codeField->setFocus();
        return true;
    }
    if (key == Qt::Key_F2 && focused == panel.customerCode) {
        actions.searchCustomer();
        return true;
    }
    if (key == Qt::Key_F2 && focused == panel.form) {
        actions.customerForForm();
        return true;
    }
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are tested.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focused == actions.instalmentsGrid) {
        actions.instalmentsDone();
        return true;
    }
    return false;
}
