#include "sales/counter/instalmentpanel.h"

#include "app/datamodule.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "sales/counter/paymentrules.h"

#include <QDateEdit>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

Dataset& header() { return *dmvend->tblorca; }
Dataset& customer() { return *dmvend->tblcliente; }
Dataset& instalments() { return *dmvend->tblpagamento; }
bool hasHeader() { return header().isActive() && !header().isEmpty(); }
Currency headerAmount(const QString& field) { return hasHeader() ? header().fieldByName(field).asCurrency() : Currency(); }

}  // namespace

void openDocumentInstalments(int number) {
    instalments().close();
    instalments().setParam(u"emp"_s, 1);
    instalments().setParam(u"orc"_s, number);
    instalments().open();
}

PaymentFormTerms currentPaymentForm(Dataset& formas) {
    if (!formas.isActive() || formas.isEmpty()) return {};
    return {formas.fieldByName(u"FPG_CODIGO"_s).asInteger(), formas.fieldByName(u"FPG_DESCRICAO"_s).asString(),
            formas.fieldByName(u"FPG_CREDITO"_s).asString(), formas.fieldByName(u"FPG_PARCELAS"_s).asInteger(),
            formas.fieldByName(u"FPG_DIA"_s).asInteger()};
}

BillingWindow customerBillingWindow(int number) {
    if (customer().isEmpty()) return {};
    const auto field = [](const QString& name) { return customer().fieldByName(name).asInteger(); };
    const QString n = QString::number(number);
    return {field(u"CLI_INIFAT"_s + n), field(u"CLI_FIMFAT"_s + n), field(u"CLI_DIAV"_s + n)};
}

void moveCustomerBillingDate() {
    if (customer().isEmpty() || dmvend->tblcfo->fieldByName(u"CFO_RECEBER"_s).asString() != u"S") return;
    const std::optional<QDate> billing =
        billingDateOnInstalments(customer().fieldByName(u"CLI_VENCIMENTO"_s).asDate(), QDate::currentDate());
    if (!billing) return;
    dmvend->juxdados->execute(
        u"update cliente set cli_vencimento = :venc where cli_codigo = :cli"_s,
        {{u"venc"_s, QDateTime(*billing, QTime())}, {u"cli"_s, customer().fieldByName(u"CLI_CODIGO"_s).value()}});
    customer().refresh();
}

TypedPlan typedPlanFromPanel(const QLineEdit* count, const QLineEdit* graceDays, const QDateEdit* firstDue,
                             Dataset& formas, Currency restante) {
    TypedPlan plan;
    plan.saleDate = hasHeader() ? header().fieldByName(u"ORC_DATA"_s).asDate() : QDate::currentDate();
    plan.downPayment = headerAmount(u"ORC_VPROPRIO"_s);
    plan.financed = headerAmount(u"ORC_VFINAN"_s);
    plan.restante = restante;
    plan.count = count->text();
    plan.graceDays = graceDays->text();
    plan.firstDue = firstDue->date();
    plan.form = currentPaymentForm(formas);
    return plan;
}

void includeOrSaveInstalment(const InstalmentRowEditors& panel, int number, const QList<DBEdit*>& editable,
                             const std::function<void()>& posted) {
    if (panel.include->text() == u"&Incluir"_s) {
        panel.include->setText(u"&Gravar"_s);
        if (!instalments().isActive()) openDocumentInstalments(number);
        instalments().last();
        const int order = instalments().isEmpty() ? 0 : instalments().fieldByName(u"PAG_ORDEM"_s).asInteger();
        instalments().append();
        panel.grid->setEnabled(false);
        for (DBEdit* field : editable) field->setEnabled(true);
        instalments().fieldByName(u"EMP_NUMERO"_s).setValue(1);
        instalments().fieldByName(u"ORC_NUMERO"_s).setValue(number);
        instalments().fieldByName(u"PAG_ORDEM"_s).setValue(order + 1);
        panel.dueDate->setFocus();
        return;
    }
    panel.include->setText(u"&Incluir"_s);
    if (dialogs().confirm(u"Deseja gravar os dados do pagamento?"_s, u"Confirmação"_s)) {
        instalments().post();
        posted();
        instalments().next();
    } else {
        instalments().cancel();
    }
    for (DBEdit* field : panel.all()) field->setEnabled(false);
    panel.grid->setEnabled(true);
    panel.grid->setFocus();
}

void editInstalment(const InstalmentRowEditors& panel, bool holderEditable) {
    if (!instalments().isActive() || instalments().isEmpty()) return;
    panel.include->setText(u"&Gravar"_s);
    panel.grid->setEnabled(false);
    for (DBEdit* field : {panel.dueDate, panel.amount, panel.document}) field->setEnabled(true);
    panel.holder->setEnabled(holderEditable);
    instalments().edit();
    panel.dueDate->setFocus();
}

void deleteInstalment(const InstalmentRowEditors& panel, const std::function<void()>& deleted) {
    if (dialogs().confirm(u"Deseja excluir esses dados de pagamento?"_s, u"Confirmação"_s) &&
        instalments().isActive() && !instalments().isEmpty())
        instalments().deleteRecord();
    deleted();
    panel.include->setFocus();
}
