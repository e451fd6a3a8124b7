/*
 * Lists purchase orders in a grid, lets the operator narrow, delete or pick one, and hands the
 * pick over through two globals. openList loads qrypedido over the data module's connection, and
 * the grid shows it through dtspedido. Accepting writes EmpresaPagar and NumeroOrdem before the
 * form closes, while the exit button blanks them, so they are to be read after closing. The filter
 * panel stays hidden until BitBtn1 opens it.
 */
#include "purchasing/frmpesqped.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "purchasing/purchaseorders.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmpesqped::Tfrmpesqped(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Pesquisa Pedido de Compra"_s);
    resize(860, 520);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    qrypedido = make<Dataset>(this, u"qrypedido"_s, dmvend->zcon.get());
    dtspedido = new DataSource(qrypedido, this);

    auto* layout = new QVBoxLayout(this);
    Panel1 = make<QWidget>(this, u"Panel1"_s);
    auto* panel = new QGridLayout(Panel1);
    auto* title = new QLabel(u"Seleção de Pedidos de Compra"_s, Panel1);
    title->setStyleSheet(u"font-weight: bold"_s);
    Edit1 = make<QLineEdit>(Panel1, u"Edit1"_s);
    Edit1->setMaximumWidth(90);
    DateEdit1 = make<QDateEdit>(Panel1, u"DateEdit1"_s);
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setDisplayFormat(u"dd/MM/yyyy"_s);
    // A QDateEdit always holds a date, so the box opens on its minimum; left untouched, it passes
    // 30/12/1899 to pendingOrdersSql.
    DateEdit1->setMinimumDate(QDate(1899, 12, 30));
    DateEdit1->setDate(DateEdit1->minimumDate());
    Edit2 = make<QLineEdit>(Panel1, u"Edit2"_s);
    // textEdited fires for typing but not for setText, so the rewrite does not call this handler
    // again. setText sends the cursor to the end, hence the saved position: typing b inside AC
    // gives AbC with the cursor at 2, and it stays at 2 in ABC.
    connectHandler(Edit2, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = Edit2->cursorPosition();
        Edit2->setText(text.toUpper());
        Edit2->setCursorPosition(cursor);
    });
    BitBtn5 = make<QPushButton>(Panel1, u"BitBtn5"_s, u"&Confirma"_s);
    BitBtn6 = make<QPushButton>(Panel1, u"BitBtn6"_s, u"Ca&ncela"_s);
    panel->addWidget(title, 0, 0, 1, 4);
    panel->addWidget(new QLabel(u"Pedido"_s, Panel1), 1, 0);
    panel->addWidget(Edit1, 1, 1);
    panel->addWidget(new QLabel(u"Data"_s, Panel1), 1, 2);
    panel->addWidget(DateEdit1, 1, 3);
    panel->addWidget(new QLabel(u"Fornecedor"_s, Panel1), 2, 0);
    panel->addWidget(Edit2, 2, 1, 1, 3);
    panel->addWidget(BitBtn5, 3, 2);
    panel->addWidget(BitBtn6, 3, 3);
    layout->addWidget(Panel1);

    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, dtspedido);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setColumns({{u"PCO_NOME"_s, u"Fornecedor"_s, 300},
                         {u"PCO_DATA"_s, u"Data"_s, 100},
                         {u"PCO_TOTAL"_s, u"Total"_s, 110},
                         {u"PCO_VENCTO"_s, u"Vencimento"_s, 100},
                         {u"PCO_DATAENTR"_s, u"Entrega"_s, 100}});
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"Se&leção"_s);
    BitBtn2 = make<QPushButton>(this, u"BitBtn2"_s, u"&Aceitar"_s);
    BitBtn3 = make<QPushButton>(this, u"BitBtn3"_s, u"&Excluir"_s);
    BitBtn4 = make<QPushButton>(this, u"BitBtn4"_s, u"&Sair"_s);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) buttons->addWidget(b);
    layout->addLayout(buttons);

    connectHandler(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectHandler(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connectHandler(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connectHandler(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connectHandler(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connectHandler(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { BitBtn2Click(); });
}

// The query is closed before its SQL changes, and the parameters follow setSql because they belong
// to the new statement. The total's format comes after open, when the result's fields can be
// looked up, and is set again on each load.
void Tfrmpesqped::openList(const QString& sql, const Params& params) {
    qrypedido->close();
    qrypedido->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) qrypedido->setParam(it.key(), it.value());
    qrypedido->open();
    qrypedido->fieldByName(u"PCO_TOTAL"_s).setDisplayFormat(u"###,##0.00"_s);
}

void Tfrmpesqped::FormShow() {
    Panel1->hide();
    openList(allPendingOrdersSql(), {});
    DBGrid1->setFocus();
}

// The form makes Enter act as Tab, so the grid's Enter is caught before the base handler sees it
// and accepts the current row instead. Key_Return is the main key, Key_Enter the keypad's.
bool Tfrmpesqped::FormKeyDown(QKeyEvent& event) {
    if (QApplication::focusWidget() == DBGrid1 && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)) {
        BitBtn2Click();
        return true;
    }
    return Form::FormKeyDown(event);
}

// Only watches: the event still goes on to the base class, so the grid takes the focus as usual.
bool Tfrmpesqped::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::FocusIn) Panel1->hide();
    return Form::eventFilter(watched, event);
}

void Tfrmpesqped::BitBtn1Click() {
    Panel1->show();
    Edit1->setFocus();
}

void Tfrmpesqped::BitBtn5Click() {
    Params params;
    const std::optional<QString> sql =
        pendingOrdersSql({Edit1->text().trimmed().toInt(), DateEdit1->date(), Edit2->text()}, params);
    if (sql) openList(*sql, params);
    // Focus moves first because Qt passes it to another widget when the focused one is hidden. The
    // hide that follows also covers a grid that gets no new FocusIn.
    DBGrid1->setFocus();
    Panel1->hide();
}

void Tfrmpesqped::BitBtn6Click() { Panel1->hide(); }

// With no row to take, nothing happens and the form stays open. Otherwise both halves of the
// order's key, company and number, are stored before close.
void Tfrmpesqped::BitBtn2Click() {
    if (!qrypedido->isActive() || qrypedido->isEmpty()) return;
    EmpresaPagar = qrypedido->fieldByName(u"EMP_CODIGO"_s).asString();
    NumeroOrdem = qrypedido->fieldByName(u"PCO_NUMERO"_s).asInteger();
    close();
}

void Tfrmpesqped::BitBtn3Click() {
    // The tests run left to right, so the question is asked only when there is a row to delete.
    // The list is reread after the deletion to drop the order from the grid.
    if (qrypedido->isActive() && !qrypedido->isEmpty() && dialogs().confirmDeletion(u"Deseja excluir este pedido?"_s)) {
        deleteOrder(*dmvend->zcon, {qrypedido->fieldByName(u"EMP_CODIGO"_s).asInteger(),
                                    qrypedido->fieldByName(u"PCO_NUMERO"_s).asInteger()});
        qrypedido->refresh();
    }
    BitBtn1->setFocus();
}

// Blanks both globals, so an order picked earlier is not mistaken for a choice made now.
void Tfrmpesqped::BitBtn4Click() {
    EmpresaPagar.clear();
    NumeroOrdem = 0;
    close();
}
