/*
 * Lets the operator collect records of a register into a CardSelection, with a policy struct
 * supplying the dataset, the SQL, the titles and the function that turns the current record into a
 * selection row. The click and key handlers change selection_ first and then call showSelection,
 * which refills DBGrid2, so that grid is a copy and selection_ is what counts. The current row of
 * policy_.list is shared state: the search box, the arrow keys and addEvery move it. The
 * constructor does not open the list; while the dataset is inactive, searching and adding do
 * nothing.
 */
#include "masterdata/cardselectionscreen.h"

#include "platform/db/dataset.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The initialisers of selection_ and source_ read policy_, not the moved-from parameter, so
// policy_ must stay declared before both in the class. No handler is connected to btnimprimir
// here; the protected rightColumn_ and buttons_ let a derived screen add its own widgets.
CardSelectionScreen::CardSelectionScreen(CardSelectionPolicy policy, QWidget* parent)
    : Form(parent), policy_(std::move(policy)), selection_(policy_.selectionCode, policy_.selectionName),
      source_(new DataSource(policy_.list, this)) {
    setWindowTitle(policy_.caption);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    resize(1100, 620);
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns, 1);

    auto* left = new QVBoxLayout;
    columns->addLayout(left, 1);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    setUpperCase(Edit1);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(policy_.searchCaption, this));
    search->addWidget(Edit1, 1);
    left->addLayout(search);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, source_);
    DBGrid1->setColumns({{policy_.codeColumn, u"Código"_s, 70}, {policy_.nameColumn, u"Nome"_s, 320}});
    // The list stays in the name order that reopenList sets, which is the column the search box is
    // meant to follow.
    DBGrid1->setOrderOnTitleClick(false);
    DBGrid1->setToolTip(u"Posicione o Cliente e Pressione ENTER ou F11 p/  selecionar todos"_s);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* todos = new QAction(u"Todos"_s, DBGrid1);
    DBGrid1->addAction(todos);
    left->addWidget(DBGrid1, 1);
    lblprocessando = make<QLabel>(this, u"lblprocessando"_s, policy_.progressText);
    ProgressBar1 = make<QProgressBar>(this, u"ProgressBar1"_s);
    left->addWidget(lblprocessando);
    left->addWidget(ProgressBar1);
    lblprocessando->hide();
    ProgressBar1->hide();

    rightColumn_ = new QVBoxLayout;
    columns->addLayout(rightColumn_, 1);
    rightColumn_->addWidget(new QLabel(policy_.selectedTitle, this));
    DBGrid2 = make<QTableWidget>(this, u"DBGrid2"_s);
    DBGrid2->setColumnCount(int(policy_.selectionTitles.size()));
    DBGrid2->setHorizontalHeaderLabels(policy_.selectionTitles);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->verticalHeader()->hide();
    DBGrid2->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    rightColumn_->addWidget(DBGrid2, 1);

    buttons_ = new QHBoxLayout;
    layout->addLayout(buttons_);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"&Excluir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    buttons_->addWidget(btnimprimir);
    buttons_->addWidget(btnexcluir);
    buttons_->addStretch();
    buttons_->addWidget(btnsair);

    connectHandler(Edit1, &QLineEdit::textChanged, this, &CardSelectionScreen::Edit1Change);
    connectHandler(todos, &QAction::triggered, this, &CardSelectionScreen::TodosClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &CardSelectionScreen::btnexcluirClick);
    // Calls addCurrent directly rather than enterPressed, so a derived screen that overrides
    // enterPressed does not change the double click.
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        addCurrent();
        Edit1->setFocus();
    });
    connectHandler(DBGrid2, &QTableWidget::cellDoubleClicked, this, &CardSelectionScreen::btnexcluirClick);
    connectHandler(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this,
                   &CardSelectionScreen::selectionTitleClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
}

// source_ is a child and is deleted by the QObject base after this class's members are gone;
// cutting its connections first keeps a late signal from reaching a half-destroyed screen.
CardSelectionScreen::~CardSelectionScreen() { source_->disconnect(this); }

void CardSelectionScreen::reopenList() {
    Dataset& list = *policy_.list;
    list.close();
    list.setSql(policy_.listSql);
    list.setOrder({policy_.nameColumn});
    list.open();
}

bool CardSelectionScreen::FormCloseQuery() {
    selection_.clear();
    return true;
}

// An emptied box leaves the list on its current row instead of jumping to the top.
void CardSelectionScreen::Edit1Change(const QString& text) {
    if (!text.isEmpty() && policy_.list->isActive()) policy_.list->findNearest(text);
}

// False also covers a closed or empty list. The right grid is refilled only when a row was really
// added.
bool CardSelectionScreen::addCurrent() {
    Dataset& list = *policy_.list;
    if (!list.isActive() || list.isEmpty()) return false;
    const bool added = selection_.add(policy_.row(list));
    if (added) showSelection();
    return added;
}

void CardSelectionScreen::addEvery(bool showProgress) {
    Dataset& list = *policy_.list;
    if (!list.isActive()) return;
    // Every row is loaded before recordCount is taken as the bar's upper end.
    list.fetchAll();
    if (showProgress) {
        DBGrid1->hide();
        lblprocessando->show();
        ProgressBar1->setRange(0, list.recordCount());
        ProgressBar1->setValue(0);
        ProgressBar1->show();
    }
    int done = 0;
    for (list.first(); !list.eof(); list.next()) {
        // The code is checked first so that no row is built for a record already selected; the bar
        // still advances for it. With 3 records, 1 of them selected, 2 are added and the bar ends
        // at 3 of 3.
        if (!selection_.contains(list.fieldByName(policy_.codeColumn).asInteger())) selection_.add(policy_.row(list));
        if (showProgress) ProgressBar1->setValue(++done);
    }
    // Runs without progress too, where these three calls change nothing. The right grid is
    // refilled once, after the loop, not per record.
    DBGrid1->show();
    lblprocessando->hide();
    ProgressBar1->hide();
    showSelection();
}

void CardSelectionScreen::TodosClick() {
    addEvery(true);
    btnimprimir->setFocus();
}

// showSelection writes the rows in the selection's order, so the grid's row number is also the
// position that remove expects.
void CardSelectionScreen::btnexcluirClick() {
    selection_.remove(DBGrid2->currentRow());
    showSelection();
    Edit1->setFocus();
}

// The column is recognised by its title: "Nome" orders by name and any other title by code. A
// policy that words that title differently loses the ordering by name.
void CardSelectionScreen::selectionTitleClick(int column) {
    selection_.setOrder(policy_.selectionTitles.value(column) == u"Nome" ? CardSelection::Order::Name
                                                                         : CardSelection::Order::Code);
    showSelection();
}

void CardSelectionScreen::enterPressed() {
    addCurrent();
    Edit1->setFocus();
}

void CardSelectionScreen::F11Pressed() { addEvery(false); }

bool CardSelectionScreen::FormKeyDown(QKeyEvent& event) {
    QWidget* focused = focusWidget();
    const bool inList = focused == Edit1 || focused == DBGrid1 || focused == DBGrid2;
    // The key counts as handled even when the work reports an error, so it does not go on to Form
    // as well.
    const auto handled = [](const std::function<void()>& work) {
        dispatchReportingErrors([&] {
            work();
            return true;
        });
        return true;
    };
    // F11 works wherever the focus is. Enter is taken only in the search box and the two grids,
    // and before Form sees it, since the screen has Enter acting as Tab switched on.
    if (event.key() == Qt::Key_F11) return handled([this] { F11Pressed(); });
    if (inList && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter))
        return handled([this] { enterPressed(); });
    // Up and Down in the search box or in DBGrid2 move the register list, so the operator can type
    // and step without leaving the box. DBGrid1 is left out because it gets the keys itself.
    if (inList && focused != DBGrid1 && (event.key() == Qt::Key_Up || event.key() == Qt::Key_Down)) {
        Dataset& list = *policy_.list;
        if (list.isActive()) event.key() == Qt::Key_Up ? list.prior() : list.next();
        return true;
    }
    return Form::FormKeyDown(event);
}

void CardSelectionScreen::showSelection() {
    // Shrinking the row count drops surplus rows, and setItem deletes the item it replaces. The
    // column count comes from selectionTitles but the values from selectionFields, so both lists
    // need the same length and order.
    DBGrid2->setRowCount(selection_.size());
    for (int row = 0; row < selection_.size(); ++row)
        for (int column = 0; column < policy_.selectionFields.size(); ++column)
            DBGrid2->setItem(
                row, column,
                new QTableWidgetItem(selection_.row(row).value(policy_.selectionFields[column]).toString()));
}
