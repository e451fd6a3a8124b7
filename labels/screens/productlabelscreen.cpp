/*
 * Runs the form the product label screens build on: search a product, set a quantity, print. Text
 * typed in Edit1 goes to products_, which searches through Query1, and the grid shows the result;
 * Enter or a double click leads on to Edit2. BitBtn1Click checks the input, reads the settings,
 * converts them and hands the values to printLabels. The free functions serve the print itself:
 * building the component, keeping activation paired with closing, and reporting a refused row.
 * finishLayout has to run after the constructor, once any further quantity fields exist.
 */
#include "labels/screens/productlabelscreen.h"

#include "app/textreportoutput.h"
#include "app/datamodule.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/labelsettings.h"
#include "labels/screens/productlabel.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/portmap.h"
#include "platform/text/currency.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "platform/ui/selectonentry.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

const QString productMissing = u"Produto não localizado no cadastro!"_s;

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// Pairs Ativar with Desativar whether `queue` returns or throws. If Ativar itself throws, there is
// nothing to close and the error goes straight to the caller.
void printWhileActive(TZEDuETQ& etq, const std::function<void()>& queue) {
    etq.Ativar();
    try {
        queue();
    } catch (...) {
        // The failure is what the operator must see, not a second one on closing.
        try {
            etq.Desativar();
        } catch (...) {}
        // The inner handler has ended by now, so this rethrows the failure of `queue`, not one
        // from closing.
        throw;
    }
    // Stands outside the try, so an error while closing after a good run does reach the caller.
    etq.Desativar();
}

// These are starting values: applyLabelPrint sets Porta and Modelo again from the settings.
// Without a temperature the component keeps its own.
std::unique_ptr<TZEDuETQ> storedLabelComponent(std::optional<int> temperatura) {
    auto etq = std::make_unique<TZEDuETQ>(programPorts());
    etq->SetModelo(TZEDuETQModelo::etqPpla);
    if (temperatura) etq->SetTemperatura(*temperatura);
    etq->SetPorta(u"LPT1"_s);
    return etq;
}

// Handles a refused bar code alone, telling the operator and returning false so that a run over
// several products can go on. Any other exception passes through and ends the run.
bool queueRow(const std::function<void()>& queue) {
    try {
        queue();
    } catch (const BarcodeRefused& refused) {
        dialogs().message(refused.message());
        return false;
    }
    return true;
}

void showProductMissing() { dialogs().message(productMissing); }

// Returns the shared tblproduto, positioned on the product, or null after showing the message. The
// caller does not own it, and the next call reopens it, so values needed for longer must be copied
// first. dmvend must exist.
const Dataset* openStoredProduct(int codigo) {
    Dataset& product = *dmvend->tblproduto;
    product.close();
    product.setSql(u"select * from produtos where pro_codigo = :cod"_s);
    product.setParam(u"cod"_s, codigo);
    product.open();
    if (!product.isEmpty()) return &product;
    showProductMissing();
    return nullptr;
}

// Members are initialised in the order the class declares them, so the group boxes must come
// before their children, and Query1 before DataSource1 and products_. Without dmvend the query is
// created with no connection.
ProductLabelScreen::ProductLabelScreen(const LabelScreenPolicy& policy, const QList<GridColumn>& columns,
                                       QWidget* parent)
    : Form(parent), GroupBox1(make<QGroupBox>(this, u"GroupBox1"_s, u"Selecione o produto"_s)),
      Label1(make<QLabel>(GroupBox1, u"Label1"_s, u"Pesquisar"_s)), Edit1(make<QLineEdit>(GroupBox1, u"Edit1"_s)),
      DBGrid1(make<DBGrid>(GroupBox1, u"DBGrid1"_s)), GroupBox2(make<QGroupBox>(this, u"GroupBox2"_s)),
      Label2(make<QLabel>(GroupBox2, u"Label2"_s, u"Quantidade de etiquetas"_s)),
      Edit2(make<QLineEdit>(GroupBox2, u"Edit2"_s)), BitBtn1(make<QPushButton>(GroupBox2, u"BitBtn1"_s, u"Emitir"_s)),
      StatusBar1(make<QStatusBar>(this, u"StatusBar1"_s)),
      Query1(make<Dataset>(this, u"Query1"_s, dmvend ? dmvend->zcon.get() : nullptr)),
      DataSource1(make<DataSource>(this, u"DataSource1"_s, Query1)), policy_(policy),
      products_(std::make_unique<ProductList>(*Query1)), quantityRow_(new QVBoxLayout) {
    setWindowTitle(u"Emissão de Etiquetas"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setCloseOnEscape(*this);  // no button closes the screen

    Query1->defineField(u"PRECO"_s).setDisplayFormat(u"#####0.00"_s);
    Query1->defineField(u"PRPRAZO"_s).setDisplayFormat(u"#####0.00"_s);
    Query1->defineField(u"QTDATUAL"_s).setDisplayFormat(u"###0.000"_s);

    Edit1->setFixedWidth(313);
    setUpperCase(Edit1);  // the search field takes what is typed in capitals
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setColumns(columns);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setOrderOnTitleClick(false);
    DBGrid1->setMinimumHeight(360);
    // The grid is made wide enough for its columns, counting 90 for one without a width: columns
    // of 60 and 0 add 150 to the row header and the spare 24.
    int gridWidth = DBGrid1->verticalHeader()->width() + 24;
    for (const GridColumn& column : columns) gridWidth += column.width ? column.width : 90;
    DBGrid1->setMinimumWidth(gridWidth);

    auto* search = new QVBoxLayout(GroupBox1);
    search->addWidget(Label1);
    search->addWidget(Edit1);
    search->addWidget(DBGrid1);

    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Edit2->setFixedWidth(57);
    selectTextOnEntry(Edit2);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    quantityRow_->addWidget(Label2);
    quantityRow_->addWidget(Edit2);

    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(StatusBar1));
    StatusBar1->addWidget(new QLabel(u"Tecle F11 para configurar a impressora"_s, StatusBar1));

    connectHandler(Edit1, &QLineEdit::textChanged, this, &ProductLabelScreen::Edit1Change);
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, &ProductLabelScreen::DBGrid1DblClick);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &ProductLabelScreen::BitBtn1Click);
}

ProductLabelScreen::~ProductLabelScreen() = default;

void ProductLabelScreen::finishLayout() {
    // The quantity row gets its place here rather than in the constructor, so fields added to it
    // in the meantime are laid out too.
    auto* bottom = new QHBoxLayout(GroupBox2);
    bottom->addLayout(quantityRow_);
    bottom->addWidget(BitBtn1, 0, Qt::AlignBottom);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(GroupBox2);
    layout->addWidget(StatusBar1);
    setTabOrder(Edit1, DBGrid1);
    setTabOrder(DBGrid1, Edit2);
    QWidget* last = Edit2;
    // Further input fields of the group go between Edit2 and the button in the tab order. Enter
    // acts as Tab on this form, so it follows the same path.
    for (QWidget* next : GroupBox2->findChildren<QLineEdit*>()) {
        if (next == Edit2) continue;
        setTabOrder(last, next);
        last = next;
    }
    setTabOrder(last, BitBtn1);
    adjustSize();
    // Centring uses the form's own size, so it has to follow adjustSize.
    if (QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());
}

// Takes F11 anywhere, Enter, Up and Down in the search field, and Enter in the grid; other keys go
// to the base form. Without this, Enter would just move the focus as Tab does.
bool ProductLabelScreen::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    QWidget* focused = focusWidget();
    const bool inSearch = focused == Edit1 && (isEnterKey(key) || key == Qt::Key_Up || key == Qt::Key_Down);
    const bool inGrid = focused == DBGrid1 && isEnterKey(key);
    if (key != Qt::Key_F11 && !inSearch && !inGrid) return Form::FormKeyDown(event);
    dispatchReportingErrors([&] {
        if (key == Qt::Key_F11) openPrinterSettings();
        else if (inSearch) Edit1KeyDown(key);
        else DBGrid1KeyDown(key);
        return true;
    });
    // The key counts as handled even when its handler failed and the error was reported, so it is
    // not processed a second time.
    return true;
}

void ProductLabelScreen::openPrinterSettings() {
    openScreen(u"Tfrmconfig"_s, this);
    Edit1->setFocus();
}

void ProductLabelScreen::Edit1Change() {
    const QString typed = Edit1->text();
    products_->search(searchFieldFor(typed, policy_), typed);
}

void ProductLabelScreen::Edit1KeyDown(int key) {
    if (key == Qt::Key_Up) {
        // The arrows move the query's current row while the focus stays in the search field, so
        // typing can continue.
        if (Query1->isActive()) Query1->prior();
        return;
    }
    if (key == Qt::Key_Down) {
        if (Query1->isActive()) Query1->next();
        return;
    }
    if (!isEnterKey(key)) return;
    // The lookup runs just when the policy takes the text for a scanned code. If it finds nothing,
    // the field is emptied for the next scan; in the other cases control goes on to the quantity.
    if (enterScansBarcode(Edit1->text(), policy_) && !products_->search(SearchField::Barcode, Edit1->text())) {
        // Clearing changes the text, so Edit1Change runs and searches again with an empty string.
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    // Coming from the search field the quantity starts empty, unlike the grid, which proposes the
    // stock.
    Edit2->clear();
    Edit2->setFocus();
}

void ProductLabelScreen::DBGrid1KeyDown(int key) {
    if (isEnterKey(key)) DBGrid1DblClick();
}

void ProductLabelScreen::DBGrid1DblClick() {
    Edit2->clear();
    // With no current product the field stays empty but still gets the focus.
    if (Query1->isActive() && !Query1->isEmpty())
        Edit2->setText(quantityFromStock(Query1->fieldByName(u"QTDATUAL"_s).asCurrency()));
    Edit2->setFocus();
}

// A missing quantity returns at once. A missing settings file or product shows its message and
// then falls through to the reset at the end, as a finished print does.
void ProductLabelScreen::BitBtn1Click() {
    if (Edit2->text().trimmed().isEmpty()) {
        dialogs().message(u"Falta quantidade de etiquetas!"_s);
        Edit2->setFocus();
        return;
    }
    if (!labelSettingsExist()) {
        dialogs().message(u"Falta configuração da impressora!"_s);
    } else if (!Query1->isActive() || Query1->isEmpty()) {
        dialogs().message(productMissing);
    } else {
        const LabelSettings settings = readLabelSettings(LabelSettingsDefaults::labelScreens());
        // An exception from the conversion or the print skips the two lines at the end, so the
        // typed quantity remains and can be corrected.
        printLabels(prepareLabelPrint(settings, Edit2->text(), policy_));
    }
    Edit2->clear();
    Edit1->setFocus();
}
