#include "sales/counter/instalmentpanel.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/make.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/panelcontrols.h"
#include "sales/counter/paymentpanel.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/recalledorder.h"
#include "sales/counter/saleclosing.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Dataset& instalmentsTable() { return *dmvend->tblpagamento; }
Currency headerAmount(const QString& field) {
    return counterHasHeader() ? counterHeader().fieldByName(field).asCurrency() : Currency();
}

}  // namespace

InstalmentRowEditors InstalmentPanelControls::instalmentEditors() const {
    return {BTNINCLUIR, DBGrid1, DBEVENCIMENTO, DBEVALOR, DBEdit4, DBEdit6};
}

QGridLayout* buildInstalmentControls(QWidget* panel, QObject* owner, const InstalmentPanelLayout& layout,
                                     InstalmentPanelControls& m) {
    auto* column = new QVBoxLayout(panel);
    auto* plan = new QGridLayout;
    m.Edit6 = make<QLineEdit>(panel, u"Edit6"_s);
    m.Edit7 = make<QLineEdit>(panel, u"Edit7"_s);
    m.JvDateEdit2 = make<QDateEdit>(panel, u"JvDateEdit2"_s);
    m.JvDateEdit2->setCalendarPopup(true);
    m.JvDateEdit2->setDisplayFormat(u"dd/MM/yyyy"_s);
    m.JvDateEdit2->setDate(shopToday());
    plan->addWidget(new QLabel(u"Número de Parcelas"_s, panel), 0, 0);
    plan->addWidget(new QLabel(u"Carência"_s, panel), 0, 1);
    plan->addWidget(new QLabel(u"Dia p/ o Vencimento"_s, panel), 0, 2);
    plan->addWidget(m.Edit6, 1, 0);
    plan->addWidget(m.Edit7, 1, 1);
    plan->addWidget(m.JvDateEdit2, 1, 2);
    column->addLayout(plan);
    m.GroupBox3 = make<QGroupBox>(panel, u"GroupBox3"_s);
    if (!layout.groupTitle.isEmpty()) m.GroupBox3->setTitle(layout.groupTitle);
    auto* group = new QGridLayout(m.GroupBox3);
    auto* source = new DataSource(dmvend->tblpagamento, owner);
    m.DBGrid1 = make<DBGrid>(m.GroupBox3, u"DBGrid1"_s, source);
    m.DBGrid1->setReadOnly(true);
    QList<GridColumn> columns{{u"PAG_VENCIMENTO"_s, u"Vencimento"_s, 110},
                              {u"PAG_VALOR"_s, u"Valor"_s, 110},
                              {u"PAG_DOCUMENTO"_s, u"Documento"_s, 110}};
    if (layout.holderColumn) columns.append({u"PAG_TITULAR"_s, u"Titular"_s, 200});
    m.DBGrid1->setColumns(columns);
    m.DBGrid1->horizontalHeader()->setSectionResizeMode(int(columns.size()) - 1, QHeaderView::Stretch);
    const auto button = [&](const QString& name, const QString& text) {
        return make<QPushButton>(m.GroupBox3, name, text);
    };
    if (layout.includeFirst) m.BTNINCLUIR = button(u"BTNINCLUIR"_s, u"&Incluir"_s);
    m.btnalterar = button(u"btnalterar"_s, u"&Alterar"_s);
    m.btnexcluir = button(u"btnexcluir"_s, u"&Excluir"_s);
    if (!layout.includeFirst) m.BTNINCLUIR = button(u"BTNINCLUIR"_s, u"&Incluir"_s);
    m.DBEVENCIMENTO = make<DBEdit>(m.GroupBox3, u"DBEVENCIMENTO"_s, source, u"PAG_VENCIMENTO"_s);
    m.DBEVENCIMENTO->setMaxLength(10);
    m.DBEVALOR = make<DBEdit>(m.GroupBox3, u"DBEVALOR"_s, source, u"PAG_VALOR"_s);
    m.DBEdit4 = make<DBEdit>(m.GroupBox3, u"DBEdit4"_s, source, u"PAG_DOCUMENTO"_s);
    m.DBEdit6 = make<DBEdit>(m.GroupBox3, u"DBEdit6"_s, source, u"PAG_TITULAR"_s);
    // A cheque's holder goes on its receivable, which "Cheques Recebidos"
    // looks up in capitals.
    dmvend->tblpagamento->defineField(u"PAG_TITULAR"_s).setCharCase(CharCase::Upper);
    group->addWidget(m.DBGrid1, 0, 0, 1, 4);
    const int shift = layout.includeFirst ? 1 : 0;
    if (layout.includeFirst) group->addWidget(m.BTNINCLUIR, 1, 0);
    group->addWidget(m.btnalterar, 1, shift);
    group->addWidget(m.btnexcluir, 1, 1 + shift);
    if (!layout.includeFirst) group->addWidget(m.BTNINCLUIR, 1, 3);
    int at = 0;
    for (auto [text, edit] : {std::pair{u"Vencimento"_s, m.DBEVENCIMENTO}, std::pair{u"Valor"_s, m.DBEVALOR},
                              std::pair{u"Documento"_s, m.DBEdit4}, std::pair{u"Titular"_s, m.DBEdit6}}) {
        group->addWidget(new QLabel(text, m.GroupBox3), 2, at);
        group->addWidget(edit, 3, at++);
        edit->setEnabled(false);
    }
    column->addWidget(m.GroupBox3, 1);
    chainTabOrder({m.Edit6, m.Edit7, m.JvDateEdit2, m.DBGrid1});
    return plan;
}

void reopenCounterInstalments(int number) { instalmentsTable().reopen({{u"emp"_s, 1}, {u"orc"_s, number}}); }

PaymentFormTerms currentPaymentForm(Dataset& formas) {
    if (!formas.isActive() || formas.isEmpty()) return {};
    return {formas.fieldByName(u"FPG_CODIGO"_s).asInteger(), formas.fieldByName(u"FPG_DESCRICAO"_s).asString(),
            formas.fieldByName(u"FPG_CREDITO"_s).asString(), formas.fieldByName(u"FPG_PARCELAS"_s).asInteger(),
            formas.fieldByName(u"FPG_DIA"_s).asInteger()};
}

BillingWindow customerBillingWindow(int number) {
    if (counterCustomer().isEmpty()) return {};
    const auto field = [](const QString& name) { return counterCustomer().fieldByName(name).asInteger(); };
    const QString n = QString::number(number);
    return {field(u"CLI_INIFAT"_s + n), field(u"CLI_FIMFAT"_s + n), field(u"CLI_DIAV"_s + n)};
}

void moveCustomerBillingDate(int number) {
    if (counterCustomer().isEmpty() || saleCfop(*dmvend->juxdados, number).receber != u"S") return;
    const std::optional<QDate> billing =
        billingDateOnInstalments(counterCustomer().fieldByName(u"CLI_VENCIMENTO"_s).asDate(), shopToday());
    if (!billing) return;
    dmvend->juxdados->execute(u"update cliente set cli_vencimento = :venc where cli_codigo = :cli"_s,
                              {{u"venc"_s, QDateTime(*billing, QTime())},
                               {u"cli"_s, counterCustomer().fieldByName(u"CLI_CODIGO"_s).value()}});
    counterCustomer().refresh();
}

TypedPlan typedPlanFromPanel(const QLineEdit* count, const QLineEdit* graceDays, const QDateEdit* firstDue,
                             Dataset& formas, Currency restante) {
    TypedPlan plan;
    plan.saleDate = counterHasHeader() ? counterHeader().fieldByName(u"ORC_DATA"_s).asDate() : shopToday();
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
        if (!instalmentsTable().isActive()) reopenCounterInstalments(number);
        instalmentsTable().last();
        const int order = instalmentsTable().isEmpty() ? 0 : instalmentsTable().fieldByName(u"PAG_ORDEM"_s).asInteger();
        instalmentsTable().append();
        panel.grid->setEnabled(false);
        for (DBEdit* field : editable) field->setEnabled(true);
        instalmentsTable().fieldByName(u"EMP_NUMERO"_s).setValue(1);
        instalmentsTable().fieldByName(u"ORC_NUMERO"_s).setValue(number);
        instalmentsTable().fieldByName(u"PAG_ORDEM"_s).setValue(order + 1);
        panel.dueDate->setFocus();
        return;
    }
    panel.include->setText(u"&Incluir"_s);
    if (dialogs().confirm(u"Deseja gravar os dados do pagamento?"_s, u"Confirmação"_s)) {
        instalmentsTable().post();
        posted();
        instalmentsTable().next();
    } else {
        instalmentsTable().cancel();
    }
    for (DBEdit* field : panel.all()) field->setEnabled(false);
    panel.grid->setEnabled(true);
    panel.grid->setFocus();
}

namespace {

// The current row is one a recalled order was closed with (its order up to
// `lastKept`): it is refused, by its amount and due date.
bool refusedAsKept(int lastKept) {
    Dataset& rows = instalmentsTable();
    if (rows.fieldByName(u"PAG_ORDEM"_s).asInteger() > lastKept) return false;
    dialogs().error(keptInstalmentRefusal(rows.fieldByName(u"PAG_VALOR"_s).asCurrency(),
                                          rows.fieldByName(u"PAG_VENCIMENTO"_s).asDate()));
    return true;
}

}  // namespace

void editInstalment(const InstalmentRowEditors& panel, bool holderEditable, int lastKept) {
    if (!instalmentsTable().isActive() || instalmentsTable().isEmpty() || refusedAsKept(lastKept)) return;
    panel.include->setText(u"&Gravar"_s);
    panel.grid->setEnabled(false);
    for (DBEdit* field : {panel.dueDate, panel.amount, panel.document}) field->setEnabled(true);
    panel.holder->setEnabled(holderEditable);
    instalmentsTable().edit();
    panel.dueDate->setFocus();
}

void deleteInstalment(const InstalmentRowEditors& panel, int lastKept, const std::function<void()>& deleted) {
    if (instalmentsTable().isActive() && !instalmentsTable().isEmpty() && refusedAsKept(lastKept)) return;
    if (dialogs().confirmDeletion(u"Deseja excluir esses dados de pagamento?"_s) && instalmentsTable().isActive() &&
        !instalmentsTable().isEmpty())
        instalmentsTable().deleteRecord();
    deleted();
    panel.include->setFocus();
}
