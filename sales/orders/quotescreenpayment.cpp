// The payment panel of the quote screens: the payment form and its
// condition, the instalments generated from the panel and edited one by one.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "sales/orders/balcao1instalments.h"
#include "sales/orders/quoteclosing.h"
#include "sales/orders/quoteinstalments.h"
#include "sales/orders/quotescreen.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A shortfall up to this is rounding: it goes onto the first instalment.
const Currency RoundingShortfall = Currency::fromUnits(500);

// The pattern has no thousands separator, so a text placed in editpar can be read back by
// typedAmount, where a grouping point would become a second comma.
QString amountText(Currency value) { return formatFloat(u"####0.00", value); }

// A "." typed in an amount is its decimal comma.
Currency typedAmount(const QString& text) {
    // Each point is replaced, so "12.50" reaches the parser as "12,50". A text the parser rejects
    // comes back as Currency(), which panelInstalments takes as nothing typed.
    return Currency::parse(QString(text).trimmed().replace(u'.', u',')).value_or(Currency());
}

}  // namespace

// This is the data module's own table, not a copy: closing it, moving its row or editing it here
// shows in DBGrid3 and in the three edits under the grid, which are bound to the same table.
Dataset& QuoteScreen::instalments() const { return *dmvend->tblpagamento; }

// hasResellerKeys picks between two layouts of the same widgets. A reseller can pay one order with
// several forms, so the form lookup sits inside the group and is not bound to the order; the other
// screens bind it to ORC_FORMAPG and place it above the group. The widgets are created in both
// layouts, so the other methods can use them without checking.
QWidget* QuoteScreen::buildPaymentPanel(QWidget* parent) {
    const bool reseller = policy_.hasResellerKeys;
    auto* panel = new QWidget(parent);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto caption = [](const QString& text, QWidget* buddy, QWidget* owner) {
        auto* label = new QLabel(text, owner);
        label->setBuddy(buddy);
        return label;
    };
    GroupBox3 =
        make<QGroupBox>(panel, u"GroupBox3"_s, reseller ? u"Formas de Pagamento"_s : u"Parcelas de Pagamento"_s);
    // The parent matters beyond the placing: GroupBox3 is disabled further down, and Qt disables
    // its children with it. Outside the reseller layout the lookup is the panel's child and is not
    // affected.
    dblfin = make<DBLookupComboBox>(reseller ? static_cast<QWidget*>(GroupBox3) : panel, u"dblfin"_s);
    if (!reseller) {
        dblfin->setDataSource(dtsorca);
        dblfin->setDataField(u"ORC_FORMAPG"_s);
    }
    dblfin->setListSource(dtsformas);
    dblfin->setKeyField(u"FPG_CODIGO"_s);
    dblfin->setListField(u"FPG_DESCRICAO"_s);
    if (!reseller) {
        auto* form = new QHBoxLayout;
        form->addWidget(caption(u"Forma de Pagamento"_s, dblfin, panel));
        form->addWidget(dblfin, 1);
        outer->addLayout(form);
    }
    auto* grid = new QGridLayout(GroupBox3);
    Edit1 = make<QLineEdit>(GroupBox3, u"Edit1"_s);
    Edit2 = make<QLineEdit>(GroupBox3, u"Edit2"_s);
    Edit3 = make<QLineEdit>(GroupBox3, u"Edit3"_s);
    JvDateEdit2 = make<QDateEdit>(GroupBox3, u"JvDateEdit2"_s);
    JvDateEdit2->setCalendarPopup(true);
    JvDateEdit2->setDisplayFormat(u"dd/MM/yyyy"_s);
    JvDateEdit2->setDate(shopToday());
    editpar = make<QLineEdit>(GroupBox3, u"editpar"_s);
    editpar->setAlignment(Qt::AlignRight);
    // The row advances with the last widget of a grid row, so captions land on one row and their
    // controls on the next.
    int row = 0;
    if (reseller) grid->addWidget(dblfin, row++, 0, 1, 4);
    grid->addWidget(caption(u"Número de Parcelas"_s, Edit1, GroupBox3), row, 0, 1, 2);
    grid->addWidget(caption(u"Carência"_s, Edit2, GroupBox3), row, 2);
    grid->addWidget(caption(u"Dia p/ o Vencimento"_s, JvDateEdit2, GroupBox3), row++, 3);
    grid->addWidget(Edit1, row, 0, 1, 2);
    grid->addWidget(Edit2, row, 2);
    grid->addWidget(JvDateEdit2, row++, 3);
    if (reseller) {
        grid->addWidget(caption(u"Intervalo de dias"_s, Edit3, GroupBox3), row, 0, 1, 2);
        grid->addWidget(caption(u"Valor Recebido"_s, editpar, GroupBox3), row++, 2, 1, 2);
        grid->addWidget(Edit3, row, 0, 1, 2);
        grid->addWidget(editpar, row++, 2, 1, 2);
    } else {
        // Created but hidden here: the tab order skips it and panelInstalments passes an empty
        // dayStep in its place.
        Edit3->hide();
        // The meaning of editpar changes with its caption: here it is the value of one instalment,
        // for the reseller it is the amount received, to be split. panelInstalments makes the same
        // distinction.
        grid->addWidget(caption(u"Valor das Parcelas"_s, editpar, GroupBox3), row, 0, 1, 2);
        grid->addWidget(editpar, row++, 2, 1, 2);
    }
    dmvend->tblpagamento->defineField(u"PAG_VALOR"_s).setDisplayFormat(u"#,##0.00"_s);
    auto* source = new DataSource(dmvend->tblpagamento, this);
    DBGrid3 = make<DBGrid>(GroupBox3, u"DBGrid3"_s, source);
    // Rows are chosen in the grid and edited in the DBEdits below, which share its source and so
    // show the current row.
    DBGrid3->setReadOnly(true);
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid3->setColumns({{u"PAG_VENCIMENTO"_s, u"Vencimento"_s, 95},
                         {u"PAG_VALOR"_s, u"Valor"_s, 95},
                         {u"PAG_DOCUMENTO"_s, u"Documento"_s, 90}});
    DBGrid3->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    DBGrid3->setMinimumHeight(100);  // the screen whole on a display 768 pixels tall
    grid->addWidget(DBGrid3, row++, 0, 1, 4);
    DBEVENCIMENTO = make<DBEdit>(GroupBox3, u"DBEVENCIMENTO"_s, source, u"PAG_VENCIMENTO"_s);
    DBEVENCIMENTO->setMaxLength(10);
    DBEVALOR = make<DBEdit>(GroupBox3, u"DBEVALOR"_s, source, u"PAG_VALOR"_s);
    DBEdit20 = make<DBEdit>(GroupBox3, u"DBEdit20"_s, source, u"PAG_DOCUMENTO"_s);
    grid->addWidget(caption(u"Vencimento"_s, DBEVENCIMENTO, GroupBox3), row, 0, 1, 2);
    grid->addWidget(caption(u"Valor"_s, DBEVALOR, GroupBox3), row, 2);
    grid->addWidget(caption(u"Documento"_s, DBEdit20, GroupBox3), row++, 3);
    grid->addWidget(DBEVENCIMENTO, row, 0, 1, 2);
    grid->addWidget(DBEVALOR, row, 2);
    grid->addWidget(DBEdit20, row++, 3);
    // Locked until btnincluirClick or btnalterarClick opens a row for editing; saving or giving up
    // locks them again.
    for (DBEdit* edit : {DBEVENCIMENTO, DBEVALOR, DBEdit20}) edit->setReadOnly(true);
    auto* buttons = new QHBoxLayout;
    BTNINCLUIR = make<QPushButton>(GroupBox3, u"BTNINCLUIR"_s, u"&Incluir"_s);
    btnalterar = make<QPushButton>(GroupBox3, u"btnalterar"_s, u"&Alterar"_s);
    btnexcluir = make<QPushButton>(GroupBox3, u"btnexcluir"_s, u"&Excluir"_s);
    for (QPushButton* button : {BTNINCLUIR, btnalterar, btnexcluir}) buttons->addWidget(button);
    grid->addLayout(buttons, row++, 0, 1, 4);
    Label31 = make<QLabel>(GroupBox3, u"Label31"_s, u"CTRL+F9 para excluir todos os pagamentos"_s);
    Label31->setVisible(reseller);
    grid->addWidget(Label31, row++, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    GroupBox3->setEnabled(false);
    outer->addWidget(GroupBox3);

    // Keep editpar directly before DBGrid3: tabbing from one to the other is what generates the
    // instalments.
    QWidget* order[] = {dblfin, Edit1, Edit2, JvDateEdit2, Edit3, editpar, DBGrid3};
    QWidget* previous = nullptr;
    for (QWidget* control : order) {
        if (!reseller && control == Edit3) continue;
        if (previous) QWidget::setTabOrder(previous, control);
        previous = control;
    }
    connectHandler(BTNINCLUIR, &QPushButton::clicked, this, &QuoteScreen::btnincluirClick);
    connectHandler(btnalterar, &QPushButton::clicked, this, &QuoteScreen::btnalterarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &QuoteScreen::btnexcluirClick);
    // The instalments of one reseller order may belong to different payment forms, so the lookup
    // follows the current row.
    if (reseller)
        connect(dmvend->tblpagamento, &Dataset::currentRowChanged, this, [this] { dtspagamentoDataChange(); });
    onEnter(dblfin, [this] { dblfinEnter(); });
    onExit(dblfin, [this](QWidget*) { dblfinExit(); });
    // Focus going anywhere but the grid generates nothing, so the user can step back to the count
    // or the dates without writing instalments.
    onExit(editpar, [this](QWidget* to) {
        if (to == DBGrid3) editparExit();
    });
    // The date is worked out again at each entry, replacing one typed earlier. An order of 10
    // March with "30" in Edit2 gives 9 April; a blank or non-numeric Edit2 counts as 0 days and
    // gives the order's date.
    onEnter(JvDateEdit2, [this] {
        if (orca().isActive() && !orca().isEmpty())
            JvDateEdit2->setDate(orca().fieldByName(u"ORC_DATA"_s).asDate().addDays(Edit2->text().trimmed().toInt()));
    });
    return panel;
}

// Closes the table before changing its statement and drops any filter, so that the whole order is
// listed. The sort by due date matters to editparExit, which takes the first row as the first
// instalment.
void QuoteScreen::reloadInstalments() {
    Dataset& list = instalments();
    list.close();
    list.setFiltered(false);
    list.setSql(
        u"select * from pagamento where emp_numero = :emp and orc_numero = :orc order by pag_vencimento, pag_ordem"_s);
    list.setParam(u"emp"_s, EmpresaOrcamento);
    list.setParam(u"orc"_s, NumeroOrcamento);
    list.open();
}

// The sum comes from the database and not from the open table, so a row being edited counts only
// after its post.
void QuoteScreen::SomaPagamentos() {
    TotalPagamentos = valueconversion::toCurrency(
        dmvend->juxdados->value(u"select sum(pag_valor) from pagamento where emp_numero = :emp and orc_numero = :orc"_s,
                                {{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}}));
}

// Reads the current row of tblformas, so the caller must have placed it on the chosen form. The
// order may be left in edit state: nothing is posted here.
void QuoteScreen::loadCondition() {
    openFinanceConditions();
    const QVariant financeCompany = tblformas->fieldByName(u"CLI_CODIGO"_s).value();
    // A null or zero code means that the form has no finance company; the order is then not
    // touched.
    if (financeCompany.toInt() != 0) {
        orca().edit();
        orca().fieldByName(u"ORC_FINANCEIRA"_s).setValue(financeCompany);
    }
    JvDateEdit2->setDate(orca().fieldByName(u"ORC_DATA"_s).asDate().addDays(Edit2->text().trimmed().toInt()));
}

// The rows are deleted by a statement of their own, behind the open table's back, so the table has
// to be read again. SaldoAPagar and editpar are left to the caller.
void QuoteScreen::deleteAllPayments() {
    dmvend->juxdados->execute(u"delete from pagamento where emp_numero = :emp and orc_numero = :orc"_s,
                              {{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}});
    reloadInstalments();
    TotalPagamentos = Currency();
}

// Entering the group prepares the payment. The reseller starts from the amount still to pay and
// goes on to the form lookup; the other screens stop after loading the condition, unless gPro is
// "NF", where the instalments are generated at once.
void QuoteScreen::GroupBox3Enter() {
    if (!orca().isActive() || orca().isEmpty() || !tblformas->isActive()) return;
    takeAmountOnAccount();
    loadCondition();
    if (!policy_.hasResellerKeys) {
        if (gPro == u"NF") {
            // Old instalments go first, as GeraParcelas adds rows and does not replace them. When
            // it refuses the count, the total stays at the zero set by the deletion.
            deleteAllPayments();
            if (GeraParcelas()) SomaPagamentos();
            reloadInstalments();
            btnpedido->setFocus();
        }
        return;
    }
    const Currency financed = orca().fieldByName(u"ORC_VFINAN"_s).asCurrency();
    if (SaldoAPagar.isZero()) SaldoAPagar = financed;
    reloadInstalments();
    // With no instalments left, the total, the suggested amount and the balance must agree;
    // dblfinExit later copies SaldoAPagar into editpar, so setting only the text would not last.
    auto empty = [&] {
        TotalPagamentos = Currency();
        editpar->setText(amountText(financed));
        SaldoAPagar = financed;
    };
    // The question is asked only when there are rows to lose. Answering no keeps them and leaves
    // the total as it was.
    if (instalments().isEmpty()) {
        empty();
    } else if (dialogs().confirmDeletion(u"Deseja excluir todos os pagamentos?"_s, u"Atenção!!!"_s)) {
        deleteAllPayments();
        empty();
    }
    dblfin->setFocus();
}

void QuoteScreen::dblfinEnter() {
    if (policy_.hasResellerKeys && DocumentoNovo == 1 && tblformas->isActive()) tblformas->first();
}

// Makes the chosen form the current row of tblformas, on which loadCondition and panelInstalments
// depend, then, for the reseller, fills the panel with the form's defaults and checks the form
// against the client.
void QuoteScreen::dblfinExit() {
    if (!orca().isActive() || orca().isEmpty() || !tblformas->isActive()) return;
    const bool reseller = policy_.hasResellerKeys;
    QVariant form = dblfin->keyValue();
    // A reseller cannot leave the lookup without a form: no choice, or code 0, becomes the first
    // form of the list.
    if (reseller && (form.isNull() || form.toInt() == 0)) {
        tblformas->first();
        form = tblformas->fieldByName(u"FPG_CODIGO"_s).value();
        dblfin->setCurrentIndex(dblfin->findData(form));
    }
    if (!form.isNull()) tblformas->locate(u"FPG_CODIGO"_s, form);
    FormaPagamentoAtual = tblformas->fieldByName(u"FPG_CODIGO"_s).asInteger();
    orca().edit();
    // While there are no instalments the order takes the form just chosen. Later forms, used to
    // pay the rest, do not replace it.
    if (reseller && (!instalments().isActive() || instalments().isEmpty()))
        orca().fieldByName(u"ORC_FORMAPG"_s).setValue(FormaPagamentoAtual);
    orca().fieldByName(u"ORC_TIPO"_s).setValue(u"O"_s);
    loadCondition();
    if (!reseller) return;
    // These defaults overwrite what was typed in the three fields each time the lookup is left, so
    // the form has to be chosen before they are adjusted.
    Edit1->setText(tblformas->fieldByName(u"FPG_PARCELAS"_s).asString());
    Edit2->setText(tblformas->fieldByName(u"FPG_DIA"_s).asString());
    Edit3->setText(tblformas->fieldByName(u"FPG_DIFDIA"_s).asString());
    editpar->setText(amountText(SaldoAPagar));
    JvDateEdit2->setDate(orca().fieldByName(u"ORC_DATA"_s).asDate().addDays(Edit2->text().trimmed().toInt()));
    // Forms marked "N" suit any client. The others are refused for client 1, sending the user back
    // to the client, and for a client whose CLI_LIMITE is exactly 1, sending the user back to the
    // form. The limit is compared for equality, so 1 acts as a mark and not as an amount.
    if (tblformas->fieldByName(u"FPG_CREDITO"_s).asString() != u"N") return;
    if (orca().fieldByName(u"CLI_CODIGO"_s).asInteger() == 1) {
        dialogs().error(u"Forma de pagamento inválida para este cliente!"_s, u"ATENÇÃO!"_s);
        dbecliente->setFocus();
    } else if (dmvend->tblcliente->isActive() && !dmvend->tblcliente->isEmpty() &&
               dmvend->tblcliente->fieldByName(u"CLI_LIMITE"_s).asCurrency() == Currency(1)) {
        dialogs().error(u"Forma de pagamento inválida para este cliente!"_s, u"ATENÇÃO!"_s);
        dblfin->setFocus();
    }
}

// Gathers the panel, the order, the client and the condition into a plan, and quoteInstalments
// turns it into rows; nothing is written to the database. An unusable count gives nullopt once the
// user has been told and the focus is on Edit1.
std::optional<std::vector<Instalment>> QuoteScreen::panelInstalments() {
    const std::optional<int> count = instalmentCount(Edit1->text());
    if (!count) {
        dialogs().warning(u"Informe um número de parcelas maior que zero!"_s, u"Atenção"_s);
        Edit1->setFocus();
        return std::nullopt;
    }
    const bool reseller = policy_.hasResellerKeys;
    Dataset& header = orca();
    const int form = tblformas->fieldByName(u"FPG_CODIGO"_s).asInteger();
    tblformas->locate(u"FPG_CODIGO"_s, form);
    QuoteInstalmentPlan plan;
    plan.variant = policy_.variant;
    plan.count = *count;
    plan.graceDays = Edit2->text();
    plan.dayStep = reseller ? Edit3->text() : QString();
    plan.firstDue = JvDateEdit2->date();
    plan.documentDate = header.fieldByName(u"ORC_DATA"_s).asDate();
    // The grace days go into the screen's own DataDocumento; plan.documentDate keeps the order's
    // plain date.
    DataDocumento = plan.documentDate.addDays(Edit2->text().trimmed().toInt());
    Dataset& cliente = *dmvend->tblcliente;
    if (cliente.isActive() && !cliente.isEmpty()) plan.billingDate = cliente.fieldByName(u"CLI_VENCIMENTO"_s).asDate();
    // Nothing typed to split: the amount on account.
    const Currency typed = reseller ? typedAmount(editpar->text()) : Currency();
    plan.amount = typed.isZero() ? header.fieldByName(u"ORC_VFINAN"_s).asCurrency() : typed;
    // The one text is read in two ways. "150.00" from a reseller is the amount to split, with no
    // fixed instalment; on the other screens it is the value of an instalment, and the amount to
    // split stays ORC_VFINAN.
    plan.typedInstalment = reseller ? Currency() : typedAmount(editpar->text());
    plan.downPayment = header.fieldByName(u"ORC_VPROPRIO"_s).asCurrency();
    if (tblcondic->isActive() && !tblcondic->isEmpty())
        plan.interest = instalmentInterest(tblcondic->fieldByName(u"CON_JUROS"_s).asCurrency(),
                                           tblcondic->fieldByName(u"CON_JCHEIO"_s).asString(),
                                           tblcondic->fieldByName(u"CON_PARCELAS"_s).asInteger());
    plan.form = {form, tblformas->fieldByName(u"FPG_DESCRICAO"_s).asString(),
                 tblformas->fieldByName(u"FPG_CREDITO"_s).asString()};
    // With no rows max() is null and becomes 0. For a reseller adding a second form, it is the
    // highest number already used.
    plan.lastOrder =
        dmvend->juxdados
            ->value(u"select max(pag_ordem) from pagamento where emp_numero = :emp and orc_numero = :orc"_s,
                    {{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}})
            .toInt();
    return quoteInstalments(plan);
}

// The rows are worked out before the transaction opens, so the warning about the count does not
// hold one open. An exception while writing skips the commit. The table and the total are not
// refreshed: callers run SomaPagamentos and reloadInstalments.
bool QuoteScreen::GeraParcelas() {
    const auto rows = panelInstalments();
    if (!rows) return false;
    Connection& db = *dmvend->juxdados;
    TransactionGuard transaction(db);
    writeInstalments(db, EmpresaOrcamento, NumeroOrcamento, *rows);
    transaction.commit();
    return true;
}

// Generates the instalments, then compares their sum with ORC_VFINAN. With 300.00 to pay and a
// reseller's instalments of 100.00, the remaining 200.00 goes to SaldoAPagar and editpar, and the
// focus returns to dblfin for another form.
void QuoteScreen::editparExit() {
    if (!orca().isActive() || orca().isEmpty()) return;
    const bool reseller = policy_.hasResellerKeys;
    // Kept before the reload, because a change of row runs dtspagamentoDataChange, which can move
    // tblformas to the form of an old instalment. The locate below restores it before GeraParcelas
    // reads it.
    const QVariant form = tblformas->fieldByName(u"FPG_CODIGO"_s).value();
    // The other screens replace the whole set at each generation; a reseller adds to what is
    // there.
    if (!reseller) deleteAllPayments();
    reloadInstalments();
    tblformas->locate(u"FPG_CODIGO"_s, form);
    if (reseller) dblfin->setCurrentIndex(dblfin->findData(form));
    if (!GeraParcelas()) return;
    SomaPagamentos();
    reloadInstalments();
    const Currency financed = orca().fieldByName(u"ORC_VFINAN"_s).asCurrency();
    if (!reseller || TotalPagamentos >= financed) {
        DBGrid3->setFocus();
        return;
    }
    const Currency shortfall = (financed - TotalPagamentos).rounded(4);
    // For example, 100.00 to pay against rows adding up to 99.99: the missing 0.01 is added to the
    // row due first, and nothing is left to pay.
    if (shortfall <= RoundingShortfall) {
        SaldoAPagar = Currency();
        instalments().first();
        instalments().edit();
        Field& value = instalments().fieldByName(u"PAG_VALOR"_s);
        value.setValue(value.asCurrency() + shortfall);
        instalments().post();
        // The post changed a row after the earlier sum, so the total is read again.
        SomaPagamentos();
        DBGrid3->setFocus();
        return;
    }
    SaldoAPagar = shortfall;
    editpar->setText(amountText(shortfall));
    dblfin->setFocus();
}

// One button with two states, held in its caption: "&Incluir" opens a new row, anything else saves
// the open one. btnalterarClick sets "&Gravar" too, so changes are saved here as well. The texts
// compared and set must stay the same.
void QuoteScreen::btnincluirClick() {
    const QList<DBEdit*> fields{DBEVENCIMENTO, DBEVALOR, DBEdit20};
    Dataset& list = instalments();
    if (!list.isActive()) reloadInstalments();
    if (BTNINCLUIR->text() == u"&Incluir"_s) {
        BTNINCLUIR->setText(u"&Gravar"_s);
        const int order =
            dmvend->juxdados
                ->value(u"select max(pag_ordem) from pagamento where emp_numero = :emp and orc_numero = :orc"_s,
                        {{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}})
                .toInt();
        list.append();
        list.fieldByName(u"EMP_NUMERO"_s).setValue(EmpresaOrcamento);
        list.fieldByName(u"ORC_NUMERO"_s).setValue(NumeroOrcamento);
        list.fieldByName(u"PAG_ORDEM"_s).setValue(order + 1);
        // Keeps the user from moving to another row while this one is open.
        DBGrid3->setEnabled(false);
        DBEVENCIMENTO->setReadOnly(false);
        DBEVALOR->setReadOnly(false);
        DBEVENCIMENTO->setFocus();
        return;
    }
    BTNINCLUIR->setText(u"&Incluir"_s);
    if (dialogs().confirm(u"Deseja gravar os dados do pagamento?"_s, u"Confirmação"_s)) {
        list.post();
        // The number is kept to find the saved row again after the sum. Stepping past it then
        // tells where to go: after the last row eof() holds and the focus moves to btnpedido,
        // otherwise to the grid.
        const int order = list.fieldByName(u"PAG_ORDEM"_s).asInteger();
        SomaPagamentos();
        list.locate(u"PAG_ORDEM"_s, order);
        list.next();
    } else {
        list.cancel();
    }
    for (DBEdit* field : fields) field->setReadOnly(true);
    DBGrid3->setEnabled(true);
    if (list.eof()) btnpedido->setFocus();
    else DBGrid3->setFocus();
}

// Opens the current row and turns BTNINCLUIR into the save button. Unlike an inclusion, it also
// unlocks the document.
void QuoteScreen::btnalterarClick() {
    Dataset& list = instalments();
    if (!list.isActive() || list.isEmpty()) return;
    BTNINCLUIR->setText(u"&Gravar"_s);
    DBGrid3->setEnabled(false);
    for (DBEdit* field : {DBEVENCIMENTO, DBEVALOR, DBEdit20}) field->setReadOnly(false);
    list.edit();
    DBEVENCIMENTO->setFocus();
}

// The total and the suggested amount are worked out again even when the deletion is declined. With
// 300.00 to pay and 200.00 left in instalments, the reseller's editpar shows 100.00.
void QuoteScreen::btnexcluirClick() {
    Dataset& list = instalments();
    if (dialogs().confirmDeletion(u"Deseja excluir esses dados de pagamento?"_s) && list.isActive() && !list.isEmpty())
        list.deleteRecord();
    SomaPagamentos();
    if (policy_.hasResellerKeys && orca().isActive() && !orca().isEmpty())
        editpar->setText(amountText(orca().fieldByName(u"ORC_VFINAN"_s).asCurrency() - TotalPagamentos));
    BTNINCLUIR->setFocus();
}

// Leaves the lookup alone while the screen is hidden or a table is closed or empty, and also for a
// row without a form, such as one just added by btnincluirClick.
void QuoteScreen::dtspagamentoDataChange() {
    Dataset& list = instalments();
    if (!isVisible() || !tblformas->isActive() || !list.isActive() || list.isEmpty()) return;
    const QVariant form = list.fieldByName(u"FPG_CODIGO"_s).value();
    if (form.isNull() || !tblformas->locate(u"FPG_CODIGO"_s, form)) return;
    dblfin->setCurrentIndex(dblfin->findData(form));
}

// Returns true when the key was used here and false to let the caller go on with it. Letters are
// matched in either case.
bool QuoteScreen::paymentKey(QKeyEvent& event) {
    const QString text = event.text();
    if (text == u"+" || text.compare(u"i", Qt::CaseInsensitive) == 0) {
        btnincluirClick();
        return true;
    }
    if (text.compare(u"a", Qt::CaseInsensitive) == 0) {
        btnalterarClick();
        return true;
    }
    const bool reseller = policy_.hasResellerKeys;
    // The modifiers must be Ctrl alone. No is the preselected answer, as the deletion takes in the
    // whole order.
    if (reseller && event.key() == Qt::Key_F9 && event.modifiers() == Qt::ControlModifier) {
        if (dialogs().ask(u"Deseja excluir todos os pagamentos?"_s, u"Atenção!!!"_s, DialogButtons::YesNo,
                          DialogIcon::Question, Answer::No) == Answer::Yes) {
            deleteAllPayments();
            if (orca().isActive() && !orca().isEmpty())
                editpar->setText(amountText(orca().fieldByName(u"ORC_VFINAN"_s).asCurrency()));
        }
        dblfin->setFocus();
        return true;
    }
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) return false;
    // Shows the number of instalments that really exist, in two digits: 3 becomes "03", and a
    // closed table gives "00".
    Edit1->setText(u"%1"_s.arg(instalments().isActive() ? instalments().recordCount() : 0, 2, 10, QLatin1Char('0')));
    if (reseller) DBMemo2->setFocus();
    else if (dmvend->tblempresa->fieldByName(u"EMP_BOTAO"_s).asString() == u"P") btnpedido->setFocus();
    else btngravar->setFocus();
    return true;
}
