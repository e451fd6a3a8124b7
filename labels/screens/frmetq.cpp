/*
 * Prints three-across ZPL II labels for a product typed by code or picked in a lookup screen.
 * Focus drives the work: entering the code field clears the old result, going on to the quantity
 * looks the product up and proposes its stock, and going from there to the print button checks the
 * quantity. btngravarClick looks the product up again if the code no longer matches foundCode_,
 * asks for confirmation and prints. tblproduto stays on the product found, and printLabels reads
 * the label from it.
 */
#include "labels/screens/frmetq.h"

#include "app/textreportoutput.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "labels/component/zeduetq.h"
#include "labels/screens/labelscreenrules.h"
#include "labels/screens/labelsettings.h"
#include "labels/screens/productlabel.h"
#include "labels/screens/productlabelscreen.h"
#include "labels/screens/zpllabelrules.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/portmap.h"
#include "platform/settings/registrystore.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "platform/ui/selectonentry.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString comPortKey = u"HKEY_LOCAL_MACHINE\\Software\\Quenz\\ComPort"_s;

// The component as placed on the screen: ZPL II on LPT1, advance 595, every
// other setting its own default.
std::unique_ptr<TZEDuETQ> zplLabelComponent() {
    auto etq = std::make_unique<TZEDuETQ>(programPorts());
    etq->SetModelo(TZEDuETQModelo::etqZPLII);
    etq->SetPorta(u"LPT1"_s);
    etq->SetAvanco(595);
    return etq;
}

}  // namespace

Tfrmetq::Tfrmetq(QWidget* parent)
    : Form(parent), btnsair(make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s)),
      GroupBox1(make<QGroupBox>(this, u"GroupBox1"_s)), Label2(make<QLabel>(GroupBox1, u"Label2"_s, u"Produto"_s)),
      dbedit6(make<QLineEdit>(GroupBox1, u"dbedit6"_s)), SpeedButton2(make<QToolButton>(GroupBox1, u"SpeedButton2"_s)),
      Label3(make<QLabel>(GroupBox1, u"Label3"_s, u"Nome"_s)), Label1(make<QLabel>(GroupBox1, u"Label1"_s)),
      Label4(make<QLabel>(GroupBox1, u"Label4"_s, u"Quantidade"_s)), Edit1(make<QLineEdit>(GroupBox1, u"Edit1"_s)),
      CheckBox1(make<QCheckBox>(GroupBox1, u"CheckBox1"_s, u"Sem preço"_s)),
      btngravar(make<QPushButton>(GroupBox1, u"btngravar"_s, u"&Imprimir"_s)),
      btneditar(make<QPushButton>(GroupBox1, u"btneditar"_s, u"&Cancelar"_s)),
      tblproduto(make<Dataset>(this, u"tblproduto"_s, dmvend ? dmvend->mdcon.get() : nullptr)),
      ZEDuETQ(zplLabelComponent()) {
    setWindowTitle(u"Emissão de Etiquetas"_s);
    setKeyPreview(true);
    setEnterAsTab(true);

    dbedit6->setFixedWidth(121);
    // Without a focus of its own, a click on the button does not count as leaving the code field,
    // so focusMoved starts no product search.
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SpeedButton2->setToolTip(u"Consulta Produtos (F5)"_s);
    Label1->setFixedSize(361, 21);
    Label1->setStyleSheet(u"background-color: black; color: lime; font-weight: bold; font-size: 16px;"_s);
    Edit1->setFixedWidth(65);
    selectTextOnEntry(Edit1);
    for (QLineEdit* edit : {dbedit6, Edit1}) setDecimalPoint(*edit, DecimalPoint::Comma);
    btngravar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    btneditar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    btnsair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* product = new QHBoxLayout;
    product->addWidget(dbedit6);
    product->addWidget(SpeedButton2);
    product->addStretch();
    auto* quantity = new QHBoxLayout;
    quantity->addWidget(Edit1);
    quantity->addSpacing(24);
    quantity->addWidget(CheckBox1);
    quantity->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btngravar);
    buttons->addWidget(btneditar);
    auto* fields = new QGridLayout(GroupBox1);
    fields->addWidget(Label2, 0, 0);
    fields->addLayout(product, 0, 1);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(Label1, 1, 1);
    fields->addWidget(Label4, 2, 0);
    fields->addLayout(quantity, 2, 1);
    fields->setRowMinimumHeight(3, 12);
    fields->addLayout(buttons, 4, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1, 1);
    layout->addWidget(btnsair, 0, Qt::AlignRight);

    setTabOrder(btnsair, dbedit6);
    setTabOrder(dbedit6, Edit1);
    setTabOrder(Edit1, CheckBox1);
    setTabOrder(CheckBox1, btngravar);
    setTabOrder(btngravar, btneditar);
    resize(489, 283);
    if (QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());

    // The signal covers the whole application, so focusMoved also hears of other windows and
    // compares the pointers with this screen's own widgets.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmetq::focusMoved);
    connectHandler(SpeedButton2, &QToolButton::clicked, this, &Tfrmetq::SpeedButton2Click);
    connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmetq::btngravarClick);
    connectHandler(btneditar, &QPushButton::clicked, this, &Tfrmetq::btneditarClick);
    connectHandler(btnsair, &QPushButton::clicked, this, &Tfrmetq::btnsairClick);

    // What was FormCreate: the installation's own preparation, when it names one.
    startImageCopy();
}

Tfrmetq::~Tfrmetq() = default;

void Tfrmetq::FormShow() {
    dispatchReportingErrors([this] {
        RegistryStore registry(programRegistryPath());
        // ComPort is shared with code outside this class and is read again from the registry on
        // each show.
        ComPort = SerialSettings::fromRegistry(registry, comPortKey);
        return true;
    });
}

void Tfrmetq::FormActivate() {
    // Tag says that the lookup was opened from here. An empty TextoSelecionado means there is no
    // code to take over, and the fields are left as they are.
    if (Tag == TagLookup) {
        if (TextoSelecionado.isEmpty()) return;
        dbedit6->setText(TextoSelecionado);
    }
    dbedit6->setFocus();
}

bool Tfrmetq::FormKeyDown(QKeyEvent& event) {
    QWidget* focused = focusWidget();
    // F5 opens the lookup only from the code or quantity field; every other key, and F5 elsewhere,
    // goes to the base form.
    if (event.key() != Qt::Key_F5 || (focused != dbedit6 && focused != Edit1)) return Form::FormKeyDown(event);
    dispatchReportingErrors([&] {
        dbedit6KeyDown(event.key());
        return true;
    });
    return true;
}

void Tfrmetq::FormClose(CloseAction& action) { action = CloseAction::Free; }

// Qt passes null when focus comes from or goes to no widget of the application, which matches none
// of the tests. Only two moves run a check: code to quantity, and quantity to print button. Going
// from the code to Cancelar or Sair therefore shows no message about the product.
void Tfrmetq::focusMoved(QWidget* from, QWidget* to) {
    dispatchReportingErrors([&] {
        // A refusal holds only until the next focus change. Edit1Exit relies on this and sets the
        // flag after its own calls that move the focus.
        quantityRefused_ = false;
        if (to == dbedit6) dbedit6Enter();
        if (from == dbedit6 && to == Edit1) DBEdit6Exit();
        if (from == Edit1 && to == btngravar) Edit1Exit();
        return true;
    });
}

void Tfrmetq::dbedit6KeyDown(int key) {
    if (key == Qt::Key_F5) SpeedButton2Click();
}

void Tfrmetq::dbedit6Enter() {
    Edit1->clear();
    Label1->clear();
}

void Tfrmetq::DBEdit6Exit() {
    // After a failed search the focus is already back in the code field, so no quantity is
    // proposed.
    if (!searchProduct()) return;
    Edit1->setText(quantityFromStock(tblproduto->fieldByName(u"QTDATUAL"_s).asCurrency()));
    // Proposed, not typed: what the operator types replaces it.
    Edit1->selectAll();
}

bool Tfrmetq::searchProduct() {
    // Cleared before the search, so a failure cannot leave an earlier code looking like the
    // current one.
    foundCode_.clear();
    if (findProductByLength(*tblproduto, dbedit6->text())) {
        // Kept trimmed because btngravarClick compares it with the trimmed field: a blank added
        // after the code does not cause a new search.
        foundCode_ = dbedit6->text().trimmed();
        Label1->setText(tblproduto->fieldByName(u"DESCRICAO"_s).asString());
        return true;
    }
    Tag = 0;
    dialogs().message(u"Produto não encontrado!!"_s);
    dbedit6->setFocus();
    return false;
}

void Tfrmetq::Edit1Exit() {
    const int quantity = checkedQuantity(Edit1->text());
    // The field shows the checked number even when it is refused, so a refused entry reads 0.
    Edit1->setText(QString::number(quantity));
    if (quantity != 0) return;
    dialogs().message(u"Quantidade inválida!!"_s);
    Edit1->setFocus();
    // Has to come last: setFocus reaches focusMoved again, which resets the flag. Set any earlier,
    // it would be lost before btngravarClick could see it.
    quantityRefused_ = true;
}

void Tfrmetq::SpeedButton2Click() {
    Form* lookup = createScreen(u"Tfrmcpro"_s);
    if (!lookup) return;
    // Set before the lookup is shown, so FormActivate finds it when this screen becomes active
    // again.
    Tag = TagLookup;
    // A window of this screen: while it runs modally the main window is out of reach.
    lookup->setParent(this, Qt::Window);
    lookup->setReleaseOnClose(true);
    showScreen(*lookup);
}

void Tfrmetq::btngravarClick() {
    // Reads and clears the flag in one step. When moving to this button had the quantity refused,
    // the click that follows prints nothing, and the next one is judged afresh.
    if (std::exchange(quantityRefused_, false)) return;
    // The labels are always of the code in the product field.
    if ((foundCode_.isEmpty() || dbedit6->text().trimmed() != foundCode_) && !searchProduct()) return;
    if (dialogs().confirm(u"Confirma a Impressão?"_s)) {
        WaitCursor busy;
        printLabels();
    }
    // Reached after printing and after a declined confirmation alike. Arriving in the field runs
    // dbedit6Enter, which clears the name and quantity for the next product.
    dbedit6->setFocus();
}

void Tfrmetq::printLabels() {
    // Copied from the record searchProduct left open, so a successful search must come first.
    const ProductLabel product = productLabelFrom(*tblproduto);
    printWhileActive(*ZEDuETQ, [&] {
        // Imprimir runs only if queueRow reports success. The copies come from the quantity field,
        // and the advance passed is 0, not the component's 595.
        if (queueRow([&] { queueThreeAcrossZpl(*ZEDuETQ, product, CheckBox1->isChecked()); }))
            ZEDuETQ->Imprimir(copiesFromQuantity(Edit1->text()), 0);
    });
}

// Nothing is undone here directly: the focus change clears the name and quantity, while the typed
// code stays.
void Tfrmetq::btneditarClick() { dbedit6->setFocus(); }

void Tfrmetq::btnsairClick() { close(); }
