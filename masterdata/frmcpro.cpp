/*
 * Lets the user find a product and hands the choice to the caller through TextoSelecionado and
 * ProdutoSelecionado. One class serves four variants, and the constructor builds just the widgets
 * its variant uses, so code shared between them tests the others for null. Searches that need new
 * rows go through request(), which adds the form's and the globals' state, and buildList(), which
 * fills the shared tbltab. Other searches move the current row. Keys pass from FormKeyDown through
 * handleKey to enterPressed or functionKey. The Split variant does not return a product but
 * collects lines in tbldesmem.
 */
#include "masterdata/frmcpro.h"

#include "app/datamodule.h"
#include "app/formrights.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/ui/charcase.h"
#include "masterdata/itemsplit.h"
#include "masterdata/typedsearch.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/dataset.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screens.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

const QColor promotionGreen(0x00, 0x80, 0x00);
const QColor noStockBlue(0x00, 0x00, 0xFF);

// The list lives in the data module and outlasts the form, which is why FormShow may find one
// already there.
Dataset& list() { return *dmvend->tbltab; }

// Empty text counts as digits here, so callers rule it out first.
bool isDigits(const QString& text) {
    for (QChar c : text)
        if (!c.isDigit()) return false;
    return true;
}

QLineEdit* upperCaseEdit(QWidget* parent, const QString& name) {
    auto* edit = make<QLineEdit>(parent, name);
    setUpperCase(edit);
    return edit;
}

// Picks the columns from the variant and from gTela and ModoConsulta. It runs in the constructor,
// so both globals must be set before the form is created.
QList<GridColumn> mainColumns(LookupVariant variant) {
    switch (variant) {
    case LookupVariant::Lean:
        return {{u"PRO_CODIGO"_s, u"Código"_s, 70},
                {u"DESCRICAO"_s, u"Descrição"_s, 420},
                {u"PRECO"_s, u"Preço"_s, 100},
                {u"QTDATUAL"_s, u"Estoque"_s, 90},
                {u"LOCAL"_s, u"Local"_s, 100}};
    case LookupVariant::Split:
        return {{u"PRO_CODIGO"_s, u"Código"_s, 70},    {u"PRO_CODBARRAS"_s, u"Código de Barras"_s, 120},
                {u"DESCRICAO"_s, u"Descrição"_s, 380}, {u"PRECO"_s, u"Preço de Venda"_s, 100},
                {u"QTDATUAL"_s, u"Estoque"_s, 90},     {u"REFERENCIA"_s, u"Referência"_s, 110}};
    default:
        break;
    }
    // The changes below address these columns by position: 4 is PRPRAZO and 6 is QTDATUAL. Moving
    // a column here means changing those numbers too.
    QList<GridColumn> columns{{u"PRO_CODIGO"_s, u"Código"_s, 65},    {u"REFERENCIA"_s, u"Referência"_s, 95},
                              {u"DESCRICAO"_s, u"Descrição"_s, 330}, {u"PRECO"_s, u"A Vista"_s, 80},
                              {u"PRPRAZO"_s, u"A Prazo"_s, 80},      {u"PRO_CODBARRAS"_s, u"Cód. Barras"_s, 110},
                              {u"QTDATUAL"_s, u"Estoque"_s, 80},     {u"LOCAL"_s, u"Local"_s, 90}};
    // PGM and PGPX keep the list as it is. PGP keeps PRPRAZO under another title, and other
    // screens get LOCAL in its place.
    if (variant == LookupVariant::Maintenance && gTela != u"PGM" && gTela != u"PGPX")
        columns[4] =
            gTela == u"PGP" ? GridColumn{u"PRPRAZO"_s, u"Pr. Prazo"_s, 80} : GridColumn{u"LOCAL"_s, u"Local"_s, 90};
    // A blank title and a width of 1 put the stock out of sight without shifting the other
    // columns.
    if (variant == LookupVariant::Main && gTela == u"PGPX") columns[6] = {u"QTDATUAL"_s, u" "_s, 1};
    // The customer's price comes in last on purpose. Inserted before the line above, it would push
    // PRO_CODBARRAS from 5 to 6, and that column would be overwritten instead of the stock.
    if (ModoConsulta == 99) columns.insert(5, {u"TPR_PRECO"_s, u"Pr. Cliente"_s, 80});
    return columns;
}

// The first rule that fits colours the row. With a PRO_PRECOV of 9.90 and a stock of 0 the row is
// green, not blue. Lean skips the promotion test, so there the same row is blue. A null price or
// stock sets no colour, while a stock of exactly 0 counts as none. The flag is captured by value
// because the grid calls the lambda after this function has returned.
RowColoring coloringFor(LookupVariant variant) {
    if (variant == LookupVariant::Split) return {};
    const bool promotions = variant != LookupVariant::Lean;
    return [promotions](const DatasetRow& row) -> RowColors {
        if (promotions) {
            const QVariant promotion = row.value(u"PRO_PRECOV"_s);
            if (!promotion.isNull() && promotion.value<Currency>() > Currency()) return {promotionGreen, {}};
        }
        const QVariant stock = row.value(u"QTDATUAL"_s);
        if (!stock.isNull() && stock.value<Currency>() <= Currency()) return {{}, noStockBlue};
        return {};
    };
}

void presentListFields(Dataset& products) {
    for (const char* price : {"PRECO", "PRPRAZO", "TPR_PRECO"})
        products.defineField(QLatin1String(price)).setDisplayFormat(u"###0.00"_s);
    products.defineField(u"QTDATUAL"_s).setDisplayFormat(u"###0.000"_s);
}

// While there is no menu or no user control yet, the answer is no.
bool isPrivileged() { return frmmenu && frmmenu->UserControl2 && frmmenu->UserControl2->currentUser().privileged; }

}  // namespace

ProductLookup::ProductLookup(LookupVariant variant, QWidget* parent)
    : Form(parent), variant_(variant), listSource_(new DataSource(dmvend->tbltab, this)) {
    // Main and Maintenance share the details, the similar products and the price panel. Null tests
    // on DBGrid2 and hintF8 elsewhere stand for this same condition.
    const bool full = variant == LookupVariant::Main || variant == LookupVariant::Maintenance;
    // Tfrmcpro_m stands in place of Tfrmcpro: its product registration
    // answers to the same right.
    if (variant == LookupVariant::Maintenance) setProperty(RightsFormProperty, "frmcpro");
    setWindowTitle(u"Consulta Produtos"_s);
    resize(1024, 639);
    setKeyPreview(true);
    presentListFields(list());

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);
    top->addWidget(new QLabel(u"Pesquisar"_s, this), 0, 0);
    Edit1 = upperCaseEdit(this, u"Edit1"_s);
    top->addWidget(Edit1, 1, 0);
    Edit1->installEventFilter(this);
    connectHandler(Edit1, &QLineEdit::textChanged, this, &ProductLookup::Edit1Change);

    if (variant == LookupVariant::Main || variant == LookupVariant::Split) {
        top->addWidget(new QLabel(u"Palavra Chave"_s, this), 0, 1);
        Edit2 = upperCaseEdit(this, u"Edit2"_s);
        top->addWidget(Edit2, 1, 1);
        // Leaving Edit2 starts its search, which eventFilter sees as FocusOut.
        Edit2->installEventFilter(this);
        connectHandler(Edit2, &QLineEdit::textChanged, this, &ProductLookup::Edit2Change);
        RadioGroup1 = make<RadioGroup>(this, u"RadioGroup1"_s, u"Tipo da pesquisa pela palavra chave"_s,
                                       QStringList{u"[F2] &Nome"_s, u"[F3] &Aplicação"_s, u"[F4] &Marca"_s,
                                                   u"[F5] &Referência"_s, u"[F6] &Cód. Original"_s});
        RadioGroup1->setColumns(5);
        top->addWidget(RadioGroup1, 2, 0, 1, 2);
        connectHandler(RadioGroup1, &RadioGroup::itemChosen, this, &ProductLookup::RadioGroup1Click);
    }
    if (variant == LookupVariant::Maintenance) {
        auto* fields = new QHBoxLayout;
        top->addLayout(fields, 2, 0, 1, 2);
        // editingFinished fires on Enter and on loss of focus, so tabbing out of a field searches
        // as well. The slot copies the edit pointer because it outlives this helper, which itself
        // is called just below.
        const auto searchField = [&](const QString& name, const QString& caption) {
            auto* box = new QVBoxLayout;
            box->addWidget(new QLabel(caption, this));
            QLineEdit* edit = upperCaseEdit(this, name);
            box->addWidget(edit);
            fields->addLayout(box);
            connectHandler(edit, &QLineEdit::editingFinished, this, [this, edit] { searchFieldExit(edit); });
            return edit;
        };
        edtdescricao = searchField(u"edtdescricao"_s, u"Parte da Descrição [F2]"_s);
        edtcodigo = searchField(u"edtcodigo"_s, u"Por Código Interno [F3]"_s);
        edtreferencia = searchField(u"edtreferencia"_s, u"Ref. (Cód. Fornecedor) [F4]"_s);
        edtbarras = searchField(u"edtbarras"_s, u"Por Código de Barras [F5]"_s);
    }
    auto* boxes = new QHBoxLayout;
    top->addLayout(boxes, 3, 0, 1, 2);
    CheckBox1 = make<QCheckBox>(this, u"CheckBox1"_s, u"Ativos e Inativos"_s);
    boxes->addWidget(CheckBox1);
    connectHandler(CheckBox1, &QCheckBox::clicked, this, &ProductLookup::CheckBox1Click);
    if (full) {
        CheckBox2 = make<QCheckBox>(this, u"CheckBox2"_s, u"Mostrar Matéria Prima"_s);
        boxes->addWidget(CheckBox2);
        connectHandler(CheckBox2, &QCheckBox::clicked, this, &ProductLookup::CheckBox2Click);
    }
    boxes->addStretch();

    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, listSource_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setColumns(mainColumns(variant));
    DBGrid1->setRowColoring(coloringFor(variant));
    // The grid's own sorting is off because DBGrid1TitleClick sorts the dataset and keeps track of
    // the direction. Split connects no handler, so its titles do not sort.
    DBGrid1->setOrderOnTitleClick(false);
    if (variant != LookupVariant::Split)
        connectHandler(DBGrid1, &DBGrid::titleClicked, this, &ProductLookup::DBGrid1TitleClick);
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, &ProductLookup::DBGrid1DblClick);
    layout->addWidget(DBGrid1, 1);

    if (full) {
        // Two details a row: the list keeps the room to show several products.
        auto* details = new QGridLayout;
        layout->addLayout(details);
        int placed = 0;
        // Fills a grid of four columns, two label and field pairs a row. The fourth detail has
        // placed = 3, so it goes to row 3 / 2 = 1, with its label in column 2 and its field in
        // column 3.
        const auto detail = [&](const QString& caption, const QString& field) {
            auto* text = new DBEdit(listSource_, field, this);
            text->setDataReadOnly(true);
            details->addWidget(new QLabel(caption, this), placed / 2, 2 * (placed % 2));
            details->addWidget(text, placed / 2, 2 * (placed % 2) + 1);
            ++placed;
        };
        detail(u"Grupo"_s, u"NOME"_s);
        detail(u"Aplicação"_s, u"APLICACAO"_s);
        detail(u"Cód. Original"_s, u"CODORIGINAL"_s);
        detail(u"Marca"_s, u"MARCA"_s);
        detail(u"Última Compra"_s, u"ULTIMACOMPRA"_s);
        detail(u"Última Alt. Preço"_s, u"DTLCT"_s);
    }

    Panel2 = make<QWidget>(this, u"Panel2"_s);
    auto* complement = new QVBoxLayout(Panel2);
    complement->addWidget(new DBMemo(listSource_, u"PRO_COMPLEMENTO"_s, Panel2));
    Panel2->setVisible(false);
    layout->addWidget(Panel2);

    if (full) {
        Panel4 = make<QGroupBox>(this, u"Panel4"_s, u"Similares"_s);
        auto* similar = new QVBoxLayout(Panel4);
        DBGrid2 = make<DBGrid>(Panel4, u"DBGrid2"_s, new DataSource(dmvend->tblsimilar, this));
        DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
        DBGrid2->setColumns({{u"PRO_CODIGO"_s, u"Código"_s, 65},
                             {u"REFERENCIA"_s, u"Referência"_s, 95},
                             {u"DESCRICAO"_s, u"Descrição"_s, 330},
                             {u"PRECO"_s, u"Preço"_s, 80},
                             {u"PRPRAZO"_s, u"Preço a Prazo"_s, 90},
                             {u"QTDATUAL"_s, u"Estoque"_s, 80}});
        DBGrid2->setMaximumHeight(130);
        similar->addWidget(DBGrid2);
        connectHandler(DBGrid2, &QAbstractItemView::doubleClicked, this, &ProductLookup::DBGrid2Accept);
        layout->addWidget(Panel4);
        // The similar products follow the current row however it is moved. tbltab outlives the
        // form, and passing this as the context ends the connection when the form is destroyed.
        connect(dmvend->tbltab, &Dataset::currentRowChanged, this, [this] {
            dispatchReportingErrors([this] {
                refreshSimilar();
                return true;
            });
        });

        productSource_ = new DataSource(dmvend->tblproduto, this);
        Panel6 = make<QGroupBox>(this, u"Panel6"_s);
        auto* editor = new QFormLayout(Panel6);
        editPreco = make<DBEdit>(Panel6, u"editPreco"_s, productSource_, u"PRECO"_s);
        editEstoque = make<DBEdit>(Panel6, u"editEstoque"_s, productSource_, u"QTDATUAL"_s);
        btngravarpreco = make<QPushButton>(Panel6, u"btngravarpreco"_s, u"Gravar"_s);
        editor->addRow(u"Preço"_s, editPreco);
        editor->addRow(u"Estoque"_s, editEstoque);
        editor->addRow(btngravarpreco);
        connectHandler(btngravarpreco, &QPushButton::clicked, this, &ProductLookup::btngravarprecoClick);
        Panel6->setVisible(false);
        Panel6->setParent(this);
        // The panel is in no layout and floats over the top right corner. At the width of 1024 set
        // above it starts at 764 and ends at 1014. DBGrid1DblClick places it again, as the window
        // may have been resized.
        Panel6->setGeometry(width() - 260, 8, 250, 120);
    }

    if (variant == LookupVariant::Split) {
        auto* split = new QGridLayout;
        layout->addLayout(split);
        split->addWidget(new QLabel(u"Quantidade"_s, this), 0, 0);
        edtqtd = make<AmountEdit>(this, u"edtqtd"_s);
        edtqtd->setDecimals(3);
        split->addWidget(edtqtd, 1, 0);
        split->addWidget(new QLabel(u"Unitário"_s, this), 0, 1);
        edtunit = make<AmountEdit>(this, u"edtunit"_s);
        edtunit->setDecimals(3);
        split->addWidget(edtunit, 1, 1);
        btngravar = make<QPushButton>(this, u"btngravar"_s, u"Gravar"_s);
        btndesistir = make<QPushButton>(this, u"btndesistir"_s, u"Desistir"_s);
        split->addWidget(btngravar, 1, 2);
        split->addWidget(btndesistir, 1, 3);
        split->addWidget(new QLabel(u"Qtd. na Nota"_s, this), 0, 4);
        lblqtdnota = make<QLabel>(this, u"lblqtdnota"_s);
        split->addWidget(lblqtdnota, 1, 4);
        DBGrid3 = make<DBGrid>(this, u"DBGrid3"_s, new DataSource(dmvend->tbldesmem, this));
        DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
        DBGrid3->setColumns({{u"PRO_CODIGO"_s, u"Código"_s, 70},
                             {u"PRO_DESCRICAO"_s, u"Produto"_s, 380},
                             {u"ICO_QUANTIDADE"_s, u"Quantidade"_s, 100},
                             {u"ICO_UNITARIO"_s, u"Unitário"_s, 100},
                             {u"ICO_TOTAL"_s, u"Total"_s, 100}});
        DBGrid3->setMaximumHeight(150);
        layout->addWidget(DBGrid3);
        connectHandler(btngravar, &QPushButton::clicked, this, &ProductLookup::btngravarClick);
        connectHandler(btndesistir, &QPushButton::clicked, this, &ProductLookup::btndesistirClick);
    }

    auto* hints = new QHBoxLayout;
    layout->addLayout(hints);
    if (variant != LookupVariant::Split) {
        auto* keys = new QLabel(
            u"Shift + F5 - Consulta descrição complementar   F7 - Associar Cód. Barras   F9 - Últimas vendas   F11 - Últimas Compras"_s,
            this);
        keys->setStyleSheet(u"color: red"_s);
        keys->setWordWrap(true);
        hints->addWidget(keys, 1);
    }
    if (full) {
        hints->addWidget(new QLabel(u"Para atualizar o campo ESTOQUE tecle F2 "_s, this));
        hintF8 = make<QLabel>(this, u"hintF8"_s, u"F8 - Consulta dados do produto"_s);
        hintF8->setVisible(false);
        hints->addWidget(hintF8);
    }
    // Kept hidden because its text serves as a switch: "X" makes a double click in Main open the
    // price panel instead of accepting the product.
    Label13 = make<QLabel>(this, u"Label13"_s);
    Label13->setVisible(false);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btnaceitar = make<QPushButton>(this, u"btnaceitar"_s, u"Aceitar"_s);
    buttons->addWidget(btnaceitar);
    connectHandler(btnaceitar, &QPushButton::clicked, this, &ProductLookup::btnaceitarClick);
    if (full) {
        BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"Cadastro"_s);
        buttons->addWidget(BitBtn1);
        connectHandler(BitBtn1, &QPushButton::clicked, this, &ProductLookup::BitBtn1Click);
    }
    if (variant == LookupVariant::Split) {
        btncadastrar = make<QPushButton>(this, u"btncadastrar"_s, u"Cadastrar Novo Produto"_s);
        btnsair = make<QPushButton>(this, u"btnsair"_s, u"Sair"_s);
        buttons->addWidget(btncadastrar);
        buttons->addWidget(btnsair);
        connectHandler(btncadastrar, &QPushButton::clicked, this, &ProductLookup::btncadastrarClick);
        connectHandler(btnsair, &QPushButton::clicked, this, &ProductLookup::btnsairClick);
    }
    btnignorar = make<QPushButton>(this, u"btnignorar"_s, u"Ignorar"_s);
    buttons->addWidget(btnignorar);
    connectHandler(btnignorar, &QPushButton::clicked, this, &ProductLookup::btnignorarClick);
    // Split leaves through btnsair, so btnignorar is created but not shown.
    if (variant == LookupVariant::Split) btnignorar->setVisible(false);
}

ProductLookup::~ProductLookup() = default;

// Collects what a search needs beyond its kind and text, so that callers change just what differs.
// It reads the widgets and globals at the moment of the call.
ProductListRequest ProductLookup::request(ProductSelection selection, const QString& text) const {
    ProductListRequest r;
    r.variant = variant_;
    r.selection = selection;
    r.text = text;
    r.includeInactive = CheckBox1->isChecked();
    // A call from PROD limits the first list and description searches to the supplier in
    // CodigoSelecionado. A search by code, bar code or reference still covers the other suppliers.
    if (OrigemChamada == u"PROD" &&
        (selection == ProductSelection::FirstList || selection == ProductSelection::DescriptionContains))
        r.supplier = CodigoSelecionado;
    // Supplies the customer whose price the TPR_PRECO column shows. Without a current customer the
    // request is made without one.
    if (ModoConsulta == 99 && dmvend->tblcliente->isActive() && !dmvend->tblcliente->isEmpty())
        r.specialPriceCustomer = dmvend->tblcliente->fieldByName(u"CLI_CODIGO"_s).asInteger();
    return r;
}

// Refreshes the similar products itself, so that they match the new list even if opening it
// reports no change of row.
void ProductLookup::buildList(ProductListRequest r) {
    openProductList(list(), r);
    refreshSimilar();
}

void ProductLookup::firstList() { buildList(request(ProductSelection::FirstList)); }

// Lean starts from a fresh list each time. The other variants keep a product list already in
// tbltab, with its rows and position, and build one only when there is none.
void ProductLookup::FormShow() {
    if (hintF8) hintF8->setVisible(gTela == u"PGM");
    if (variant_ == LookupVariant::Lean || !holdsProductList(list())) firstList();
    if (variant_ == LookupVariant::Split && dmvend->tblitenscompra->isActive())
        lblqtdnota->setText(dmvend->tblitenscompra->fieldByName(u"ICO_QUANTIDADE"_s).displayText());
}

// With gPesqProd "K" the search starts in the keyword field, provided the variant has one.
void ProductLookup::FormActivate() {
    if (gPesqProd == u"K" && Edit2) Edit2->setFocus();
    else Edit1->setFocus();
}

// The mode lasts for one opening. Left at 99, it would bring the customer's price into the next
// lookup.
void ProductLookup::FormClose(CloseAction&) { ModoConsulta = 0; }

// The modal result is enough to end a modal form. Shown any other way, the form has to close
// itself.
void ProductLookup::finish(int result) {
    setModalResult(result);
    if (!isShowingModal()) close();
}

// ProdutoSelecionado gets the product's code, while TextoSelecionado may get its reference. For
// code 15 with reference AB7 and gCompraRef "S", the caller finds AB7 in one and 15 in the other.
// An empty list clears them, so nothing from an earlier lookup passes for a choice. Lean leaves
// ProdutoSelecionado untouched throughout.
void ProductLookup::writeResults() {
    const Dataset& products = list();
    if (!products.isActive() || products.isEmpty()) {
        TextoSelecionado.clear();
        if (variant_ != LookupVariant::Lean) ProdutoSelecionado.clear();
        return;
    }
    const QString code = products.fieldByName(u"PRO_CODIGO"_s).asString();
    const bool byReference = gCompraRef == u"S" && Tag != TagProdutoConsulta;
    TextoSelecionado = byReference ? products.fieldByName(u"REFERENCIA"_s).asString() : code;
    if (variant_ != LookupVariant::Lean) ProdutoSelecionado = code;
}

// In Split, accepting a product only leads on to its quantity. The line is written by
// btngravarClick and the form stays open.
void ProductLookup::btnaceitarClick() {
    if (variant_ == LookupVariant::Split) {
        edtqtd->setFocus();
        return;
    }
    writeResults();
    finish(mrOk);
}

// Empties the results before closing, because callers such as Tfrmcomposi recognise a cancelled
// lookup by a blank TextoSelecionado.
void ProductLookup::btnignorarClick() {
    TextoSelecionado.clear();
    if (variant_ != LookupVariant::Lean) ProdutoSelecionado.clear();
    finish(mrCancel);
}

void ProductLookup::btnsairClick() {
    TextoSelecionado.clear();
    finish(mrCancel);
}

// Accepts the row, except in two cases. Split ignores the double click, and Main with "X" in
// Label13 opens the price panel on that product.
void ProductLookup::DBGrid1DblClick() {
    if (variant_ == LookupVariant::Split) return;
    if (variant_ != LookupVariant::Main || Label13->text() != u"X") {
        btnaceitarClick();
        return;
    }
    writeResults();
    if (!reloadProduct()) {
        dialogs().message(u"Produto não encontrado!"_s);
        return;
    }
    // The panel's fields are bound to tblproduto, so the record goes into edit state before the
    // user gets to them.
    dmvend->tblproduto->edit();
    Panel6->setGeometry(width() - Panel6->width() - 8, 8, Panel6->width(), Panel6->height());
    Panel6->raise();
    Panel6->setVisible(true);
    editPreco->setFocus();
}

void ProductLookup::btngravarprecoClick() {
    // A price and a stock count are never below zero.
    const Dataset& product = *dmvend->tblproduto;
    // Price is checked before stock, and the first negative value stops the save with the focus in
    // its field and the panel still open. Zero is accepted in both.
    for (const auto& [column, edit, refusal] :
         {std::tuple{u"PRECO"_s, editPreco, u"O preço não pode ser negativo!"_s},
          std::tuple{u"QTDATUAL"_s, editEstoque, u"O estoque não pode ser negativo!"_s}}) {
        if (!(product.fieldByName(column).asCurrency() < Currency())) continue;
        dialogs().message(refusal);
        edit->setFocus();
        return;
    }
    if (dialogs().ask(u"Deseja gravar as alterações?"_s, u"Gravação"_s, DialogButtons::YesNo) == Answer::Yes)
        dmvend->tblproduto->post();
    Panel6->setVisible(false);
    DBGrid1->setFocus();
}

// Accepts a similar product in place of the one in the main list. Both globals get its code,
// whatever gCompraRef says.
void ProductLookup::DBGrid2Accept() {
    Dataset& similar = *dmvend->tblsimilar;
    if (!similar.isActive() || similar.isEmpty()) return;
    TextoSelecionado = ProdutoSelecionado = similar.fieldByName(u"PRO_CODIGO"_s).asString();
    finish(mrOk);
}

// Brings tblproduto to the product on the list's current row, for the price panel and for the
// screens that work on the data module's product. An empty list asks for code 0. The result tells
// whether a product came back.
bool ProductLookup::reloadProduct() {
    Dataset& product = *dmvend->tblproduto;
    product.reopen({{u"pro"_s, list().isEmpty() ? 0 : list().fieldByName(u"PRO_CODIGO"_s).asInteger()}});
    return !product.isEmpty();
}

// Does nothing in the variants without DBGrid2. With no current row, or a list lacking
// PRO_PRODREF, the parameter is set to null so that it does not keep the previous product's value.
void ProductLookup::refreshSimilar() {
    if (!DBGrid2) return;
    Dataset& similar = *dmvend->tblsimilar;
    similar.close();
    const Dataset& products = list();
    const bool onRow = products.isActive() && !products.isEmpty() && products.findField(u"PRO_PRODREF"_s);
    similar.setParam(u"pro"_s, onRow ? products.fieldByName(u"PRO_PRODREF"_s).value() : QVariant());
    similar.open();
}

// Runs on each change of the text, and again from eventFilter when the field regains the focus.
// With gPesqProd "L" it rebuilds the list by description, otherwise it moves within the list. "
// 123 " moves to code 123, "123A" goes by description, and text starting with "$" moves nothing.
void ProductLookup::Edit1Change() {
    nextDescending_ = true;
    // Drops a sort made by a title click, and the flag above makes the next title click start with
    // descending order again.
    list().setOrder({});
    const QString text = Edit1->text();
    if (gPesqProd == u"L") {
        buildList(request(ProductSelection::DescriptionContains, text));
        return;
    }
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && isDigits(trimmed)) moveToCode(trimmed);
    else if (!text.isEmpty() && !text.startsWith(u'$')) moveToDescription(text);
}

// Compares numbers, not text, so "007" finds code 7. When no row matches, the current row stays
// where it is.
void ProductLookup::moveToCode(const QString& digits) {
    Dataset& products = list();
    if (!products.isActive()) return;
    const int column = products.fieldByName(u"PRO_CODIGO"_s).index();
    const qlonglong code = digits.toLongLong();
    for (int row = 0; row < products.recordCount(); ++row)
        if (products.valueAt(row, column).toLongLong() == code) return products.setCurrentRow(row);
}

// Stops at the first row, in the list's present order, whose description starts with the text.
// Main compares case exactly, which suits the upper case field as long as the descriptions are in
// upper case. The other variants ignore case.
void ProductLookup::moveToDescription(const QString& prefix) {
    Dataset& products = list();
    if (!products.isActive()) return;
    const Qt::CaseSensitivity sensitivity = variant_ == LookupVariant::Main ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int column = products.fieldByName(u"DESCRICAO"_s).index();
    for (int row = 0; row < products.recordCount(); ++row)
        if (products.valueAt(row, column).toString().startsWith(prefix, sensitivity))
            return products.setCurrentRow(row);
}

// Digits move to a code while typing. Any other text waits until the field is left or a kind of
// search is chosen.
void ProductLookup::Edit2Change() {
    const QString text = Edit2->text();
    if (!text.isEmpty() && isDigits(text)) moveToCode(text);
}

// Leaving the field in Main searches by name, the first item. Split just clears the chosen item
// and searches when the user picks one.
void ProductLookup::Edit2Exit() {
    if (variant_ == LookupVariant::Split) {
        RadioGroup1->setItemIndex(-1);
        return;
    }
    if (Edit2->text().isEmpty()) return;
    RadioGroup1->setItemIndex(0);
    keywordSearch(0);
}

void ProductLookup::RadioGroup1Click(int item) { keywordSearch(item); }

void ProductLookup::keywordSearch(int item) {
    // The order must match the items of RadioGroup1 and the keys F2 to F6, since item numbers
    // index this table. Item 3 is the reference, reached with F5.
    static const ProductSelection columns[] = {
        ProductSelection::DescriptionContains, ProductSelection::ApplicationContains, ProductSelection::BrandContains,
        ProductSelection::ReferenceContains, ProductSelection::OriginalCodeContains};
    // Also stops the -1 that stands for no chosen item from indexing the table.
    if (item < 0 || item > 4) return;
    ProductListRequest r = request(columns[item], Edit2->text());
    // A keyword search covers all suppliers, although request() may have limited the description
    // search to one.
    r.supplier = 0;
    buildList(r);
    if (variant_ == LookupVariant::Split) {
        // Clearing Edit1 would otherwise run Edit1Change, and with gPesqProd "L" that would
        // replace the list just built.
        const QSignalBlocker quiet(Edit1);
        Edit1->clear();
    }
    // Back in the search field, its text must not replace the keyword's list.
    keywordListShown_ = true;
    Edit1->setFocus();
    // The focus event is handled inside setFocus, so the flag is needed just for that call. Left
    // set, it would keep later returns to Edit1 from applying its text.
    keywordListShown_ = false;
}

// Starts a keyword search with the text typed in Edit1. With gPesqProd "K" the user types in Edit2
// itself, so outside Split its text is kept.
void ProductLookup::copyToKeyword(int item) {
    if (gPesqProd != u"K" || variant_ == LookupVariant::Split) Edit2->setText(Edit1->text());
    RadioGroup1->setItemIndex(item);
    keywordSearch(item);
}

// Lists everything whether the box was ticked or cleared. Its state reaches the query through
// request(), and text in the search fields plays no part.
void ProductLookup::CheckBox1Click() { buildList(request(ProductSelection::Everything)); }

// Clearing the box lists the TypeS selection. It does not bring back the list shown before the box
// was ticked.
void ProductLookup::CheckBox2Click() {
    ProductListRequest r = request(CheckBox2->isChecked() ? ProductSelection::RawMaterial : ProductSelection::TypeS);
    r.supplier = 0;
    buildList(r);
}

// One flag serves all columns. After typing in Edit1, the first click sorts descending and the
// second ascending, even if it is on another title.
void ProductLookup::DBGrid1TitleClick(const QString& field) {
    list().setOrder({field}, nextDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    nextDescending_ = !nextDescending_;
    list().first();
}

// A blank field leaves the list alone, so passing through the fields with Tab changes nothing.
// After a search by code, reference or bar code the focus goes to the grid, where Enter accepts
// the row.
void ProductLookup::searchFieldExit(QLineEdit* field) {
    const QString text = field->text();
    if (text.trimmed().isEmpty()) return;
    if (field == edtdescricao) {
        buildList(request(ProductSelection::DescriptionContains, text));
        Edit1->setFocus();
        return;
    }
    if (field == edtcodigo) buildList(request(ProductSelection::CodeEquals, text));
    else if (field == edtreferencia) buildList(request(ProductSelection::ReferenceContains, text));
    else searchBarCode(text);
    DBGrid1->setFocus();
}

// Looks in the product list first. If that finds nothing, it searches the extra bar codes in
// BARRAS for a raw material and lists that product by its code. When both fail, the list stays
// empty behind the message.
void ProductLookup::searchBarCode(const QString& code) {
    buildList(request(ProductSelection::BarCodeEquals, code));
    if (!list().isEmpty()) return;
    const QVariant product = dmvend->zcon->value(
        u"select b.PRO_CODIGO from BARRAS b join PRODUTOS p on p.PRO_CODIGO = b.PRO_CODIGO "
        "where b.PRO_BARRAS = "_s + wideTextParam(u"barras"_s) + u" and p.MATERIAPRIMA = 'S'"_s,
        {{u"barras"_s, fitsProductColumns(code.trimmed()) ? code.trimmed() : QString()}});
    if (product.isNull()) {
        dialogs().message(u"Produto não encontrado!"_s);
        return;
    }
    buildList(request(ProductSelection::CodeEquals, product.toString()));
}

// The right is checked first, so a refusal leaves OrigemChamada and the list as they were.
// Clearing OrigemChamada also lifts the supplier limit that request() takes from it, and
// rebuilding the list lets a newly registered product appear.
void ProductLookup::BitBtn1Click() {
    if (!screenMayOpen(u"TFrmproduto"_s)) return;
    OrigemChamada.clear();
    openScreen(u"TFrmproduto"_s, this);
    firstList();
}

// Like BitBtn1Click, but ends the lookup afterwards without writing a result.
void ProductLookup::btncadastrarClick() {
    if (!screenMayOpen(u"TFrmproduto"_s)) return;
    OrigemChamada.clear();
    openScreen(u"TFrmproduto"_s, this);
    firstList();
    finish(mrCancel);
}

// Adds the current product to the split as one line. A product already in tbldesmem is refused
// before the quantity is looked at, and a quantity of zero just sends the user back to that field.
// After the line is added the quantity is emptied, but the unit price stays for the next one.
void ProductLookup::btngravarClick() {
    Dataset& products = list();
    if (products.isEmpty()) return;
    Dataset& desmem = *dmvend->tbldesmem;
    const int product = products.fieldByName(u"PRO_CODIGO"_s).asInteger();
    if (splitHoldsProduct(desmem, product)) {
        dialogs().error(u"Este produto já foi selecionado!"_s, u"Atenção!"_s);
        return;
    }
    if (edtqtd->value().isZero()) {
        edtqtd->setFocus();
        return;
    }
    appendSplitLine(desmem, *dmvend->tblitenscompra,
                    {product, products.fieldByName(u"DESCRICAO"_s).asString(), edtqtd->value(), edtunit->value()});
    edtqtd->setValue(std::nullopt);
    Edit1->setFocus();
}

void ProductLookup::btndesistirClick() { edtqtd->setValue(std::nullopt); }

// The default answer is No, so a stray Enter does not delete the line.
void ProductLookup::deleteSplitLine() {
    Dataset& desmem = *dmvend->tbldesmem;
    if (!desmem.isActive() || desmem.isEmpty()) return;
    if (dialogs().ask(u"Deseja excluir este produto?"_s, u"Exclusão"_s, DialogButtons::YesNo, DialogIcon::Question,
                      Answer::No) == Answer::Yes)
        desmem.deleteRecord();
}

// Opens a screen that needs a current product. On an empty list nothing opens, yet functionKey
// still counts the key as handled.
void ProductLookup::openForCurrent(const QString& screen) {
    if (list().isActive() && !list().isEmpty()) openScreen(screen, this);
}

// Decides which keys may reach the final switch in functionKey. The search keys are dealt with
// before it is asked. Maintenance, for example, takes F8 just while gTela is "PGM", and Split
// takes F7 alone.
bool ProductLookup::allowsKey(int key) const {
    switch (variant_) {
    case LookupVariant::Main:
        return true;
    case LookupVariant::Maintenance:
        return key != Qt::Key_F8 || gTela == u"PGM";
    case LookupVariant::Lean:
        return key == Qt::Key_F7 || key == Qt::Key_F9 || key == Qt::Key_F5;
    case LookupVariant::Split:
        return key == Qt::Key_F7;
    }
    return false;
}

// The order of the tests matters, as one key has several meanings. Shift+F5 toggles the
// complement. Plain F5 goes to the bar code field in Maintenance, and in Main it searches by
// reference from Edit1. The result tells whether the key was used.
bool ProductLookup::functionKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool inSearch = focusWidget() == Edit1;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (key == Qt::Key_F5 && shift && variant_ != LookupVariant::Split) {
        Panel2->setVisible(!Panel2->isVisible());
        // In Main, Shift+F5 pressed in the search field also runs the search by reference.
        if (inSearch && RadioGroup1) copyToKeyword(3);
        return true;
    }
    if (variant_ == LookupVariant::Maintenance && !shift) {
        QLineEdit* field = key == Qt::Key_F2   ? edtdescricao
                           : key == Qt::Key_F3 ? edtcodigo
                           : key == Qt::Key_F4 ? edtreferencia
                           : key == Qt::Key_F5 ? edtbarras
                                               : nullptr;
        if (field) {
            field->setFocus();
            return true;
        }
    }
    if (RadioGroup1 && !shift && key >= Qt::Key_F2 && key <= Qt::Key_F6 && (key == Qt::Key_F2 || inSearch)) {
        // Qt numbers the function keys in sequence, so F4 gives item 2, the brand. F2 works from
        // any field, F3 to F6 just from Edit1.
        copyToKeyword(key - Qt::Key_F2);
        if (variant_ == LookupVariant::Split || key == Qt::Key_F2) Edit1->setFocus();
        else Edit2->setFocus();
        return true;
    }
    // Has to come before allowsKey, which refuses F11 in Lean. The form closes as cancelled, and
    // FlagItemNota tells the caller that it was left this way.
    if (variant_ == LookupVariant::Lean && key == Qt::Key_F11) {
        if (!inSearch) return false;
        FlagItemNota = u"X"_s;
        finish(mrCancel);
        return true;
    }
    if (shift || !allowsKey(key)) return false;
    switch (key) {
    case Qt::Key_F7:
        // Tfrmcodbar works on the data module's current product, so tblproduto is brought to this
        // row first. If no product comes back, the screen is not opened.
        if (reloadProduct()) openScreen(u"Tfrmcodbar"_s, this);
        Edit1->setFocus();
        return true;
    case Qt::Key_F8:
        reloadProduct();
        openScreen(u"Tfrmdadosprod"_s, this);
        return true;
    case Qt::Key_F9:
        openForCurrent(u"Tfrmultimas"_s);
        return true;
    case Qt::Key_F11:
        if (isPrivileged()) openForCurrent(u"Tfrmultimas1"_s);
        else dialogs().warning(u"Recurso não permitido!"_s, u"Atenção"_s);
        return true;
    default:
        return false;
    }
}

// Makes Enter accept or move on, depending on where the focus is. Opened from MENU there is nobody
// to take a choice, so in Edit1 the key is used up without accepting, except in Split.
bool ProductLookup::enterPressed() {
    QWidget* focused = focusWidget();
    if (focused == Edit1) {
        if (variant_ == LookupVariant::Split) btnaceitarClick();
        else if (OrigemChamada != u"MENU") btnaceitarClick();
        return true;
    }
    if (focused == DBGrid1) {
        btnaceitarClick();
        return true;
    }
    if (DBGrid2 && focused == DBGrid2) {
        DBGrid2Accept();
        return true;
    }
    // In Split, Enter leads from quantity to unit price to Gravar. An empty bar code field goes
    // back round to the description. A focused button gets false, so that it can act on Enter
    // itself.
    if (focused == edtqtd) edtunit->setFocus();
    else if (focused == edtunit) btngravar->setFocus();
    else if (edtbarras && focused == edtbarras && edtbarras->text().isEmpty()) edtdescricao->setFocus();
    else if (qobject_cast<QPushButton*>(focused)) return false;
    else focusNextChild();
    return true;
}

// The inner true belongs to dispatchReportingErrors and is not the answer about the key. handled
// changes only when handleKey returns, so after an error it is still false.
bool ProductLookup::FormKeyDown(QKeyEvent& event) {
    bool handled = false;
    dispatchReportingErrors([&] {
        handled = handleKey(event);
        return true;
    });
    return handled;
}

bool ProductLookup::handleKey(QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return enterPressed();
    if (key == Qt::Key_Escape) {
        if (variant_ == LookupVariant::Split) btnsairClick();
        else btnignorarClick();
        return true;
    }
    // The arrows move the list's current row while the cursor stays in the search field, so the
    // user can go on typing.
    if (focusWidget() == Edit1 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (key == Qt::Key_Up) list().prior();
        else list().next();
        return true;
    }
    if (key == Qt::Key_Delete && DBGrid3 && focusWidget() == DBGrid3) {
        deleteSplitLine();
        return true;
    }
    // A function key that the variant does not use returns false here and is not offered to Form.
    if (key >= Qt::Key_F2 && key <= Qt::Key_F11) return functionKey(key, event.modifiers());
    return Form::FormKeyDown(event);
}

// Coming back to Edit1 applies its text again, because the list may have changed meanwhile.
// keywordListShown_ holds that off while keywordSearch itself sets the focus.
bool ProductLookup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::FocusIn && !Edit1->text().isEmpty() && !keywordListShown_) {
        dispatchReportingErrors([this] {
            Edit1Change();
            return true;
        });
        Edit1->setCursorPosition(Edit1->text().size());
    }
    // FocusOut is the one trigger for Edit2Exit, so moving away from Edit2 with a key or with the
    // mouse has the same effect.
    if (watched == Edit2 && event->type() == QEvent::FocusOut)
        dispatchReportingErrors([this] {
            Edit2Exit();
            return true;
        });
    return Form::eventFilter(watched, event);
}
