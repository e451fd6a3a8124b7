/*
 * Edits an instalment plan in memory, either for a service order or for a renegotiation.
 * Calculated and hand-typed rows collect in rows_, the grid is rebuilt from that list after it
 * changes, and editingRow_ tells whether the box below is idle, changing a row or adding one.
 * FormShow has to run first, since it empties the plan and fills the payment form lists of a
 * service order. The plan is committed only on closing: FormCloseQuery asks, and confirmPlan then
 * hands the rows to the opener or writes them to the database.
 */
#include "finance/plans/frmparcelas.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "finance/plans/planwriter.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QDateEdit* dateEdit(QWidget* parent, const QString& name) {
    auto* edit = make<QDateEdit>(parent, name);
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    edit->setCalendarPopup(true);
    // The lowest date stands for an empty one.
    edit->setMinimumDate(QDate(1900, 1, 1));
    // Qt shows this text in place of the date while the box holds its minimum, so an empty date
    // looks like a blank mask.
    edit->setSpecialValueText(u"  /  /    "_s);
    return edit;
}

// The counterpart of setDate: a box standing on 01/01/1900 gives an invalid QDate, so a row stores
// "no date" and not the year 1900.
QDate dateOf(const QDateEdit* edit) { return edit->date() == edit->minimumDate() ? QDate() : edit->date(); }

void setDate(QDateEdit* edit, QDate date) { edit->setDate(date.isValid() ? date : edit->minimumDate()); }

QString shown(QDate date) { return date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString(); }

QString shown(Currency amount) { return formatFloat(u"#####0.00", amount); }

Connection& receivablesDb() { return *dmvend->tblreceber->connection(); }

}  // namespace

// Both variants create all the controls, so the other methods can read them without null checks.
// The ones a renegotiation has no use for are hidden, not left out.
InstalmentPlanScreen::InstalmentPlanScreen(Variant variant, QWidget* parent) : Form(parent), variant_(variant) {
    setWindowTitle(u"Parcelamento de Pagamentos"_s);
    auto* layout = new QVBoxLayout(this);

    auto* inputs = new QHBoxLayout;
    auto labelled = [&](const QString& label, QWidget* field) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(label, this));
        column->addWidget(field);
        inputs->addLayout(column);
        return field;
    };
    CurrencyEdit1 = make<AmountEdit>(this, u"CurrencyEdit1"_s);
    edtparcelas = make<QSpinBox>(this, u"edtparcelas"_s);
    // Zero can be typed, but leaving the box or calculating turns it into 1.
    edtparcelas->setRange(0, 999);
    edtparcelas->setValue(1);
    edtcarencia = make<QSpinBox>(this, u"edtcarencia"_s);
    edtcarencia->setRange(0, 9999);
    edtjuros = make<AmountEdit>(this, u"edtjuros"_s);
    edtvencto = dateEdit(this, u"edtvencto"_s);
    setDate(edtvencto, shopToday());
    edtentrada = make<AmountEdit>(this, u"edtentrada"_s);
    cmbentrada = make<QComboBox>(this, u"cmbentrada"_s);
    btncalcular = make<QPushButton>(this, u"btncalcular"_s, u"Calc&ular Parcelas"_s);
    for (auto [input, width] : std::initializer_list<std::pair<QWidget*, int>>{{CurrencyEdit1, 130},
                                                                               {edtparcelas, 70},
                                                                               {edtcarencia, 70},
                                                                               {edtjuros, 80},
                                                                               {edtvencto, 130},
                                                                               {edtentrada, 110}})
        input->setFixedWidth(width);
    labelled(u"Total"_s, CurrencyEdit1);
    labelled(u"Parcelas"_s, edtparcelas);
    if (serviceOrder()) labelled(u"Carência"_s, edtcarencia);
    labelled(u"Juros"_s, edtjuros);
    labelled(u"Primeiro Vencimento"_s, edtvencto);
    if (serviceOrder()) {
        labelled(u"Valor da Entrada"_s, edtentrada);
        labelled(u"Forma de Pagamento da Entrada"_s, cmbentrada);
        cmbentrada->setMinimumContentsLength(22);
        inputs->addWidget(btncalcular, 0, Qt::AlignBottom);
    } else {
        for (QWidget* unused : std::initializer_list<QWidget*>{edtcarencia, edtentrada, cmbentrada, btncalcular})
            unused->hide();
    }
    inputs->addStretch();
    layout->addLayout(inputs);

    grdparcelas = make<QTableWidget>(this, u"grdparcelas"_s);
    // The titles must keep the order of the cells built in showRows: nine columns for both
    // variants, and the payment form as a tenth for a service order.
    const QStringList titles =
        serviceOrder() ? QStringList{u"Data"_s,   u"Vencimento"_s, u"Docto"_s, u"Titular"_s,   u"Nota Fiscal"_s,
                                     u"Débito"_s, u"Crédito"_s,    u"Saldo"_s, u"Pagamento"_s, u"Forma de Pagamento"_s}
                       : QStringList{u"Data"_s,   u"Vencimento"_s, u"Documento"_s, u"Origem"_s,   u"Nota"_s,
                                     u"Débito"_s, u"Crédito"_s,    u"Saldo"_s,     u"Pagamento"_s};
    grdparcelas->setColumnCount(int(titles.size()));
    grdparcelas->setHorizontalHeaderLabels(titles);
    grdparcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdparcelas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdparcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdparcelas->horizontalHeader()->setStretchLastSection(true);
    grdparcelas->verticalHeader()->hide();
    layout->addWidget(grdparcelas, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& text) {
        auto* b = make<QPushButton>(this, name, text);
        buttons->addWidget(b);
        return b;
    };
    btnincluir = button(u"btnincluir"_s, u"&Incluir"_s);
    btncancelar = button(u"btncancelar"_s, u"Ca&ncelar"_s);
    btnalterar = button(u"btnalterar"_s, u"&Alterar"_s);
    btnexcluir = button(u"btnexcluir"_s, u"&Excluir"_s);
    btnlimpar = button(u"btnlimpar"_s, u"&Limpar Parcelas"_s);
    btnconfirmar = button(u"btnconfirmar"_s, u"&Confirmar"_s);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The renegotiation calculates when its first due date is left for
    // "&Incluir", which the keys reach next.
    if (!serviceOrder()) setTabOrder(edtvencto, btnincluir);

    GroupBox1 = make<QGroupBox>(this, u"GroupBox1"_s);
    auto* fields = new QGridLayout(GroupBox1);
    edtdata = dateEdit(GroupBox1, u"edtdata"_s);
    edtvenc = dateEdit(GroupBox1, u"edtvenc"_s);
    edtpgto = dateEdit(GroupBox1, u"edtpgto"_s);
    edtdoc = make<QLineEdit>(GroupBox1, u"edtdoc"_s);
    edtdescricao = make<QLineEdit>(GroupBox1, u"edtdescricao"_s);
    edtdescricao->setMaxLength(serviceOrder() ? 30 : 20);
    edtnota = make<QLineEdit>(GroupBox1, u"edtnota"_s);
    edtdebito = make<AmountEdit>(GroupBox1, u"edtdebito"_s);
    edtcredito = make<AmountEdit>(GroupBox1, u"edtcredito"_s);
    cmbforma = make<QComboBox>(GroupBox1, u"cmbforma"_s);
    QList<std::pair<QString, QWidget*>> editFields{
        {u"Data"_s, edtdata},        {u"Vencimento"_s, edtvenc},
        {u"Doc."_s, edtdoc},         {serviceOrder() ? u"Descrição do documento"_s : u"Origem"_s, edtdescricao},
        {u"Nota Fiscal"_s, edtnota}, {u"Débito"_s, edtdebito},
        {u"Crédito"_s, edtcredito}};
    if (serviceOrder())
        editFields << std::pair{u"Pagamento"_s, edtpgto} << std::pair{u"Forma de Pagamento"_s, cmbforma};
    else
        for (QWidget* unused : std::initializer_list<QWidget*>{edtpgto, cmbforma}) unused->hide();
    for (int i = 0; i < editFields.size(); ++i) {
        fields->addWidget(new QLabel(editFields[i].first, GroupBox1), 0, i);
        fields->addWidget(editFields[i].second, 1, i);
    }
    layout->addWidget(GroupBox1);
    // Sets the idle state. It touches the grid, the buttons and the row fields, so it has to come
    // after all of them are created.
    setRowEditing(false);

    connectHandler(btncalcular, &QPushButton::clicked, this, &InstalmentPlanScreen::btncalcularClick);
    connectHandler(btnincluir, &QPushButton::clicked, this, &InstalmentPlanScreen::btnincluirClick);
    connectHandler(btnalterar, &QPushButton::clicked, this, &InstalmentPlanScreen::btnalterarClick);
    connectHandler(btncancelar, &QPushButton::clicked, this, &InstalmentPlanScreen::btncancelarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &InstalmentPlanScreen::btnlimparClick);
    connectHandler(btnlimpar, &QPushButton::clicked, this, &InstalmentPlanScreen::btnlimparClick);
    connectHandler(btnconfirmar, &QPushButton::clicked, this, &InstalmentPlanScreen::btnconfirmarClick);
    connectHandler(grdparcelas, &QTableWidget::cellDoubleClicked, this, &InstalmentPlanScreen::btnalterarClick);
    // Focus is watched for the whole application because the checks need both the box left and the
    // widget entered. An exception must not escape into Qt's signal delivery, so the handler runs
    // inside dispatchReportingErrors. With this screen as the context, the connection ends when
    // the screen is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        dispatchReportingErrors([&] {
            leaving(old, now);
            return true;
        });
    });
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(1100, 600);
}

// Reads the shared datasets afresh at each call. If their current record moved while the plan is
// open, rows added later would get another owner than the earlier ones.
PlanOwner InstalmentPlanScreen::owner() const {
    PlanOwner owner;
    if (serviceOrder()) {
        Dataset& os = *dmvend->tblos;
        owner.company = os.fieldByName(u"EMP_CODIGO"_s).asInteger();
        owner.client = os.fieldByName(u"CLI_CODIGO"_s).asInteger();
        owner.entryDate = os.fieldByName(u"ORD_ENTREGUE"_s).value().toDate();
        // The opener stands the forms on the one the order is closed with:
        // the order's, else the first.
        const Dataset& form = *dmvend->tblformas;
        if (!form.isEmpty()) owner.instalmentForm = form.fieldByName(u"FPG_CODIGO"_s).asInteger();
        owner.document = dmvend->tblorca->fieldByName(u"ORC_NUMERO"_s).asInteger();
        owner.receivedAtOnce = form.fieldByName(u"FPG_CREDITO"_s).asString() == u"S"_s;
        owner.dueTodayReceived = true;
    } else {
        Dataset& entry = *dmvend->tblreceber;
        bool number = false;
        // The code is read as text so that toInt can report a blank or non-numeric value, which
        // then becomes company 1. Read as a plain integer, it could not be told from a real
        // number.
        owner.company = entry.fieldByName(u"EMP_CODIGO"_s).asString().toInt(&number);
        if (!number) owner.company = 1;
        owner.document = entry.fieldByName(u"ORC_NUMERO"_s).asInteger();
        owner.client = CodigoSelecionado;
        owner.entryDate = shopToday();
    }
    return owner;
}

void InstalmentPlanScreen::FormShow() {
    // The plan is made empty once, when the screen shows: rows survive a
    // change of the focus to another window.
    rows_.clear();
    showRows();
    if (!serviceOrder()) return;
    // The column positions are looked up once and serve both lists filled below.
    const ResultSet forms = receivablesDb().query(u"select * from FORMAPG order by fpg_descricao"_s);
    const int code = forms.indexOf(u"FPG_CODIGO"_s), description = forms.indexOf(u"FPG_DESCRICAO"_s);
    for (QComboBox* list : {cmbentrada, cmbforma}) {
        list->clear();
        // The blank first item carries an invalid QVariant. The down payment check relies on that
        // to see that no form was chosen, and showRows relies on the blank being at index 0.
        list->addItem(QString(), QVariant());
        for (const QVariantList& form : forms.rows) list->addItem(form[description].toString(), form[code]);
    }
    // The grace days shown give the first due date.
    edtcarencia->setValue(dmvend->tblformas->fieldByName(u"FPG_DIA"_s).asInteger());
    setDate(edtvencto, shopToday().addDays(edtcarencia->value()));
}

// Called on each focus change in the application. When the focus goes to another program, now is
// null, hence the test before now->window(); a null old matches none of the boxes.
void InstalmentPlanScreen::leaving(QWidget* old, QWidget* now) {
    // The due date is worked out again whenever this box is left, replacing one typed by hand: 30
    // grace days on 10 March give 9 April.
    if (old == edtcarencia) setDate(edtvencto, shopToday().addDays(edtcarencia->value()));
    if (old == edtparcelas && edtparcelas->value() == 0) edtparcelas->setValue(1);
    // Opening the box's own list (a click on it) is not leaving the box.
    const bool intoItsList = now && now->window() == cmbentrada->view()->window();
    // The form is demanded only for a down payment above zero; without one the box may stay blank.
    if (old == cmbentrada && !intoItsList && edtentrada->value() > Currency() &&
        !cmbentrada->currentData().isValid()) {
        dialogs().message(u"Falta forma de pagamento da entrada!"_s);
        cmbentrada->setFocus();
    }
    // Ten characters pass, while eleven show the message and bring the focus back. The test on
    // editingRow_ keeps this quiet when no row is being edited. The cast holds because old is one
    // of the two line edits here.
    if ((old == edtdoc || old == edtnota) && editingRow_ >= 0) {
        QLineEdit* field = static_cast<QLineEdit*>(old);
        if (field->text().size() > 10) {
            dialogs().message(old == edtdoc ? u"O Documento deve ter no máximo 10 dígitos"_s
                                            : u"A nota deve ter no máximo 10 dígitos"_s);
            field->setFocus();
        }
    }
    // The renegotiation calculates when the first due date is left for "&Incluir".
    if (!serviceOrder() && old == edtvencto && now == btnincluir && edtvencto->isEnabled()) btncalcularClick();
}

// Gathers the inputs into PlanTerms, has calculatePlan make the rows and appends them to rows_, so
// that rows typed by hand before the calculation are kept.
void InstalmentPlanScreen::btncalcularClick() {
    // Repeats the correction made in leaving, because this method can be called without the box
    // having lost the focus.
    if (edtparcelas->value() == 0) edtparcelas->setValue(1);
    if (!dateOf(edtvencto).isValid()) setDate(edtvencto, shopToday());
    PlanTerms terms;
    terms.total = CurrencyEdit1->value();
    terms.count = edtparcelas->value();
    terms.ratePercent = edtjuros->value();
    terms.firstDue = dateOf(edtvencto);
    if (serviceOrder()) {
        terms.downPayment = edtentrada->value();
        terms.downPaymentForm = cmbentrada->currentData();
    }
    const QList<PlanRow> calculated = calculatePlan(terms, owner(), shopToday());
    // Checked before anything is stored: a refused plan leaves rows_ and the inputs untouched, so
    // a form can be chosen and the calculation repeated.
    if (std::any_of(calculated.begin(), calculated.end(), receivedWithoutForm)) {
        dialogs().message(u"A parcela que vence hoje é recebida agora: falta forma de pagamento da entrada!"_s);
        cmbentrada->setFocus();
        return;
    }
    rows_ << calculated;
    // The inputs stay locked until the plan is cleared. As the rows are appended, calculating
    // again would double the debt on the screen.
    setPlanInputsEnabled(false);
    showRows();
    grdparcelas->selectRow(0);
    btnincluir->setFocus();
}

void InstalmentPlanScreen::setPlanInputsEnabled(bool enabled) {
    for (QWidget* input : std::initializer_list<QWidget*>{edtparcelas, edtvencto, CurrencyEdit1, edtjuros})
        input->setEnabled(enabled);
    if (serviceOrder())
        for (QWidget* input : std::initializer_list<QWidget*>{edtcarencia, btncalcular}) input->setEnabled(enabled);
}

// The grid is a copy of rows_ and has to be refreshed after each change to the list. Grid row and
// list index must match, since btnalterarClick uses the one as the other.
void InstalmentPlanScreen::showRows() {
    grdparcelas->setRowCount(int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        const PlanRow& row = rows_[i];
        QStringList cells{shown(row.entryDate), shown(row.due),    row.cheque.toString(), row.description, row.invoice,
                          shown(row.debit),     shown(row.credit), shown(row.balance),    shown(row.paid)};
        if (serviceOrder()) {
            // findData gives -1 for a form not in the list, and 0 is the blank item. Both leave
            // the cell empty, so the test is for above zero.
            const int form = cmbforma->findData(row.paymentForm);
            cells << (form > 0 ? cmbforma->itemText(form) : QString());
        }
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Columns 5 to 7 hold debit, credit and balance, aligned right as amounts.
            if (column >= 5 && column <= 7) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so nothing
            // has to be freed here.
            grdparcelas->setItem(i, column, item);
        }
    }
}

// Switches between browsing the grid and editing one row. While editing, the grid and the change
// and delete buttons are off, so that the edit in progress cannot be swapped for another row, and
// btnincluir becomes the button that saves.
void InstalmentPlanScreen::setRowEditing(bool editing) {
    GroupBox1->setEnabled(editing);
    // A renegotiation takes no money: what the client pays is received in
    // his account, dated, in its form and shift, where the cash closing
    // counts it.
    edtcredito->setEnabled(serviceOrder());
    grdparcelas->setEnabled(!editing);
    btnalterar->setEnabled(!editing);
    btnexcluir->setEnabled(!editing);
    btnincluir->setText(editing ? u"&Gravar"_s : u"&Incluir"_s);
    // Going idle forgets the row index and empties the fields, so a caller that wants to keep the
    // typed row must store it before passing false.
    if (!editing) {
        editingRow_ = -1;
        clearRowFields();
    }
}

void InstalmentPlanScreen::clearRowFields() {
    for (QDateEdit* date : {edtdata, edtvenc, edtpgto}) setDate(date, {});
    for (QLineEdit* text : {edtdoc, edtdescricao, edtnota}) text->clear();
    for (AmountEdit* amount : {edtdebito, edtcredito}) amount->setValue(std::nullopt);
    // With no item selected currentData is invalid, the same as for the blank item.
    cmbforma->setCurrentIndex(-1);
}

void InstalmentPlanScreen::loadRowFields(const PlanRow& row) {
    setDate(edtdata, row.entryDate);
    setDate(edtvenc, row.due);
    setDate(edtpgto, row.paid);
    edtdoc->setText(row.cheque.toString());
    edtdescricao->setText(row.description);
    edtnota->setText(row.invoice);
    edtdebito->setValue(row.debit);
    edtcredito->setValue(row.credit);
    // A form missing from the list gives -1 and selects nothing, so saving a service order's row
    // in that state stores it without a form.
    cmbforma->setCurrentIndex(cmbforma->findData(row.paymentForm));
}

// Works on a copy of the row passed in and overwrites what the box can edit. Company, document,
// client and balance come through unchanged, which is why the caller has to supply them and
// rebalance afterwards.
PlanRow InstalmentPlanScreen::rowFromFields(PlanRow row) const {
    row.entryDate = dateOf(edtdata);
    row.due = dateOf(edtvenc);
    row.paid = serviceOrder() ? dateOf(edtpgto) : QDate();
    bool number = false;
    // Text that is no whole number, a blank included, gives a null cheque: "123" is stored as 123,
    // while "12A" is stored as none.
    const int cheque = edtdoc->text().toInt(&number);
    row.cheque = number ? QVariant(cheque) : QVariant();
    row.description = edtdescricao->text().toUpper();
    row.invoice = edtnota->text();
    // A service order keeps four decimals and a renegotiation two: 33.3333 stays as it is in the
    // first and becomes 33.33 in the second.
    row.debit = edtdebito->value().rounded(serviceOrder() ? 4 : 2);
    row.credit = serviceOrder() ? edtcredito->value().rounded(4) : Currency();
    // cmbforma is not filled for a renegotiation, so the row there keeps the form it already had.
    if (serviceOrder()) row.paymentForm = cmbforma->currentData();
    return row;
}

// One button with two steps: idle, it opens the box for a new row; while editing, it saves. The
// index tells adding from changing: with three rows in the plan, 3 means append, and 1 means
// replace the second.
void InstalmentPlanScreen::btnincluirClick() {
    if (editingRow_ < 0) {
        editingRow_ = int(rows_.size());
        setRowEditing(true);
        clearRowFields();
        // This row only prefills the box. Nothing enters rows_ until the second press, so
        // cancelling has nothing to take back.
        PlanRow added;
        const PlanOwner plan = owner();
        added.company = plan.company;
        added.document = plan.document;
        added.client = plan.client;
        added.entryDate = shopToday();
        loadRowFields(added);
        edtdata->setFocus();
        return;
    }
    // A changed row starts from the stored one, to keep what the box does not show. A new one
    // starts from the owner's company, document and client.
    PlanRow base;
    if (editingRow_ < rows_.size()) base = rows_[editingRow_];
    else {
        const PlanOwner plan = owner();
        base.company = plan.company;
        base.document = plan.document;
        base.client = plan.client;
    }
    const PlanRow row = rowFromFields(base);
    if (editingRow_ < rows_.size()) rows_[editingRow_] = row;
    else rows_ << row;
    // A renegotiation is kept in order of due date, and the stable sort leaves rows due on the
    // same day in the order they had. A service order keeps the order of entry.
    if (!serviceOrder())
        std::stable_sort(rows_.begin(), rows_.end(), [](const PlanRow& a, const PlanRow& b) { return a.due < b.due; });
    // Comes after the sort so that the balances are worked out on the rows in their final order,
    // and before showRows, which displays them.
    rebalance(rows_);
    setRowEditing(false);
    showRows();
    btnincluir->setFocus();
}

void InstalmentPlanScreen::btnalterarClick() {
    // currentRow is -1 when the grid has no current cell, so pressing the button on an empty plan
    // does nothing.
    const int current = grdparcelas->currentRow();
    if (current < 0 || current >= rows_.size()) return;
    editingRow_ = current;
    setRowEditing(true);
    loadRowFields(rows_[current]);
    edtdata->setFocus();
}

// The typed values are dropped and rows_ stays as it was, whether a row was being added or
// changed.
void InstalmentPlanScreen::btncancelarClick() {
    setRowEditing(false);
    btnincluir->setFocus();
}

// Discards the whole plan and is the one place that unlocks the calculation inputs. It also ends
// an edit in progress, whose index would otherwise point into the emptied list.
void InstalmentPlanScreen::btnlimparClick() {
    rows_.clear();
    showRows();
    setRowEditing(false);
    setPlanInputsEnabled(true);
    CurrencyEdit1->setFocus();
}

// The question and the writing are in FormCloseQuery, so closing the window by other means goes
// through the same steps.
void InstalmentPlanScreen::btnconfirmarClick() { close(); }

bool InstalmentPlanScreen::FormCloseQuery() {
    // Set to 1 before anything is asked; confirmPlan lowers it to 0 once the plan is handed over.
    // An empty plan or a refusal therefore closes with 1.
    if (serviceOrder()) gLiberado = 1;
    if (rows_.isEmpty()) return true;
    const QString question =
        serviceOrder() ? u"Deseja formalizar este parcelamento?"_s : u"Deseja formalizar esta renegociação?"_s;
    // An answer other than Yes still closes the screen, without handing over or writing the plan.
    if (dialogs().ask(question, u"Confirmação"_s, DialogButtons::YesNo) != Answer::Yes) return true;
    try {
        confirmPlan();
    } catch (const std::exception& failure) {
        // Nothing was written: the plan stays on the screen to be tried again.
        reportUnhandledError(QString::fromUtf8(failure.what()));
        return false;
    }
    // With the list empty, a further close query returns at once and cannot confirm the same plan
    // twice.
    rows_.clear();
    return true;
}

// A service order's plan is handed back to the order's closing, which
// writes it together with the order; a renegotiation is written here.
void InstalmentPlanScreen::confirmPlan() {
    if (serviceOrder()) {
        // The property holds its own copy of the list, so clearing rows_ afterwards does not
        // affect what the opener reads.
        setProperty("parcelas", QVariant::fromValue(rows_));
        gLiberado = 0;
        return;
    }
    // "N" confines the renegotiation to one document, and other values take in the client. An
    // exception here leaves through FormCloseQuery, which keeps the screen open.
    writeRenegotiationPlan(receivablesDb(), rows_,
                           ModoRenegociacao == u"N"_s ? RenegotiationScope::Document : RenegotiationScope::Client,
                           shopToday());
    // Reopened so that the account reads the rows just written.
    dmvend->tblreceber->close();
    dmvend->tblreceber->open();
}
