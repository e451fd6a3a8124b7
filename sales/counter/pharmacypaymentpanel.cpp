// Tfrmbalcao0 with payment conditions and card payments (the pharmacy's
// payment): the condition of each payment form, the automatic discount, the
// card window for card payments, the down payment and instalment value of
// the instalment panel, and what its closing and closing the screen do.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterclosing.h"
#include "sales/counter/countercredit.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/customercheck.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/paymentpanel.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/pharmacypayment.h"
#include "sales/counter/saleclosing.h"
#include "sales/counter/weighingdocument.h"
#include "sales/counter/solucard/solucardrun.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <memory>

using namespace Qt::StringLiterals;

void Tfrmbalcao0::selectCondition() {
    Condicao = conditionOfForm(counterDatabase(), tblformas->fieldByName(u"FPG_CODIGO"_s).asInteger());
    Edit6->setText(QString::number(Condicao.parcelas));
    Edit7->setText(QString::number(Condicao.dia));
}

void Tfrmbalcao0::applyAutomaticDiscount() {
    const AutoDiscount discount = autoDiscount(tblformas->fieldByName(u"FPG_AUTODESC"_s).asCurrency(),
                                               tbltotitensp->fieldByName(u"TOTAL"_s).asCurrency(),
                                               tbltotitensp->fieldByName(u"TOTV"_s).asCurrency(), Restante);
    jvperdes->setValue(discount.percent);
    if (discount.amount) jvdesconto->setValue(*discount.amount);
}

// A sale on account: never a quote, and the credit limit when the shop keeps
// accounts (CADERNO "S"); the block and overdue checks ran with the customer.
void Tfrmbalcao0::conditionCreditChecks() {
    CheckBox1->setChecked(false);
    const Currency vproprio =
        counterHasHeader() ? counterHeader().fieldByName(u"ORC_VPROPRIO"_s).asCurrency() : Currency();
    if (!checkCurrentCustomerLimit(counterDatabase(), tbltotitens->fieldByName(u"TOTAL"_s).asCurrency(), vproprio,
                                   gCaderno))
        return;
    Panel2->hide();
    Panel5->setEnabled(true);
    Edit9->setFocus();
}

// The customer once loaded: a blocked one is told (the sale may go on);
// then, with the overdue check off (VENCIDOS 18000 or more), the usual form
// or the credit limit of a sale on account; else the overdue check.
void Tfrmbalcao0::conditionCustomerChecks() {
    Dataset& customer = *dmvend->tblcliente;
    if (customer.fieldByName(u"CLI_SITUACAO"_s).asString() == u"S" &&
        customer.fieldByName(u"CLI_LIBERA"_s).asInteger() == 0) {
        dialogs().warning(u"Procurar a Administração!"_s, u"Aviso"_s);
        Edit9->setFocus();
    }
    if (gVencidos >= VencidosDesligado) {
        if (!onAccount()) {
            const int usual = customer.fieldByName(u"FPG_FORMAPG"_s).asInteger();
            if (usual > 0) edit3->setText(QString::number(usual));
        } else {
            const Currency vproprio =
                counterHasHeader() ? counterHeader().fieldByName(u"ORC_VPROPRIO"_s).asCurrency() : Currency();
            if (checkCurrentCustomerLimit(counterDatabase(), tbltotitens->fieldByName(u"TOTAL"_s).asCurrency(),
                                          vproprio, u"S"_s)) {
                Panel2->hide();
                Panel5->setEnabled(true);
                Edit9->setFocus();
            }
        }
    } else if (checkCurrentCustomerOverdue(counterDatabase())) {
        ClienteBalcao = 1;
        loadCustomer(1);
        if (Panel5->isVisible()) Edit9->setFocus();
    }
}

int Tfrmbalcao0::openCardWindow(int mode) {
    std::unique_ptr<Form> window(createScreen(u"Tfrmsolucard"_s));
    if (!window) return CardFailed;
    window->setProperty("modo", mode);
    if (mode == 1) window->setProperty("valorRecebido", QVariant::fromValue(recebido->value()));
    window->showModal(this);
    const QVariant result = window->property("resultado");
    return result.isValid() ? result.toInt() : CardFailed;
}

// The provider authorises the amount of the payment row `order`, recorded
// already; answers whether it did (or the operator sold without authorising).
bool Tfrmbalcao0::authoriseCard(int order) {
    // The provider is asked for the amount of the row it is shown.
    Dataset& payments = *dmvend->tblorcapg;
    if (!payments.locate(u"OPG_ORDEM"_s, order)) {
        payments.refresh();
        if (!payments.locate(u"OPG_ORDEM"_s, order)) return false;
    }
    OrigemChamada = u"BALCAO"_s;
    return openCardWindow(1) == CardOk;
}

void Tfrmbalcao0::DBGrid2Delete() {
    Dataset& payments = *dmvend->tblorcapg;
    if (!payments.isActive() || payments.isEmpty()) return;
    if (dialogs().ask(u"Confirma a exclusão deste pagamento?"_s, u"Exclusão"_s, DialogButtons::YesNo,
                      DialogIcon::Question, Answer::No) == Answer::Yes) {
        // The form typed in the panel stays the current one once the deleted
        // row's form has been looked at.
        const QVariant typed = tblformas->fieldByName(u"FPG_CODIGO"_s).value();
        const bool card = tblformas->locate(u"FPG_CODIGO"_s, payments.fieldByName(u"FPG_CODIGO"_s).value()) &&
                          tblformas->fieldByName(u"COD_OPERADORA"_s).asInteger() >= 1;
        const bool authorised = !payments.fieldByName(u"FPG_AUTORIZA"_s).asString().trimmed().isEmpty();
        const auto keepTypedForm = qScopeGuard([this, typed] { tblformas->locate(u"FPG_CODIGO"_s, typed); });
        // A card payment the provider authorised goes only once it has
        // cancelled it; one sold without authorising has nothing there.
        if (!card || !authorised || openCardWindow(2) == CardOk) {
            const int order = payments.fieldByName(u"OPG_ORDEM"_s).asInteger();
            // The down payment's money given back, the sale has no down payment.
            if (order == DownPaymentOrder) {
                dropDownPayment(counterDatabase(), NumeroOrcamento, CurrencyEdit1->value());
                if (counterHasHeader()) counterHeader().refresh();
                reopenInstalments();
            } else {
                deletePayment(counterDatabase(), NumeroOrcamento, order);
            }
            // What is still to receive follows the rows that remain.
            AtualizaRestante();
        }
    }
    edit3->setFocus();
}

void Tfrmbalcao0::DBEdit3Exit() {
    if (!counterHasHeader()) return;
    if (counterHeader().state() == Dataset::State::Browse) counterHeader().edit();
    counterHeader()
        .fieldByName(u"ORC_VFINAN"_s)
        .setValue(CurrencyEdit1->value() - counterHeader().fieldByName(u"ORC_VPROPRIO"_s).asCurrency());
    counterHeader().post();
    const Currency vproprio = counterHeader().fieldByName(u"ORC_VPROPRIO"_s).asCurrency();
    if (checkCurrentCustomerLimit(counterDatabase(), tbltotitens->fieldByName(u"TOTAL"_s).asCurrency(), vproprio,
                                  u"S"_s)) {
        Panel2->hide();
        Panel5->setEnabled(true);
        Edit9->setFocus();
    }
}

bool Tfrmbalcao0::takeDownPaymentForm(std::optional<PaymentFormTerms>& form) {
    form.reset();
    downPaymentFormName->clear();
    if (!counterHasHeader() || !(counterHeader().fieldByName(u"ORC_VPROPRIO"_s).asCurrency() > Currency())) return true;
    // A blank or zero code reads as the counter's first form, as "Forma Pagto" does.
    const int code = typedCode(downPaymentForm->text(), 0);
    form = downPaymentFormOf(counterDatabase(), code == 0 ? 1 : code);
    if (form) {
        downPaymentFormName->setText(form->description);
        return true;
    }
    dialogs().warning(InvalidDownPaymentForm, u"Atenção"_s);
    focusAgain(downPaymentForm);
    return false;
}

// Going back to the amount checks nothing yet.
void Tfrmbalcao0::downPaymentFormExit(QWidget* next) {
    if (next == DBEdit3 || !Panel2->isVisible()) return;
    std::optional<PaymentFormTerms> form;
    takeDownPaymentForm(form);
}

void Tfrmbalcao0::editparExit(QWidget* next) { JvDateEdit2Exit(next); }

// "&Parcelar Venda": the plan by conditions of the payments recorded (a
// down payment taken is the plan's own), then the down payment first.
void Tfrmbalcao0::conditionPlanClick() {
    openHeader(NumeroOrcamento);
    if (hasPaymentsBesideDownPayment(counterDatabase(), NumeroOrcamento)) ParcelasPorForma();
    reopenInstalments();
    if (counterHasHeader() && counterHeader().state() == Dataset::State::Browse) counterHeader().edit();
    if (typedCode(downPaymentForm->text(), 0) == 0) downPaymentForm->setText(u"1"_s);
    Panel2->move(240, 36);
    Panel2->show();
    Panel2->raise();
    DBEdit3->setFocus();
    Panel5->setEnabled(false);
}

bool Tfrmbalcao0::quoteModelTicked() const {
    const QCheckBox* model = findChild<QCheckBox*>(u"CheckBox2"_s);
    return model && model->isChecked();
}

void Tfrmbalcao0::conditionClosing(SaleClosingInput& input) {
    input.model = quoteModelTicked();
    preparePharmacyClosing(input);
}

// The order print by the company's SONOTA: "N" or "P" offers it; the sale
// is closed whatever the print does.
void Tfrmbalcao0::printBySonota() {
    const QString sonota = dmvend->tblempresa->fieldByName(u"SONOTA"_s).asString();
    if ((sonota != u"N" && sonota != u"P") || gViasBobina <= 0) return;
    if (dialogs().ask(u"Deseja imprimir o pedido?"_s, u"Confirmação"_s, DialogButtons::YesNo) != Answer::Yes) return;
    printClosedSale([this] { impedido(); });
}

// Closing the screen: with TIPOCARNE 1 the document keeps its net total;
// else a sale with items goes as "&Desistir" takes it (a new sale is
// removed, its card payments cancelled first; a recalled one stays).
bool Tfrmbalcao0::closeQueryRemovesNewSale() {
    if (settings_.tipoCarne == 1) {
        if (NumeroOrcamento > 0) storeCounterDocumentTotal(counterDatabase(), NumeroOrcamento, true);
        return true;
    }
    Dataset& items = *dmvend->tblitensorca;
    if (items.isActive() && !items.isEmpty()) btndesistirClick();
    return true;
}
