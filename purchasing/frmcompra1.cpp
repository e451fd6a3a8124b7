/*
 * Enters goods receipts, from the key to the payables, on a screen that takes three forms by its
 * ReceiptVariant. The main button starts a receipt and, once its caption is Confirm, saves it;
 * leaving the series creates the receipt in the database or reopens a stored one. Focus events
 * passing through eventFilter drive each line: the code box finds the product, the edits recompute
 * one another, and the last edit commits the line with its stock. Tag, ModoItem, ItemAtual and
 * key_ carry the state between these steps, so the order in which they are set matters.
 */
#include "purchasing/frmcompra1.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/receivedmoney.h"
#include "app/settings.h"
#include "app/typedamountfield.h"
#include "masterdata/itemsplit.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "masterdata/productpricing.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/settings/inifile.h"
#include "platform/text/numberformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "purchasing/focushighlight.h"
#include "purchasing/productresolution.h"
#include "purchasing/purchaseorders.h"
#include "purchasing/receiptcalc.h"
#include "purchasing/receiptclock.h"
#include "purchasing/receiptheader.h"
#include "purchasing/receiptimport.h"
#include "purchasing/receiptitems.h"
#include "purchasing/receiptkey.h"
#include "purchasing/receiptlog.h"
#include "purchasing/receiptpayables.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace valueconversion;

// The product of the line being entered, as it was stored before the line.
struct TFrmcompra1::ProductValues {
    // The price and term price from which a new cash price raises the term price; the cost goes
    // into the simplified margin. The conversion factor and the cut serve the quantity.
    Currency price, termPrice, cost, conversion, cut;
    QString conversionOperator, ivaByPriceList;
    // State of the quantity conversion: reset when a line starts and settled with the stored
    // quantity when a line is reopened.
    QuantityConversion quantity;
    // The term price as the operator typed it. raisedTerm is what the screen last wrote over it,
    // and comparing that with the field tells a new entry from the screen's own value.
    Currency typedTerm;
    std::optional<Currency> raisedTerm;
};

namespace {

// These captions are also the state of the main button: btngravarClick and Setf compare its text
// with Confirm. Whatever changes the caption must use these constants.
const QString NewReceipt = u"&Nova Nota"_s;
const QString Confirm = u"&Confirmar"_s;

// Two decimals with a comma: 1234.5 reads 1234,50.
QString money(Currency value) { return value.rounded(2).toPlain(2).replace(u'.', u','); }

// The buddy does more than give the caption its shortcut: applyVariant finds captions by their
// buddy when it hides or moves an edit. A caption made without one would stay behind.
QLabel* purchaseCaption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Lines on a placeholder product are the ones that F2 registers and F5 replaces in the grid, so
// they stand out in blue.
RowColors placeholdersInBlue(const DatasetRow& row) {
    if (isPlaceholderProduct(int(toInt64(row.value(u"PRO_CODIGO"_s))))) return {{}, QColor(Qt::blue)};
    return {};
}

// The current row as a map from upper-case column name to value. Calculated fields are left out,
// since they are not stored. It serves both the line being typed and the parts of a split line.
ReceiptLine lineOfItems(const Dataset& items) {
    ReceiptLine line;
    for (int i = 0; i < items.fieldCount(); ++i) {
        const Field& field = items.field(i);
        if (!field.isCalculated()) line.insert(field.name().toUpper(), field.value());
    }
    return line;
}

Connection& purchaseDatabase() { return *dmvend->juxdados; }

}  // namespace

// The variant with prices. Only this constructor sets the global Frmcompra1; a screen built
// through the other one does not replace it.
TFrmcompra1::TFrmcompra1(QWidget* parent) : TFrmcompra1(receiptVariant(ReceiptScreen::WithPrices), parent) {
    Frmcompra1 = this;
}

TFrmcompra1::TFrmcompra1(const ReceiptVariant& variant, QWidget* parent)
    : Form(parent), variant_(variant), product_(std::make_unique<ProductValues>()) {
    setWindowTitle(u"Entrada de Mercadorias"_s);
    resize(1270, 728);
    setKeyPreview(true);
    setEnterAsTab(true);
    dtscompra = new DataSource(dmvend->tblcompra, this);
    dtsitenscompra = new DataSource(dmvend->tblitenscompra, this);
    dtsempresa = new DataSource(dmvend->tblempresa, this);
    dtsformas = new DataSource(dmvend->tblformas, this);
    // The screen's own product table. The one in the data module is reopened with other queries by
    // the registration dialogs, and the product of the line must not change with it.
    tblproduto = make<Dataset>(this, u"tblproduto"_s, dmvend->juxdados.get());
    tblproduto->setSql(u"select * from produtos where pro_codigo = :pro "_s);
    if (variant_.highlightsFocus) new FocusHighlight(this);

    auto* layout = new QVBoxLayout(this);
    lblincomplete = make<QLabel>(this, u"lblincomplete"_s);
    lblincomplete->setWordWrap(true);
    lblincomplete->setStyleSheet(u"color: red; font-weight: bold"_s);
    lblincomplete->hide();
    layout->addWidget(lblincomplete);
    grpitens = make<QGroupBox>(this, u"grpitens"_s);
    layout->addWidget(grpitens, 1);
    auto* grid = new QGridLayout(grpitens);
    buildHeader(grid);
    buildItemLine(grid);
    // The widgets have to exist before the variant hides or moves them and before the event
    // filters are installed on them.
    applyVariant();
    connectExits();
}

// Hides what this variant's screen does not have, with its captions.
void TFrmcompra1::applyVariant() {
    QList<QWidget*> absent;
    QList<GridColumn> columns;
    const GridColumn code{u"PRO_CODIGO"_s, u"Código"_s, 80}, name{u"PRO_DESCRICAO"_s, u"Produto"_s, 470},
        quantity{u"ICO_QUANTIDADE"_s, u"Quantidade"_s, 100}, unit{u"ICO_UNITARIO"_s, u"Unitário"_s, 100},
        discount{u"ICO_DESCONTO"_s, u"Desconto"_s, 90}, total{u"ICO_TOTAL"_s, u"Total"_s, 100};
    switch (variant_.screen) {
    case ReceiptScreen::WithPrices:
        columns = {{u"ICO_DESCOMPRA"_s, u"Cód. Fornecedor"_s, 120}, code, name, quantity, unit, discount, total};
        break;
    case ReceiptScreen::Simplified:
        absent = {DBDateEdit2, DBEdit4,  DBEdit3,  DBEdit2,  DBEdit1,  DBEdit6,  DBEdit8,  DBEdit7,  DBEdit28,
                  DBEdit29,    DBEdit23, DBEdit24, DBEdit25, DBEdit31, DBEdit20, DBEdit15, DBEdit13, DBEdit16,
                  DBEdit17,    DBEdit21, DBEdit19, DBEdit18, DBEdit27, DBEdit26, DBEdit11};
        columns = {code, name, quantity, unit, total};
        break;
    case ReceiptScreen::Plain:
        absent = {DBEdit27, DBEdit26, DBEdit22, DBEdit30};
        columns = {code,
                   {u"PRO_DESCRICAO"_s, u"Produto"_s, 330},
                   quantity,
                   unit,
                   {u"CFO_CODIGO"_s, u"CFOP"_s, 60},
                   {u"ICO_ICMS"_s, u"V.ICMS"_s, 80},
                   {u"ICO_IPI"_s, u"IPI"_s, 80},
                   {u"ICO_ICMSSUB"_s, u"ICMS Subst."_s, 90},
                   discount,
                   total};
        break;
    }
    if (!variant_.hasLabelButton) absent << RzBitBtn2;
    if (!variant_.showsCurrentPrice) absent << stpreco;
    for (QWidget* w : absent) w->hide();
    // Captions follow their edits. isHidden is true only for what was hidden explicitly; isVisible
    // would be false for every control here, as the screen has not been shown yet.
    const QList<QLabel*> labels = grpitens->findChildren<QLabel*>();
    for (QLabel* label : labels)
        if (label->buddy() && label->buddy()->isHidden()) label->hide();
    dbgitens->setColumns(columns);
    Label40->setText(variant_.quantityLabel);
    // The edits left close up: an edit at (row, column) with its caption above.
    auto place = [this, &labels](QWidget* edit, int row, int column) {
        for (QLabel* label : labels) {
            if (label->buddy() != edit) continue;
            itemLine_->removeWidget(label);
            itemLine_->addWidget(label, row, column);
        }
        itemLine_->removeWidget(edit);
        itemLine_->addWidget(edit, row + 1, column);
    };
    if (variant_.screen == ReceiptScreen::Plain) {
        // Column 9 of these rows belongs to DBEdit27, which this variant hides, so the discount
        // takes its place and the button moves in below.
        place(DBEdit11, 2, 9);
        itemLine_->removeWidget(btngravar);
        itemLine_->addWidget(btngravar, 4, 8, 2, 2);
    } else if (variant_.screen == ReceiptScreen::Simplified) {
        // The five edits left fill columns 2 to 6 of the first row, in the order in which they are
        // typed.
        int column = 2;
        for (QWidget* edit : std::initializer_list<QWidget*>{DBEDIT9, dbedit10, DBEdit12, DBEdit22, DBEdit30})
            place(edit, 0, column++);
        itemLine_->removeWidget(btngravar);
        itemLine_->addWidget(btngravar, 1, 8, 1, 2);
    }
}

// The variant's two choices on how a line changes its product. The commit, split, placeholder,
// import and save steps all take them from here, so a line has the same effect whichever way it
// comes in.
ProductUpdate TFrmcompra1::productUpdate() const { return {variant_.costLessDiscount, variant_.activatesProduct}; }

TFrmcompra1::~TFrmcompra1() {
    // Left alone when another screen has taken the pointer over.
    if (Frmcompra1 == this) Frmcompra1 = nullptr;
}

void TFrmcompra1::buildHeader(QGridLayout* grid) {
    QWidget* parent = grpitens;
    // A list box that shows one field of a table and keeps another as its key. It writes to no
    // field until a data source and a data field are set, as is done for the payment form below.
    auto lookup = [parent](const QString& name, DataSource* list, const QString& key, const QString& text) {
        auto* box = make<DBLookupComboBox>(parent, name);
        box->setListSource(list);
        box->setKeyField(key);
        box->setListField(text);
        return box;
    };
    auto dbedit = [this, parent](const QString& name, const QString& field) {
        auto* edit = make<DBEdit>(parent, name, dtscompra, field);
        edit->setMaximumWidth(110);
        return edit;
    };
    dblock1 = lookup(u"dblock1"_s, dtsempresa, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    dblock1->setToolTip(u"Empresa Receptora"_s);
    // Company, supplier, number and series are not bound to the receipt table: they are typed
    // before the receipt exists, and Setf makes its key from them.
    dbedit14 = make<QLineEdit>(parent, u"dbedit14"_s);
    dbedit14->setMaximumWidth(80);
    bitbtn1 = make<QPushButton>(parent, u"bitbtn1"_s, u"..."_s);
    bitbtn1->setFixedWidth(30);
    Label16 = make<QLabel>(parent, u"Label16"_s);
    dbenota = make<QLineEdit>(parent, u"dbenota"_s);
    dbenota->setMaxLength(10);
    dbenota->setMaximumWidth(110);
    dbedit5 = make<QLineEdit>(parent, u"dbedit5"_s);
    dbedit5->setMaxLength(4);
    dbedit5->setMaximumWidth(60);
    dblfin = lookup(u"dblfin"_s, dtsformas, u"FPG_CODIGO"_s, u"FPG_DESCRICAO"_s);
    // Unlike the company box, this one writes its choice into the receipt being edited.
    dblfin->setDataSource(dtscompra);
    dblfin->setDataField(u"COM_FORMAPG"_s);
    DBDateEdit1 = make<DBDateEdit>(parent, u"DBDateEdit1"_s, dtscompra, u"COM_DATA"_s);
    DBDateEdit2 = make<DBDateEdit>(parent, u"DBDateEdit2"_s, dtscompra, u"COM_RECEBIMENTO"_s);
    DBDateEdit3 = make<DBDateEdit>(parent, u"DBDateEdit3"_s, dtscompra, u"COM_VENCTO"_s);
    DBEdit4 = dbedit(u"DBEdit4"_s, u"COM_DESCONTO"_s);
    DBEdit3 = dbedit(u"DBEdit3"_s, u"COM_ICMS"_s);
    DBEdit2 = dbedit(u"DBEdit2"_s, u"COM_IPI"_s);
    DBEdit1 = dbedit(u"DBEdit1"_s, u"COM_FRETE"_s);
    DBEdit6 = dbedit(u"DBEdit6"_s, u"COM_OUTRAS"_s);
    DBEdit8 = dbedit(u"DBEdit8"_s, u"COM_BASESUB"_s);
    DBEdit7 = dbedit(u"DBEdit7"_s, u"COM_ICMSSUB"_s);
    DBEdit28 = dbedit(u"DBEdit28"_s, u"COM_TOTPROD"_s);
    DBEdit29 = dbedit(u"DBEdit29"_s, u"COM_TOTNF"_s);

    auto* top = new QHBoxLayout;
    top->addWidget(purchaseCaption(u"Empresa"_s, dblock1, parent));
    top->addWidget(dblock1, 2);
    top->addWidget(purchaseCaption(u"Fornecedor"_s, dbedit14, parent));
    top->addWidget(dbedit14);
    top->addWidget(bitbtn1);
    top->addWidget(Label16, 3);
    top->addWidget(purchaseCaption(u"Nota Fiscal"_s, dbenota, parent));
    top->addWidget(dbenota);
    top->addWidget(purchaseCaption(u"Série"_s, dbedit5, parent));
    top->addWidget(dbedit5);
    grid->addLayout(top, 0, 0, 1, 12);

    auto* second = new QHBoxLayout;
    second->addWidget(purchaseCaption(u"Forma de Pagamento"_s, dblfin, parent));
    second->addWidget(dblfin, 2);
    const std::pair<const char*, QWidget*> dates[] = {
        {"Emissão", DBDateEdit1}, {"Recebimento", DBDateEdit2}, {"Vencimento", DBDateEdit3}};
    for (const auto& [text, edit] : dates) {
        edit->setMinimumWidth(120);
        second->addWidget(purchaseCaption(QString::fromUtf8(text), edit, parent));
        second->addWidget(edit);
    }
    grid->addLayout(second, 1, 0, 1, 12);

    const std::pair<const char*, QWidget*> values[] = {{"Desconto", DBEdit4},      {"ICMS", DBEdit3},
                                                       {"IPI", DBEdit2},           {"Frete", DBEdit1},
                                                       {"Outras Desp.", DBEdit6},  {"Base Subst.", DBEdit8},
                                                       {"ICMS Subst.", DBEdit7},   {"Total dos Produtos", DBEdit28},
                                                       {"Total da Nota", DBEdit29}};
    auto* third = new QGridLayout;
    int column = 0;
    for (const auto& [text, edit] : values) {
        third->addWidget(purchaseCaption(QString::fromUtf8(text), edit, parent), 0, column);
        third->addWidget(edit, 1, column++);
    }
    grid->addLayout(third, 2, 0, 1, 12);

    // Handlers are wrapped in guarded, so that a failure is logged with the step it happened at
    // before it reaches the application's own handler.
    connectHandler(bitbtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
}

void TFrmcompra1::buildItemLine(QGridLayout* grid) {
    QWidget* parent = grpitens;
    auto dbedit = [this, parent](const QString& name, const QString& field) {
        return make<DBEdit>(parent, name, dtsitenscompra, field);
    };
    // Not bound to the line: what is typed here still has to be resolved by LocalizaProduto, which
    // writes the product code found into the line.
    EditBar = make<QLineEdit>(parent, u"EditBar"_s);
    EditBar->setToolTip(u"Código do produto"_s);
    RzBitBtn1 = make<QPushButton>(parent, u"RzBitBtn1"_s, u"..."_s);
    RzBitBtn1->setToolTip(u"Procura os produtos pelo nome"_s);
    RzBitBtn1->setFixedWidth(30);
    RzBitBtn1->setFocusPolicy(Qt::ClickFocus);  // Tab goes from the code box on to the line
    DBEdit23 = dbedit(u"DBEdit23"_s, u"ICO_NCM"_s);
    DBEdit24 = dbedit(u"DBEdit24"_s, u"ICO_CSOSN"_s);
    DBEdit25 = dbedit(u"DBEdit25"_s, u"ICO_ST"_s);
    DBEdit31 = dbedit(u"DBEdit31"_s, u"ICO_UNIDADE"_s);
    DBEDIT9 = dbedit(u"DBEDIT9"_s, u"ICO_QUANTIDADE"_s);
    DBEDIT9->setToolTip(u"F3 para acionar a calculadora"_s);
    dbedit10 = dbedit(u"dbedit10"_s, u"ICO_UNITARIO"_s);
    DBEdit12 = dbedit(u"DBEdit12"_s, u"ICO_TOTAL"_s);
    DBEdit20 = dbedit(u"DBEdit20"_s, u"CFO_CODIGO"_s);
    DBEdit15 = dbedit(u"DBEdit15"_s, u"ICO_ALIQIPI"_s);
    DBEdit13 = dbedit(u"DBEdit13"_s, u"ICO_IPI"_s);
    DBEdit16 = dbedit(u"DBEdit16"_s, u"ICO_ALIQICMS"_s);
    DBEdit17 = dbedit(u"DBEdit17"_s, u"ICO_ICMS"_s);
    DBEdit21 = dbedit(u"DBEdit21"_s, u"ICO_ALIQSUB"_s);
    DBEdit19 = dbedit(u"DBEdit19"_s, u"ICO_IVA"_s);
    DBEdit18 = dbedit(u"DBEdit18"_s, u"ICO_ICMSSUB"_s);
    DBEdit27 = dbedit(u"DBEdit27"_s, u"ICO_CUSTO"_s);
    // The cost is calculated when this edit is entered, not typed.
    DBEdit27->setDataReadOnly(true);
    DBEdit26 = dbedit(u"DBEdit26"_s, u"ICO_MARGEM"_s);
    DBEdit22 = dbedit(u"DBEdit22"_s, u"ICO_VENDA"_s);
    DBEdit30 = dbedit(u"DBEdit30"_s, u"ICO_PRPRAZO"_s);
    DBEdit11 = dbedit(u"DBEdit11"_s, u"ICO_DESCONTO"_s);

    auto* line = new QGridLayout;
    // Kept so that applyVariant can rearrange the line.
    itemLine_ = line;
    const std::pair<const char*, QWidget*> first[] = {
        {"NCM", DBEdit23},       {"CSOSN", DBEdit24},          {"CST", DBEdit25},   {"Unid.", DBEdit31},
        {"Quantidade", DBEDIT9}, {"Valor Unitário", dbedit10}, {"Total", DBEdit12}, {"CFOP", DBEdit20}};
    const std::pair<const char*, QWidget*> second[] = {
        {"% IPI", DBEdit15},         {"IPI", DBEdit13},       {"% ICMS", DBEdit16},  {"Val. ICMS", DBEdit17},
        {"Alíq. S.Trib.", DBEdit21}, {"IVA/Pauta", DBEdit19}, {"ICMS ST", DBEdit18}, {"Custo Calculado", DBEdit27}};
    const std::pair<const char*, QWidget*> third[] = {
        {"Margem", DBEdit26}, {"Preço de Venda", DBEdit22}, {"Preço a Prazo", DBEdit30}, {"Desconto", DBEdit11}};
    auto code = new QHBoxLayout;
    code->addWidget(EditBar, 1);
    code->addWidget(RzBitBtn1);
    line->addWidget(purchaseCaption(u"Código do Produto"_s, EditBar, parent), 0, 0, 1, 2);
    line->addLayout(code, 1, 0, 1, 2);
    stpreco = make<QLabel>(parent, u"stpreco"_s);
    stpreco->setFrameShape(QFrame::Panel);
    stpreco->setFrameShadow(QFrame::Sunken);
    stpreco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(purchaseCaption(u"Preço Atual"_s, stpreco, parent), 2, 0, 1, 2);
    line->addWidget(stpreco, 3, 0, 1, 2);
    // Columns 0 and 1 hold the code and the current price, so the captions and edits of the three
    // rows start at column 2, each caption directly above its edit.
    int column = 2;
    for (const auto& [text, edit] : first) {
        line->addWidget(purchaseCaption(QString::fromUtf8(text), edit, parent), 0, column);
        line->addWidget(edit, 1, column++);
    }
    column = 0;
    for (const auto& [text, edit] : second) {
        line->addWidget(purchaseCaption(QString::fromUtf8(text), edit, parent), 2, column + 2);
        line->addWidget(edit, 3, column++ + 2);
    }
    column = 0;
    for (const auto& [text, edit] : third) {
        line->addWidget(purchaseCaption(QString::fromUtf8(text), edit, parent), 4, column + 2);
        line->addWidget(edit, 5, column++ + 2);
    }
    btngravar = make<QPushButton>(parent, u"btngravar"_s, NewReceipt);
    btngravar->setMinimumHeight(32);
    line->addWidget(btngravar, 5, 8, 1, 2);
    grid->addLayout(line, 3, 0, 1, 12);

    dbgitens = make<DBGrid>(parent, u"dbgitens"_s, dtsitenscompra);
    dbgitens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgitens->setRowColoring(placeholdersInBlue);
    grid->addWidget(dbgitens, 4, 0, 1, 12);
    grid->setRowStretch(4, 1);

    auto* legend = new QLabel(variant_.keyLegend, parent);
    legend->setStyleSheet(u"color: red"_s);
    grid->addWidget(legend, 5, 0, 1, 12);

    auto* bottom = new QHBoxLayout;
    StaticText1 = make<QLabel>(parent, u"StaticText1"_s);
    bottom->addWidget(StaticText1);
    Label40 = make<QLabel>(parent, u"Label40"_s, u"Pressione F11 para finalizar"_s);
    bottom->addWidget(Label40);
    bottom->addStretch();
    auto display = [parent, bottom](const QString& title, const QString& name) {
        bottom->addWidget(new QLabel(title, parent));
        auto* box = make<QLabel>(parent, name);
        box->setFrameShape(QFrame::Panel);
        box->setFrameShadow(QFrame::Sunken);
        box->setMinimumWidth(110);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
        bottom->addWidget(box);
        return box;
    };
    lbltot = display(u"Total dos Produtos"_s, u"lbltot"_s);
    lbltotal = display(u"Total da Nota"_s, u"lbltotal"_s);
    grid->addLayout(bottom, 6, 0, 1, 12);

    auto* buttons = new QHBoxLayout;
    btncancelar = make<QPushButton>(parent, u"btncancelar"_s, u"Cancela&r"_s);
    btncancelar->hide();
    RzBitBtn4 = make<QPushButton>(parent, u"RzBitBtn4"_s, u"Importar XML"_s);
    RzBitBtn2 = make<QPushButton>(parent, u"RzBitBtn2"_s, u"Etiq. 1c 3 X 2"_s);
    RzBitBtn3 = make<QPushButton>(parent, u"RzBitBtn3"_s, u"&Sair"_s);
    for (QPushButton* b : {btncancelar, RzBitBtn4, RzBitBtn2, RzBitBtn3}) {
        // Reached by mouse only, so that Tab and Enter run from the line to the main button
        // without stopping on these.
        b->setFocusPolicy(Qt::ClickFocus);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 7, 0, 1, 12);

    connectHandler(btngravar, &QPushButton::clicked, this, [this] { guarded([this] { btngravarClick(); }); });
    connectHandler(btncancelar, &QPushButton::clicked, this, [this] { guarded([this] { btncancelarClick(); }); });
    connectHandler(RzBitBtn3, &QPushButton::clicked, this, [this] { guarded([this] { RzBitBtn3Click(); }); });
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { RzBitBtn2Click(); }); });
    connectHandler(RzBitBtn4, &QPushButton::clicked, this, [this] { guarded([this] { RzBitBtn4Click(); }); });
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { RzBitBtn1Click(); }); });
    connectHandler(dbgitens, &QAbstractItemView::doubleClicked, this,
                   [this] { guarded([this] { dbgitensDblClick(); }); });
}

// Exits and entries are focus events: a handler runs each time the control is
// left, changed or not.
void TFrmcompra1::connectExits() {
    // Every edit and list is watched; eventFilter decides which of them have a handler.
    for (QWidget* w : grpitens->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || w == dbgitens) w->installEventFilter(this);
    dbgitens->viewport()->installEventFilter(this);
}

// Turns focus changes into the screen's exit and entry handlers. It returns false so that the
// control still gets its event, except for the grid keys handled below.
bool TFrmcompra1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A drop-down list or context menu opening is neither an exit nor an entry.
        if (reason == Qt::PopupFocusReason) return false;
        // While a FocusOut is delivered this is already the control receiving the focus, or null
        // when there is none.
        QWidget* next = QApplication::focusWidget();
        // Focus taken by "Cancela&r" or "&Sair", by another window or by the
        // screen closing moves the entry nowhere: no exit runs, nothing is written.
        if (!isVisible() || reason == Qt::ActiveWindowFocusReason || next == btncancelar || next == RzBitBtn3)
            return false;
        // Clicking "&Confirmar" (or its Alt key) from the line's last edit
        // commits the line with the save, after the save's checks; a refused
        // save moving the focus keeps the line as typed.
        const bool lastEditLeftForSave =
            keepLine_ || (next == btngravar && (reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason));
        // The line is committed when the operator moves on from its last edit
        // to the main button by Enter or Tab; a refusal sending the focus
        // there commits nothing.
        const bool movesOnToMainButton =
            next == btngravar && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
        // Exits that need to know nothing about the destination. The ones that do, and those that
        // depend on the variant, follow separately. Each handler checks for itself whether a line
        // or a receipt is open.
        const std::pair<QObject*, void (TFrmcompra1::*)()> exits[] = {{dblock1, &TFrmcompra1::lock1Exit},
                                                                      {dbedit14, &TFrmcompra1::DBEdit14Exit},
                                                                      {dbenota, &TFrmcompra1::dbenotaExit},
                                                                      {dbedit5, &TFrmcompra1::Setf},
                                                                      {DBEdit28, &TFrmcompra1::DBEdit28Exit},
                                                                      {DBEDIT9, &TFrmcompra1::DBEdit9Exit},
                                                                      {dbedit10, &TFrmcompra1::DBEdit10Exit},
                                                                      {DBEdit12, &TFrmcompra1::DBEdit12Exit},
                                                                      {DBEdit20, &TFrmcompra1::DBEdit20Exit},
                                                                      {DBEdit15, &TFrmcompra1::DBEdit15Exit},
                                                                      {DBEdit16, &TFrmcompra1::DBEdit16Exit},
                                                                      {DBEdit19, &TFrmcompra1::DBEdit19Exit},
                                                                      {DBEdit26, &TFrmcompra1::DBEdit26Exit},
                                                                      {DBDateEdit1, &TFrmcompra1::JvDBDateEdit1Exit},
                                                                      {DBDateEdit3, &TFrmcompra1::JvDBDateEdit3Exit}};
        // An amount of the line below zero goes no further than its edit; one
        // left for the save is refused by the save.
        if (auto* edit = qobject_cast<DBEdit*>(watched); edit && !lastEditLeftForSave &&
                                                          lineAmountEdits().contains(edit) && itemEditing() &&
                                                          !lineAmountsAccepted({edit}))
            return false;
        // Reached only when the amount check above let the edit go: a refused amount runs no
        // calculation.
        for (const auto& [control, handler] : exits)
            if (watched == control) guarded([this, handler] { (this->*handler)(); });
        // The destination matters here, as two of the three ways of resolving the code act only
        // when the focus moves on to the next edit of the line.
        if (watched == EditBar) guarded([this, next] { EditBarExit(next); });
        // The simplified receipt's sale price has no exit; its term price commits.
        if (variant_.screen == ReceiptScreen::Simplified) {
            if (watched == DBEdit30 && !lastEditLeftForSave) guarded([this, movesOnToMainButton] { DBEdit30Exit(movesOnToMainButton); });
        } else if (watched == DBEdit22 || watched == DBEdit30) {
            guarded([this] { DBEdit22Exit(); });
        }
        // The payment form is demanded only on the way to the invoice date.
        if (watched == dblfin) guarded([this, next] { dblfinExit(next == DBDateEdit1); });
        if (watched == DBEdit11 && !lastEditLeftForSave) guarded([this, movesOnToMainButton] { DBEdit11Exit(movesOnToMainButton); });
    } else if (event->type() == QEvent::FocusIn) {
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
        // Entering an edit of the line while no line is open opens the line selected in the grid,
        // through dbedit10Enter. In the variants whose line edits are enabled with the header,
        // only DBEdit23 and DBEdit12 do so.
        if (watched == dblock1) guarded([this] { dblock1Enter(); });
        else if (watched == EditBar) guarded([this] { EditBarEnter(); });
        else if (watched == DBEdit27) guarded([this] { DBEdit27Enter(); });
        else if (watched == dbgitens) guarded([this] { dbgitensEnter(); });
        else if (qobject_cast<DBEdit*>(watched) && watched->parent() == grpitens &&
                 static_cast<DBEdit*>(watched)->dataSource() == dtsitenscompra &&
                 (!variant_.lineEditsWithHeader || watched == DBEdit23 || watched == DBEdit12))
            guarded([this] { dbedit10Enter(); });
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == dbgitens && (key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter ||
                                    key == Qt::Key_F9 || key == Qt::Key_F5 || key == Qt::Key_F7 || key == Qt::Key_F2)) {
            // Returning true keeps the grid from also acting on the key.
            guarded([this, key] { dbgitensKeyDown(key); });
            return true;
        }
    }
    return false;
}

bool TFrmcompra1::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    QWidget* focused = QApplication::focusWidget();
    // Keys of the code box: F2 registers a product, F5 looks one up, F11 totals the receipt.
    if (focused == EditBar && (key == Qt::Key_F2 || key == Qt::Key_F5 || key == Qt::Key_F11)) {
        guarded([this, key] { EditBarKeyDown(key); });
        return true;
    }
    // Enter in the grid opens the selected line rather than moving on.
    if (focused == dbgitens && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        guarded([this, key] { dbgitensKeyDown(key); });
        return true;
    }
    if (focused == dbedit14 && key == Qt::Key_F5 && variant_.supplierCodeF5) {
        guarded([this] { BitBtn1Click(); });
        return true;
    }
    if (focused == DBEdit20 && key == Qt::Key_F5) {
        // Tells FormActivate that the next activation brings back a CFOP.
        Tag = 8;
        openScreen(u"TFRMCFO"_s, this);
        return true;
    }
    if (focused == DBEDIT9 && key == Qt::Key_F7) {
        guarded([this] { extraBarcodes(); });
        // The barcode dialog took the focus; the operator goes on from the quantity.
        DBEDIT9->setFocus();
        return true;
    }
    return Form::FormKeyDown(event);
}

// Every failure of a handler goes to LogCompra.log with the step it was at,
// then on to the application's own handler.
void TFrmcompra1::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        if (variant_.keepsErrorLog) appendReceiptLog(QString::fromUtf8(failure.what()), EtapaLog);
        throw;
    }
}

// A computation that divides by zero leaves its field as it was: only the
// logs hear of it.
void TFrmcompra1::logCalculation(const std::exception& failure) {
    const QString message = QString::fromUtf8(failure.what());
    if (variant_.keepsErrorLog) appendReceiptLog(message, EtapaLog);
    appendErrorLog(message);
}

Dataset& TFrmcompra1::header() const { return *dmvend->tblcompra; }
Dataset& TFrmcompra1::items() const { return *dmvend->tblitenscompra; }

// True while a line is being typed, whether it is new or reopened. The calculations on leaving an
// edit check this first, because writing to a field of a dataset that is not being edited is not
// possible.
bool TFrmcompra1::itemEditing() const {
    return items().isActive() && (items().state() == Dataset::State::Edit || items().state() == Dataset::State::Insert);
}

// True once the receipt has a stored row loaded. HabilitarCampos locks the key boxes on this, and
// Setf uses it to avoid creating the receipt twice.
bool TFrmcompra1::receiptOpen() const { return header().isActive() && !header().isEmpty(); }

// The key fixed by Setf or by the import, not what the boxes hold at the moment. Every read and
// write of the receipt goes by it.
ReceiptKey TFrmcompra1::receiptKey() const { return key_; }

ReceiptHeaderValues TFrmcompra1::headerValues() const {
    // Without a receipt the freight and other expenses count as zero and the date is empty.
    if (!receiptOpen()) return {};
    return {header().fieldByName(u"COM_FRETE"_s).asCurrency(), header().fieldByName(u"COM_OUTRAS"_s).asCurrency(),
            header().fieldByName(u"COM_DATA"_s).asDateTime()};
}

// The line edits that, in some variants, are enabled and disabled together with the header instead
// of with the line. For the other variants the list is empty.
QList<QWidget*> TFrmcompra1::headerLineEdits() const {
    if (!variant_.lineEditsWithHeader) return {};
    return {DBEDIT9, dbedit10, DBEdit12, DBEdit11};
}

void TFrmcompra1::setItemEditsEnabled(bool enabled) {
    // With an empty list every edit of the line follows the argument. Otherwise the edits outside
    // the list are always enabled, and the four in it can only be switched on here:
    // DesabilitarCampos is what switches them off.
    const QList<QWidget*> withHeader = headerLineEdits();
    for (DBEdit* edit : grpitens->findChildren<DBEdit*>())
        if (edit->dataSource() == dtsitenscompra && !withHeader.contains(edit))
            edit->setEnabled(enabled || variant_.lineEditsWithHeader);
    if (enabled)
        for (QWidget* edit : withHeader) edit->setEnabled(true);
}

QList<QWidget*> TFrmcompra1::receiptKeyBoxes() const { return {dblock1, dbedit14, bitbtn1, dbenota, dbedit5}; }

void TFrmcompra1::DesabilitarCampos() {
    for (QWidget* w :
         receiptKeyBoxes() +
             QList<QWidget*>{RzBitBtn1, EditBar, DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBDateEdit1, DBDateEdit2, dblfin} +
             headerLineEdits())
        w->setEnabled(false);
}

// Call this after the header has been opened or closed, since the last step reads receiptOpen to
// decide whether the key boxes are locked.
void TFrmcompra1::HabilitarCampos() {
    for (QWidget* w : QList<QWidget*>{RzBitBtn1, EditBar, DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBDateEdit1, DBDateEdit2,
                                      dblfin, dbgitens} +
                          headerLineEdits())
        w->setEnabled(true);
    // The lines of a stored receipt belong to its key: once the header is
    // stored, company, supplier, number and series no longer change.
    for (QWidget* w : receiptKeyBoxes()) w->setEnabled(!receiptOpen());
}

void TFrmcompra1::LimparCampos() {
    for (QLineEdit* edit : {EditBar, dbenota, dbedit5, dbedit14}) edit->clear();
    for (QLabel* label : {Label16, lbltot, lbltotal}) label->clear();
}

void TFrmcompra1::openItems(bool toLast) {
    // The lines are read again from the database, because the commit, delete and split steps write
    // there directly and not through this dataset.
    Dataset& lines = items();
    lines.close();
    const ReceiptKey key = receiptKey();
    lines.setParam(u"emp"_s, key.company);
    lines.setParam(u"fonr"_s, key.supplier);
    lines.setParam(u"nota"_s, key.number);
    lines.setParam(u"serie"_s, key.series);
    lines.setSql(
        u"select * from itenscompra where emp_codigo = :emp and for_codigo = :fonr and com_nota = :nota "
        "and com_serie = :serie order by ico_item"_s);
    lines.open();
    // After a commit the grid stands on the highest item number, which is the newest line.
    if (toLast) lines.last();
}

// Loads the receipt row of key_. It leaves the dataset browsing; callers that go on to type in the
// header put it in edit state themselves.
void TFrmcompra1::openHeader() {
    Dataset& receipt = header();
    receipt.close();
    const ReceiptKey key = receiptKey();
    receipt.setParam(u"emp"_s, key.company);
    receipt.setParam(u"for"_s, key.supplier);
    receipt.setParam(u"nota"_s, key.number);
    receipt.setParam(u"serie"_s, key.series);
    receipt.open();
}

void TFrmcompra1::showItemCount() {
    // Counts stored lines, so a line still being typed is not included. 7 is shown as 007.
    const int count = items().isActive() ? receiptItemCount(purchaseDatabase(), receiptKey()) : 0;
    StaticText1->setText(u"Número de Itens: "_s + u"%1"_s.arg(count, 3, 10, QChar(u'0')));
}

void TFrmcompra1::showTotals() {
    // Both labels show the shared totals as they stand; nothing is calculated here.
    lbltot->setText(money(TotalProdutos));
    lbltotal->setText(money(TotalNotaCompra));
}

// --- Opening and leaving ---------------------------------------------------

void TFrmcompra1::FormShow() {
    // The number formats differ between variants while the dataset is shared, so they are set
    // again each time the screen is shown.
    items().defineField(u"ICO_UNITARIO"_s).setDisplayFormat(variant_.unitFormat);
    items().defineField(u"ICO_QUANTIDADE"_s).setDisplayFormat(variant_.quantityFormat);
    // No lines are shown until the receipt's key is known.
    items().close();
    LimparCampos();
    dblfin->clearKey();
    if (!dmvend->tblcfo->isActive()) dmvend->tblcfo->open();
    if (!dmvend->tblformas->isActive()) dmvend->tblformas->open();
    if (!dmvend->tblempresa->isActive()) dmvend->tblempresa->open();
    setItemEditsEnabled(false);
    showIncompleteReceipts();
    // Mode 9 means that a purchase order has prepared a receipt to be finished here.
    if (variant_.purchaseOrderMode && ModoCadastro == 9) loadPreparedReceipt();
}

void TFrmcompra1::showIncompleteReceipts() {
    const QString notice = incompleteReceiptsNotice(incompleteReceipts(purchaseDatabase()));
    lblincomplete->setText(notice);
    lblincomplete->setVisible(!notice.isEmpty());
}

// The receipt a purchase order prepared (the data module's current receipt
// row) is loaded as it is: no delete-or-change question, nothing recomputed.
void TFrmcompra1::loadPreparedReceipt() {
    Dataset& prepared = header();
    // The key is read from the prepared row before that row is closed below.
    const int company = prepared.fieldByName(u"EMP_CODIGO"_s).asInteger();
    for (int i = 0; i < dblock1->count(); ++i)
        if (dblock1->itemData(i).toInt() == company) dblock1->setCurrentIndex(i);
    dbedit14->setText(prepared.fieldByName(u"FOR_CODIGO"_s).asString());
    dbenota->setText(prepared.fieldByName(u"COM_NOTA"_s).asString());
    dbedit5->setText(prepared.fieldByName(u"COM_SERIE"_s).asString());
    // Setf does nothing while a receipt is open or while the main button does not read Confirm, so
    // the header is closed and the caption set before it is called.
    header().close();  // reopened by its key
    btngravar->setText(Confirm);
    btncancelar->setEnabled(true);
    Setf();
    // Marks the receipt as one that can be given up, but only if the order prepared it just now;
    // an older one is not deleted when the operator leaves.
    madeNow_ = receiptPreparedNow && receiptOpen();
}

void TFrmcompra1::openDialog(const QString& className, const std::function<void(Form&)>& setUp) {
    // Closing a dialog activates this screen again. Without the flag FormActivate would take that
    // for a fresh start and cancel the line being typed. It is cleared on an exception too, or
    // later activations would be ignored.
    inDialog_ = true;
    try {
        openScreen(className, this, setUp);
    } catch (...) {
        inDialog_ = false;
        throw;
    }
    inDialog_ = false;
}

void TFrmcompra1::FormActivate() {
    if (inDialog_) return;
    // Tag says what the screen is coming back from: 5 a product lookup or registration, 8 the CFOP
    // list, 9 the instalments, 20 the supplier list. It is reset at once, so that each return is
    // handled one time.
    switch (Tag) {
    case 5:
        Tag = 0;
        EditBar->setText(TextoSelecionado);
        EditBar->setFocus();
        return;
    case 8:
        Tag = 0;
        if (itemEditing()) items().fieldByName(u"CFO_CODIGO"_s).setValue(TextoSelecionado);
        DBEdit20->setFocus();
        return;
    case 9:
        Tag = 0;
        btngravar->setFocus();
        return;
    case 20:
        Tag = 0;
        dbedit14->setText(QString::number(CodigoSelecionado));
        dbedit14->setFocus();
        return;
    default:
        // A prepared receipt is already open for typing and must not be locked again.
        if (variant_.purchaseOrderMode && ModoCadastro == 9) return;
        Tag = 1;
        DesabilitarCampos();
        // An ordinary activation starts over: fields locked, a line being typed dropped, and the
        // focus on the main button.
        if (itemEditing()) items().cancel();
        btngravar->setFocus();
    }
}

bool TFrmcompra1::FormCloseQuery() {
    // Lines stored (their stock moved) are saved with their receipt, even incomplete.
    if (NotaEmAndamento == 1 && receiptOpen() && receiptItemCount(purchaseDatabase(), receiptKey()) > 0) {
        dialogs().info(u"Você deve gravar a nota, mesmo que incompleta, para poder sair desta tela!"_s, u"Atenção"_s);
        btngravar->setFocus();
        return false;
    }
    // The line being typed is asked about first, and the receipt only if the operator agreed to
    // leave the line.
    if (!mayLeaveEntry(itemEditing(), true, [] {}) || !mayGiveUpReceipt()) return false;
    // A save reaches the purchase order that opened the plain receipt.
    if (!variant_.purchaseOrderMode || ModoCadastro != 1) ModoCadastro = 0;
    return true;
}

// True when there is nothing to give up or the receipt has been discarded; false when the operator
// keeps it. Only a receipt created in this session is ever deleted here.
bool TFrmcompra1::mayGiveUpReceipt() {
    if (!madeNow_ || !receiptOpen()) return true;
    const ReceiptKey key = receiptKey();
    // A receipt without lines goes without a question. With lines the operator is asked, and No is
    // the default.
    if (receiptItemCount(purchaseDatabase(), key) > 0 &&
        dialogs().ask(u"A nota %1, série %2, não foi gravada. Descartar a nota?"_s.arg(key.number, key.series),
                      u"Confirmação"_s, DialogButtons::YesNo, DialogIcon::Question, Answer::No) != Answer::Yes)
        return false;
    if (itemEditing()) items().cancel();
    // Pending edits are cancelled and both datasets closed before the rows under them are deleted.
    header().cancel();
    header().close();
    items().close();
    deleteReceipt(purchaseDatabase(), key);
    madeNow_ = false;
    key_ = {};
    NotaEmAndamento = 0;
    return true;
}

void TFrmcompra1::FormClose(CloseAction&) {
    if (itemEditing()) items().cancel();
    // A header still being edited when the screen closes is not stored.
    if (header().isActive() && header().state() != Dataset::State::Browse) header().cancel();
}

// Leaving asks what closing asks.
void TFrmcompra1::RzBitBtn3Click() { close(); }

void TFrmcompra1::btncancelarClick() {
    // Refusing to discard the receipt leaves the whole screen as it is.
    if (!mayGiveUpReceipt()) return;
    if (itemEditing()) items().cancel();
    if (header().isActive() && header().state() != Dataset::State::Browse) header().cancel();
    LimparCampos();
    dblock1->setCurrentIndex(-1);
    DesabilitarCampos();
    btngravar->setText(NewReceipt);
    header().close();
    items().close();
    btncancelar->setEnabled(false);
    NotaEmAndamento = 0;
    key_ = {};
    showIncompleteReceipts();
    btngravar->setFocus();
}

// --- Header ----------------------------------------------------------------

void TFrmcompra1::btngravarClick() {
    // The button has two jobs, told apart by its caption: the code after this block starts a
    // receipt.
    if (btngravar->text() == Confirm) {
        saveReceipt();
        return;
    }
    EtapaLog = u"Nova Nota"_s;
    TotalNotaCompra = Currency();
    // From here on a receipt is in progress: FormCloseQuery will insist on saving it once it has
    // stored lines. The boxes that follow only gather the key; nothing is stored until the series
    // is left.
    NotaEmAndamento = 1;
    Tag = 0;
    LimparCampos();
    header().close();  // no receipt is open until the series is left
    btngravar->setText(Confirm);
    btncancelar->setEnabled(true);
    dmvend->tblempresa->first();
    for (QWidget* w : receiptKeyBoxes()) w->setEnabled(true);
    dblock1->setFocus();
}

void TFrmcompra1::dblock1Enter() {
    if (receiptOpen()) return;  // a stored receipt's lines stay in sight
    Dataset& lines = items();
    // Reopens the lines under a filler key, so that the grid is empty until Setf opens those of
    // the real one.
    lines.reopen({{u"emp"_s, 999999}, {u"fonr"_s, 999999}, {u"nota"_s, u"9999999999"_s}, {u"serie"_s, u"9999"_s}});
}

void TFrmcompra1::lock1Exit() {
    // Leaving the box without a choice takes the first company.
    if (dblock1->currentIndex() < 0) {
        dmvend->tblempresa->first();
        dblock1->setCurrentIndex(0);
    }
}

// The company chosen, or no value after warning the operator and sending him back to the box.
// Callers stop on no value.
std::optional<int> TFrmcompra1::requiredCompany() {
    if (dblock1->keyValue().isValid()) return dblock1->keyValue().toInt();
    dialogs().warning(u"Escolha a Empresa que recebe a nota!"_s, u"Atenção"_s);
    dblock1->setEnabled(true);
    dblock1->setFocus();
    return std::nullopt;
}

void TFrmcompra1::BitBtn1Click() {
    Tag = 20;
    openScreen(u"Tfrmcfor"_s, this);
}

// The supplier the code box names, the data module's supplier table on it.
bool TFrmcompra1::locateTypedSupplier() {
    const QString typed = dbedit14->text().trimmed();
    if (typed.isEmpty()) return false;
    Dataset& suppliers = *dmvend->tblfornec;
    if (!suppliers.isActive()) suppliers.open();
    // A supplier registered since the table was read is found too.
    if (!suppliers.locate(u"FOR_CODIGO"_s, typed.toInt())) suppliers.refresh();
    // Repeated after the refresh: this search gives the answer and also leaves the table on the
    // supplier, from which Setf takes the code.
    return suppliers.locate(u"FOR_CODIGO"_s, typed.toInt());
}

void TFrmcompra1::refuseSupplier() {
    dialogs().message(u"Fornecedor Inválido!"_s);
    dbedit14->setFocus();
}

void TFrmcompra1::DBEdit14Exit() {
    // An empty box can be left without a message. Setf still refuses it, as an empty code locates
    // no supplier.
    if (dbedit14->text().trimmed().isEmpty()) return;
    if (!locateTypedSupplier()) {
        refuseSupplier();
        return;
    }
    Label16->setText(dmvend->tblfornec->fieldByName(u"FOR_NOME"_s).asString());
}

void TFrmcompra1::dbenotaExit() {
    if (!dbenota->text().trimmed().isEmpty()) return;
    dialogs().error(u"Falta o número da nota!"_s, u"Erro"_s);
    dbenota->setFocus();
}

// The point where the receipt comes into being. With a complete key it opens the receipt stored
// under it, or creates an empty one, so that the lines typed next have a receipt to belong to.
void TFrmcompra1::Setf() {
    if (dbedit5->text().trimmed().isEmpty()) {
        dialogs().error(u"Falta a série!"_s, u"Erro"_s);
        dbedit5->setFocus();
        return;
    }
    // Runs once for each receipt: not before the main button has started one, and not again while
    // one is open.
    if (btngravar->text() != Confirm || receiptOpen()) return;
    const std::optional<int> company = requiredCompany();
    if (!company) return;
    if (!locateTypedSupplier()) {
        refuseSupplier();
        return;
    }
    // The supplier code is taken from the row found rather than from the text. A box reading
    // 000042 and one reading 42 give the same key.
    key_ = {*company, dmvend->tblfornec->fieldByName(u"FOR_CODIGO"_s).asInteger(), dbenota->text(), dbedit5->text()};
    const ReceiptKey key = receiptKey();
    if (receiptExists(purchaseDatabase(), key)) {
        // Header first: HabilitarCampos locks the key boxes only once the receipt is open.
        openHeader();
        openItems(false);
        HabilitarCampos();
        // A receipt prepared by an order is opened for changes at once; any other stored receipt
        // goes through the question in reopenReceipt.
        if (variant_.purchaseOrderMode && ModoCadastro == 9) {
            DBEdit14Exit();
            header().edit();
            takeTotalsFromLines();
            // Not the company box first: entering it empties the grid for a new receipt.
            dblfin->setFocus();
            return;
        }
        reopenReceipt();
        return;
    }
    NotaEmAndamento = 1;
    // The row is created in the database and then read back by openHeader, so the header being
    // typed is an existing row in edit state and not a new one.
    createReceipt(purchaseDatabase(), key);
    // Lets mayGiveUpReceipt delete the receipt if the operator leaves without saving.
    madeNow_ = true;
    ParcelasLancadas = 0;
    TotalProdutos = Currency();
    openItems(false);
    openHeader();
    HabilitarCampos();
    header().edit();
    showItemCount();
    dblfin->setFocus();
}

void TFrmcompra1::dblfinExit(bool towardsDate) {
    // Leaving in another direction is not checked. A key of -1 counts as no choice.
    if (!towardsDate || (dblfin->keyValue().isValid() && dblfin->keyValue().toInt() != -1)) return;
    dialogs().error(u"Preenchimento obrigatório!!!"_s, u"Atenção!!!"_s);
    dblfin->setFocus();
}

void TFrmcompra1::DBEdit28Exit() {
    // The products total is what the landed cost of each line is shared over, so the variant that
    // asks for it does not let it stay zero.
    if (!variant_.refusesZeroProductsTotal || !receiptOpen() ||
        !header().fieldByName(u"COM_TOTPROD"_s).asCurrency().isZero())
        return;
    dialogs().info(u"Preenchimento obrigatório para cálculo do custo."_s, u"Atenção!"_s);
    DBEdit28->setFocus();
}

// The receipt is already loaded when this asks: Yes deletes it, No opens it for changes, and
// Cancel, the default, clears the screen.
void TFrmcompra1::reopenReceipt() {
    const Answer answer = dialogs().ask(
        u"Esta nota já foi cadastrada, tecle SIM para EXCLUIR a nota toda, \nNÃO para alterar dados da nota ou "
        "CANCELAR para desistir."_s,
        u"Atenção!"_s, DialogButtons::YesNoCancel, DialogIcon::Question, Answer::Cancel);
    if (answer == Answer::Cancel) {
        btncancelarClick();
        return;
    }
    const ReceiptKey key = receiptKey();
    if (answer == Answer::Yes) {
        const QString typed =
            dialogs().input(u"Entrada de dados"_s, u"Digite a palavra EXCLUIR para confirmar"_s).value_or(QString());
        // A second confirmation, since the whole receipt goes. Case and surrounding spaces do not
        // matter; anything else typed, or giving up the input, deletes nothing.
        if (typed.trimmed().toUpper() != u"EXCLUIR") {
            dialogs().info(u"A nota não foi excluída: para excluí-la, digite a palavra EXCLUIR."_s, u"Atenção!"_s);
            return;
        }
        // The datasets let go of the receipt before it is deleted, so that no pending edit is left
        // on a row that is gone.
        if (itemEditing()) items().cancel();
        header().cancel();
        header().close();
        items().close();
        try {
            deleteReceipt(purchaseDatabase(), key);
        } catch (const PaidReceivablesRefusal& refused) {
            dialogs().warning(refused.message(), u"Atenção!"_s);
            // The header is already closed, so this clears the screen without asking anything
            // more.
            btncancelarClick();
            return;
        }
        LimparCampos();
        DesabilitarCampos();
        btngravar->setText(NewReceipt);
        NotaEmAndamento = 0;
        key_ = {};
        showIncompleteReceipts();
        btngravar->setFocus();
        return;
    }
    NotaEmAndamento = 1;
    header().edit();
    // The datasets are loaded but the shared totals still belong to whatever was open before; they
    // are taken from this receipt before typing goes on.
    takeTotalsFromLines();
    dblfin->setFocus();
}

// A receipt opened again takes its products total, taxes and invoice total
// from its lines, where none was given yet.
void TFrmcompra1::takeTotalsFromLines() {
    const ReceiptTaxes taxes = receiptTaxes(purchaseDatabase(), receiptKey());
    TotalProdutos = taxes.productsTotal;
    // The four taxes are replaced by the sums of the lines each time. Only the products total and
    // the invoice total, further down, keep a value already given.
    header().fieldByName(u"COM_IPI"_s).setValue(currencyValue(taxes.ipi));
    header().fieldByName(u"COM_BASESUB"_s).setValue(currencyValue(taxes.substitutionBase));
    header().fieldByName(u"COM_ICMS"_s).setValue(currencyValue(taxes.icms));
    header().fieldByName(u"COM_ICMSSUB"_s).setValue(currencyValue(taxes.substitutionIcms));
    auto value = [this](const char* column) { return header().fieldByName(QLatin1String(column)).asCurrency(); };
    // Freight, other expenses and discount come from the header, while the taxes and the products
    // total come from the lines.
    TotalNotaCompra = invoiceTotal(taxes.ipi, TotalProdutos, value("COM_FRETE"), value("COM_OUTRAS"),
                                   taxes.substitutionIcms, value("COM_DESCONTO"));
    showTotals();
    showItemCount();
    // Tested for zero rather than null, so an amount of 0,00 also counts as not given.
    if (value("COM_TOTPROD").isZero()) header().fieldByName(u"COM_TOTPROD"_s).setValue(currencyValue(TotalProdutos));
    if (value("COM_TOTNF").isZero()) header().fieldByName(u"COM_TOTNF"_s).setValue(currencyValue(TotalNotaCompra));
}

// --- Items -----------------------------------------------------------------

bool TFrmcompra1::LocalizaProduto() {
    // Resolves the text of the code box, loads the product and its values into product_, and, when
    // ModoItem is 0, starts a line from it. It returns false, with Tag 1, when no product matches;
    // product_ and ProdutoAtual then keep their earlier values.
    Tag = 0;
    const bool byReference = gCompraRef == u"S";
    // X is a mark left by dbgitensDblClick: the box holds a product code, so this one search does
    // not go by reference. The comparison above has to come before S is restored, or the mark
    // would have no effect.
    if (gCompraRef == u"X") gCompraRef = u"S"_s;
    const std::optional<int> found = resolveReceiptProduct(purchaseDatabase(), EditBar->text(), byReference);
    if (!found) {
        Tag = 1;
        return false;
    }
    tblproduto->reopen({{u"pro"_s, *found}});
    const Dataset& p = *tblproduto;
    ProdutoAtual = *found;
    // The product's values as they were before the line. Later calculations start from these,
    // because the line's own fields change while it is being typed.
    product_->price = p.fieldByName(u"PRECO"_s).asCurrency();
    product_->termPrice = p.fieldByName(u"PRPRAZO"_s).asCurrency();
    product_->cost = p.fieldByName(u"CUSTO"_s).asCurrency();
    product_->conversion = p.fieldByName(u"PRO_CONVERSAO"_s).asCurrency();
    product_->conversionOperator = p.fieldByName(u"CONVOPERADOR"_s).asString();
    product_->cut = p.fieldByName(u"PRO_CORTE"_s).asCurrency();
    product_->ivaByPriceList = p.fieldByName(u"IVAPAUTA"_s).asString();
    // With 1 (a placeholder being replaced) or 2 (a stored line reopened) the line keeps its
    // contents; only the product has been loaded.
    if (ModoItem != 0) return true;

    Dataset& lines = items();
    if (itemEditing()) lines.cancel();
    const ReceiptKey key = receiptKey();
    // 0 means a new line, which takes the next number of the receipt. Other values come from the
    // line selected in the grid.
    if (ItemAtual == 0) ItemAtual = nextReceiptItemNumber(purchaseDatabase(), key);
    // A line that already has this product and number is edited; otherwise one is added. A freshly
    // drawn number matches none, so it leads to a new line.
    if (lines.locate(QStringList{u"PRO_CODIGO"_s, u"ICO_ITEM"_s}, QVariantList{ProdutoAtual, ItemAtual})) lines.edit();
    else lines.append();
    // The conversion and the raised term price belong to the previous line and must not carry
    // over.
    product_->quantity.reset();
    product_->raisedTerm.reset();
    auto set = [&lines](const char* column, const QVariant& value) {
        lines.fieldByName(QLatin1String(column)).setValue(value);
    };
    // The line starts from what the product has registered: its taxes, unit and sale prices. Its
    // unit value starts as the product's cost, until the operator types the one on the invoice.
    auto from = [&p](const char* column) { return p.fieldByName(QLatin1String(column)).value(); };
    set("EMP_CODIGO", key.company);
    set("PRO_CODIGO", ProdutoAtual);
    set("FOR_CODIGO", dbedit14->text().trimmed().toInt());
    set("COM_NOTA", key.number);
    set("COM_SERIE", key.series);
    set("ICO_ITEM", ItemAtual);
    set("ICO_IVA", from("PRO_IVA"));
    set("ICO_ALIQSUB", from("PRO_ALISUB"));
    set("PRO_DESCRICAO", from("DESCRICAO"));
    set("ICO_ALIQICMS", from("ALIQUOTA"));
    set("ICO_ALIQIPI", from("IPI"));
    set("CFO_CODIGO", header().fieldByName(u"CFO_CODIGO"_s).value());
    set("ICO_UNIDADE", from("UNIDADE"));
    set("ICO_NCM", from("NCM"));
    set("ICO_CSOSN", from("CSOSN"));
    set("ICO_MARGEM", from("MARGEM"));
    set("ICO_VENDA", from("PRECO"));
    set("ICO_PRPRAZO", from("PRPRAZO"));
    set("ICO_UNITARIO", from("CUSTO"));
    return true;
}

void TFrmcompra1::EditBarEnter() {
    // Entering the code box is the start of another line, so the previous product's price is
    // cleared and the header fields are enabled again.
    if (variant_.showsCurrentPrice) showCurrentPrice(Currency());
    QuantidadeAnterior = Currency();
    HabilitarCampos();
}

void TFrmcompra1::showCurrentPrice(Currency price) { stpreco->setText(formatFloat(u"###,##0.00", price)); }

// Finds the product typed and opens its line. The variants differ in what counts as finishing the
// code: any exit from the box, or only the move to the line's next edit, which is DBEdit23 or
// DBEDIT9.
void TFrmcompra1::EditBarExit(QWidget* next) {
    EtapaLog = u"Inicia Item"_s;
    if (variant_.codeResolution == CodeResolution::AnyExit) {
        if (EditBar->text().trimmed().isEmpty() || !receiptOpen()) return;
    } else {
        // Only tabbing on to the line's next edit resolves the code.
        QWidget* stop = variant_.codeResolution == CodeResolution::TowardsNcm ? DBEdit23 : DBEDIT9;
        // A null destination is let through as if the focus had moved on to the next edit.
        if ((next && next != stop) || !receiptOpen()) return;
        // An empty box is searched for as code 0, so leaving it empty leads to the same answers as
        // any other code.
        if (EditBar->text().trimmed().isEmpty()) EditBar->setText(u"0"_s);
        // Tag 4 is the mark of F11: the operator has asked for the totals, so the focus goes to
        // the discount of the invoice and no product is looked up.
        if (variant_.totalsKeyDefersResolution && Tag == 4) {
            Tag = 0;
            DBEdit4->setFocus();
            return;
        }
        // A new line: LocalizaProduto will take the next item number and fill the line from the
        // product.
        ModoItem = 0;
        ItemAtual = 0;
        const bool found = LocalizaProduto();
        if (variant_.showsCurrentPrice) showCurrentPrice(found ? product_->price : Currency());
        Tag = 0;
        if (found) {
            // The edits have to be enabled first, because a disabled control cannot take the
            // focus.
            setItemEditsEnabled(true);
            stop->setFocus();
            return;
        }
        // The question is asked only when mayOfferRegistration allows it, and No is its default.
        if (mayOfferRegistration(u"Tfrmprodrap"_s, ProductNotRegistered) &&
            dialogs().ask(u"Produto não cadastrado, deseja cadastrar?"_s, u"Produto"_s, DialogButtons::YesNo,
                          DialogIcon::Question, Answer::No) == Answer::Yes) {
            Tag = 0;
            quickRegistration();
            // The code of the product just registered goes into the box. The line starts when the
            // operator leaves the box again.
            EditBar->setText(TextoSelecionado);
        }
        Tag = 0;
        EditBar->setFocus();
        return;
    }
    HabilitarCampos();
    // Must follow HabilitarCampos, which enables the grid too. It stays disabled while the line is
    // typed, so that no other row can be selected under it.
    dbgitens->setEnabled(false);
    ModoItem = 0;
    ItemAtual = 0;
    if (LocalizaProduto()) {
        setItemEditsEnabled(true);
        Tag = 0;
        DBEdit23->setFocus();
        return;
    }
    const Answer answer = mayOfferRegistration(u"Tfrmprodrap"_s, ProductNotRegistered)
                              ? dialogs().ask(u"Produto não cadastrado, deseja cadastrar?"_s, u"Produto"_s,
                                              DialogButtons::YesNo, DialogIcon::Question, Answer::No)
                              : Answer::No;
    Tag = 0;
    if (answer == Answer::Yes) {
        quickRegistration();
        EditBar->setText(TextoSelecionado);
    }
    // No product and no line: the stored lines are read again and the grid is given back before
    // the focus returns to the code.
    openItems(true);
    dbgitens->setEnabled(true);
    EditBar->setFocus();
}

void TFrmcompra1::quickRegistration() {
    Dataset& products = *dmvend->tblproduto;
    products.close();
    // A query that matches no product, opened only to have an empty dataset with the right columns
    // to append to.
    products.setSql(u"select * from produtos where pro_codigo is null"_s);
    products.open();
    products.append();
    products.fieldByName(u"FOR_CODIGO"_s).setValue(receiptKey().supplier);
    // Cleared first, so that a registration given up without choosing a product leaves no code of
    // an earlier one behind.
    TextoSelecionado.clear();
    openDialog(u"Tfrmprodrap"_s);
}

void TFrmcompra1::productLookup() {
    // FormActivate puts the product chosen into the code box when the lookup closes.
    Tag = 5;
    ModoConsulta = 2;
    openScreen(gTela == u"PGM" ? u"Tfrmcpro_m"_s : u"Tfrmcpro"_s, this);
}

void TFrmcompra1::EditBarKeyDown(int key) {
    if (key == Qt::Key_F2) {
        // Checked before the shared product table is closed and emptied for a new product.
        if (!screenMayOpen(u"Tfrmprodrap"_s)) return;
        Tag = 5;
        quickRegistration();
        EditBar->setText(TextoSelecionado);
        EditBar->setFocus();
    } else if (key == Qt::Key_F5) {
        productLookup();
    } else if (key == Qt::Key_F11) {
        // Makes the next move from the code box go to the discount in the variants where the
        // totals key defers the search.
        Tag = 4;
        TotalizaNota();
        btngravar->setFocus();
    }
}

// The invoice total from the lines, the one being typed included; the
// simplified receipt stores it too.
void TFrmcompra1::TotalizaNota() {
    const ReceiptKey key = receiptKey();
    // A line still being typed is not in the database, or is there with its old total. Its
    // product, number and typed total are passed along so that it counts with the new one.
    if (itemEditing()) {
        const Dataset& lines = items();
        TotalProdutos = receiptProductsTotalWith(
            purchaseDatabase(), key, lines.fieldByName(u"PRO_CODIGO"_s).asInteger(),
            lines.fieldByName(u"ICO_ITEM"_s).asInteger(), lines.fieldByName(u"ICO_TOTAL"_s).asCurrency());
    } else {
        TotalProdutos = receiptProductsTotal(purchaseDatabase(), key);
    }
    auto value = [this](const char* column) {
        // Without an open receipt each header amount counts as zero.
        return receiptOpen() ? header().fieldByName(QLatin1String(column)).asCurrency() : Currency();
    };
    TotalNotaCompra = invoiceTotal(value("COM_IPI"), TotalProdutos, value("COM_FRETE"), value("COM_OUTRAS"),
                                   value("COM_ICMSSUB"), value("COM_DESCONTO"))
                          .rounded(4);
    if (variant_.storesInvoiceTotal && receiptOpen()) {
        Dataset& receipt = header();
        // When the header is only being browsed it is edited and posted here. When the operator is
        // already editing it, only the field is set, and posting is left to the save so that his
        // other changes are not stored early.
        const bool editing = receipt.state() != Dataset::State::Browse;
        if (!editing) receipt.edit();
        receipt.fieldByName(u"COM_TOTNF"_s).setValue(currencyValue(TotalNotaCompra));
        if (!editing) receipt.post();
    }
    showTotals();
}

void TFrmcompra1::RzBitBtn1Click() { productLookup(); }

void TFrmcompra1::dbedit10Enter() {
    // Only from the browsing state: a line already open is left alone when the focus moves between
    // its edits.
    if (items().isActive() && items().state() == Dataset::State::Browse) dbgitensDblClick();
}

void TFrmcompra1::DBEdit9Exit() {
    Label40->hide();
    if (!itemEditing()) return;
    Field& quantity = items().fieldByName(u"ICO_QUANTIDADE"_s);
    // Converts the typed quantity by the product's own factor, operator and cut. The conversion
    // keeps its own state, because this exit runs every time the edit is left, changed or not.
    const Currency converted = product_->quantity.leave(quantity.asCurrency(), product_->conversion,
                                                        product_->conversionOperator, product_->cut);
    // Written back only when it differs, so the field is not touched without need.
    if (converted != quantity.asCurrency()) quantity.setValue(currencyValue(converted));
}

void TFrmcompra1::DBEdit10Exit() {
    if (!itemEditing()) return;
    Dataset& lines = items();
    // The sale prices go back to the registered ones each time the unit value is left. Prices for
    // this line are typed further on.
    lines.fieldByName(u"ICO_VENDA"_s).setValue(currencyValue(product_->price));
    lines.fieldByName(u"ICO_PRPRAZO"_s).setValue(currencyValue(product_->termPrice));
    const Currency unit = lines.fieldByName(u"ICO_UNITARIO"_s).asCurrency();
    // Without a unit value the total is not touched, so the operator can type the total instead
    // and DBEdit12Exit finds the unit value from it.
    if (unit <= Currency(0)) return;
    // 3 units at 2.3333 give 6.9999. The result is kept in TotalItem as well, which the tax
    // calculations use as their base.
    TotalItem = (lines.fieldByName(u"ICO_QUANTIDADE"_s).asCurrency() * unit).rounded(4);
    lines.fieldByName(u"ICO_TOTAL"_s).setValue(currencyValue(TotalItem));
}

void TFrmcompra1::DBEdit12Exit() {
    if (!itemEditing()) return;
    Dataset& lines = items();
    TotalItem = lines.fieldByName(u"ICO_TOTAL"_s).asCurrency();
    // The unit value is worked out only when none was given: a total of 50 for 4 units gives
    // 12.50. A unit value already typed is kept, even if it does not match the total.
    if (!lines.fieldByName(u"ICO_UNITARIO"_s).asCurrency().isZero()) return;
    try {
        lines.fieldByName(u"ICO_UNITARIO"_s)
            .setValue(currencyValue(TotalItem / lines.fieldByName(u"ICO_QUANTIDADE"_s).asCurrency()));
    } catch (const std::domain_error&) {
        // Reached when the quantity is zero; the operator is sent to type one.
        dialogs().error(u"Não foi possível efetuar o cálculo, verifique os valores!"_s, u"Atenção"_s);
        DBEDIT9->setFocus();
    }
}

void TFrmcompra1::DBEdit20Exit() {
    if (!variant_.rewritesCfop) {
        if (!dmvend->tblcfo->isActive()) dmvend->tblcfo->open();
        return;
    }
    if (!itemEditing()) return;
    // In this variant the code typed is replaced by what outgoingCfop makes of it, and the line's
    // CSOSN is set along with it.
    const OutgoingCfop out = outgoingCfop(items().fieldByName(u"CFO_CODIGO"_s).asString());
    items().fieldByName(u"CFO_CODIGO"_s).setValue(out.cfop);
    items().fieldByName(u"ICO_CSOSN"_s).setValue(out.csosn);
    if (!dmvend->tblcfo->isActive()) dmvend->tblcfo->open();
}

void TFrmcompra1::DBEdit15Exit() {
    if (!itemEditing()) return;
    const Currency rate = items().fieldByName(u"ICO_ALIQIPI"_s).asCurrency();
    // 10 percent of a line total of 200.00 gives 20.00. With no rate the amount typed by hand
    // stays. The base is TotalItem, so it has to be current before this runs.
    if (rate > Currency(0)) items().fieldByName(u"ICO_IPI"_s).setValue(currencyValue(percentOf(rate, TotalItem)));
}

void TFrmcompra1::DBEdit16Exit() {
    if (!itemEditing()) return;
    const Currency rate = items().fieldByName(u"ICO_ALIQICMS"_s).asCurrency();
    // Same rule as the IPI: a rate above zero recalculates the amount, no rate leaves it as typed.
    if (rate > Currency(0)) items().fieldByName(u"ICO_ICMS"_s).setValue(currencyValue(percentOf(rate, TotalItem)));
}

void TFrmcompra1::DBEdit19Exit() {
    if (!itemEditing()) return;
    Dataset& lines = items();
    auto value = [&lines](const char* column) { return lines.fieldByName(QLatin1String(column)).asCurrency(); };
    // Tax substitution needs both a rate and an IVA. Without either one, the base and the tax
    // already in the line are left alone.
    if (value("ICO_ALIQSUB") <= Currency(0) || value("ICO_IVA") <= Currency(0)) return;
    // The IPI and ICMS amounts go into the calculation, which is why this comes after their exits.
    // A P in the product's IVAPAUTA says that the value is a list price.
    const Substitution st = substitution(TotalItem, value("ICO_IPI"), value("ICO_IVA"), value("ICO_ALIQSUB"),
                                         value("ICO_ICMS"), product_->ivaByPriceList == u"P");
    lines.fieldByName(u"ICO_BASESUB"_s).setValue(currencyValue(st.base));
    lines.fieldByName(u"ICO_ICMSSUB"_s).setValue(currencyValue(st.icms));
}

void TFrmcompra1::DBEdit27Enter() {
    if (!itemEditing() || !receiptOpen()) return;
    const Currency base = header().fieldByName(u"COM_TOTPROD"_s).asCurrency();
    // The landed cost shares the header's freight and expenses over the products total; without a
    // total there is nothing to share by, and the cost stays as it was.
    if (base <= Currency(0)) return;
    Dataset& lines = items();
    auto value = [&lines](const char* column) { return lines.fieldByName(QLatin1String(column)).asCurrency(); };
    const ReceiptHeaderValues values = headerValues();
    try {
        lines.fieldByName(u"ICO_CUSTO"_s)
            .setValue(currencyValue(landedUnitCost({value("ICO_TOTAL"), base, values.freight, values.otherExpenses,
                                                    value("ICO_QUANTIDADE"), value("ICO_UNITARIO"), value("ICO_IPI"),
                                                    value("ICO_ICMSSUB"), value("ICO_DESCONTO")})));
    } catch (const std::domain_error& failure) {
        // A zero quantity or another division by zero keeps the cost already in the field; the
        // operator is not interrupted.
        logCalculation(failure);
    }
}

void TFrmcompra1::DBEdit26Exit() {
    if (!itemEditing()) return;
    const Currency margin = items().fieldByName(u"ICO_MARGEM"_s).asCurrency();
    // No margin leaves the sale price as it is, so a price can also be typed directly and the
    // margin found from it in DBEdit22Exit.
    if (margin <= Currency(0)) return;
    items()
        .fieldByName(u"ICO_VENDA"_s)
        .setValue(currencyValue(priceFromMargin(items().fieldByName(u"ICO_CUSTO"_s).asCurrency(), margin)));
}

void TFrmcompra1::DBEdit22Exit() {
    if (!itemEditing()) return;
    Dataset& lines = items();
    const Currency price = lines.fieldByName(u"ICO_VENDA"_s).asCurrency();
    if (price <= Currency(0)) return;
    try {
        const std::optional<Currency> margin = marginOverCost(price, lines.fieldByName(u"ICO_CUSTO"_s).asCurrency());
        // A margin that cannot be calculated takes the same way out as a division by zero: it is
        // logged, and neither the margin nor the term price changes.
        if (!margin) throw std::domain_error("divisão por zero");
        lines.fieldByName(u"ICO_MARGEM"_s).setValue(currencyValue(*margin));
        // Only a product that already has a term price gets a new one; it is raised as the cash
        // price moved from the registered price to the typed one.
        if (product_->termPrice > Currency(0))
            lines.fieldByName(u"ICO_PRPRAZO"_s)
                .setValue(currencyValue(raisedTermPrice(product_->termPrice, product_->price, price)));
    } catch (const std::domain_error& failure) {
        logCalculation(failure);
    }
}

// The end of the line. Moving on to the main button commits it. In the variants whose edits belong
// to the line alone, any other destination ends it too, and endItem cancels what was not
// committed.
void TFrmcompra1::DBEdit11Exit(bool towardsMainButton) {
    EtapaLog = u"Desconto exit"_s;
    // Checked before the commit, because AtualizaProduto closes the line and itemEditing is false
    // afterwards.
    const bool commit = towardsMainButton && itemEditing();
    if (commit) AtualizaProduto();
    if (commit || !variant_.lineEditsWithHeader) {
        endItem();
        return;
    }
    // Leaving the line's last edit for another edit keeps the line open.
    QuantidadeAnterior = Currency();
    EditBar->clear();
    showItemCount();
}

// The simplified receipt's last edit: margin and term price from the new
// cash price, then the line is committed when the focus went on to the
// main button.
void TFrmcompra1::DBEdit30Exit(bool towardsMainButton) {
    if (itemEditing()) {
        Dataset& lines = items();
        const Currency price = lines.fieldByName(u"ICO_VENDA"_s).asCurrency();
        if (price > Currency(0)) {
            lines.fieldByName(u"ICO_MARGEM"_s)
                .setValue(currencyValue(
                    simplifiedMargin(price, lines.fieldByName(u"ICO_CUSTO"_s).asCurrency(), product_->cost)));
            // The term price typed rises as the cash price did, once: leaving
            // again starts from what was typed, not from the raised value.
            Field& term = lines.fieldByName(u"ICO_PRPRAZO"_s);
            // For example, 12.00 typed and raised to 13.20 by the new cash price: leaving the edit
            // again finds 13.20, the value the screen wrote, and raises 12.00 once more with the
            // same result. If the operator types 15.00 instead, 15.00 becomes the new start.
            if (product_->termPrice > Currency(0) && product_->price > Currency(0)) {
                if (!product_->raisedTerm || term.asCurrency() != *product_->raisedTerm)
                    product_->typedTerm = term.asCurrency();
                product_->raisedTerm = raisedTermPrice(product_->typedTerm, product_->price, price);
                term.setValue(currencyValue(*product_->raisedTerm));
            }
        }
    }
    // From here on the line ends as in the other variants.
    DBEdit11Exit(towardsMainButton);
}

void TFrmcompra1::JvDBDateEdit1Exit() {
    // The date can be copied only while the header is being edited.
    if (!variant_.emissionFillsReceiptDate || !receiptOpen() || header().state() == Dataset::State::Browse) return;
    header().fieldByName(u"COM_RECEBIMENTO"_s).setValue(header().fieldByName(u"COM_DATA"_s).value());
}

void TFrmcompra1::JvDBDateEdit3Exit() {
    if (!variant_.dueDateFillsEmission || !receiptOpen() || header().state() == Dataset::State::Browse) return;
    Field& emission = header().fieldByName(u"COM_DATA"_s);
    // A date before 1910 is treated as if none had been given, and today takes its place.
    if (emission.isNull() || emission.asDateTime().date() < QDate(1910, 1, 1))
        emission.setValue(QDateTime(shopToday(), QTime()));
}

// Commits the line being entered: stored and applied to its product in one
// transaction.
void TFrmcompra1::AtualizaProduto() {
    Dataset& lines = items();
    // The product comes from the search and not from the code box, whose text may have changed
    // since.
    lines.fieldByName(u"PRO_CODIGO"_s).setValue(ProdutoAtual);
    lines.fieldByName(u"PRO_DESCRICAO"_s).setValue(tblproduto->fieldByName(u"DESCRICAO"_s).value());
    if (lines.fieldByName(u"ICO_OUTRAS1"_s).asCurrency().isZero())
        lines.fieldByName(u"ICO_OUTRAS1"_s).setValue(lines.fieldByName(u"ICO_UNITARIO"_s).value());
    // Copied while the dataset still holds the typed values; the cancel below throws them away.
    const ReceiptLine line = lineOfItems(lines);
    // The step names go into the log if something fails, and tell whether the failure came before
    // or after the stock was moved.
    EtapaLog = u"Baixaest"_s;
    const QStringList failures =
        commitReceiptLine(purchaseDatabase(), receiptKey(), line, headerValues(), productUpdate());
    // These are calculations that could not be made. The line is stored all the same, so they are
    // only logged.
    for (const QString& failure : failures) logCalculation(std::domain_error(failure.toStdString()));
    EtapaLog = u"Volta do Baixaest"_s;
    // commitReceiptLine has already stored the line, so the dataset's own copy is cancelled;
    // posting it would write the line again.
    lines.cancel();
    openItems(true);
    TotalProdutos = receiptProductsTotal(purchaseDatabase(), receiptKey());
    lbltot->setText(money(TotalProdutos));
}

void TFrmcompra1::endItem() {
    // After a commit nothing is being edited and this does nothing. In the other cases it is what
    // discards the line.
    if (itemEditing()) items().cancel();
    setItemEditsEnabled(false);
    dbgitens->setEnabled(true);
    QuantidadeAnterior = Currency();
    showItemCount();
    RzBitBtn1->setEnabled(true);
    // Enabled before the focus is sent there. Arriving in the box runs EditBarEnter, which
    // prepares the next line.
    EditBar->setEnabled(true);
    EditBar->clear();
    EditBar->setFocus();
}

void TFrmcompra1::dbgitensEnter() {
    // Going to the grid abandons the line being typed.
    if (itemEditing()) items().cancel();
    QuantidadeAnterior = Currency();
}

// Opens the selected line for changes. Placeholder lines are refused here: they have no product to
// calculate with until they are registered or replaced from the grid.
void TFrmcompra1::dbgitensDblClick() {
    Dataset& lines = items();
    if (!lines.isActive() || lines.isEmpty() || isPlaceholderProduct(lines.fieldByName(u"PRO_CODIGO"_s).asInteger())) {
        dialogs().message(u"Não existem registros a serem editados"_s);
        return;
    }
    setItemEditsEnabled(true);
    HabilitarCampos();
    EditBar->setText(lines.fieldByName(u"PRO_CODIGO"_s).asString());
    ItemAtual = lines.fieldByName(u"ICO_ITEM"_s).asInteger();
    // Together with the item number above, this makes LocalizaProduto load the product and leave
    // the stored line as it is.
    ModoItem = 2;
    QuantidadeAnterior = lines.fieldByName(u"ICO_QUANTIDADE"_s).asCurrency();
    if (gCompraRef == u"S") gCompraRef = u"X"_s;  // the code box holds the product code
    LocalizaProduto();
    // The quantity stored is given to the conversion as its starting point, before the operator
    // can leave the edit.
    product_->quantity.settle(QuantidadeAnterior);
    // The tax exits calculate on TotalItem, which would otherwise still hold the total of the
    // previous line.
    TotalItem = lines.fieldByName(u"ICO_TOTAL"_s).asCurrency();
    lines.edit();
    // The grid and the code box stay locked until endItem, so that the row being edited cannot
    // change underneath.
    if (!variant_.lineEditsWithHeader) {
        dbgitens->setEnabled(false);
        EditBar->setEnabled(false);
        RzBitBtn1->setEnabled(false);
    }
    (variant_.screen == ReceiptScreen::Simplified ? static_cast<QWidget*>(DBEDIT9) : DBEdit23)->setFocus();
}

// --- Grid actions ----------------------------------------------------------

void TFrmcompra1::dbgitensKeyDown(int key) {
    switch (key) {
    case Qt::Key_Delete:
        deleteItem();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        dbgitensDblClick();
        break;
    case Qt::Key_F9:
        splitItem();
        break;
    case Qt::Key_F5:
        // F5 depends on the line: a placeholder is replaced by a registered product, while a real
        // product is opened in its registration.
        if (!items().isEmpty() && isPlaceholderProduct(items().fieldByName(u"PRO_CODIGO"_s).asInteger()))
            completePlaceholder();
        else quickRegisterItemProduct();
        break;
    case Qt::Key_F7:
        extraBarcodes();
        dbgitens->setFocus();
        break;
    case Qt::Key_F2:
        if (!items().isEmpty() && isPlaceholderProduct(items().fieldByName(u"PRO_CODIGO"_s).asInteger())) {
            registerPlaceholder();
        } else {
            dialogs().warning(u"Este produto já está cadastrado!"_s, u"Impossível"_s);
            dbgitens->setFocus();
        }
        break;
    default:
        break;
    }
}

void TFrmcompra1::deleteItem() {
    Dataset& lines = items();
    if (dialogs().ask(u"Deseja excluir o item selecionado?"_s, u"Exclusão"_s, DialogButtons::YesNo,
                      DialogIcon::Question, Answer::No) == Answer::Yes) {
        if (lines.isActive() && !lines.isEmpty()) {
            deleteReceiptLine(purchaseDatabase(), receiptKey(), lines.fieldByName(u"PRO_CODIGO"_s).asInteger(),
                              lines.fieldByName(u"ICO_ITEM"_s).asInteger());
            // Lines and total are read again, as the deletion went straight to the database.
            openItems(true);
            TotalProdutos = receiptProductsTotal(purchaseDatabase(), receiptKey());
            lbltot->setText(money(TotalProdutos));
        }
        dialogs().info(u"O Item foi excluído com sucesso!"_s, QString());
    } else {
        dialogs().message(u"Você clicou em NÃO, portanto nenhum item foi excluído!"_s);
    }
    showItemCount();
    EditBar->setFocus();
}

void TFrmcompra1::splitItem() {
    Dataset& lines = items();
    if (!lines.isActive() || lines.isEmpty()) return;
    Dataset& desmem = *dmvend->tbldesmem;
    // The working table is made anew from the selected line. The dialog fills it with the parts.
    recreateItemSplit(desmem, lines);
    if (!variant_.splitOrigin.isEmpty()) OrigemChamada = variant_.splitOrigin;
    const QString supplier = dmvend->tblfornec->fieldByName(u"FOR_NOME"_s).asString();
    openDialog(u"Tfrmcpro3"_s, [&supplier](Form& lookup) { lookup.setWindowTitle(supplier); });
    // No parts in the table means that the split was given up, and the line stays whole.
    if (desmem.isActive() && !desmem.isEmpty()) {
        QList<ReceiptLine> parts;
        for (desmem.first(); !desmem.eof(); desmem.next()) parts << lineOfItems(desmem);
        splitReceiptLine(purchaseDatabase(), receiptKey(), lines.fieldByName(u"PRO_CODIGO"_s).asInteger(),
                         lines.fieldByName(u"ICO_ITEM"_s).asInteger(), parts, headerValues(), productUpdate());
        openItems(true);
    }
    showItemCount();
}

void TFrmcompra1::completePlaceholder() {
    // Keeps LocalizaProduto from starting a line: here it only has to find the product that will
    // take the placeholder's place.
    ModoItem = 1;
    // Emptied so that a lookup closed without a choice can be told from one that chose a product.
    TextoSelecionado.clear();
    ModoConsulta = 2;
    openDialog(gTela == u"PGM" ? u"Tfrmcpro_m"_s : u"Tfrmcpro"_s);
    if (!TextoSelecionado.trimmed().isEmpty()) {
        EditBar->setText(TextoSelecionado);
        ItemAtual = items().fieldByName(u"ICO_ITEM"_s).asInteger();
        // Line number and placeholder code are read from the selected row before the search, as
        // both are needed to say which line is to be replaced.
        const int placeholder = items().fieldByName(u"PRO_CODIGO"_s).asInteger();
        const bool found = LocalizaProduto();
        if (found && variant_.showsCurrentPrice) showCurrentPrice(product_->price);
        if (found && dialogs().ask(u"Deseja realmente substituir este produto?"_s, u"Cadastro de Produtos"_s,
                                   DialogButtons::YesNo) == Answer::Yes) {
            replacePlaceholderProduct(purchaseDatabase(), receiptKey(), placeholder, ItemAtual, ProdutoAtual,
                                      headerValues(), productUpdate());
            openItems(true);
        }
    }
    if (!variant_.gridKeysKeepCode) EditBar->clear();
}

// Puts the data module's product table, which the registration dialogs work
// on, on the given product.
bool TFrmcompra1::openRegisterProduct(int code) {
    Dataset& products = *dmvend->tblproduto;
    products.close();
    products.setSql(u"select * from produtos where pro_codigo = :pro "_s);
    products.setParam(u"pro"_s, code);
    products.open();
    // False when the product no longer exists. The table has been moved either way.
    return !products.isEmpty();
}

void TFrmcompra1::quickRegisterItemProduct() {
    Dataset& lines = items();
    if (!lines.isActive() || lines.isEmpty() || !screenMayOpen(u"Tfrmprodrap"_s)) return;
    Tag = 0;
    EditBar->setText(lines.fieldByName(u"PRO_CODIGO"_s).asString());
    ItemAtual = lines.fieldByName(u"ICO_ITEM"_s).asInteger();
    QString landedCost;
    if (variant_.registersWithLandedCost) {
        // This variant works from the product code in the line alone, without a search, so the
        // line itself is not touched.
        if (!openRegisterProduct(lines.fieldByName(u"PRO_CODIGO"_s).asInteger())) {
            dialogs().warning(u"Produto não encontrado no cadastro!"_s, QString());
            EditBar->clear();
            return;
        }
        // Calculated from the selected line before the dialog opens.
        landedCost = itemLandedCost();
    } else if (!LocalizaProduto() || !openRegisterProduct(ProdutoAtual)) {
        // Resolved with the ModoItem the previous action left: 0 rewrites the
        // line from its product and leaves it being edited.
        dialogs().error(u"Produto não encontrado! Verifique se não foi excluído do cadastro."_s, u"ERRO"_s);
        dbgitens->setFocus();
        return;
    }
    // The registration dialog expects to find the product already being edited.
    dmvend->tblproduto->edit();
    openDialog(u"Tfrmprodrap"_s, [&landedCost](Form& registration) {
        if (auto* code = registration.findChild<QLineEdit*>(u"edtcodigo"_s)) code->setEnabled(false);
        // The registration's computed cost and margin boxes show this line's.
        if (landedCost.isEmpty()) return;
        for (const char* name : {"edtcustocalc", "edtmargem"})
            if (auto* box = registration.findChild<QLineEdit*>(QLatin1String(name))) box->setEnabled(true);
        if (auto* cost = registration.findChild<QLineEdit*>(u"edtcustocalc"_s)) cost->setText(landedCost);
    });
    EditBar->setText(TextoSelecionado);
    // Some variants keep the code in the box, so that the operator can go on with the same
    // product.
    if (variant_.gridKeysKeepCode) EditBar->setFocus();
    else EditBar->clear();
}

// The selected line's landed unit cost over the header's products total, as
// text; empty while there is no total to share.
QString TFrmcompra1::itemLandedCost() {
    // Without an open receipt the base is zero, and the result is empty.
    const Currency base = receiptOpen() ? header().fieldByName(u"COM_TOTPROD"_s).asCurrency() : Currency();
    if (base <= Currency(0)) return {};
    Dataset& lines = items();
    auto value = [&lines](const char* column) { return lines.fieldByName(QLatin1String(column)).asCurrency(); };
    const ReceiptHeaderValues values = headerValues();
    try {
        return money(
            landedUnitCost({value("ICO_TOTAL"), base, values.freight, values.otherExpenses, value("ICO_QUANTIDADE"),
                            value("ICO_UNITARIO"), value("ICO_IPI"), value("ICO_ICMSSUB"), value("ICO_DESCONTO")}));
    } catch (const std::domain_error& failure) {
        logCalculation(failure);
        return {};
    }
}

void TFrmcompra1::extraBarcodes() {
    Dataset& lines = items();
    if (!lines.isActive() || lines.isEmpty()) return;
    EditBar->setText(lines.fieldByName(u"PRO_CODIGO"_s).asString());
    ItemAtual = lines.fieldByName(u"ICO_ITEM"_s).asInteger();
    // The barcode dialog opens only when the line's product is found; it works on the table placed
    // here.
    if (openRegisterProduct(lines.fieldByName(u"PRO_CODIGO"_s).asInteger())) openDialog(u"Tfrmcodbar"_s);
    if (!variant_.gridKeysKeepCode) EditBar->clear();
}

void TFrmcompra1::registerPlaceholder() {
    Dataset& lines = items();
    // A product always has a group: the operator names the new one's.
    const std::optional<int> group = chooseProductGroup(purchaseDatabase());
    // Giving up the group gives up the registration, and the line stays a placeholder.
    if (!group) return;
    const bool simples =
        dmvend->tblempresa->isActive() && !dmvend->tblempresa->isEmpty() &&
        purchaseDatabase().value(u"select first 1 emp_simples from empresa order by emp_empresa"_s).toString() == u"1";
    registerPlaceholderProduct(purchaseDatabase(), receiptKey(), lines.fieldByName(u"PRO_CODIGO"_s).asInteger(),
                               lines.fieldByName(u"ICO_ITEM"_s).asInteger(), headerValues(), receiptClock(), simples,
                               *group, variant_.keepsPlaceholderBarcode, productUpdate());
    openItems(true);
}

// The group of a product made from an invoice line: the only one there is,
// or the one the operator picks; none when there is none or he gives up.
std::optional<int> TFrmcompra1::chooseProductGroup(Connection& db) {
    const ResultSet groups = db.query(u"select codigo, nome from grupo order by nome, codigo"_s);
    if (groups.rows.isEmpty()) {
        dialogs().warning(u"Nenhum grupo de produtos está cadastrado: cadastre um em Grupos antes de cadastrar o "
                          "produto deste item."_s,
                          u"Impossível"_s);
        return std::nullopt;
    }
    // With a single group there is nothing to ask.
    if (groups.rows.size() == 1) return int(toInt64(groups.rows.first().at(0)));
    QStringList names;
    // The code in front of the name keeps two groups of the same name apart, so the text chosen
    // leads back to the right row.
    for (const QVariantList& row : groups.rows)
        names << u"%1 - %2"_s.arg(toInt64(row.at(0))).arg(toText(row.at(1)).trimmed());
    const std::optional<QString> chosen =
        dialogs().chooseItem({u"Grupo do produto"_s, u"Grupo do novo produto:"_s, names});
    if (!chosen) return std::nullopt;
    const qsizetype index = names.indexOf(*chosen);
    if (index < 0) return std::nullopt;
    return int(toInt64(groups.rows.at(index).at(0)));
}

void TFrmcompra1::RzBitBtn2Click() {
    // Labels need lines to print and a screen that the operator may open.
    if (!items().isActive() || items().isEmpty() || !screenMayOpen(u"Tfrmarqox3"_s)) return;
    OrigemChamada = u"COMPRA"_s;
    openDialog(u"Tfrmarqox3"_s);
}

// --- Saving ----------------------------------------------------------------

// What the line's quantity, values, sale prices and discount hold, in the
// order they are typed: none is below zero.
QList<DBEdit*> TFrmcompra1::lineAmountEdits() const {
    return {DBEDIT9, dbedit10, DBEdit12, DBEdit22, DBEdit30, DBEdit11};
}

bool TFrmcompra1::lineAmountsAccepted(const QList<DBEdit*>& edits) {
    // A refusal below moves the focus, and that would run the exit of the line's last edit and
    // commit or discard the line. While this is set eventFilter skips those exits; it is restored
    // on every way out.
    const QScopedValueRollback keepLine(keepLine_, true);
    QList<TypedAmountField> typed;
    for (DBEdit* edit : edits) typed.append({edit, items().fieldByName(edit->dataField()).asCurrency()});
    if (!typedAmountsAccepted(typed)) return false;
    // The check against the order concerns the quantity, so it is skipped when another edit alone
    // is being checked.
    if (!edits.contains(DBEDIT9)) return true;
    // A receipt made from an order takes no more than the order waits for.
    Dataset& lines = items();
    const QString aboveOrder = orderRoomRefusal(
        orderRoomFor(purchaseDatabase(), receiptKey(), lines.fieldByName(u"PRO_CODIGO"_s).asInteger(),
                     lines.fieldByName(u"ICO_ITEM"_s).asInteger()),
        lines.fieldByName(u"ICO_QUANTIDADE"_s).asCurrency());
    // An empty text means that the quantity fits or that no order limits it.
    if (aboveOrder.isEmpty()) return true;
    dialogs().warning(aboveOrder);
    DBEDIT9->setFocus();
    return false;
}

// The line being typed goes with the receipt, as leaving its last edit for
// the main button commits it.
void TFrmcompra1::commitTypedItem() {
    if (!itemEditing()) return;
    // The argument true stands for the move to the main button, which is what makes the last edit
    // commit instead of cancelling.
    if (variant_.screen == ReceiptScreen::Simplified) DBEdit30Exit(true);
    else DBEdit11Exit(true);
    btngravar->setFocus();  // where the click left it; the code box is not being left for the line
}

// Every check comes before anything is written: a refused save leaves the
// receipt, the line being typed and the stock as they were.
void TFrmcompra1::saveReceipt() {
    EtapaLog = u"Grava Nota"_s;
    // A header that is closed or only browsed is loaded again and put in edit state, since the
    // save sets some of its fields.
    if (!header().isActive() || header().state() == Dataset::State::Browse) {
        openHeader();
        if (!header().isEmpty()) header().edit();
    }
    if (header().isEmpty()) {
        // No receipt is stored under the key, so there is nothing to save and the screen just
        // starts over.
        finishReceipt();
        return;
    }
    if (itemEditing() && !lineAmountsAccepted(lineAmountEdits())) return;
    // The payment form decides how the receipt is settled, and with it whether there are payables
    // at all.
    const Settlement settlement =
        settlementOf(toText(purchaseDatabase().value(u"select fpg_credito from formapg where fpg_codigo = :fpg"_s,
                                                     {{u"fpg"_s, header().fieldByName(u"COM_FORMAPG"_s).value()}})));
    // A form without payables is never asked about: it is saved without them and marked whole
    // further down.
    const bool complete =
        settlement != Settlement::NoCash && dialogs().confirm(u"Esta nota está completa?"_s, u"Confirmação"_s);
    if (complete && !invoiceTotalGiven()) return;

    // The line is written only now, after the last check that can refuse the save and before the
    // header is posted.
    commitTypedItem();
    StaticText1->clear();
    btncancelar->setEnabled(false);
    header().fieldByName(u"COM_DATALCTO"_s).setValue(QDateTime(shopToday(), QTime()));
    // Marked as not entered yet; the steps after this one work on the receipt as stored.
    header().fieldByName(u"COM_LANCADO"_s).setValue(u"N"_s);
    if (header().fieldByName(u"COM_DATA"_s).isNull())
        header().fieldByName(u"COM_DATA"_s).setValue(QDateTime(shopToday(), QTime()));
    // Posted before the steps below, which find the receipt in the database by its key and not
    // through this dataset.
    header().post();
    ParcelasLancadas = 0;
    // Asked before the save writes anything more: the lines a purchase order
    // prepared, the prices and the payables are then written together, and
    // the receipt stays incomplete until they are.
    const bool typesInstalments =
        complete && dialogs().confirm(u"Deseja lançar as parcelas de pagamento?"_s, u"Confirmação"_s);
    Connection& db = purchaseDatabase();
    const ReceiptKey key = receiptKey();
    const PayableHeader payableHeader = payableHeaderOf(settlement);
    // Everything down to the commit is stored together. No question is asked in between, so the
    // transaction does not wait for the operator.
    TransactionGuard transaction(db);
    // A purchase order's lines move stock, cost and supplier code only now.
    const QStringList failures = applyWaitingReceiptLines(db, key, headerValues(), productUpdate());
    refreshReceiptOrderAttendance(db, key);
    if (complete) {
        applyReceiptPrices(db, key, variant_.savedPrices);
        raiseImportedInstalments(db, key, payableHeader);
        // Payables that will be typed, or that the imported invoice already brought, are only
        // marked with the receipt's data. With neither, the total becomes a single payable.
        if (typesInstalments || receiptPayableCount(db, key) > 0) markReceiptPayables(db, key, payableHeader);
        else singlePayable(settlement);
    }
    if (settlement == Settlement::NoCash) {
        forgetImportedInstalments(db, key);  // a form that takes no payables
        markReceiptWhole(db, key);
    }
    transaction.commit();
    // Logged after the commit: these calculations failed without stopping the save.
    for (const QString& failure : failures) logCalculation(std::domain_error(failure.toStdString()));
    // The instalments are typed on another screen after the commit, and the receipt becomes whole
    // only when that screen has closed. Without them the totals are compared at once.
    if (typesInstalments) typeInstalments(settlement);
    else if (complete) markWholeWhenPaidFor(key);
    finishReceipt();
}

// A complete receipt is whole once its payables add up to its total; short
// or over, the operator is shown the difference and the receipt stays
// incomplete, to be finished later, unless he takes it as it is.
void TFrmcompra1::markWholeWhenPaidFor(const ReceiptKey& key) {
    Connection& db = purchaseDatabase();
    // Read from the stored receipt, so that the comparison does not depend on what the screen
    // holds.
    const Currency total =
        toCurrency(db.value(u"select com_totnf from compra where "_s + receiptCondition(), key.params()));
    const Currency payables = receiptPayablesTotal(db, key);
    // With a total of 100,00 and payables of 90,00 the question shows a difference of 10,00.
    // Payables above the total give a negative difference and are asked about as well.
    if (payables != total) {
        const auto money = [](Currency value) { return formatFloat(u"#,##0.00", value); };
        const QString question =
            u"As parcelas somam %1 e o total da nota é %2: diferença de %3.\n"
            "Marcar a nota como completa assim mesmo? Com Não ela fica incompleta para lançar as parcelas "
            "que faltam."_s.arg(money(payables), money(total), money(total - payables));
        if (dialogs().ask(question, u"Confirmação"_s, DialogButtons::YesNo, DialogIcon::Question, Answer::No) !=
            Answer::Yes)
            return;
    }
    markReceiptWhole(db, key);
}

// A complete receipt owes its total: a debt of 0,00 is no debt, so the
// receipt stays open for it. The simplified receipt computes it from its lines.
bool TFrmcompra1::invoiceTotalGiven() {
    // In this variant the total is calculated and not typed, so it may simply not have been worked
    // out yet.
    if (variant_.storesInvoiceTotal && TotalNotaCompra.isZero()) TotalizaNota();
    if (header().fieldByName(u"COM_TOTNF"_s).asCurrency() > Currency()) return true;
    // Sending the focus to another edit must not end the line being typed, as in
    // lineAmountsAccepted.
    const QScopedValueRollback keepLine(keepLine_, true);
    if (variant_.storesInvoiceTotal) {
        dialogs().message(u"O Total da Nota está zerado: informe os valores dos itens antes de gravar!"_s);
        (itemEditing() ? static_cast<QWidget*>(dbedit10) : EditBar)->setFocus();
    } else {
        dialogs().message(u"Informe o Total da Nota antes de gravar!"_s);
        DBEdit29->setFocus();
    }
    return false;
}

// The instalments typed on their own screen, each stored as it is typed; once
// the screen has closed a receipt left without payables owes its total.
void TFrmcompra1::typeInstalments(Settlement settlement) {
    const ReceiptKey key = receiptKey();
    // The instalment screen works on the receipt's payables, chosen by parameters.
    Dataset& payables = *dmvend->tblpagar;
    payables.close();
    payables.setSql(u"select * from pagar where "_s + payablesCondition() + u" order by ctp_vencto, ctp_lcto"_s);
    const Params params = key.params();
    // Each part of the key fills the parameter of the same name in the condition.
    for (auto it = params.begin(); it != params.end(); ++it) payables.setParam(it.key(), it.value());
    payables.open();
    // Must come before the screen opens, since the shared values are how the instalment screen
    // knows the receipt.
    handOffReceipt();
    // On the way back FormActivate only focuses the main button and does not reset the screen.
    Tag = 9;
    openScreen(u"Tfrmparpag"_s, this);
    EmpresaPagar.clear();
    Connection& db = purchaseDatabase();
    // Closing the instalment screen without typing any leaves the whole total as one payable.
    if (receiptPayableCount(db, key) == 0) singlePayable(settlement);
    markWholeWhenPaidFor(key);
    // Opened again so that the table shows the payable that may just have been added.
    payables.close();
    payables.open();
}

void TFrmcompra1::handOffReceipt() {
    // Copies the receipt into the shared values read by the instalment screen. The company is
    // cleared again once that screen has closed.
    const ReceiptKey key = receiptKey();
    EmpresaPagar = QString::number(key.company);
    CodigoCliFor = key.supplier;
    DescricaoCliFor = Label16->text();
    NotaCompra = key.number;
    SerieCompra = key.series;
    // The instalment screen shows the total they are typed for.
    TotalNotaCompra = toCurrency(
        purchaseDatabase().value(u"select com_totnf from compra where "_s + receiptCondition(), key.params()));
}

PayableHeader TFrmcompra1::payableHeaderOf(Settlement settlement) {
    // What every payable of the receipt takes from its header. The header must still be open when
    // this is called, so it comes before finishReceipt.
    return {header().fieldByName(u"COM_DATA"_s).asDateTime(), header().fieldByName(u"COM_SUBCATEG"_s).asString(),
            settlement, header().fieldByName(u"COM_RECEBIMENTO"_s).asDate()};
}

void TFrmcompra1::singlePayable(Settlement settlement) {
    // One payable for the whole invoice total, on the header's due date, with the number of the
    // receipt as its document.
    addReceiptPayables(purchaseDatabase(), receiptKey(), payableHeaderOf(settlement),
                       {{header().fieldByName(u"COM_VENCTO"_s).asDate(),
                         header().fieldByName(u"COM_TOTNF"_s).asCurrency(), receiptKey().number}});
}

// Brings the screen back to where a new receipt can be started. It stores nothing; whatever has to
// be saved must have been posted before.
void TFrmcompra1::finishReceipt() {
    LimparCampos();
    dblock1->setCurrentIndex(-1);
    DesabilitarCampos();
    btngravar->setText(NewReceipt);
    dblfin->setCurrentIndex(-1);
    // FormCloseQuery keeps this value in the variant opened by a purchase order, which learns from
    // it that the receipt was saved.
    ModoCadastro = 1;
    header().close();
    items().close();
    NotaEmAndamento = 0;
    // A saved receipt is no longer one to discard, and without its key nothing more can be written
    // to it.
    madeNow_ = false;
    key_ = {};
    showIncompleteReceipts();
    btngravar->update();
}

// --- Supplier NF-e import --------------------------------------------------

void TFrmcompra1::RzBitBtn4Click() {
    // The receipt is stored under the company this screen shows.
    const std::optional<int> company = requiredCompany();
    if (!company) return;
    const QString settingsPath = QDir(gPastaSistema).filePath(u"localxml.ini"_s);
    // The dialog starts in the folder of the last file chosen, or in the system folder when that
    // one was never stored or no longer exists.
    QString folder = gPastaSistema;
    if (QFileInfo::exists(settingsPath)) {
        const QString last = IniFile(settingsPath).readString(u"Dados", u"Local", u"c:\\"_s);
        if (QFileInfo(last).isDir()) folder = last;
    }
    const std::optional<QString> chosen = dialogs().openFile(u"Importar XML"_s, {}, folder);
    if (!chosen || chosen->isEmpty()) return;
    // Remembered before the import, so the folder is kept even if the file is refused.
    IniFile(settingsPath).writeString(u"Dados", u"Local", QFileInfo(*chosen).absolutePath() + u'/');
    importFile(*chosen, *company);
}

// Reads the invoice, has it stored as a receipt, and then leaves the screen as if the operator had
// typed it up to the payment form.
void TFrmcompra1::importFile(const QString& path, int company) {
    TZEDuNFe component;
    TNotasFiscais& notes = component.NotasFiscais();
    notes.Clear();
    // Whatever is wrong with the file is told, and nothing is written.
    const auto refuse = [this](const QString& message) {
        // The refusal goes to the logs as well as to the operator.
        logCalculation(std::runtime_error(message.toStdString()));
        dialogs().error(message, u"Atenção!!!"_s);
        RzBitBtn4->setFocus();
    };
    const QString name = QFileInfo(path).fileName();
    try {
        // A file that loads but has no items is refused in the same way as one that does not load.
        if (!notes.LoadFromFile(path) || notes.GetItem(0).NFe().det.Count() == 0) {
            refuse(u"O arquivo %1 não é uma NF-e completa (nota de produtos, modelo 55) e não foi importado."_s.arg(name));
            return;
        }
    } catch (const std::exception& failure) {
        refuse(u"Não foi possível ler a NF-e do arquivo %1: %2"_s.arg(name, QString::fromUtf8(failure.what())));
        return;
    }
    InvoiceImportOptions options;
    options.company = company;
    // A setting of zero or less falls back to 1, which leaves the values undivided.
    options.unitDivisor = gUnitXml > 0 ? gUnitXml : 1;
    options.series888 = variant_.importSeries888;
    options.trimsSupplierCode = variant_.importTrimsSupplierCode;
    options.update = productUpdate();
    ImportedReceipt imported;
    try {
        imported = importSupplierInvoice(purchaseDatabase(), notes.GetItem(0).NFe(), options);
    } catch (const DatabaseError&) {
        // A failure of the database is not the file's fault, so it goes on to the application's
        // handler. This clause has to stand before the next one, which reports errors as refusals
        // of the file.
        throw;
    } catch (const std::runtime_error& refused) {
        refuse(QString::fromUtf8(refused.what()));
        return;
    }
    // An invoice already stored is only reported; the screen keeps what it had.
    if (imported.alreadyReceived) {
        dialogs().error(u"Esta nota já foi cadastrada!"_s, u"Atenção!!!"_s);
        RzBitBtn4->setFocus();
        return;
    }
    for (const QString& failure : imported.failures) logCalculation(std::domain_error(failure.toStdString()));
    // The key comes from the import. The boxes are filled just to show it, and Setf, which would
    // take the receipt for one to reopen, is not involved.
    key_ = imported.key;
    dbenota->setText(key_.number);
    dbedit14->setText(QString::number(key_.supplier));
    Label16->setText(imported.supplierName);
    dbedit5->setText(key_.series);
    NotaEmAndamento = 1;
    ParcelasLancadas = 0;
    TotalProdutos = imported.productsTotal;
    // Done only now that the invoice is stored, so a refused file stays where it was.
    moveToImported(path);
    // The header is opened before the fields are enabled, so that the key boxes come out locked,
    // and it is put in edit state for the payment form and dates still to be typed.
    openHeader();
    HabilitarCampos();
    openItems(true);
    header().edit();
    showItemCount();
    btngravar->setText(Confirm);
    btncancelar->setEnabled(true);
    dblfin->setFocus();
}
