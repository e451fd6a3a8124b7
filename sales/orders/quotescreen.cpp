/*
 * Builds the quote and order entry window and steers its focus, keys and document state. The
 * constructor makes datasets, then controls, then the focus handlers, with policy_.hasResellerKeys
 * choosing between two sets of fields and shortcuts. focusMoved() runs the enter and leave
 * handlers, while FormKeyDown() offers each key to handleKey() before treating Enter as a move to
 * the next field. The document itself sits in datasets shared through dmvend, and globals such as
 * Tag and TextoSelecionado carry a choice back from other screens to FormActivate(). Because that
 * data is shared, pending edits are cancelled before it is closed, moved or handed on.
 */
#include "sales/orders/quotescreen.h"

#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/settings.h"
#include "labels/screens/labelsettings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbamountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "sales/orders/documenttotals.h"
#include "sales/orders/linepricing.h"
#include "sales/orders/quotedocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The left join keeps payment forms that have no category; for those ban_codigo comes back null.
const QString formasSql =
    u"select formapg.*, ban_codigo from FORMAPG left join categoria on codigo = fpg_categ "
    "order by fpg_codigo"_s;

QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QLabel* display(const QString& name, const QString& text, QWidget* parent) {
    auto* label = make<QLabel>(parent, name, text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(u"background: black; color: lime; font-size: 28px; font-weight: bold; padding: 2px 8px;"_s);
    label->setMinimumWidth(220);
    return label;
}

// `field` belongs to `source`, while `key` and `text` are fields of `list`. `text` may name
// several fields separated by semicolons, as the city box does.
DBLookupComboBox* lookup(QWidget* parent, const QString& name, DataSource* source, const QString& field,
                         DataSource* list, const QString& key, const QString& text) {
    auto* box = make<DBLookupComboBox>(parent, name);
    box->setDataSource(source);
    box->setDataField(field);
    box->setListSource(list);
    box->setKeyField(key);
    box->setListField(text);
    return box;
}

}  // namespace

// The order matters: data sources wrap the datasets, build() binds controls to the data sources,
// and wireFocus() needs the controls to exist. The datasets made here are not opened yet, and
// tblvencidos has no query at this point.
QuoteScreen::QuoteScreen(const QuotePolicy& policy, QWidget* parent) : Form(parent), policy_(policy) {
    setWindowTitle(u"Orçamentos e Pedidos"_s);
    resize(1260, 728);
    setKeyPreview(true);
    tblformas = make<Dataset>(this, u"tblformas"_s, dmvend->mdcon.get());
    tblformas->setSql(formasSql);
    tblcondic = make<Dataset>(this, u"tblcondic"_s, dmvend->mdcon.get());
    tblcondic->setSql(u"select * from CONDICAOPGTO"_s);
    tblvencidos = make<Dataset>(this, u"tblvencidos"_s, dmvend->mdcon.get());
    tblprecos = make<Dataset>(this, u"tblprecos"_s, dmvend->mdcon.get());
    tblprecos->setSql(lastPricesSql());
    dtsorca = new DataSource(dmvend->tblorca, this);
    dtsitensorca = new DataSource(dmvend->tblitensorca, this);
    dtsempresa = new DataSource(dmvend->tblempresa, this);
    dtsvendedor = new DataSource(dmvend->tblvendedor, this);
    dtscidade = new DataSource(dmvend->tblcidade, this);
    dtsformas = new DataSource(tblformas, this);
    dtsvencidos = new DataSource(tblvencidos, this);
    dtsprecos = new DataSource(tblprecos, this);
    build();
    wireFocus();
}

QuoteScreen::~QuoteScreen() = default;

// These are the data module's own datasets, not copies, so moving or closing them here is seen by
// whatever else uses them.
Dataset& QuoteScreen::orca() const { return *dmvend->tblorca; }
Dataset& QuoteScreen::itens() const { return *dmvend->tblitensorca; }
int QuoteScreen::company() const { return EmpresaOrcamento; }

// Without a menu or its user control nobody counts as privileged.
bool QuoteScreen::privileged() const {
    return frmmenu && frmmenu->UserControl2 && frmmenu->UserControl2->currentUser().privileged;
}

// buildLine() must run before buildButtons(), as both assign DBEdit7. The panels come last: they
// are in no layout, and a child made later is stacked above its earlier siblings.
void QuoteScreen::build() {
    const bool reseller = policy_.hasResellerKeys;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    layout->addWidget(buildLine());
    auto* middle = new QHBoxLayout;
    dbgitens = make<DBGrid>(this, u"dbgitens"_s, dtsitensorca);
    dbgitens->setColumns({{u"PRO_CODIGO"_s, u"Produto"_s, 80},
                          {u"PRO_DESCRICAO"_s, u"Descrição"_s, 420},
                          {u"ITE_QUANTIDADE"_s, u"Quant."_s, 90},
                          {u"ITE_UNITARIO"_s, u"Unitário"_s, 100},
                          {u"ITE_TOTAL"_s, u"Total"_s, 100}});
    dbgitens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgitens->setEnabled(false);
    middle->addWidget(dbgitens, 1);
    middle->addWidget(buildTotals());
    layout->addLayout(middle, 1);
    layout->addWidget(buildButtons());
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    if (reseller)
        StatusBar1->showMessage(
            u"Para devolução de condicionais tecle F4          "
            "Para excluir um produto da venda, selecione-o na lista acima e tecle DEL"_s);
    layout->addWidget(StatusBar1);
    buildPanels();
}

QWidget* QuoteScreen::buildHeader() {
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    dblempresa =
        lookup(box, u"dblempresa"_s, dtsorca, u"EMP_CODIGO"_s, dtsempresa, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    dbecliente = make<DBEdit>(box, u"dbecliente"_s, dtsorca, u"CLI_CODIGO"_s);
    BitBtn2 = make<QPushButton>(box, u"BitBtn2"_s, u"..."_s);
    BitBtn2->setFixedWidth(32);
    // A click on the search button must not take the focus, or the client box's leave handler
    // would run before the search.
    BitBtn2->setFocusPolicy(Qt::NoFocus);
    dbenome = make<DBEdit>(box, u"dbenome"_s, dtsorca, u"ORC_NOME"_s);
    setUpperCase(dbenome);
    dblvendedor = lookup(box, u"dblvendedor"_s, dtsorca, u"FUN_CODIGO"_s, dtsvendedor, u"FUN_CODIGO"_s, u"FUN_NOME"_s);
    grid->addWidget(labelFor(u"Empresa"_s, dblempresa, box), 0, 0);
    grid->addWidget(dblempresa, 0, 1);
    grid->addWidget(labelFor(u"Cliente"_s, dbecliente, box), 0, 2);
    auto* client = new QHBoxLayout;
    client->addWidget(dbecliente);
    client->addWidget(BitBtn2);
    grid->addLayout(client, 0, 3);
    grid->addWidget(labelFor(u"Nome"_s, dbenome, box), 0, 4);
    grid->addWidget(dbenome, 0, 5);
    grid->addWidget(labelFor(u"Vendedor"_s, dblvendedor, box), 0, 6);
    grid->addWidget(dblvendedor, 0, 7);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(5, 4);
    grid->setColumnStretch(7, 2);
    if (policy_.hasResellerKeys) {
        auto* hints = new QLabel(
            u"Tecle F6 na empresa para buscar a pré-venda          "
            "Tecle F5 no nome para alterar o endereço apenas no pedido"_s,
            box);
        grid->addWidget(hints, 1, 0, 1, 8);
    }
    // Exists in both versions but gets a place in the grid only without the reseller keys.
    label30 = make<QLabel>(box, u"label30"_s);
    if (!policy_.hasResellerKeys) grid->addWidget(label30, 1, 0, 1, 8);
    connectHandler(BitBtn2, &QPushButton::clicked, this, &QuoteScreen::BitBtn2Click);
    return box;
}

QWidget* QuoteScreen::buildLine() {
    const bool reseller = policy_.hasResellerKeys;
    auto* box = new QGroupBox(this);
    auto* lines = new QVBoxLayout(box);
    auto* row = new QHBoxLayout;
    lines->addLayout(row);
    editbar = make<QLineEdit>(box, u"editbar"_s);
    editbar->setMinimumWidth(130);
    BitBtn1 = make<QPushButton>(box, u"BitBtn1"_s, u"..."_s);
    BitBtn1->setFixedWidth(32);
    BitBtn1->setFocusPolicy(Qt::NoFocus);
    // The object name depends on the version, so a search by name must allow for both.
    descricao = make<DBEdit>(box, reseller ? u"DBEdit8"_s : u"DBEdit1"_s, dtsitensorca, u"PRO_DESCRICAO"_s);
    setUpperCase(descricao);
    descricao->setMinimumWidth(reseller ? 260 : 200);
    auto amount = [box, this](const QString& name, const QString& field, int decimals) {
        auto* edit = make<DBAmountEdit>(box, name, dtsitensorca, field);
        edit->setDecimals(decimals);
        setDecimalPoint(*edit, DecimalPoint::Comma);
        return edit;
    };
    dbeqtd = amount(u"dbeqtd"_s, u"ITE_QUANTIDADE"_s, 3);
    dbeunit = amount(u"dbeunit"_s, u"ITE_UNITARIO"_s, 4);
    dbetot = amount(u"dbetot"_s, u"ITE_TOTAL"_s, 2);
    dbetot->setReadOnly(true);
    // Cleared before the versions part. With reseller keys DBEdit6 stays null, DBEdit8 becomes the
    // description box and DBEdit7 is set later by buildButtons() as the delivery term. Otherwise
    // the three are size and surcharge amounts. Code that uses them must check the version first.
    DBEdit6 = DBEdit7 = DBEdit8 = nullptr;
    row->addWidget(labelFor(reseller ? u"Código"_s : u"Produto"_s, editbar, box));
    row->addWidget(editbar, 1);
    row->addWidget(BitBtn1);
    row->addWidget(labelFor(u"Descrição"_s, descricao, box));
    row->addWidget(descricao, 3);
    row->addWidget(labelFor(u"Quant."_s, dbeqtd, box));
    row->addWidget(dbeqtd);
    if (reseller) {
        DBEdit8 = descricao;
    } else {
        // Here the description is display only and the Tab and Enter order passes over it.
        descricao->setReadOnly(true);
        descricao->setFocusPolicy(Qt::NoFocus);
        DBEdit6 = amount(u"DBEdit6"_s, u"ITE_ALTURA"_s, 3);
        DBEdit7 = amount(u"DBEdit7"_s, u"ITE_ACRESCIMO"_s, 2);
        DBEdit8 = amount(u"DBEdit8"_s, u"ITE_VACRESCIMO"_s, 2);
        const std::pair<QString, QLineEdit*> extras[] = {
            {u"Tamanho"_s, DBEdit6}, {u"Apar.(%)"_s, DBEdit7}, {u"V.Apar."_s, DBEdit8}};
        for (const auto& [text, edit] : extras) {
            row->addWidget(labelFor(text, edit, box));
            row->addWidget(edit);
        }
    }
    row->addWidget(labelFor(u"Unitário"_s, dbeunit, box));
    row->addWidget(dbeunit);
    row->addWidget(labelFor(u"Total"_s, dbetot, box));
    row->addWidget(dbetot);
    Label14 = make<QLabel>(box, u"Label14"_s,
                           reseller ? u"F5 - F11- Finalização"_s : u"F5 - Procura Produto     F11- Finalização"_s);
    lines->addWidget(Label14);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &QuoteScreen::BitBtn1Click);
    return box;
}

QWidget* QuoteScreen::buildTotals() {
    const bool reseller = policy_.hasResellerKeys;
    auto* column = new QWidget(this);
    column->setFixedWidth(360);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each display beside its caption: the screen keeps within 800 pixels
    // of height with the payment panel whole below them.
    const auto captioned = [column, layout](const QString& caption, QLabel* shown) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, column));
        row->addWidget(shown, 1);
        layout->addLayout(row);
    };
    Label40 = display(reseller ? u"Label40"_s : u"label40"_s, u"0,00"_s, column);
    captioned(u"Total a Pagar"_s, Label40);
    lblitens = display(u"lblitens"_s, u"0"_s, column);
    if (reseller) {
        captioned(u"Itens Vendidos"_s, lblitens);
    } else {
        // Kept as a hidden control, so the pointer is valid in both versions.
        lblitens->hide();
    }
    // Never shown: it holds the total as a number beside the text in Label40, and showTotal() sets
    // the two together.
    CurrencyEdit1 = make<AmountEdit>(column, u"CurrencyEdit1"_s);
    CurrencyEdit1->hide();
    layout->addWidget(buildPaymentPanel(column));
    // Stays null with reseller keys; only the other version lists the client's overdue
    // receivables.
    DBGrid1 = nullptr;
    if (!reseller) {
        DBGrid1 = make<DBGrid>(column, u"DBGrid1"_s, dtsvencidos);
        DBGrid1->setColumns({{u"CTR_DATA"_s, u"Data"_s, 90},
                             {u"CTR_VENCTO"_s, u"Vencimento"_s, 90},
                             {u"CTR_DEBITO"_s, u"Valor"_s, 90}});
        layout->addWidget(DBGrid1, 1);
    } else {
        layout->addStretch();
    }
    return column;
}

QWidget* QuoteScreen::buildButtons() {
    const bool reseller = policy_.hasResellerKeys;
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    auto amount = [box](const QString& name, const QString& field, DataSource* source) {
        auto* edit = make<DBAmountEdit>(box, name, source, field);
        setDecimalPoint(*edit, DecimalPoint::Comma);
        return edit;
    };
    // Not bound to any field, unlike the discount amount next to it, which is tied to
    // ORC_DESCONTO.
    CurrencyEdit2 = make<AmountEdit>(box, u"CurrencyEdit2"_s);
    setDecimalPoint(*CurrencyEdit2, DecimalPoint::Comma);
    dbedesconto = amount(u"dbedesconto"_s, u"ORC_DESCONTO"_s, dtsorca);
    DBEdit5 = amount(u"DBEdit5"_s, u"ONF_VALORFRETE"_s, dtsorca);
    DBEdit16 = make<DBEdit>(box, u"DBEdit16"_s, dtsorca, u"ORC_DATA"_s);
    DBMemo2 = make<DBMemo>(box, u"DBMemo2"_s, dtsorca, u"ORC_PEDOBS"_s);
    DBMemo2->setTabChangesFocus(true);
    DBMemo2->setMaximumHeight(52);
    // Kept as a member because FormShow() changes its caption when gTela is "PGP".
    Label25 = new QLabel(u"Frete"_s, box);
    Label25->setObjectName(u"Label25"_s);
    Label25->setBuddy(DBEdit5);
    int column = 0;
    // Puts the caption in row 0 and the box in row 1, then moves one column on. `column` therefore
    // ends on the first free one: 6 with reseller keys, 7 without.
    auto add = [&](QLabel* label, QWidget* edit) {
        grid->addWidget(label, 0, column);
        grid->addWidget(edit, 1, column++);
    };
    add(labelFor(reseller ? u"Desc %"_s : u"Desc. %"_s, CurrencyEdit2, box), CurrencyEdit2);
    add(labelFor(reseller ? u"Desc R$"_s : u"Desconto"_s, dbedesconto, box), dbedesconto);
    add(Label25, DBEdit5);
    DBEdit21 = DBEdit22 = DBEdit9 = nullptr;
    if (!reseller) {
        DBEdit21 = amount(u"DBEdit21"_s, u"ORC_VFINAN"_s, dtsorca);
        DBEdit22 = amount(u"DBEdit22"_s, u"ORC_VPROPRIO"_s, dtsorca);
        add(labelFor(u"Valor a Prazo"_s, DBEdit21, box), DBEdit21);
        add(labelFor(u"Entrada"_s, DBEdit22, box), DBEdit22);
        // Has a list but no data source, so the choice is not written to the document by the box
        // itself.
        downPaymentForm = make<DBLookupComboBox>(box, u"downPaymentForm"_s);
        downPaymentForm->setListSource(dtsformas);
        downPaymentForm->setKeyField(u"FPG_CODIGO"_s);
        downPaymentForm->setListField(u"FPG_DESCRICAO"_s);
        downPaymentForm->setMinimumContentsLength(12);
        add(labelFor(u"Forma da Entrada"_s, downPaymentForm, box), downPaymentForm);
    }
    add(labelFor(u"Emissão"_s, DBEdit16, box), DBEdit16);
    if (reseller) {
        DBEdit7 = make<DBEdit>(box, u"DBEdit7"_s, dtsorca, u"ORC_PRAZOENT"_s);
        DBEdit9 = make<DBEdit>(box, u"DBEdit9"_s, dtsorca, u"PAGAMENTOS"_s);
        add(labelFor(u"Prazo de Entrega"_s, DBEdit7, box), DBEdit7);
        add(labelFor(u"Pagamentos"_s, DBEdit9, box), DBEdit9);
    }
    grid->addWidget(labelFor(reseller ? u"Observações para o pedido"_s : u"Observações "_s, DBMemo2, box), 0, column);
    // The memo takes the free column and spans rows 1 and 2; the buttons later fill row 2 up to
    // that column, 6 or 7 columns wide.
    grid->addWidget(DBMemo2, 1, column, 2, 1);
    grid->setColumnStretch(column, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [this, box, buttons](const QString& name, const QString& text) {
        auto* b = make<QPushButton>(box, name, text);
        buttons->addWidget(b);
        return b;
    };
    CheckBox1 = make<QCheckBox>(box, u"CheckBox1"_s, u"Emitir em A4"_s);
    // Hidden until FormShow() decides. Without reseller keys it is never put in the layout, so it
    // has to stay hidden.
    CheckBox1->setVisible(false);
    if (reseller) buttons->addWidget(CheckBox1);
    buttons->addStretch();
    btnexcluit = nullptr;
    if (!reseller) {
        btnexcluit = button(u"btnexcluit"_s, u"Excluir I&tem"_s);
        btnexcluit->setEnabled(false);
    }
    btngravar = button(u"btngravar"_s, reseller ? u"&Orçam."_s : u"&Orçamento"_s);
    btnpedido = button(u"btnpedido"_s, u"&Pedido"_s);
    BitBtn3 = button(u"BitBtn3"_s, u"&Desistir"_s);
    // Null without reseller keys, as btnexcluit is null with them; code shared by both versions
    // tests the pointer.
    BitBtn5 = reseller ? button(u"BitBtn5"_s, u"R.&Vendas"_s) : nullptr;
    btnprocurar = button(u"btnprocurar"_s, u"P&rocurar"_s);
    btnsair = button(u"btnsair"_s, u"&Sair"_s);
    btngravar->setEnabled(false);
    btnpedido->setEnabled(false);
    grid->addLayout(buttons, 2, 0, 1, column);
    connectHandler(btnpedido, &QPushButton::clicked, this, &QuoteScreen::btnpedidoClick);
    connectHandler(btngravar, &QPushButton::clicked, this, &QuoteScreen::btngravarClick);
    // Goes through desistirPressed(), which asks about unsaved lines, and not straight to
    // BitBtn3Click().
    connectHandler(BitBtn3, &QPushButton::clicked, this, &QuoteScreen::desistirPressed);
    if (BitBtn5) connectHandler(BitBtn5, &QPushButton::clicked, this, &QuoteScreen::BitBtn5Click);
    connectHandler(btnprocurar, &QPushButton::clicked, this, &QuoteScreen::btnprocurarClick);
    connectHandler(btnsair, &QPushButton::clicked, this, &QuoteScreen::btnsairClick);
    if (btnexcluit) connectHandler(btnexcluit, &QPushButton::clicked, this, &QuoteScreen::deleteLine);
    return box;
}

void QuoteScreen::buildPanels() {
    auto framed = [this](const QString& name) {
        auto* panel = make<QGroupBox>(this, name);
        panel->setAutoFillBackground(true);
        panel->hide();
        return panel;
    };
    Panel6 = framed(u"Panel6"_s);
    auto* prices = new QVBoxLayout(Panel6);
    DBGrid2 = make<DBGrid>(Panel6, u"DBGrid2"_s, dtsprecos);
    DBGrid2->setColumns({{u"ORC_DATA"_s, u"Data"_s, 100}, {u"ITE_UNITARIO"_s, u"Preço"_s, 100}});
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    prices->addWidget(DBGrid2);
    // The panels have fixed positions within the 1260 by 728 window; a change in the layout
    // beneath does not move them.
    Panel6->setGeometry(385, 203, 250, 250);

    Panel4 = framed(u"Panel4"_s);
    auto* complement = new QVBoxLayout(Panel4);
    DBRichEdit1 = make<DBMemo>(Panel4, u"DBRichEdit1"_s, dtsitensorca, u"ITE_COMPLEMENTO"_s);
    complement->addWidget(DBRichEdit1);
    complement->addWidget(
        new QLabel(u"Tecle INS p/ acrescentar linha no texto, ENTER p/ finalizar e ESC P p/ limpar"_s, Panel4));
    Panel4->setGeometry(250, 150, 560, 220);

    Panel7 = framed(u"Panel7"_s);
    auto* address = new QGridLayout(Panel7);
    const std::pair<QString, QString> fields[] = {
        {u"Nome"_s, u"ORC_NOME"_s},     {u"Endereço"_s, u"ORC_ENDERECO"_s}, {u"Número"_s, u"ORC_ENDNUMERO"_s},
        {u"Bairro"_s, u"ORC_BAIRRO"_s}, {u"Cidade"_s, u"CID_CODIGO"_s},     {u"Telefone"_s, u"ORC_TELEFONE"_s}};
    int row = 0;
    // Each box is named from its field, such as panel7_orc_telefone. wireFocus() finds the
    // telephone box by that name, so renaming the prefix or the field breaks the lookup. The city
    // is the exception, with a list in place of a text box.
    for (const auto& [text, field] : fields) {
        QWidget* edit = field == u"CID_CODIGO"
                            ? static_cast<QWidget*>(lookup(Panel7, u"dblcidade"_s, dtsorca, field, dtscidade,
                                                           u"CID_CODIGO"_s, u"CID_NOME;CID_ESTADO"_s))
                            : make<DBEdit>(Panel7, u"panel7_"_s + field.toLower(), dtsorca, field);
        // In this version the house number box answers to DBEdit9 and no longer to its panel7_
        // name.
        if (field == u"ORC_ENDNUMERO" && !policy_.hasResellerKeys) edit->setObjectName(u"DBEdit9"_s);
        address->addWidget(labelFor(text, edit, Panel7), row, 0);
        address->addWidget(edit, row++, 1);
    }
    Panel7->setGeometry(128, 96, 520, 230);
}

void QuoteScreen::wireFocus() {
    // One application-wide signal serves all the controls, so focusMoved() also hears of moves in
    // other windows and has to filter them out.
    connect(qApp, &QApplication::focusChanged, this, &QuoteScreen::focusMoved);
    onEnter(dblempresa, [this] { dblempresaEnter(); });
    onExit(dblempresa, [this](QWidget* to) { dblempresaExit(to); });
    onEnter(dbecliente, [this] { dbeclienteEnter(); });
    onExit(dbecliente, [this](QWidget* to) { dbeclienteExit(to); });
    onExit(dbenome, [this](QWidget* to) { dbenomeExit(to); });
    onEnter(editbar, [this] { editbarEnter(); });
    onExit(editbar, [this](QWidget* to) { editbarExit(to); });
    onEnter(dbeqtd, [this] { dbeqtdEnter(); });
    onExit(dbeqtd, [this](QWidget* to) { dbeqtdExit(to); });
    onEnter(dbeunit, [this] { dbeunitEnter(); });
    onExit(dbeunit, [this](QWidget*) {
        // Opening the list of last prices takes the focus from the unit price while the line is
        // still being typed, so that move does not count as leaving.
        if (!Panel6->isVisible()) dbeunitExit();
    });
    onExit(dbetot, [this](QWidget*) { dbetotExit(); });
    onExit(CurrencyEdit2, [this](QWidget* to) { CurrencyEdit2Exit(to); });
    onExit(dbedesconto, [this](QWidget* to) { dbedescontoExit(to); });
    onExit(DBEdit5, [this](QWidget* to) { DBEdit5Exit(to); });
    onEnter(DBEdit16, [this] { DBEdit16Enter(); });
    onExit(DBEdit16, [this](QWidget*) { DBEdit16Exit(); });
    // The telephone is the last box of the address panel, so leaving it is what ends the panel.
    onExit(Panel7->findChild<QWidget*>(u"panel7_orc_telefone"_s), [this](QWidget* to) { addressPanelLeft(to); });
    if (!policy_.hasResellerKeys) {
        onExit(DBEdit6, [this](QWidget*) { DBEdit6Exit(); });
        onExit(DBEdit7, [this](QWidget*) { DBEdit7Exit(); });
        onExit(DBEdit8, [this](QWidget*) { DBEdit8Exit(); });
        onEnter(DBEdit21, [this] { DBEdit21Enter(); });
        onExit(DBEdit21, [this](QWidget* to) { DBEdit21Exit(to); });
        onExit(DBEdit22, [this](QWidget*) { DBEdit22Exit(); });
        // Without reseller keys a single click already takes up the line, starting at the code;
        // the double click below goes to the quantity in both versions.
        connectHandler(dbgitens, &QAbstractItemView::clicked, this, [this] { editLine(editbar); });
    }
    connectHandler(dbgitens, &QAbstractItemView::doubleClicked, this, [this] { editLine(dbeqtd); });
}

void QuoteScreen::onEnter(QWidget* control, std::function<void()> handler) {
    // focusMoved() looks up one handler per control, so a control that needs two actions must have
    // them in the same handler.
    enterHandlers_.insert(control, std::move(handler));
}

void QuoteScreen::onExit(QWidget* control, std::function<void(QWidget*)> handler) {
    exitHandlers_.insert(control, std::move(handler));
}

void QuoteScreen::focusMoved(QWidget* from, QWidget* to) {
    // Only moves inside the screen: another window taking the focus, or the
    // screen closing, leaves no control.
    if (!isVisible() || !to || !isAncestorOf(to)) return;
    // A leave handler that sends the focus elsewhere: the control it was going
    // to is passed through, never entered nor left.
    // "Desistir", "Sair" and "Procurar" take the focus, or "Desistir" by its
    // Alt key sends it home, without the box left acting: nothing typed there
    // is written into the document given up.
    const bool givingUp = givingUp_ || to == BitBtn3 || to == btnsair || to == btnprocurar;
    // Setting the focus inside a leave handler calls this function again before the outer call
    // ends. Example: moving from editbar to dbeqtd, the handler sends the focus back to editbar.
    // The nested call has `from` equal to dbeqtd, skips its leave handler and enters editbar; the
    // outer call then stops at the focus check below.
    if (from && from == passingThrough_) {
        passingThrough_ = nullptr;
    } else if (const auto exit = exitHandlers_.constFind(from); !givingUp && exit != exitHandlers_.cend()) {
        passingThrough_ = to;
        dispatchReportingErrors([&] {
            (*exit)(to);
            return true;
        });
        // The handler let the move stand, so the mark must go; otherwise the next real leave of
        // `to` would be skipped.
        if (passingThrough_ == to) passingThrough_ = nullptr;
    }
    // The leave handler may have moved the focus, and then the nested call has already done the
    // entering. The check is repeated after GroupBox3Enter() for the same reason.
    if (QApplication::focusWidget() != to) return;
    // The payment panel is entered from another control of the screen, not
    // when the screen gets the focus back from a message or another window.
    if (from && isAncestorOf(from) && !GroupBox3->isAncestorOf(from) && GroupBox3->isAncestorOf(to)) {
        dispatchReportingErrors([&] {
            GroupBox3Enter();
            return true;
        });
        if (QApplication::focusWidget() != to) return;
    }
    if (const auto enter = enterHandlers_.constFind(to); enter != enterHandlers_.cend())
        dispatchReportingErrors([&] {
            (*enter)();
            return true;
        });
}

void QuoteScreen::FormShow() {
    // Lets the next FormActivate() take up a service order's document, once per showing.
    firstActivation_ = true;
    ItensNovos = 0;
    ModoBuscaItem = 0;
    // No document on the screen yet: the company field offers the first company.
    cancelPending(orca());
    // Pending edits are dropped before the datasets close, so a line left half typed in the shared
    // data is not carried into this showing.
    cancelPending(itens());
    orca().close();
    itens().close();
    Dataset& empresa = *dmvend->tblempresa;
    if (!empresa.isActive()) empresa.open();
    // The list comes from tblempresa, which therefore has to be open by now.
    dblempresa->setCurrentIndex(0);
    dmvend->tblcfo->open();
    tblformas->open();
    tblformas->fetchAll();
    Dataset& caixa = *dmvend->tblcaixa;
    if (policy_.hasResellerKeys) {
        ImpressoraPedido = readOrderPrinter();
        // EMP_TIPOPEDIDO is read from the first company, the one the company field offers; the A4
        // box shows unless the value is 2.
        empresa.first();
        CheckBox1->setVisible(empresa.fieldByName(u"EMP_TIPOPEDIDO"_s).asInteger() != 2);
        // The shift stamped on these orders: the last one opened today on any terminal.
        caixa.setSql(u"select * from caixa where cax_data = :data order by cax_id"_s);
        caixa.setParam(u"data"_s, QDateTime(shopToday(), QTime()));
        if (gTela == u"PGP") Label25->setText(u"Acresc. %"_s);
        if (frmmenu && frmmenu->UserControl2) frmmenu->UserControl2->applyRights(this);
    } else {
        OrigemChamada.clear();
        // This version takes the terminal's own shifts, with no limit on the date.
        caixa.setSql(u"select * from caixa where cax_terminal = :term order by cax_id"_s);
        caixa.setParam(u"term"_s, gTerminal);
    }
    caixa.open();
    // Both queries sort by cax_id, so this stands on the newest shift found. With none found the
    // dataset is simply empty.
    caixa.last();
}

void QuoteScreen::FormActivate() {
    // A service order's document is taken up once, as the screen opens.
    if (std::exchange(firstActivation_, false) && NumeroOrdem > 0) {
        Dataset& header = orca();
        header.setSql(u"select * from orcamento where ord_numero = :ord"_s);
        header.setParam(u"ord"_s, NumeroOrdem);
        header.open();
        if (!header.isEmpty()) {
            // Company and number change only when a document is found for the service order; Tag
            // becomes TagDocumento in either case.
            EmpresaOrcamento = header.fieldByName(u"EMP_CODIGO"_s).asInteger();
            NumeroOrcamento = header.fieldByName(u"ORC_NUMERO"_s).asInteger();
        }
        Tag = TagDocumento;
    }
    // Activation also happens on the return from a screen opened here, and Tag tells what it
    // brought back. The cases that use the answer reset Tag, so the next activation does not apply
    // it twice.
    switch (Tag) {
    case TagProduto:
        editbar->setText(TextoSelecionado);
        Tag = 0;
        editbar->setFocus();
        return;
    case TagCliente:
        dbecliente->setText(QString::number(CodigoSelecionado));
        // The client's number always shows in the box but is written to the document only when one
        // is open with a record.
        if (orca().isActive() && !orca().isEmpty()) {
            orca().edit();
            orca().fieldByName(u"CLI_CODIGO"_s).setValue(CodigoSelecionado);
        }
        Tag = 0;
        dbecliente->setFocus();
        return;
    // Chains two choices: the client is loaded and copied into the document, then the product
    // search opens at once. If the client is not found, the document keeps its data and the search
    // still opens.
    case TagClienteCompleto:
        Tag = 0;
        loadClient(CodigoSelecionado);
        if (!dmvend->tblcliente->isEmpty()) {
            dbecliente->setText(QString::number(CodigoSelecionado));
            orca().edit();
            orca().fieldByName(u"CLI_CODIGO"_s).setValue(CodigoSelecionado);
            copyClientAddress();
        }
        // Set before the search opens, so that the activation on return lands in the product case
        // below.
        Tag = TagProdutoConsulta;
        cancelPending(itens());
        ModoConsulta = 99;
        CodigoCliFor = CodigoSelecionado;
        // Emptied so that empty text on return can only mean that no product was chosen.
        TextoSelecionado.clear();
        openScreen(u"Tfrmcpro"_s, this);
        return;
    case TagProdutoConsulta:
        // Nothing chosen: the user types the code by hand. Tag is not reset on this path, so a
        // further activation with no product comes here again.
        if (TextoSelecionado.isEmpty()) {
            editbar->setFocus();
            return;
        }
        editbar->setText(TextoSelecionado);
        Tag = 0;
        ProdutoEscolhido = u"S"_s;
        addLine();
        return;
    default:
        // Tags without a case of their own, 0 included, start the screen over at the company with
        // saving and ordering off. The one exception is a document tag without reseller keys,
        // which leaves the screen as it stands.
        if (Tag == TagDocumento && !policy_.hasResellerKeys) return;
        GroupBox3->setEnabled(false);
        btngravar->setEnabled(false);
        btnpedido->setEnabled(false);
        dblempresa->setFocus();
    }
}

// A document made here and neither saved nor given up is not left half
// kept: with lines typed, leaving asks and No stays on it; it goes whole.
bool QuoteScreen::FormCloseQuery() { return mayGiveUpDocument(); }

void QuoteScreen::desistirPressed() {
    if (!mayGiveUpDocument()) return;
    // Set only after the question, so a No changes nothing. While it is on, focusMoved() runs no
    // leave handlers for the focus moves made by BitBtn3Click(), and it is restored even if that
    // call throws.
    const QScopedValueRollback giving(givingUp_, true);
    BitBtn3Click();
}

// Returns true when the screen may let go of the document, having discarded it if it was new. Only
// a numbered document with both ItensNovos and DocumentoNovo at 1 is discarded; any other is left
// as it is and true comes back at once.
bool QuoteScreen::mayGiveUpDocument() {
    if (ItensNovos != 1 || DocumentoNovo != 1 || NumeroOrcamento <= 0) return true;
    Dataset& lines = itens();
    // A line still being inserted counts as typed even when none is stored yet. A new document
    // without lines is discarded with no question.
    const bool typed = lines.isActive() && (!lines.isEmpty() || lines.state() == Dataset::State::Insert);
    if (typed && !dialogs().confirmDeletion(u"O documento %1 não foi gravado. Deseja descartá-lo com os itens "
                                            "digitados?"_s.arg(NumeroOrcamento)))
        return false;
    // Edits are cancelled first, so that nothing pending can be written for a document that has
    // just been deleted.
    cancelPending(lines);
    cancelPending(orca());
    discardNewQuote(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento);
    // With the marks cleared, a second call, such as FormCloseQuery() after giving up, returns
    // true without asking or deleting again.
    ItensNovos = 0;
    DocumentoNovo = 0;
    return true;
}

void QuoteScreen::FormClose(CloseAction& action) {
    tblformas->close();
    // The shared datasets only lose their pending edits here; FormShow() closes them at the next
    // showing.
    cancelPending(orca());
    cancelPending(itens());
    Form::FormClose(action);
}

void QuoteScreen::btnsairClick() { close(); }

void QuoteScreen::cancelPending(Dataset& dataset) {
    // Does nothing in any other state, so it can be called at any point, even on a closed dataset.
    if (dataset.state() == Dataset::State::Edit || dataset.state() == Dataset::State::Insert) dataset.cancel();
}

// True means the key is used up. handleKey() goes first, so its special uses of Enter win over the
// move to the next field.
bool QuoteScreen::FormKeyDown(QKeyEvent& event) {
    QWidget* focus = QApplication::focusWidget();
    if (handleKey(focus, event)) return true;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        // Enter keeps its own meaning in the open panels, and below in memos, on buttons and in
        // the item grid.
        if (Panel6->isVisible() || (policy_.hasResellerKeys && Panel4->isVisible())) return false;
        if (qobject_cast<DBMemo*>(focus) || qobject_cast<QPushButton*>(focus) || focus == dbgitens) return false;
        focusNextChild();
        return true;
    }
    return false;
}

// The keys that work anywhere are tested first, then those of the control with the focus. The same
// key can thus differ by place: F8 opens the complement from the description, loads the product's
// text inside it and lists the last prices from the unit price.
bool QuoteScreen::handleKey(QWidget* focus, QKeyEvent& event) {
    const int key = event.key();
    const bool reseller = policy_.hasResellerKeys;
    if (reseller && key == Qt::Key_F4) {
        // Set before the search runs; F6 on the company makes the same call but leaves gPro as it
        // is.
        gPro = u"COND"_s;
        btnprocurarClick();
        return true;
    }
    // The complement memo and the price list have their own Escape further down, so they are left
    // out here. With the price panel open and the focus elsewhere, Escape is used up without
    // closing the screen.
    if (reseller && key == Qt::Key_Escape && focus != DBRichEdit1 && focus != DBGrid2) {
        if (!Panel6->isVisible()) close();
        return true;
    }
    if (focus == dblempresa && reseller && key == Qt::Key_F6) {
        btnprocurarClick();
        return true;
    }
    if (focus == dbecliente && key == Qt::Key_F5) {
        BitBtn2Click();
        return true;
    }
    if (focus == dbenome && key == Qt::Key_F5) {
        addressPanel();
        return true;
    }
    if (focus == editbar) {
        switch (key) {
        case Qt::Key_F2:
            // Asked before anything is touched: a refusal keeps the line being typed and starts no
            // new product.
            if (!screenMayOpen(u"Tfrmprodrap1"_s)) return true;
            cancelPending(itens());
            // The new product record is opened before the screen that fills it. Whatever is still
            // pending once openScreen() returns is cancelled, and TextoSelecionado, emptied
            // beforehand, then leaves the code box blank unless the screen set it.
            dmvend->tblproduto->insert();
            TextoSelecionado.clear();
            openScreen(u"Tfrmprodrap1"_s, this);
            cancelPending(*dmvend->tblproduto);
            editbar->setText(TextoSelecionado);
            editbar->setFocus();
            return true;
        case Qt::Key_F5:
            BitBtn1Click();
            return true;
        case Qt::Key_F7:
            if (!reseller) return false;
            editbar->setStyleSheet(u"background: yellow;"_s);
            // The yellow box shows that this mode is on; FormShow() sets it back to 0.
            ModoBuscaItem = 1;
            return true;
        case Qt::Key_F11:
            closingStep();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!itens().isActive() || itens().isEmpty()) return true;
            // The half-typed line is dropped before the cursor moves. The box takes the line the
            // cursor is on and only then moves: with the cursor on the third line, Up shows the
            // third and goes to the second, and the next Up shows the second.
            cancelPending(itens());
            editbar->setText(itens().fieldByName(u"PRO_CODIGO"_s).asString());
            gProCodigo = itens().fieldByName(u"PRO_CODIGO"_s).asInteger();
            DescricaoProduto = itens().fieldByName(u"PRO_DESCRICAO"_s).asString();
            if (key == Qt::Key_Up) itens().prior();
            else itens().next();
            // The button exists only without reseller keys.
            if (btnexcluit) btnexcluit->setEnabled(true);
            return true;
        default:
            return false;
        }
    }
    if (focus == dbeqtd && !reseller && key == Qt::Key_F11) {
        // Only leaves a mark in Tag; the key is reported as not handled.
        Tag = TagFinalizando;
        return false;
    }
    if (focus == descricao && reseller && key == Qt::Key_F8) {
        complementPanel();
        return true;
    }
    if (focus == DBRichEdit1) {
        switch (key) {
        case Qt::Key_Insert:
            // Enter closes this panel, so Insert is the way to add a line to the text.
            DBRichEdit1->appendPlainText(QString());
            return true;
        case Qt::Key_F8:
            // Replaces the whole text typed with the product's own complement; it does not add to
            // it.
            DBRichEdit1->setPlainText(dmvend->tblproduto->fieldByName(u"PRO_COMPLEMENTO"_s).asString());
            return true;
        case Qt::Key_Escape:
            // Writes null to the field, so Escape discards the complement, while Enter hides the
            // panel and keeps it. They also part on focus: Escape goes to the code, Enter back to
            // the description.
            itens().fieldByName(u"ITE_COMPLEMENTO"_s).setValue(QVariant());
            Panel4->hide();
            editbar->setFocus();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Panel4->hide();
            descricao->setFocus();
            return true;
        default:
            return false;
        }
    }
    if (focus == dbeunit && key == Qt::Key_F8) {
        showLastPrices();
        return true;
    }
    if (focus == DBGrid2) {
        // Enter and Escape both end the list through lastPriceChosen(), which learns from the
        // argument whether a price was picked. Other keys go on to the grid.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) lastPriceChosen(true);
        else if (key == Qt::Key_Escape) lastPriceChosen(false);
        else return false;
        return true;
    }
    // The payment grid's own handler decides first; keys it does not want end up unhandled at the
    // bottom.
    if (focus == DBGrid3 && paymentKey(event)) return true;
    if (focus == dbgitens) {
        switch (key) {
        case Qt::Key_F9:
            if (!reseller) return false;
            editLine(dbeunit);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            editLine(dbeqtd);
            return true;
        case Qt::Key_Delete:
            // Without reseller keys a line is deleted by the button and not by this key.
            if (!reseller) return false;
            deleteLine();
            return true;
        case Qt::Key_F7:
            // With reseller keys F7 goes on to the next line of the product; otherwise it resolves
            // the current product.
            if (reseller) nextLineOfProduct();
            else resolveCurrentProduct();
            return true;
        default:
            return false;
        }
    }
    return false;
}

void QuoteScreen::showTotal(Currency total) {
    // The number goes to the hidden edit and the text to the display, with any points taken out:
    // 1.234,56 would show as 1234,56. Setting only one of them would let the two drift apart.
    CurrencyEdit1->setValue(total);
    Label40->setText(total.format(2).remove(u'.'));
}

void QuoteScreen::showQuantities() {
    if (!policy_.hasResellerKeys) return;
    // Read from the database and not from the grid, so a line still being typed is not counted.
    // Shows the whole part with at least two digits: 7 becomes 07 and 12 stays 12.
    lblitens->setText(u"%1"_s.arg(readQuantitySum(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento).whole(), 2, 10,
                                  QLatin1Char('0')));
}

void QuoteScreen::BitBtn5Click() {
    // Refused before the quote on screen is given up.
    if (!screenMayOpen(u"Tfrmrelven"_s)) return;
    // Both are cleared before the report opens, so that coming back does not apply an old choice
    // or service order.
    NumeroOrdem = 0;
    Tag = 0;
    openScreen(u"Tfrmrelven"_s, this, [](Form& report) {
        // The report's controls are found by object name and skipped when absent, so a rename
        // there silently drops these presets.
        if (auto* secondDate = report.findChild<QWidget*>(u"JvDateEdit2"_s)) secondDate->setEnabled(false);
        if (auto* roll = report.findChild<QCheckBox*>(u"CheckBox2"_s)) roll->setChecked(true);
    });
    BitBtn3Click();
    dblempresa->setFocus();
}
