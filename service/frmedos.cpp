/*
 * Searches service orders and acts on the highlighted one. The list's dataset leads: when its
 * current row changes or its rows are reset, the item grid is reopened for the order now
 * highlighted. Results leave through the global NumeroOrdem and the modal result, with 0 meaning
 * that no order was chosen. Reopening a closed order and deleting one share a password panel: the
 * button stores 1 or 2 in Tag, and Edit1Exit reads it once, clears it and carries the action out.
 */
#include "service/frmedos.h"

#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/focusleaving.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/screens.h"
#include "platform/ui/waitcursor.h"
#include "service/gridexport.h"
#include "service/orderclosing.h"
#include "service/orderheader.h"
#include "service/ordergrids.h"
#include "service/orderitems.h"
#include "service/orderprint.h"
#include "service/ordersearch.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The whole mask has to be a real date: a blank mask or 31/02/2024 gives an invalid QDate, which
// goes on to orderSearchQuery as it is.
QDate typedDate(const MaskEdit* edit) { return QDate::fromString(edit->text(), u"dd/MM/yyyy"_s); }

}  // namespace

Tfrmedos::Tfrmedos(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Pesquisa Ordens de Serviço"_s);
    resize(980, 640);
    setKeyPreview(true);
    setEnterAsTab(true);
    // Without a main window userControl stays null, and Edit1Exit then refuses whatever password
    // is typed.
    if (frmmenu) userControl = frmmenu->UserControl2;
    tblos = make<Dataset>(this, u"tblos"_s, dmvend->juxdados.get());
    tblitos = make<Dataset>(this, u"tblitos"_s, dmvend->zcon.get());
    // The parameter :ordem is bound by reselectItems, so this dataset has to be reopened for
    // another order rather than just refreshed.
    tblitos->setSql(u"select * from itos where ord_numero = :ordem order by ite_nitem"_s);
    dtsos = new DataSource(tblos, this);
    dtsitos = new DataSource(tblitos, this);
    tblos->defineField(u"ORD_TOTAL"_s).setDisplayFormat(u"####0.00"_s);
    tblos->defineField(u"ORD_TELEFONE"_s).setEditMask(u"(99) 9999-9999"_s);
    tblitos->defineField(u"ITE_QUANTIDADE"_s).setDisplayFormat(u"#####0.000"_s);
    tblitos->defineField(u"ITE_UNITARIO"_s).setDisplayFormat(u"#####0.000"_s);
    tblitos->defineField(u"ITE_TOTAL"_s).setDisplayFormat(u"####0.00"_s);

    auto* layout = new QVBoxLayout(this);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, dtsos);
    DBGrid1->setColumns(listColumns());
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    paintRows(DBGrid1, quotePaint);
    layout->addWidget(DBGrid1, 3);

    Panel1 = make<QGroupBox>(this, u"Panel1"_s, u"Seleção de Ordens de Serviço"_s);
    auto* selection = new QGridLayout(Panel1);
    edos = make<QLineEdit>(Panel1, u"edos"_s);
    // The largest number accepted, 999999999, still fits an int, which btnconfirmaClick relies on
    // when it calls toInt.
    edos->setValidator(new QIntValidator(0, 999999999, edos));
    eddata1 = make<MaskEdit>(Panel1, u"eddata1"_s, u"99/99/9999"_s);
    eddata2 = make<MaskEdit>(Panel1, u"eddata2"_s, u"99/99/9999"_s);
    edserie = make<QLineEdit>(Panel1, u"edserie"_s);
    edclie = make<QLineEdit>(Panel1, u"edclie"_s);
    btnconfirma = make<QPushButton>(Panel1, u"btnconfirma"_s, u"C&onfirma"_s);
    btncancela = make<QPushButton>(Panel1, u"btncancela"_s, u"Ca&ncela"_s);
    // The order of this list is the order of the columns. The label and its field share a column
    // because the column advances only after the field is placed.
    const std::pair<const char*, QWidget*> fields[] = {
        {"Núm. da O.S.", edos}, {"Data de", eddata1}, {"Até", eddata2}, {"Identificação", edserie}, {"Cliente", edclie}};
    int column = 0;
    for (const auto& [title, field] : fields) {
        selection->addWidget(new QLabel(QString::fromUtf8(title), Panel1), 0, column);
        selection->addWidget(field, 1, column++);
    }
    selection->addWidget(btnconfirma, 1, column++);
    selection->addWidget(btncancela, 1, column);
    // Column 4 holds the client, the fifth field counted from 0, so the name takes the spare
    // width. The two buttons follow in columns 5 and 6.
    selection->setColumnStretch(4, 1);
    Panel1->hide();
    layout->addWidget(Panel1);

    Panel2 = make<QGroupBox>(this, u"Panel2"_s);
    auto* password = new QHBoxLayout(Panel2);
    Edit1 = make<QLineEdit>(Panel2, u"Edit1"_s);
    Edit1->setEchoMode(QLineEdit::Password);
    passwordLeaving_ = new FocusLeaving(Edit1);
    password->addWidget(new QLabel(u"Senha"_s, Panel2));
    password->addWidget(Edit1);
    password->addStretch();
    Panel2->hide();
    layout->addWidget(Panel2);

    DBGrid2 = makeOrderItemsGrid(this, u"DBGrid2"_s, dtsitos, 400, 100);
    // The items just follow the highlighted order. Without focus this grid stays out of the tab
    // order, and Enter keeps its meaning for DBGrid1.
    DBGrid2->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(DBGrid2, 2);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    // Buttons are added to the row as they are made, so the order of the calls below is the order
    // on the screen.
    auto button = [this, buttons](const QString& name, const QString& text, void (Tfrmedos::*handler)()) {
        auto* b = make<QPushButton>(this, name, text);
        buttons->addWidget(b);
        connectHandler(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btnselecao = button(u"btnselecao"_s, u"Se&leção"_s, &Tfrmedos::btnselecaoClick);
    btnaceitar = button(u"btnaceitar"_s, u"&Aceitar"_s, &Tfrmedos::btnaceitarClick);
    btnexcluir = button(u"btnexcluir"_s, u"&Excluir"_s, &Tfrmedos::btnexcluirClick);
    btnpagamento = button(u"btnpagamento"_s, u"Pagamento"_s, &Tfrmedos::btnpagamentoClick);
    btnimprimir = button(u"btnimprimir"_s, u"&Imprimir"_s, &Tfrmedos::btnimprimirClick);
    btncusto = button(u"btncusto"_s, u"&Custo"_s, &Tfrmedos::btncustoClick);
    btnbobina = button(u"btnbobina"_s, u"&Bobina"_s, &Tfrmedos::btnbobinaClick);
    SpeedButton1 = make<QToolButton>(this, u"SpeedButton1"_s);
    SpeedButton1->setText(u"Excel"_s);
    SpeedButton1->setToolTip(u"Exportar para o Excel"_s);
    buttons->addWidget(SpeedButton1);
    buttons->addStretch();
    btnsair = button(u"btnsair"_s, u"&Sair"_s, &Tfrmedos::btnsairClick);

    connectHandler(SpeedButton1, &QToolButton::clicked, this, [this] { ExportaGrade(true); });
    connectHandler(btnconfirma, &QPushButton::clicked, this, &Tfrmedos::btnconfirmaClick);
    connectHandler(btncancela, &QPushButton::clicked, this, &Tfrmedos::btncancelaClick);
    connectHandler(Edit1, &QLineEdit::editingFinished, this, &Tfrmedos::passwordEditingFinished);
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, &Tfrmedos::btnaceitarClick);
    // Both signals are needed: one follows the highlight, the other a list that was filled anew,
    // where items of an order from the former list must not remain.
    connect(tblos, &Dataset::currentRowChanged, this, [this] {
        dispatchReportingErrors([this] {
            reselectItems();
            return true;
        });
    });
    connect(tblos, &Dataset::rowsReset, this, [this] {
        dispatchReportingErrors([this] {
            reselectItems();
            return true;
        });
    });
}

Tfrmedos::~Tfrmedos() = default;

// The grid and ExportaGrade both take their columns from here, so a column added or moved changes
// the screen and the export together.
QList<GridColumn> Tfrmedos::listColumns() const {
    return {{u"ORD_NUMERO"_s, u"O.S."_s, 70},         {u"ORD_DATA"_s, u"Data"_s, 85},
            {u"ORD_CLIENTE"_s, u"Cliente"_s, 260},    {u"ORD_TELEFONE"_s, u"Telefone"_s, 115},
            {u"ORD_ENTREGUE"_s, u"Fechada em"_s, 85}, {u"ORD_NSERIE"_s, u"Identificação"_s, 150},
            {u"ORD_TOTAL"_s, u"Total"_s, 90}};
}

// The first listing uses orderSearchQuery with its default selection, and btnconfirmaClick
// replaces it later. Opening the list also brings up the items through the signals connected in
// the constructor.
void Tfrmedos::FormShow() {
    const SelectQuery query = orderSearchQuery();
    tblos->setSql(query.sql);
    tblos->open();
    DBGrid1->setFocus();
}

// The window asks to be freed on closing, so its answer has to be in NumeroOrdem and the modal
// result by then.
void Tfrmedos::FormClose(CloseAction& action) { action = CloseAction::Free; }

bool Tfrmedos::hasOrder() const { return tblos->isActive() && !tblos->isEmpty(); }

// With the list closed or empty this gives 0, and reselectItems then asks for the items of order
// 0.
int Tfrmedos::highlighted() const { return hasOrder() ? tblos->fieldByName(u"ORD_NUMERO"_s).asInteger() : 0; }

void Tfrmedos::reselectItems() { tblitos->reopen({{u"ordem"_s, highlighted()}}); }

// Enter is taken here before the base class sees it, because the form also treats Enter as Tab: in
// the list it accepts the order, in the password box it submits the password. Other keys go on to
// Form.
bool Tfrmedos::FormKeyDown(QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (enter && focusWidget() == DBGrid1) {
        dispatchReportingErrors([this] {
            btnaceitarClick();
            return true;
        });
        return true;
    }
    if (enter && focusWidget() == Edit1) {
        dispatchReportingErrors([this] {
            Edit1Exit();
            return true;
        });
        return true;
    }
    return Form::FormKeyDown(event);
}

void Tfrmedos::btnselecaoClick() {
    edos->clear();
    eddata1->clear();
    edserie->clear();
    edclie->clear();
    Panel1->show();
    edos->setFocus();
}

void Tfrmedos::btncancelaClick() { Panel1->hide(); }

void Tfrmedos::btnconfirmaClick() {
    // An empty number box becomes 0 through toInt, and empty dates become invalid dates, so the
    // unused criteria are passed along as well.
    const SelectQuery query = orderSearchQuery(
        {edos->text().toInt(), typedDate(eddata1), typedDate(eddata2), edserie->text().trimmed(), edclie->text()});
    tblos->close();
    // The parameters of the previous selection go before the new SQL is set, since two selections
    // need not use the same ones.
    tblos->clearParams();
    tblos->setSql(query.sql);
    for (auto it = query.params.begin(); it != query.params.end(); ++it) tblos->setParam(it.key(), it.value());
    tblos->open();
    Panel1->hide();
    DBGrid1->setFocus();
}

// Hands the highlighted order back, by the button, Enter or a double click. An open order is
// returned at once; a closed one has to pass the question and the password first.
void Tfrmedos::btnaceitarClick() {
    if (!hasOrder()) return;
    const QDate closed = tblos->fieldByName(u"ORD_ENTREGUE"_s).asDate();
    // A delivery date counts as a closing only after 01/01/2000: an empty field or 30/12/1899
    // means open, 15/03/2024 means closed.
    if (closed.isValid() && closed > QDate(2000, 1, 1) && highlighted() > 0) {
        if (dialogs().ask(u"Esta O.S. já foi fechada, deseja reabri-la?"_s, u"Atenção!!!"_s, DialogButtons::YesNo,
                          DialogIcon::Question, Answer::No) != Answer::Yes)
            return;
        // Tag keeps the purpose while the password is typed: 1 to reopen the order, 2, set by
        // btnexcluirClick, to delete it.
        Tag = 1;
        Panel2->show();
        Edit1->setFocus();
        return;
    }
    NumeroOrdem = highlighted();
    setModalResult(mrOk);
    // Outside a modal show the window has to close itself after the modal result is set.
    if (!isShowingModal()) close();
}

void Tfrmedos::btnexcluirClick() {
    if (!hasOrder()) return;
    Tag = 2;
    Panel2->show();
    Edit1->setFocus();
}

// The supervisor's password acts on Enter or Tab; a click on "Sair" or
// elsewhere, or another window, gives it up.
void Tfrmedos::passwordEditingFinished() {
    // Edit1Exit hides the panel itself, which can bring this handler back. The test for a hidden
    // panel in the other branch keeps that second call from clearing anything again.
    if (passwordLeaving_->movedOn()) {
        Edit1Exit();
    } else if (!Panel2->isHidden()) {
        Edit1->clear();
        Panel2->hide();
        Tag = 0;
    }
}

void Tfrmedos::Edit1Exit() {
    // Enter reaches this method from FormKeyDown, and hiding the panel takes the focus from Edit1
    // and may call it again. A panel already hidden means the password has been dealt with.
    if (Panel2->isHidden()) return;
    const QString password = Edit1->text();
    Edit1->clear();
    Panel2->hide();
    // The purpose is copied and Tag cleared before the password is checked, so a refused password
    // leaves no pending action behind.
    const int purpose = Tag;
    Tag = 0;
    btnselecao->setFocus();
    // A refused password ends the action here, with the list and NumeroOrdem untouched.
    if (!userControl || !userControl->supervisorAccepts(password)) return;
    const int order = highlighted();
    // A closed order handed back keeps its sale and receivables until the
    // desk closes it again.
    if (purpose == 1) {
        NumeroOrdem = order;
        setModalResult(mrOk);
        if (!isShowingModal()) close();
        return;
    }
    if (purpose != 2) return;
    if (!dialogs().confirmDeletion(u"Deseja excluir esta O.S.?"_s)) return;
    bool deleted = false;
    try {
        // Two outcomes stop a deletion: a refusal over paid receivables, shown with its own text,
        // and a false result, shown as a technical problem. In both cases the list is not read
        // again.
        deleted = deleteServiceOrder(*dmvend->juxdados, order);
    } catch (const PaidReceivablesRefusal& refused) {
        dialogs().warning(refused.message(), u"Atenção"_s);
        return;
    }
    if (!deleted) {
        dialogs().error(u"Não foi possível excluir esta ordem de serviço!"_s, u"Problemas técnicos"_s);
        return;
    }
    // The desk must not take the deleted order's number for an order.
    NumeroOrdem = 0;
    // The list is run again with the SQL and parameters it already has, so the operator's
    // selection survives the deletion.
    tblos->close();
    tblos->open();
}

void Tfrmedos::btnpagamentoClick() {
    if (!hasOrder()) return;
    Dataset& os = *dmvend->tblos;
    // The client's code is read from the shared order dataset, reopened for the highlighted order,
    // while the name and company come from the list.
    os.reopen({{u"ordem"_s, highlighted()}});
    OrigemChamada = u"CLI"_s;
    // What is entered on the order's account belongs to the order's company.
    const int company = tblos->fieldByName(u"EMP_CODIGO"_s).asInteger();
    // The company is passed as two digits and falls back to 1: company 3 becomes "03", and 0 or an
    // empty field becomes "01".
    EmpresaReceber = QString::number(company > 0 ? company : 1).rightJustified(2, u'0');
    // If the order is no longer found by its number, the client code is 0.
    CodigoSelecionado = os.isEmpty() ? 0 : os.fieldByName(u"CLI_CODIGO"_s).asInteger();
    DescricaoCliFor = tblos->fieldByName(u"ORD_CLIENTE"_s).asString();
    openScreen(u"Tfrmpgcli"_s, this, [](Form& receivables) { receivables.Tag = 79; });
}

// The layout name is all that differs between the three prints. The company and number are put in
// the globals before the preview opens.
void Tfrmedos::printOrder(const QString& layout) {
    if (!hasOrder()) return;
    Tag = 0;
    EmpresaOrcamento = tblos->fieldByName(u"EMP_CODIGO"_s).asInteger();
    NumeroOrdem = highlighted();
    previewServiceOrder(layout, NumeroOrdem, this);
    // The number served the print only. Left set, it could be taken for an order chosen in this
    // search.
    NumeroOrdem = 0;
}

void Tfrmedos::btnimprimirClick() { printOrder(u"Tfrmordem"_s); }
void Tfrmedos::btncustoClick() { printOrder(u"Tfrmoscusto"_s); }
void Tfrmedos::btnbobinaClick() { printOrder(u"Tfrmordembob"_s); }

void Tfrmedos::btnsairClick() {
    // Leaving without a choice is told twice, by number 0 and by mrCancel, as callers may look at
    // either.
    NumeroOrdem = 0;
    setModalResult(mrCancel);
    if (!isShowingModal()) close();
}

// Copies the list to the clipboard and, if asked, also writes it as a workbook and opens it. Both
// outputs come from the same text.
void Tfrmedos::ExportaGrade(bool openSpreadsheet) {
    WaitCursor wait;
    DBGrid1->setUpdatesEnabled(false);
    // The guard turns painting on again on each way out, the early return and an exception
    // included. Without it the grid would stay frozen.
    const auto restore = qScopeGuard([this] { DBGrid1->setUpdatesEnabled(true); });
    const QString text = gridText(*tblos, listColumns());
    QGuiApplication::clipboard()->setText(text);
    if (!openSpreadsheet) return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // The name is fixed, so a later export goes to the same path in the temporary folder.
    const QString path = QDir(folder).filePath(u"ordens_servico.xlsx"_s);
    writeGridWorkbook(text, path);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
