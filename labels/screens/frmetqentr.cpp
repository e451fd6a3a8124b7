/*
 * Fills a grid with received items and sends them to a label printer, a text printer or the
 * shelf-label report. The rows live in model_, and each output reads them through memtb1(). The
 * company in force is the current row of the shared table dmvend->tblempresa, not the entry shown
 * in the drop-down; chooseCompany moves both. Thermal labels take quantity and price from the two
 * edits of Panel1, so fillPanel must run before ImprimeEtiquetaArgox, and applyPrinterSettings
 * must have succeeded before either print loop or single print starts.
 */
#include "labels/screens/frmetqentr.h"

#include "app/datamodule.h"
#include "app/textreportoutput.h"
#include "labels/component/labelerror.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/frmetqgondola.h"
#include "labels/screens/labelscreenrules.h"
#include "labels/screens/labelsettings.h"
#include "labels/screens/productlabelscreen.h"
#include "labels/screens/receiptitemsmodel.h"
#include "labels/screens/receiptlabelprints.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/printerport.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textstyle.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "platform/ui/selectonentry.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// An empty date field shows its minimum as a blank.
const QDate noDate(1899, 12, 30);

// Qt reports the main key as Key_Return and the keypad key as Key_Enter, so both have to be
// tested.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The label run stopped at `item`: the items before it were printed.
[[noreturn]] void stoppedAt(const ReceiptLabelItem& item, const QString& reason) {
    // The code is padded to five digits, so product 42 reads 00042. One arg call with three values
    // replaces all the places in a single pass, so a "%1" inside a description stays as it is.
    throw LabelError(u"Etiquetas interrompidas no produto %1 - %2: %3"_s.arg(
        formatFloat(u"00000", Currency(item.PRO_CODIGO)), item.PRO_DESCRICAO.trimmed(), reason));
}

}  // namespace

// The edits and buttons of the quantity panel are children of Panel1, so they show and hide with
// it; Panel1 is therefore declared, and built, before them.
Tfrmetqentr::Tfrmetqentr(QWidget* parent)
    : Form(parent), JvDateEdit1(make<QDateEdit>(this, u"JvDateEdit1"_s)),
      JvDateEdit2(make<QDateEdit>(this, u"JvDateEdit2"_s)), dblempresa(make<QComboBox>(this, u"dblempresa"_s)),
      BitBtn1(make<QPushButton>(this, u"BitBtn1"_s, u"&Gerar"_s)),
      Label4(make<QLabel>(this, u"Label4"_s,
                          u"Barra de espaço para selecionar o produto para etiqueta de Gôndola (3 X 12)"_s)),
      JvDBGrid1(make<QTableView>(this, u"JvDBGrid1"_s)),
      BitBtn4(make<QPushButton>(this, u"BitBtn4"_s, u"&Etiquetas (Argox)"_s)),
      BitBtn5(make<QPushButton>(this, u"BitBtn5"_s, u"&Todas (Argox)"_s)),
      BitBtn6(make<QPushButton>(this, u"BitBtn6"_s, u"&Relação"_s)),
      btnimprimir(make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s)),
      BitBtn7(make<QPushButton>(this, u"BitBtn7"_s, u"&3 x 12"_s)),
      btnsair(make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s)), Panel1(make<QFrame>(this, u"Panel1"_s)),
      edqtd(make<QLineEdit>(Panel1, u"edqtd"_s)), edprc(make<QLineEdit>(Panel1, u"edprc"_s)),
      BitBtn2(make<QPushButton>(Panel1, u"BitBtn2"_s, u"Emitir"_s)),
      BitBtn3(make<QPushButton>(Panel1, u"BitBtn3"_s, u"Desistir"_s)),
      ZEDuETQ(std::make_unique<TZEDuETQ>(programPorts())), model_(new ReceiptItemsModel(this)) {
    setWindowTitle(u"Etiquetas pelas entradas"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // FormKeyDown relies on the preview to get Enter, F2 and Space before the grid uses them
    // itself.
    setKeyPreview(true);
    setEnterAsTab(true);
    // Starting values only: applyLabelPrint sets the port again before each print, and the model
    // too when the saved number is a known one. Otherwise PPLA stays in force.
    ZEDuETQ->SetModelo(TZEDuETQModelo::etqPpla);
    ZEDuETQ->SetPorta(u"LPT1"_s);
    RDprint1.title = u"Etiquetas pelas entradas"_s;
    RDprint1.preview = true;

    for (QDateEdit* date : {JvDateEdit1, JvDateEdit2}) {
        // Qt shows the special text exactly when the date equals the minimum, so the minimum must
        // be noDate itself. The text is a space because an empty one would switch the feature off.
        date->setMinimumDate(noDate);
        date->setSpecialValueText(u" "_s);
        date->setDisplayFormat(u"dd/MM/yyyy"_s);
        date->setCalendarPopup(true);
        date->setDate(noDate);
        date->setFixedWidth(110);
    }
    dblempresa->setMinimumWidth(260);
    // Accepts up to nine digits and, after a comma, up to four decimals: "12,5" can be typed,
    // "12.5" cannot. This is the form quantityFromStock produces for the proposed values.
    const auto* decimal = new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}(,\\d{0,4})?"_s), this);
    for (QLineEdit* number : {edqtd, edprc}) {
        number->setValidator(decimal);
        number->setFixedWidth(90);
        selectTextOnEntry(number);  // the proposed quantity and price are typed over
    }

    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    Label4->setStyleSheet(u"color: red"_s);
    Label4->hide();

    JvDBGrid1->setModel(model_);
    JvDBGrid1->setItemDelegate(new MarkedItemDelegate(JvDBGrid1));
    JvDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    JvDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    JvDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    JvDBGrid1->setStyleSheet(u"QTableView { background-color: #c0dcc0; }"_s);  // money green
    JvDBGrid1->verticalHeader()->setDefaultSectionSize(22);
    for (int column = 0; column < model_->columnCount(); ++column)
        JvDBGrid1->setColumnWidth(column, ReceiptItemsModel::columnWidth(column));

    layOut();

    // The signal covers the whole application, so focusMoved also hears of moves in other windows
    // and has to compare the widgets with its own.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmetqentr::focusMoved);
    connectHandler(dblempresa, &QComboBox::activated, this,
                   [this](int index) { chooseCompany(dblempresa->itemData(index)); });
    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmetqentr::BitBtn1Click);
    connectHandler(JvDBGrid1, &QAbstractItemView::doubleClicked, this, &Tfrmetqentr::BitBtn4Click);
    connectHandler(BitBtn4, &QPushButton::clicked, this, &Tfrmetqentr::BitBtn4Click);
    connectHandler(BitBtn5, &QPushButton::clicked, this, &Tfrmetqentr::BitBtn5Click);
    connectHandler(BitBtn6, &QPushButton::clicked, this, &Tfrmetqentr::BitBtn6Click);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmetqentr::btnimprimirClick);
    connectHandler(BitBtn7, &QPushButton::clicked, this, &Tfrmetqentr::BitBtn7Click);
    connectHandler(BitBtn2, &QPushButton::clicked, this, &Tfrmetqentr::BitBtn2Click);
    connectHandler(BitBtn3, &QPushButton::clicked, this, &Tfrmetqentr::BitBtn3Click);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
}

// Defined here because unique_ptr needs the full type of TZEDuETQ to delete it, and the header
// only declares that class.
Tfrmetqentr::~Tfrmetqentr() = default;

void Tfrmetqentr::layOut() {
    auto* period = new QGridLayout;
    const QList<std::pair<QString, QWidget*>> fields{
        {u"Data inicial"_s, JvDateEdit1}, {u"Data Final"_s, JvDateEdit2}, {u"Empresa"_s, dblempresa}};
    for (int column = 0; column < fields.size(); ++column) {
        auto* caption = new QLabel(fields[column].first, this);
        caption->setBuddy(fields[column].second);
        period->addWidget(caption, 0, column);
        period->addWidget(fields[column].second, 1, column);
    }
    period->addWidget(BitBtn1, 1, int(fields.size()));
    // The three fields take columns 0 to 2 and the button column 3; the empty column 4 takes the
    // spare width, which keeps them together on the left.
    period->setColumnStretch(int(fields.size()) + 1, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {BitBtn4, BitBtn5, BitBtn6, btnimprimir, BitBtn7}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(btnsair);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addWidget(Label4);
    layout->addWidget(JvDBGrid1, 1);
    layout->addLayout(buttons);

    // The quantity panel floats over the grid.
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    auto* panel = new QGridLayout(Panel1);
    panel->addWidget(new QLabel(u"Qtd. de Carreiras"_s, Panel1), 0, 0);
    panel->addWidget(edqtd, 1, 0);
    panel->addWidget(new QLabel(u"Preço na etiqueta"_s, Panel1), 0, 1);
    panel->addWidget(edprc, 1, 1);
    panel->addWidget(BitBtn2, 2, 0);
    panel->addWidget(BitBtn3, 2, 1);
    // Panel1 belongs to no layout, so it is sized to its contents here and placed by BitBtn4Click.
    Panel1->adjustSize();
    Panel1->hide();

    const QList<QWidget*> tabs{JvDateEdit1, JvDateEdit2, dblempresa,  BitBtn1, JvDBGrid1, BitBtn4,
                               BitBtn5,     BitBtn6,     btnimprimir, BitBtn7, btnsair};
    // The order of the list is the tab order of the form. The panel's own fields are chained apart
    // from it below.
    for (qsizetype i = 1; i < tabs.size(); ++i) setTabOrder(tabs[i - 1], tabs[i]);
    setTabOrder(edqtd, edprc);
    setTabOrder(edprc, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setFixedSize(727, 527);
}

// Hands out the model's own list, not a copy: after setItems a reference kept from before shows
// the new items, and references to single items no longer hold.
const std::vector<ReceiptLabelItem>& Tfrmetqentr::memtb1() const { return model_->items(); }

// Falls back to the first row when the grid has no current one, and gives -1 only for an empty
// list. Callers take a negative row as "nothing to do".
int Tfrmetqentr::currentRow() const {
    const int row = JvDBGrid1->currentIndex().row();
    return row >= 0 && row < model_->rowCount() ? row : (model_->rowCount() > 0 ? 0 : -1);
}

void Tfrmetqentr::setCurrentRow(int row) { JvDBGrid1->setCurrentIndex(model_->index(row, 0)); }

void Tfrmetqentr::FormShow() {
    // On a free area of 1920 x 1040 at the origin the centres are (959, 519) and, for this 727 x
    // 527 form, (363, 263), so it moves to (596, 256).
    if (QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());
    dispatchReportingErrors([this] {
        Dataset& companies = *dmvend->tblempresa;
        dblempresa->clear();
        // The blank entry carries an invalid QVariant. That is how dblempresaExit and
        // chooseCompany tell "no company" from a real number.
        dblempresa->addItem(QString(), QVariant());
        // The remaining rows must be fetched first, or recordCount could stop the loop short.
        if (companies.isActive()) companies.fetchAll();
        for (int row = 0; companies.isActive() && row < companies.recordCount(); ++row) {
            companies.setCurrentRow(row);
            dblempresa->addItem(companies.fieldByName(u"EMP_DESCRICAO"_s).asString(),
                                companies.fieldByName(u"EMP_EMPRESA"_s).asInteger());
        }
        // The loop moved the shared table to its last row. Going back to the first makes that
        // company the one in force while the drop-down is still blank.
        if (companies.isActive()) companies.first();
        dblempresa->setCurrentIndex(0);
        return true;
    });
}

// F6 opens the settings from anywhere on the form; Enter, F2 and Space are taken only while the
// grid has the focus, so they keep their usual effect elsewhere. Returning true marks the key as
// used, even when its action failed.
bool Tfrmetqentr::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    const bool inGrid = focusWidget() == JvDBGrid1 && (isEnter(key) || key == Qt::Key_F2 || key == Qt::Key_Space);
    if (key != Qt::Key_F6 && !inGrid) return Form::FormKeyDown(event);
    dispatchReportingErrors([&] {
        if (key == Qt::Key_F6) openScreen(u"Tfrmconfig"_s, this);
        else JvDBGrid1KeyDown(key);
        return true;
    });
    return true;
}

// Turns Qt's single focus signal into the enter and exit handlers of the fields. Either pointer is
// null when the focus comes from or goes to another application, so they are compared and never
// followed.
void Tfrmetqentr::focusMoved(QWidget* from, QWidget* to) {
    dispatchReportingErrors([&] {
        if (to == JvDateEdit1) JvDateEdit1Enter();
        if (from == JvDateEdit2) JvDateEdit2Exit();
        if (from == dblempresa) dblempresaExit();
        return true;
    });
}

void Tfrmetqentr::JvDateEdit1Enter() { Label4->hide(); }

// Leaving the end date makes the drop-down show the company on which the table already stands.
void Tfrmetqentr::JvDateEdit2Exit() {
    const Dataset& companies = *dmvend->tblempresa;
    if (companies.isActive() && !companies.isEmpty())
        chooseCompany(companies.fieldByName(u"EMP_EMPRESA"_s).asInteger());
}

// A drop-down left blank falls back to company 1.
void Tfrmetqentr::dblempresaExit() {
    if (!dblempresa->currentData().isValid()) chooseCompany(1);
}

// The drop-down shows the company and the company table moves to it.
void Tfrmetqentr::chooseCompany(const QVariant& key) {
    // findData gives -1 for an unknown number, which max turns into the blank entry 0. An invalid
    // key blanks the drop-down too, but leaves the table on its row.
    const int index = key.isValid() ? dblempresa->findData(key.toInt()) : 0;
    dblempresa->setCurrentIndex(std::max(index, 0));
    if (key.isValid()) dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, key.toInt());
}

// Reads the table rather than the drop-down; 0 stands for a table that is closed or empty.
int Tfrmetqentr::chosenCompany() const {
    const Dataset& companies = *dmvend->tblempresa;
    return companies.isActive() && !companies.isEmpty() ? companies.fieldByName(u"EMP_EMPRESA"_s).asInteger() : 0;
}

QString Tfrmetqentr::companyField(const QString& field) const {
    const Dataset& companies = *dmvend->tblempresa;
    return companies.isActive() && !companies.isEmpty() ? companies.fieldByName(field).asString() : QString();
}

void Tfrmetqentr::BitBtn1Click() {
    Label4->show();
    WaitCursor wait;
    // Replaces the whole list, so marks set on the earlier items are gone.
    model_->setItems(receiptLabelItems(*dmvend->juxdados, JvDateEdit1->date(), JvDateEdit2->date(), chosenCompany()));
    if (model_->rowCount() > 0) setCurrentRow(0);
}

// Space toggles the shelf mark of the current row; the other keys passed on by FormKeyDown, Enter
// and F2, open the quantity panel.
void Tfrmetqentr::JvDBGrid1KeyDown(int key) {
    if (key != Qt::Key_Space) {
        BitBtn4Click();
        return;
    }
    const int row = currentRow();
    if (row < 0) return;
    model_->item(row).toggleShelfMark();
    // The mark was changed directly in the item, so the model has to be told which row to show
    // afresh.
    model_->itemChanged(row);
}

// Proposes the received quantity and the label price. Both lose their trailing zeros, so a price
// of 12.50 appears as "12,5".
void Tfrmetqentr::fillPanel(const ReceiptLabelItem& item) {
    edqtd->setText(quantityFromStock(item.ICO_QUANTIDADE));
    edprc->setText(quantityFromStock(item.labelPrice()));
}

void Tfrmetqentr::clearPanel() {
    edqtd->clear();
    edprc->clear();
    Panel1->hide();
}

// Opens the panel for the current row; nothing is printed until BitBtn2Click, which looks up the
// current row again.
void Tfrmetqentr::BitBtn4Click() {
    const int row = currentRow();
    if (row < 0) return;
    fillPanel(memtb1()[size_t(row)]);
    Panel1->move(176, 168);
    Panel1->show();
    Panel1->raise();
    edqtd->setFocus();
}

void Tfrmetqentr::BitBtn3Click() {
    clearPanel();
    JvDBGrid1->setFocus();
}

bool Tfrmetqentr::applyPrinterSettings() {
    if (!labelSettingsExist()) {
        dialogs().message(u"Falta configuração da impressora!"_s);
        return false;
    }
    // The settings are read again for each print command, so a change to them counts from the next
    // one without reopening the screen.
    applyLabelPrint(*ZEDuETQ, prepareReceiptLabelPrint(readLabelSettings(LabelSettingsDefaults::labelScreens())));
    return true;
}

// Quantity and price come from the panel, not from the item, so what the user typed wins. A price
// that cannot be parsed becomes zero. Imprimir runs only when queueRow reports that the label was
// queued.
void Tfrmetqentr::ImprimeEtiquetaArgox(const ReceiptLabelItem& item) {
    const Currency price = Currency::parse(edprc->text().trimmed()).value_or(Currency());
    const int copies = receiptLabelCopies(edqtd->text());
    const QString fantasia = companyField(u"EMP_FANTASIA"_s);
    printWhileActive(*ZEDuETQ, [&] {
        if (queueRow([&] { queueReceiptLabelPpla(*ZEDuETQ, item, fantasia, price); }))
            ZEDuETQ->Imprimir(copies, ZEDuETQ->Avanco());
    });
}

void Tfrmetqentr::BitBtn2Click() {
    const int row = currentRow();
    // The settings are tested first, so a missing configuration is reported even when the list is
    // empty.
    if (applyPrinterSettings() && row >= 0) ImprimeEtiquetaArgox(memtb1()[size_t(row)]);
    clearPanel();
}

// Prints the whole list with the proposed values. Each item passes through the panel's edits,
// though the panel need not be showing, because ImprimeEtiquetaArgox reads them. The first failure
// ends the run.
void Tfrmetqentr::BitBtn5Click() {
    if (applyPrinterSettings()) {
        for (const ReceiptLabelItem& item : memtb1()) {
            try {
                fillPanel(item);
                ImprimeEtiquetaArgox(item);
            } catch (const std::exception& failure) {
                // Throws a new error that names the product, so the user knows where to resume.
                stoppedAt(item, QString::fromUtf8(failure.what()));
            }
        }
    }
    clearPanel();
}

// Asks for the printer and sends the report to LPT1. The dialog has to be set before close is
// called, and the port must live until close returns.
bool Tfrmetqentr::closeReport(TextReport& report, bool hasContent) {
    if (!hasContent) {
        // Nothing to print: the dialog all the same, and no blank page.
        TextPrintChoice choice;
        chooseTextPrinter(choice);
        return false;
    }
    report.setPrintDialog(chooseTextPrinter);
    PrinterPort port(programPorts());
    port.setPortName(u"LPT1"_s);
    return report.close(port);
}

void Tfrmetqentr::btnimprimirClick() {
    // A copy, so the page size, columns and style set below do not carry over to the next print.
    TextReportSettings settings = RDprint1;
    settings.pageLines = 6;
    settings.columns = 60;
    settings.defaultStyle = TextStyle::Cpi17;
    TextReport report(settings);
    const bool any = writeTextLabels(report, memtb1(), companyField(u"EMP_DESCRICAO"_s));
    closeReport(report, any);
    // The form is reset whatever closeReport returned. This must follow writeTextLabels, which
    // reads the list and the company.
    JvDateEdit1->setDate(noDate);
    JvDateEdit2->setDate(noDate);
    dblempresa->setCurrentIndex(0);
    model_->setItems({});
    JvDateEdit1->setFocus();
}

void Tfrmetqentr::BitBtn6Click() {
    RDprint1.preview = false;
    TextReportSettings settings = RDprint1;
    settings.pageLines = 1;
    settings.columns = 40;
    settings.defaultStyle = TextStyle::Cpi10;
    TextReport report(settings);
    // The list of items leaves the grid and the dates as they are, so labels can still be printed
    // afterwards.
    writeItemList(report, memtb1(), companyField(u"EMP_FANTASIA"_s), JvDateEdit1->date(), JvDateEdit2->date(),
                  shopNow());
    closeReport(report, true);
}

void Tfrmetqentr::BitBtn7Click() {
    // The temporary form lives until preview returns, and the model's list it refers to is not
    // changed meanwhile.
    Tfrmetqgondola(memtb1()).preview();
    JvDateEdit1->setFocus();
    // focusMoved calls this only when the focus really changes; the direct call hides the hint
    // even if the date already had it.
    JvDateEdit1Enter();
}
