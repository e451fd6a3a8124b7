/*
 * Builds the instalments part of a sale closing panel and maintains the rows of tblpagamento,
 * which belong to company 1 and one document number. Some functions gather the typed plan, payment
 * form and customer billing data into plain values for the payment rules. The others edit single
 * rows, with the caption of the include button as the editing state: "&Gravar" means a row is
 * open, and the next press saves or cancels it. When a plan total is given, a changed amount is
 * balanced against other instalments before it is posted. Rows up to lastKept are refused for
 * editing and deletion.
 */
#include "sales/counter/instalmentpanel.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"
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

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

Dataset& instalmentsTable() { return *dmvend->tblpagamento; }
// Without a header the amount counts as zero, so callers need no check of their own.
Currency headerAmount(const QString& field) {
    return counterHasHeader() ? counterHeader().fieldByName(field).asCurrency() : Currency();
}

}  // namespace

// The values are matched by position. The four edits share one type, so swapping two would still
// compile and make the wrong field editable.
InstalmentRowEditors InstalmentPanelControls::instalmentEditors() const {
    return {BTNINCLUIR, DBGrid1, DBEVENCIMENTO, DBEVALOR, DBEdit4, DBEdit6};
}

// The controls belong to the panel, but the data source belongs to `owner`. The returned grid
// holds the plan fields, so the caller can add its own controls beside them. The panel must not
// have a layout yet, as Qt won't install a second one.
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
    // The last column takes the spare width: index 2 with the three basic columns, 3 when the
    // holder column is added.
    m.DBGrid1->horizontalHeader()->setSectionResizeMode(int(columns.size()) - 1, QHeaderView::Stretch);
    const auto button = [&](const QString& name, const QString& text) {
        return make<QPushButton>(m.GroupBox3, name, text);
    };
    // Qt's default tab order follows creation order, so the include button is created before or
    // after the other two to match its place on the panel.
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
    // With the include button first, the three buttons fill columns 0, 1 and 2. Otherwise alter
    // and delete take 0 and 1, and include stands apart in column 3.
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
        // The fields stay disabled until a row is opened by including or altering, so that a
        // stored instalment can't be typed over by accident.
        edit->setEnabled(false);
    }
    column->addWidget(m.GroupBox3, 1);
    chainTabOrder({m.Edit6, m.Edit7, m.JvDateEdit2, m.DBGrid1});
    return plan;
}

void reopenCounterInstalments(int number) { instalmentsTable().reopen({{u"emp"_s, 1}, {u"orc"_s, number}}); }

// The current row of `formas` is taken as the chosen form; with none, default terms are returned.
// The values are matched to PaymentFormTerms by position.
PaymentFormTerms currentPaymentForm(Dataset& formas) {
    if (!formas.isActive() || formas.isEmpty()) return {};
    return {formas.fieldByName(u"FPG_CODIGO"_s).asInteger(), formas.fieldByName(u"FPG_DESCRICAO"_s).asString(),
            formas.fieldByName(u"FPG_CREDITO"_s).asString(), formas.fieldByName(u"FPG_PARCELAS"_s).asInteger(),
            formas.fieldByName(u"FPG_DIA"_s).asInteger()};
}

// `number` is part of the field names, not a document number: 2 reads CLI_INIFAT2, CLI_FIMFAT2 and
// CLI_DIAV2. Without a customer the window is a default one.
BillingWindow customerBillingWindow(int number) {
    if (counterCustomer().isEmpty()) return {};
    const auto field = [](const QString& name) { return counterCustomer().fieldByName(name).asInteger(); };
    const QString n = QString::number(number);
    return {field(u"CLI_INIFAT"_s + n), field(u"CLI_FIMFAT"_s + n), field(u"CLI_DIAV"_s + n)};
}

// Here `number` is the document, whose CFOP must have `receber` set to "S". The customer's date is
// left alone when the billing rule returns none.
void moveCustomerBillingDate(int number) {
    if (counterCustomer().isEmpty() || saleCfop(*dmvend->juxdados, number).receber != u"S") return;
    const std::optional<QDate> billing =
        billingDateOnInstalments(counterCustomer().fieldByName(u"CLI_VENCIMENTO"_s).asDate(), shopToday());
    if (!billing) return;
    dmvend->juxdados->execute(u"update cliente set cli_vencimento = :venc where cli_codigo = :cli"_s,
                              {{u"venc"_s, QDateTime(*billing, QTime())},
                               {u"cli"_s, counterCustomer().fieldByName(u"CLI_CODIGO"_s).value()}});
    // The update went straight to the database, so the open customer row has to be read again to
    // show the new date.
    counterCustomer().refresh();
}

// The number of instalments and the grace days are passed on as typed text, so nothing is checked
// or converted here. Dates count from the document's own date, and from today only when there is
// no header.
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

namespace {

// The instalments' new values (by order) that keep the plan at what it came
// to, with the row being saved as typed; none to change when the plan was
// short of the amount to pay (it is still being made) or still comes to it.
// Nothing when the other instalments cannot take the difference.
std::optional<QList<std::pair<int, Currency>>> keptPlanTotal(int number, const PlanTotal& plan) {
    // The row being saved must still be unposted: its typed amount is read from the dataset, while
    // the query below returns the amounts stored before the change.
    Dataset& row = instalmentsTable();
    const int order = row.fieldByName(u"PAG_ORDEM"_s).asInteger();
    const Currency typed = row.fieldByName(u"PAG_VALOR"_s).asCurrency();
    const QVariant form = row.fieldByName(u"FPG_CODIGO"_s).value();
    // A null form converts to 0, so nulls are compared first to keep "no form" apart from a form
    // numbered 0.
    const auto sameForm = [&form](const QVariant& other) {
        return other.isNull() == form.isNull() && other.toInt() == form.toInt();
    };
    const ResultSet stored = dmvend->juxdados->query(
        u"select pag_ordem, pag_valor, fpg_codigo from pagamento where emp_numero = 1 and orc_numero = :orc "
        "order by pag_ordem"_s,
        {{u"orc"_s, number}});
    Currency before, others;
    std::vector<int> orders;
    std::vector<Currency> values;
    const auto placeTyped = [&] {
        orders.push_back(order);
        values.push_back(typed);
    };
    for (const QVariantList& r : stored.rows) {
        const int o = r[0].toInt();
        const Currency value = valueconversion::toCurrency(r[1]);
        // This sum includes the old amount of the row being saved; a newly included row has none
        // stored and adds nothing.
        before += value;
        if (o == order) continue;
        // The typed row goes in at its own place: with stored orders 1, 2 and 4 and typed order 3,
        // it enters just before 4. A row beyond the last stored one is placed after the loop.
        if (o > order && std::find(orders.begin(), orders.end(), order) == orders.end()) placeTyped();
        // Only later rows of the same payment form may absorb a difference. Kept rows and those of
        // other forms are fixed and just reduce what is left to share.
        if (o > plan.lastKept && sameForm(r[2])) {
            orders.push_back(o);
            values.push_back(value);
        } else {
            others += value;
        }
    }
    if (std::find(orders.begin(), orders.end(), order) == orders.end()) placeTyped();
    // For 300 to pay and 200 stored, the plan is unfinished, so the typed amount is accepted and
    // no other row moves.
    if (before < plan.amountToPay) return QList<std::pair<int, Currency>>{};
    // With 300 to pay and a fixed instalment of 100, the typed row and the movable ones must come
    // to 200.
    const size_t changed = size_t(std::find(orders.begin(), orders.end(), order) - orders.begin());
    const std::optional<std::vector<Currency>> spread =
        spreadInstalmentChange(values, changed, plan.amountToPay - others);
    if (!spread) return std::nullopt;
    QList<std::pair<int, Currency>> moved;
    // The edited row is left out because the dataset posts it itself; rows whose amount did not
    // change need no update.
    for (size_t i = 0; i < orders.size(); ++i)
        if (i != changed && (*spread)[i] != values[i]) moved.append({orders[i], (*spread)[i]});
    return moved;
}

QString planTotalRefusal(const PlanTotal& plan) {
    return u"As parcelas precisam somar o total a pagar de R$ %1, e nenhuma outra parcela desta forma pode "
           "receber a diferença.\nAltere o valor de outra parcela ou refaça as parcelas (F7 - Parcelar Venda)."_s.arg(
               formatFloat(u"###,##0.00", plan.amountToPay));
}

}  // namespace

// The first press opens a new row and the second closes whichever row is open, including one
// opened by editInstalment. The caption is compared literally, ampersand included, so its wording
// must stay the same wherever it is set.
void includeOrSaveInstalment(const InstalmentRowEditors& panel, int number, const QList<DBEdit*>& editable,
                             const std::optional<PlanTotal>& planTotal, const std::function<void()>& posted) {
    if (panel.include->text() == u"&Incluir"_s) {
        panel.include->setText(u"&Gravar"_s);
        if (!instalmentsTable().isActive()) reopenCounterInstalments(number);
        // The last row supplies the order, form and origin, and they are read before append moves
        // to a blank row. After order 3 the new one is 4; in an empty table it is 1. This relies
        // on the dataset being sorted by PAG_ORDEM.
        instalmentsTable().last();
        const bool empty = instalmentsTable().isEmpty();
        const int order = empty ? 0 : instalmentsTable().fieldByName(u"PAG_ORDEM"_s).asInteger();
        // A new instalment is of the plan's form, which its receivable needs.
        const QVariant form = empty ? QVariant() : instalmentsTable().fieldByName(u"FPG_CODIGO"_s).value();
        const QVariant origin = empty ? QVariant() : instalmentsTable().fieldByName(u"PAG_ORIGEM"_s).value();
        instalmentsTable().append();
        panel.grid->setEnabled(false);
        for (DBEdit* field : editable) field->setEnabled(true);
        instalmentsTable().fieldByName(u"EMP_NUMERO"_s).setValue(1);
        instalmentsTable().fieldByName(u"ORC_NUMERO"_s).setValue(number);
        instalmentsTable().fieldByName(u"PAG_ORDEM"_s).setValue(order + 1);
        instalmentsTable().fieldByName(u"FPG_CODIGO"_s).setValue(form);
        instalmentsTable().fieldByName(u"PAG_ORIGEM"_s).setValue(origin);
        panel.dueDate->setFocus();
        return;
    }
    // The caption goes back before the question, so saving, refusing and cancelling all end ready
    // for a new row.
    panel.include->setText(u"&Incluir"_s);
    if (dialogs().confirm(u"Deseja gravar os dados do pagamento?"_s, u"Confirmação"_s)) {
        // An empty list means that no other row changes, while no list at all means refusal.
        // Starting with the empty list lets a save without a plan total go straight to the post.
        std::optional<QList<std::pair<int, Currency>>> moved = QList<std::pair<int, Currency>>{};
        if (planTotal) moved = keptPlanTotal(number, *planTotal);
        if (!moved) {
            instalmentsTable().cancel();
            dialogs().error(planTotalRefusal(*planTotal));
        } else {
            const int saved = instalmentsTable().fieldByName(u"PAG_ORDEM"_s).asInteger();
            instalmentsTable().post();
            for (const auto& [order, value] : *moved)
                dmvend->juxdados->execute(
                    u"update pagamento set pag_valor = :valor where emp_numero = 1 and orc_numero = :orc "
                    "and pag_ordem = :ordem"_s,
                    {{u"valor"_s, currencyValue(value)}, {u"orc"_s, number}, {u"ordem"_s, order}});
            // The other rows were changed by SQL behind the dataset, so it is reopened to show
            // them. Reopening loses the position, hence the search for the saved order.
            if (!moved->isEmpty()) {
                reopenCounterInstalments(number);
                instalmentsTable().locate(u"PAG_ORDEM"_s, saved);
            }
            // The callback runs once all amounts are written and while the saved row is still
            // current; only then does the cursor move on to the next instalment.
            posted();
            instalmentsTable().next();
        }
    } else {
        instalmentsTable().cancel();
    }
    // All the fields are disabled, not just those in `editable`, because editInstalment may have
    // opened a different set.
    for (DBEdit* field : panel.all()) field->setEnabled(false);
    panel.grid->setEnabled(true);
    panel.grid->setFocus();
}

namespace {

// The current row is one a recalled order was closed with (its order up to
// `lastKept`): it is refused, by its amount and due date.
bool refusedAsKept(int lastKept) {
    // The caller must make sure there is a current row. With `lastKept` at 2, orders 1 and 2 are
    // refused and 3 is free.
    Dataset& rows = instalmentsTable();
    if (rows.fieldByName(u"PAG_ORDEM"_s).asInteger() > lastKept) return false;
    dialogs().error(keptInstalmentRefusal(rows.fieldByName(u"PAG_VALOR"_s).asCurrency(),
                                          rows.fieldByName(u"PAG_VENCIMENTO"_s).asDate()));
    return true;
}

}  // namespace

// The checks run from left to right, so refusedAsKept reads the row only once one is known to
// exist. The grid is disabled to keep the cursor on the row being edited until it is saved or
// cancelled.
void editInstalment(const InstalmentRowEditors& panel, bool holderEditable, int lastKept) {
    if (!instalmentsTable().isActive() || instalmentsTable().isEmpty() || refusedAsKept(lastKept)) return;
    panel.include->setText(u"&Gravar"_s);
    panel.grid->setEnabled(false);
    for (DBEdit* field : {panel.dueDate, panel.amount, panel.document}) field->setEnabled(true);
    panel.holder->setEnabled(holderEditable);
    instalmentsTable().edit();
    panel.dueDate->setFocus();
}

// `deleted` runs even when the operator says no or there was no row, so it must work from the
// table as it stands and not assume that a row has gone. Only a refused kept row skips it.
void deleteInstalment(const InstalmentRowEditors& panel, int lastKept, const std::function<void()>& deleted) {
    if (instalmentsTable().isActive() && !instalmentsTable().isEmpty() && refusedAsKept(lastKept)) return;
    if (dialogs().confirmDeletion(u"Deseja excluir esses dados de pagamento?"_s) && instalmentsTable().isActive() &&
        !instalmentsTable().isEmpty())
        instalmentsTable().deleteRecord();
    deleted();
    panel.include->setFocus();
}
