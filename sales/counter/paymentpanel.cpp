#include "sales/counter/paymentpanel.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/paymentrules.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QString money(Currency value) { return formatFloat(u"###,##0.00", value); }

}  // namespace

int typedCode(const QString& text, int otherwise) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : otherwise;
}

QString remainingText(Currency restante) { return u"Restante R$ "_s + money(restante); }

bool locateTypedForm(Dataset& formas, QLineEdit* formField) {
    if (!formas.locate(u"FPG_CODIGO"_s, typedCode(formField->text(), -1))) {
        dialogs().warning(u"Forma de pagamento inválida"_s, u"Atenção"_s);
        // Once the focus has finished moving away from the field.
        QTimer::singleShot(0, formField, [formField] { formField->setFocus(); });
        return false;
    }
    if (typedCode(formField->text(), 0) == 0) formField->setText(u"01"_s);
    return true;
}

Currency showAmountLeft(const PaymentPanelControls& panel, Currency itemsTotal, Currency received) {
    panel.amountToPay->setValue(itemsTotal - panel.discount->value());
    const Currency restante = panel.amountToPay->value() - received;
    panel.remaining->setText(remainingText(restante));
    panel.received->setValue(restante);
    return restante;
}

void showSalesperson(const PaymentPanelControls& panel) {
    panel.discount->setEnabled(true);
    if (panel.salesperson->text().trimmed().isEmpty()) return;
    Dataset& vendedor = *dmvend->tblvendedor;
    if (!vendedor.isActive()) vendedor.open();
    panel.salespersonName->setText(vendedor.locate(u"FUN_CODIGO"_s, typedCode(panel.salesperson->text(), 1))
                                       ? vendedor.fieldByName(u"FUN_NOME"_s).asString()
                                       : QString());
}

void searchPaymentCustomer(Form* screen, QLineEdit* customerCode) {
    ClienteBalcao = 1;
    CodigoSelecionado = 0;
    openScreen(u"Tfrmccli"_s, screen);
    if (CodigoSelecionado > 0) customerCode->setText(QString::number(CodigoSelecionado));
    customerCode->setFocus();
}

void openDocumentPayments(int number) {
    Dataset& payments = *dmvend->tblorcapg;
    payments.close();
    payments.setParam(u"emp"_s, 1);
    payments.setParam(u"orc"_s, number);
    payments.open();
}

int recordAmountReceived(const PaymentPanelControls& panel, Dataset& formas, int number, Currency& received,
                         Currency& restante) {
    panel.percent->setEnabled(false);
    panel.discount->setEnabled(false);
    if (ClienteBalcao == 0) ClienteBalcao = 1;
    PaymentFormTerms form;
    form.code = formas.fieldByName(u"FPG_CODIGO"_s).asInteger();
    form.description = formas.fieldByName(u"FPG_DESCRICAO"_s).asString();
    const int order = recordPayment(*dmvend->juxdados, number, form, panel.received->value(), restante);
    received += panel.received->value();
    panel.receivedTotal->setText(money(received) + u' ');
    restante = panel.amountToPay->value() - received;
    panel.remaining->setText(remainingText(restante));
    openDocumentPayments(number);
    return order;
}

Currency showChange(const PaymentPanelControls& panel, Currency received, Currency amountToPay,
                    QLabel* amountToPayLabel, QLabel* changeLabel) {
    panel.received->setValue(received);
    Dataset& header = *dmvend->tblorca;
    if (received.isZero() && header.isActive() && !header.isEmpty())
        panel.received->setValue(header.fieldByName(u"ONF_TOTAL"_s).asCurrency() -
                                 header.fieldByName(u"ORC_DESCONTO"_s).asCurrency());
    amountToPayLabel->setText(formatFloat(u"##,##0.00", amountToPay) + u' ');
    const Currency change = changeFor(panel.received->value(), amountToPay);
    panel.receivedTotal->setText(formatFloat(u"##,##0.00", panel.received->value()) + u' ');
    changeLabel->setText(formatFloat(u"##,##0.00", change) + u' ');
    return change;
}

void clearPaymentPanel(const PaymentPanelControls& panel) {
    for (QLineEdit* edit : {panel.salesperson, panel.observation, panel.unsavedObservation, panel.customerName})
        edit->clear();
    for (AmountEdit* edit : {panel.discount, panel.percent}) {
        edit->setValue(std::nullopt);
        edit->setEnabled(true);
    }
    panel.salespersonName->clear();
}
