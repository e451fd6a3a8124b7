/*
 * Lets the operator pick products, give each a number of labels and print them on the chosen label
 * layout. Query1, driven through products_, feeds the upper grid; btnaddClick copies its current
 * row with the quantity into selection_, which the lower grid shows through selectionModel_.
 * Printing expands that list into single labels in memtb1_ and hands them to the report. The index
 * of RadioGroup1 selects the layout throughout. Tag links printing to the next activation of the
 * form, which then empties the list.
 */
#include "labels/reports/frmetqprd1.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "labels/reports/labellistmodel.h"
#include "labels/reports/sheetchoice.h"
#include "labels/reports/sheetlayouts.h"
#include "labels/reports/sheetproducts.h"
#include "labels/reports/sheetreport.h"
#include "labels/screens/labelscreenrules.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/currency.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/selectonentry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

const QString productMissing = u"Produto não encontrado!"_s;
const QString inputTitle = u"Entrada de dados"_s;

// Qt reports the main Return key and the keypad Enter as different keys.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Accepts ASCII digits only, where QChar::isDigit would let digits of other scripts through. An
// empty text is not a number.
bool allDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here. Query1
// has to exist before DataSource1 and products_, RadioGroup1 before CheckBox1, and selection_
// before selectionModel_. The position of an entry in RadioGroup1 is the layout index used for
// printing and saved by RadioGroup1Click, so reordering the entries changes what a saved index
// means.
Tfrmetqprd1::Tfrmetqprd1(QWidget* parent)
    : Form(parent), RadioGroup1(make<RadioGroup>(
                        this, u"RadioGroup1"_s, u"Modelo de Etiqueta"_s,
                        QStringList{u"Peq (Pimaco)"_s, u"Méd (Pimaco)"_s, u"Gde (Pimaco)"_s, u"Jato de Tinta"_s,
                                    u"70x30 (1 Col)"_s, u"70x40 (1 Col)"_s, u"50x30 (1 Col)"_s, u"100x50 (1 Col)"_s,
                                    u"35x20 (1 Col)"_s, u"40x30 (1 Col)"_s, u"Jóias Comum"_s, u"Jóias Dupla"_s,
                                    u"A4 - 15X26 "_s, u"A4 - 17X31"_s, u"A5 - 23X37"_s, u"A4 - Gôndola"_s})),
      CheckBox1(make<QCheckBox>(RadioGroup1, u"CheckBox1"_s, u"Atacado"_s)),
      Label1(make<QLabel>(this, u"Label1"_s, u"Grupo"_s)), dblgrupo(make<QComboBox>(this, u"dblgrupo"_s)),
      Label2(make<QLabel>(this, u"Label2"_s, u"Produto"_s)), Edit2(make<QLineEdit>(this, u"Edit2"_s)),
      DBGrid1(make<DBGrid>(this, u"DBGrid1"_s)), Label3(make<QLabel>(this, u"Label3"_s, u"Quantidade"_s)),
      Edit1(make<QLineEdit>(this, u"Edit1"_s)), btnadd(make<QPushButton>(this, u"btnadd"_s, u"&Adicionar"_s)),
      DBGrid2(make<QTableView>(this, u"DBGrid2"_s)),
      btnremover(make<QPushButton>(this, u"btnremover"_s, u"&Remover"_s)),
      BitBtn3(make<QPushButton>(this, u"BitBtn3"_s, u"&Emitir"_s)),
      Label4(make<QLabel>(this, u"Label4"_s, u"Sobra da última página"_s)),
      lblsobra(make<QLabel>(this, u"lblsobra"_s, u"0"_s)), btnsair(make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s)),
      StatusBar1(make<QStatusBar>(this, u"StatusBar1"_s)),
      Query1(make<Dataset>(this, u"Query1"_s, dmvend ? dmvend->zcon.get() : nullptr)),
      DataSource1(make<DataSource>(this, u"DataSource1"_s, Query1)),
      products_(std::make_unique<SheetProducts>(*Query1)),
      selectionModel_(new LabelListModel(selection_.list(), this)) {
    setWindowTitle(u"Etiquetas de Produtos para Código de Barras"_s);
    setKeyPreview(true);
    setEnterAsTab(true);

    // Sixteen entries in six columns take three rows and leave two cells over. The fixed cell used
    // for CheckBox1 depends on that, so a change of entries or columns needs a new look at it.
    RadioGroup1->setColumns(6);
    // "Atacado" sits in the free corner after the last row of entries.
    if (auto* grid = qobject_cast<QGridLayout*>(RadioGroup1->layout()))
        grid->addWidget(CheckBox1, 2, 5, Qt::AlignRight | Qt::AlignBottom);

    dblgrupo->setMinimumWidth(260);
    // This filter, like the one on Edit1, is how eventFilter learns that the operator has left the
    // control.
    dblgrupo->installEventFilter(this);
    setUpperCase(Edit2);
    Edit2->setMinimumWidth(260);

    Query1->defineField(u"PRECO"_s).setDisplayFormat(u"###0.00"_s);
    Query1->defineField(u"QTDATUAL"_s).setDisplayFormat(u"###0.###"_s);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setColumns({{u"PRO_CODIGO"_s, u"Código"_s, 70},
                         {u"PRO_CODBARRAS"_s, u"Cód.Barras"_s, 130},
                         {u"DESCRICAO"_s, u"Descrição"_s, 420},
                         {u"QTDATUAL"_s, u"Estoque"_s, 90},
                         {u"PRECO"_s, u"Preço"_s, 90}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click on a title is handled by DBGrid1TitleClick, which reopens the products in the wanted
    // order, so the grid must not sort on its own.
    DBGrid1->setOrderOnTitleClick(false);

    Edit1->setFixedWidth(80);
    selectTextOnEntry(Edit1);
    Edit1->installEventFilter(this);

    DBGrid2->setModel(selectionModel_);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid only displays; changes to the list go through selection_ and then showSelection.
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->verticalHeader()->setDefaultSectionSize(DBGrid2->fontMetrics().height() + 6);
    for (const auto& [column, width] : {std::pair{0, 70}, {1, 130}, {2, 420}, {3, 80}})
        DBGrid2->setColumnWidth(column, width);

    QFont digits = lblsobra->font();
    digits.setBold(true);
    digits.setPointSize(digits.pointSize() + 4);
    lblsobra->setFont(digits);
    lblsobra->setStyleSheet(u"color: red; background-color: black; padding: 2px 6px;"_s);
    lblsobra->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblsobra->setMinimumWidth(60);

    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(StatusBar1));
    StatusBar1->addWidget(
        new QLabel(u"F8 para incluir todos os produtos  -  F11 para preencher a quantidade"_s, StatusBar1));

    auto* search = new QHBoxLayout;
    search->addWidget(Label1);
    search->addWidget(dblgrupo);
    search->addSpacing(16);
    search->addWidget(Label2);
    search->addWidget(Edit2);
    search->addStretch();
    auto* quantity = new QHBoxLayout;
    quantity->addWidget(Label3);
    quantity->addWidget(Edit1);
    quantity->addWidget(btnadd);
    quantity->addStretch();
    auto* actions = new QHBoxLayout;
    actions->addWidget(btnremover);
    actions->addWidget(BitBtn3);
    actions->addSpacing(24);
    actions->addWidget(Label4);
    actions->addWidget(lblsobra);
    actions->addStretch();
    actions->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(RadioGroup1);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 3);
    layout->addLayout(quantity);
    layout->addWidget(DBGrid2, 2);
    layout->addLayout(actions);
    layout->addWidget(StatusBar1);
    resize(960, 720);

    QWidget* order[] = {dblgrupo, Edit2, DBGrid1, DBGrid2, btnremover, BitBtn3, Edit1, btnsair, btnadd, CheckBox1};
    // Each call puts dblgrupo behind one more button, so it ends up after the last one found.
    for (QRadioButton* button : RadioGroup1->findChildren<QRadioButton*>()) setTabOrder(button, dblgrupo);
    // Links neighbouring pairs, hence the start at 1. DBGrid1 after Edit2 matters: it is where the
    // focus stays after a search by product code.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connectHandler(RadioGroup1, &RadioGroup::itemChosen, this, &Tfrmetqprd1::RadioGroup1Click);
    connectHandler(Edit2, &QLineEdit::textChanged, this, &Tfrmetqprd1::Edit2Change);
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, &Tfrmetqprd1::DBGrid1DblClick);
    connectHandler(DBGrid1, &DBGrid::titleClicked, this, &Tfrmetqprd1::DBGrid1TitleClick);
    connectHandler(btnadd, &QPushButton::clicked, this, &Tfrmetqprd1::btnaddClick);
    connectHandler(DBGrid2, &QAbstractItemView::clicked, this,
                   [this](const QModelIndex& index) { DBGrid2CellClick(index.row()); });
    connectHandler(btnremover, &QPushButton::clicked, this, &Tfrmetqprd1::btnremoverClick);
    connectHandler(BitBtn3, &QPushButton::clicked, this, &Tfrmetqprd1::BitBtn3Click);
    connectHandler(btnsair, &QPushButton::clicked, this, [this] { close(); });
}

// Defaulted here, where SheetProducts is a complete type, as std::unique_ptr needs to delete it.
Tfrmetqprd1::~Tfrmetqprd1() = default;

int Tfrmetqprd1::layoutIndex() const { return RadioGroup1->itemIndex(); }

QString Tfrmetqprd1::iniPath() const { return gPastaSistema + u"juxdados.ini"_s; }

void Tfrmetqprd1::showLeftover() { lblsobra->setText(selection_.leftover(layoutIndex())); }

// The model is reloaded before the current row is marked, because the index has to belong to the
// new contents. With no current row nothing is marked.
void Tfrmetqprd1::showSelection() {
    selectionModel_->reload();
    const int row = selection_.list().currentRow();
    if (row >= 0) DBGrid2->setCurrentIndex(selectionModel_->index(row, 0));
}

void Tfrmetqprd1::restoreChoice() {
    const SheetChoice choice = readSheetChoice(iniPath());
    RadioGroup1->setItemIndex(choice.layout);
    CheckBox1->setChecked(choice.atacado);
}

// Fills the group list, opens the products and brings back the saved layout. A missing or closed
// group table leaves the list empty, but the remaining steps still run.
void Tfrmetqprd1::FormShow() {
    dispatchReportingErrors([this] {
        dblgrupo->clear();
        if (Dataset* groups = dmvend ? dmvend->tblgrupo : nullptr; groups && groups->isActive()) {
            // All rows are fetched first, so that the loop over recordCount covers the whole
            // table.
            groups->fetchAll();
            const int code = groups->fieldByName(u"CODIGO"_s).index();
            const int name = groups->fieldByName(u"NOME"_s).index();
            for (int row = 0; row < groups->recordCount(); ++row)
                dblgrupo->addItem(groups->valueAt(row, name).toString(), groups->valueAt(row, code));
        }
        // QComboBox selects the first item added to an empty list; -1 undoes that, otherwise
        // leaving the control would open a group nobody chose.
        dblgrupo->setCurrentIndex(-1);
        products_->openAll();
        selection_.resetCount();
        restoreChoice();
        return true;
    });
}

void Tfrmetqprd1::FormActivate() {
    // BitBtn3Click sets Tag to 1 when it prints. The flag is cleared at once, so that later
    // activations, such as a return from another window, keep the list.
    if (Tag == 1) {
        Tag = 0;
        selection_.clear();
        showSelection();
    }
    const int chosen = layoutIndex();
    // With no layout chosen the index is negative, and the first button takes the focus.
    if (QRadioButton* button = RadioGroup1->button(chosen >= 0 ? chosen : 0)) button->setFocus();
    // Stays disabled until DBGrid2CellClick reports a row.
    btnremover->setEnabled(false);
}

void Tfrmetqprd1::FormClose(CloseAction& action) {
    // The screen starts with an empty list the next time it is shown.
    selection_.clear();
    Form::FormClose(action);
}

// Picks an action by key and focused control, runs it at the end and tells the caller whether the
// key is used up. Keys with no action here go to the base form, whose answer is passed on.
bool Tfrmetqprd1::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    // Read before anything below moves the focus, so the tests refer to the control where the key
    // was pressed.
    QWidget* focused = focusWidget();
    // The keypad modifier is masked out because the keypad Enter carries it and must still count
    // as an unmodified key.
    const bool plain = !(event.modifiers() & ~Qt::KeypadModifier);
    std::function<void()> handler;
    bool swallow = true;
    if (key == Qt::Key_F8) {
        handler = [this] { includeAllProducts(); };
    } else if (focused == Edit2 && plain && (isEnter(key) || key == Qt::Key_Tab)) {
        // The focus moves on first; the search may then send it to the quantity.
        if (isEnter(key)) Form::FormKeyDown(event);
        else focusNextChild();
        handler = [this] { Edit2Search(); };
    } else if (focused == Edit2 && (key == Qt::Key_F11 || key == Qt::Key_Up || key == Qt::Key_Down)) {
        handler = [this, key] { Edit2KeyDown(key); };
    } else if (focused == DBGrid1 && (isEnter(key) || key == Qt::Key_F4 || key == Qt::Key_F5)) {
        // The base form moves the focus on first; DBGrid1KeyDown runs afterwards, so its own
        // choice of control prevails.
        if (isEnter(key)) Form::FormKeyDown(event);
        handler = [this, key] { DBGrid1KeyDown(key); };
    } else if (focused == dblgrupo && key == Qt::Key_Escape) {
        handler = [this] { dblgrupoEscape(); };
    } else {
        swallow = Form::FormKeyDown(event);
    }
    // Stays empty for keys left to the base form, and calling an empty std::function would throw.
    if (handler)
        dispatchReportingErrors([&] {
            handler();
            return true;
        });
    return swallow;
}

bool Tfrmetqprd1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Only the operator leaving the control, not another window taking the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The popup reason covers the drop-down list of dblgrupo itself: opening it is not leaving
        // the control.
        const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (left && (watched == Edit1 || watched == dblgrupo))
            dispatchReportingErrors([&] {
                watched == Edit1 ? Edit1Exit() : dblgrupoExit();
                return true;
            });
    }
    // The exit handlers do not consume the event, so the control still sees its loss of focus.
    return Form::eventFilter(watched, event);
}

void Tfrmetqprd1::RadioGroup1Click() { writeSheetChoice(iniPath(), {layoutIndex(), CheckBox1->isChecked()}); }

void Tfrmetqprd1::dblgrupoExit() {
    // With no group chosen the open product list is left as it is.
    if (dblgrupo->currentIndex() >= 0) products_->openGroup(dblgrupo->currentData().toInt());
}

void Tfrmetqprd1::dblgrupoEscape() {
    // Clearing the choice first also keeps dblgrupoExit from opening the old group again when the
    // focus leaves.
    dblgrupo->setCurrentIndex(-1);
    products_->openAll();
}

void Tfrmetqprd1::Edit2Change() { products_->positionAsTyped(Edit2->text()); }

// Runs after Enter or Tab in Edit2. A text that is not all digits needs no search, since
// Edit2Change has already positioned the grid while it was typed. Fewer than eight digits are a
// product code, eight or more a bar code: 1234567 is looked up as a code, 12345678 as a bar code.
void Tfrmetqprd1::Edit2Search() {
    const QString typed = Edit2->text().trimmed();
    if (!allDigits(typed)) return;
    if (typed.size() < 8) {
        bool ok = false;
        const qint64 code = typed.toLongLong(&ok);
        // A code that is found leaves the focus where Enter or Tab took it, whereas a bar code
        // goes straight to the quantity.
        if (!ok || !products_->moveToCode(code)) dialogs().message(productMissing);
        return;
    }
    if (products_->moveToBarcode(typed)) {
        Edit1->setFocus();
        return;
    }
    // The bar code is not among the open products, so the table barras is asked which product it
    // belongs to.
    Dataset& barras = *dmvend->tblbarras;
    barras.close();
    barras.setSql(u"select * from barras where pro_barras = :pro "_s);
    barras.setParam(u"pro"_s, typed);
    barras.open();
    // Emptiness is tested first, as there would be no row to read the code from. A bar code known
    // to barras still ends in the message when moveToCode does not find its product.
    if (barras.isEmpty() || !products_->moveToCode(barras.fieldByName(u"PRO_CODIGO"_s).asInteger())) {
        dialogs().message(productMissing);
        return;
    }
    Edit1->setFocus();
}

// The arrows step through the products while the focus stays in the search text. F11 needs no open
// query and therefore comes before that test.
void Tfrmetqprd1::Edit2KeyDown(int key) {
    if (key == Qt::Key_F11) Edit1->setFocus();
    else if (!Query1->isActive()) return;
    else if (key == Qt::Key_Up) Query1->prior();
    else if (key == Qt::Key_Down) Query1->next();
}

void Tfrmetqprd1::DBGrid1KeyDown(int key) {
    if (isEnter(key)) DBGrid1DblClick();
    else if (key == Qt::Key_F4) searchByDialog(SearchColumn::Barcode, u"Digite o código de barras"_s);
    else if (key == Qt::Key_F5) searchByDialog(SearchColumn::Description, u"Digite a Descrição"_s);
}

void Tfrmetqprd1::searchByDialog(SearchColumn column, const QString& prompt) {
    // A cancelled dialog gives no value and becomes an empty text, so it reaches openContaining
    // just like an empty answer.
    const QString answer = dialogs().input(inputTitle, prompt).value_or(QString()).trimmed().toUpper();
    products_->openContaining(column, answer);
    DBGrid1->setFocus();
}

void Tfrmetqprd1::DBGrid1DblClick() {
    // Without a current product there is no stock to propose, and the quantity is left alone.
    if (!Query1->isActive() || Query1->isEmpty()) return;
    Edit1->setText(quantityFromStock(Query1->fieldByName(u"QTDATUAL"_s).asCurrency()));
    Edit1->setFocus();
}

void Tfrmetqprd1::DBGrid1TitleClick(const QString& field) {
    const bool byCode = field.compare(u"PRO_CODIGO"_s, Qt::CaseInsensitive) == 0;
    // The query is reopened for all products, so a group still shown as chosen would no longer
    // match the grid.
    dblgrupo->setCurrentIndex(-1);
    // The code title orders by code; a click on any other title orders by description.
    products_->openAll(byCode ? SheetProducts::Order::Code : SheetProducts::Order::Description);
    Edit2->setFocus();
}

// Called by eventFilter when the operator leaves the quantity. An empty or zero quantity brings
// the focus back; otherwise it goes to btnadd, whichever control the operator was heading for.
void Tfrmetqprd1::Edit1Exit() {
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty() || text == u"0") {
        dialogs().message(u"Preenchimento obrigatório"_s);
        Edit1->setFocus();
        return;
    }
    btnadd->setFocus();
}

// Copies the current row of Query1, so callers must first make sure there is one. The values are
// matched to the fields of LabelRow by position, and a new or moved field there has to be followed
// here.
LabelRow Tfrmetqprd1::currentProduct(int etiquetas) const {
    const Dataset& q = *Query1;
    return {q.fieldByName(u"PRO_CODIGO"_s).asInteger(),
            q.fieldByName(u"PRO_CODBARRAS"_s).asString(),
            q.fieldByName(u"DESCRICAO"_s).asString().left(60),
            etiquetas,
            q.fieldByName(u"PRECO"_s).asCurrency(),
            q.fieldByName(u"REFERENCIA"_s).asString(),
            q.fieldByName(u"CUSTO"_s).asCurrency()};
}

void Tfrmetqprd1::btnaddClick() {
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) {
        Edit1->setFocus();
        return;
    }
    bool whole = false;
    const int etiquetas = text.toInt(&whole);
    // Texts such as "2,5" and numbers too large for int both fail the conversion and end here.
    if (!whole) {
        dialogs().message(u"Quantidade de etiquetas deve ser um número inteiro!"_s);
        Edit1->setFocus();
        return;
    }
    if (!Query1->isActive() || Query1->isEmpty()) return;
    selection_.add(currentProduct(etiquetas), layoutIndex());
    showSelection();
    // The leftover is shown only for layouts with a known number of labels per sheet.
    if (labelsPerSheet(layoutIndex()) > 0) showLeftover();
    // Back to the search text, ready for the next product.
    Edit2->setFocus();
}

void Tfrmetqprd1::DBGrid2CellClick(int row) {
    // The click is carried over to selection_, because removeCurrent works on the current row of
    // the list and not on that of the grid.
    if (row >= 0 && row < selection_.list().size()) selection_.list().setCurrentRow(row);
    btnremover->setEnabled(true);
}

void Tfrmetqprd1::btnremoverClick() {
    const bool counted = labelsPerSheet(layoutIndex()) > 0;
    // On counted layouts another row must be clicked before the next removal; on the others the
    // button stays enabled, so several rows can be removed in succession.
    if (counted) btnremover->setEnabled(false);
    selection_.removeCurrent(layoutIndex());
    if (counted) showLeftover();
    showSelection();
    DBGrid1->setFocus();
}

// Runs on F8 and takes every product of the open query, so a chosen group limits it. The result
// replaces the list instead of adding to it, and a closed query leaves the list empty.
void Tfrmetqprd1::includeAllProducts() {
    const QString answer =
        dialogs().input(inputTitle, u"Digite quantidade de etiquetas por produto"_s).value_or(QString()).trimmed();
    bool ok = false;
    const int asked = answer.toInt(&ok);
    std::vector<LabelRow> rows;
    if (Query1->isActive()) {
        for (Query1->first(); !Query1->eof(); Query1->next()) {
            const int stock =
                int(Query1->fieldByName(u"QTDATUAL"_s).asCurrency().rounded(0, Rounding::HalfEven).whole());
            // A cancelled, blank, non-numeric, zero or negative answer falls back to the stock of
            // each product.
            rows.push_back(currentProduct(ok && asked > 0 ? asked : stock));
        }
    }
    selection_.replaceAll(std::move(rows));
    showSelection();
}

void Tfrmetqprd1::BitBtn3Click() {
    // Expands into a separate list, so the early returns below leave the operator's selection
    // untouched.
    LabelList labels = expandLabels(selection_.list());
    // No printer dialog nor a blank sheet for a list with no label in it.
    if (labels.isEmpty()) {
        dialogs().message(u"Não há etiqueta para emitir."_s);
        return;
    }
    // A bar code that cannot scan to its product is not printed, nor the
    // sheet around it: the list stays for the operator to mend.
    const QStringList refused = unprintableBarcodes(sheetLayout(layoutIndex()), labels);
    if (!refused.isEmpty()) {
        dialogs().message(refused.join(u'\n') + u"\nNenhuma etiqueta foi impressa."_s);
        return;
    }
    // The count is reset only now, after both checks have passed, so a refused print does not lose
    // it.
    selection_.resetCount();
    // The labels move into a member that the report reads from; the local list must not be used
    // after this.
    memtb1_ = std::move(labels);
    lblsobra->setText(u"0"_s);
    // Set before the report runs, so that an activation of the form during or after it finds the
    // flag and FormActivate clears the printed list.
    Tag = 1;
    runSheetReport(layoutIndex(), memtb1_, dmvend ? dmvend->tblempresa : nullptr, gComCus);
    // Reads the layout and the CheckBox1 state back from the settings file, as FormShow does.
    restoreChoice();
    Edit2->setFocus();
}
