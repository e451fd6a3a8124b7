/*
 * Runs a counter sales screen operated from the keyboard, on datasets it shares with other screens
 * through dmvend. Most work hangs on focus: focusChanged runs the leave handler of the old control
 * and then the enter handler of the new one, while FormKeyDown serves the function keys. Lookup
 * screens answer through Tag and the selection globals, which FormActivate consumes.
 * EmpresaOrcamento and NumeroOrcamento name the document under way, and DocumentoNovo marks one
 * that discardUnsaved may delete. FormShow sets the company and opens the tables that the other
 * handlers rely on.
 */
#include "sales/orders/frmbalcao1.h"

#include "app/datamodule.h"
#include "app/formrights.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/settings/inifile.h"
#include "platform/text/dates.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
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
#include "sales/orders/balcao1rules.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy = nullptr) {
    auto* label = new QLabel(text, parent);
    if (buddy) label->setBuddy(buddy);
    return label;
}

QLabel* totalLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = make<QLabel>(parent, name, text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(u"font-size: 18px; font-weight: bold;"_s);
    return label;
}

}  // namespace

// The order counts: datasets and data sources first, because the controls bind to them as they are
// built, and the focus signal last, so that focusChanged does not meet half-built controls.
Tfrmbalcao1::Tfrmbalcao1(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Orçamentos e Pedidos"_s);
    // The menu may be absent, which is why the rights calls elsewhere test userControl first.
    if (frmmenu) userControl = frmmenu->UserControl2;
    // Its own rights component: what the operator may not use stays in sight, disabled.
    make<UCControls>(this, u"UCControls1"_s);
    resize(1180, 728);
    setKeyPreview(true);
    setEnterAsTab(true);
    tblformas = make<Dataset>(this, u"tblformas"_s, dmvend->mdcon.get());
    // The left join keeps payment forms that have no category.
    tblformas->setSql(
        u"select FORMAPG.*, BAN_CODIGO from FORMAPG LEFT JOIN CATEGORIA ON CODIGO = FPG_CATEG order by fpg_codigo"_s);
    dtsorca = new DataSource(dmvend->tblorca, this);
    dtsitensorca = new DataSource(dmvend->tblitensorca, this);
    dtsformas = new DataSource(tblformas, this);
    dtsvendedor = new DataSource(dmvend->tblvendedor, this);
    dtspagamento = new DataSource(dmvend->tblpagamento, this);
    Timer1 = make<QTimer>(this, u"Timer1"_s);
    Timer1->setInterval(1000);
    connectHandler(Timer1, &QTimer::timeout, this, &Tfrmbalcao1::Timer1Timer);
    buildControls();
    buildPanels();
    connect(qApp, &QApplication::focusChanged, this, &Tfrmbalcao1::focusChanged);
}

// The children go in ~QWidget, after this class: no focus handler may run then.
Tfrmbalcao1::~Tfrmbalcao1() { disconnect(qApp, nullptr, this, nullptr); }

// Lays the screen out from top to bottom and connects the buttons and the item grid at the end.
// The data-bound controls take the data sources the constructor has made.
void Tfrmbalcao1::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* operador = new QGroupBox(u"Operador"_s, this);
    label1 = make<QLabel>(operador, u"label1"_s);
    (new QVBoxLayout(operador))->addWidget(label1);
    top->addWidget(operador, 2);
    auto* marks = new QVBoxLayout;
    // Label25 shows the last purchase of the current line's product, Label23 the quantity preset
    // with F8.
    Label25 = make<QLabel>(this, u"Label25"_s);
    Label23 = make<QLabel>(this, u"Label23"_s);
    Label24 = make<QLabel>(this, u"Label24"_s);
    marks->addWidget(Label25);
    auto* preset = new QHBoxLayout;
    preset->addWidget(caption(this, u"(-) QTD + F8 - Troca"_s));
    preset->addWidget(Label23);
    preset->addStretch();
    preset->addWidget(Label24);
    marks->addLayout(preset);
    top->addLayout(marks, 2);
    auto* apagar = new QGroupBox(u"Total a Pagar"_s, this);
    label40 = totalLabel(apagar, u"label40"_s, u"0,00"_s);
    label40->setStyleSheet(u"background: black; color: lime; font-size: 30px; font-weight: bold; padding: 2px 8px;"_s);
    (new QVBoxLayout(apagar))->addWidget(label40);
    top->addWidget(apagar, 1);
    layout->addLayout(top);

    auto* entry = new QGroupBox(this);
    auto* grid = new QGridLayout(entry);
    editbar = make<QLineEdit>(entry, u"editbar"_s);
    editbar->setStyleSheet(u"font-size: 18px;"_s);
    // The entry fields are bound to the current item line and differ only in name and column, so
    // they are made alike here, with a decimal comma.
    const auto field = [&](const QString& name, const QString& column) {
        auto* edit = make<DBEdit>(entry, name, dtsitensorca, column);
        edit->setStyleSheet(u"font-size: 18px;"_s);
        setDecimalPoint(*edit, DecimalPoint::Comma);
        return edit;
    };
    dbeqtd = field(u"dbeqtd"_s, u"ITE_QUANTIDADE"_s);
    dbeunit = field(u"dbeunit"_s, u"ITE_UNITARIO"_s);
    DBEdit1 = field(u"DBEdit1"_s, u"ITE_PERDESC"_s);
    DBEdit2 = field(u"DBEdit2"_s, u"ITE_DESCONTO"_s);
    dbetot = field(u"dbetot"_s, u"ITE_TOTAL"_s);
    const std::pair<QWidget*, QString> columns[] = {{editbar, u"Código"_s},   {dbeqtd, u"Quantidade"_s},
                                                    {dbeunit, u"Unitário"_s}, {DBEdit1, u"Desc.%"_s},
                                                    {DBEdit2, u"Desconto"_s}, {dbetot, u"Total"_s}};
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(caption(entry, columns[i].second, columns[i].first), 0, i);
        grid->addWidget(columns[i].first, 1, i);
    }
    grid->setColumnStretch(0, 3);
    layout->addWidget(entry);

    auto* middle = new QHBoxLayout;
    dbgitens = make<DBGrid>(this, u"dbgitens"_s, dtsitensorca);
    dbgitens->setColumns({{u"PRO_CODIGO"_s, u"Produto"_s, 70},
                          {u"PRO_CODBARRAS"_s, u"Referência"_s, 120},
                          {u"PRO_DESCRICAO"_s, u"Descrição"_s, 330},
                          {u"ITE_QUANTIDADE"_s, u"Quant."_s, 80},
                          {u"ITE_UNITARIO"_s, u"Unitário"_s, 90},
                          {u"ITE_DESCONTO"_s, u"Desconto"_s, 80},
                          {u"ITE_TOTAL"_s, u"Total"_s, 90}});
    dbgitens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgitens->setReadOnly(true);
    // Stays disabled until a document is open; editbarEnter switches it on and off.
    dbgitens->setEnabled(false);
    middle->addWidget(dbgitens, 1);
    auto* totals = new QGroupBox(this);
    auto* totalsGrid = new QGridLayout(totals);
    lbltotal = totalLabel(totals, u"lbltotal"_s, u"0,00 "_s);
    lbldesc = totalLabel(totals, u"lbldesc"_s, u"0,00 "_s);
    lblrecebido = totalLabel(totals, u"lblrecebido"_s, u"0,00 "_s);
    lbltroco = totalLabel(totals, u"lbltroco"_s, u"0,00 "_s);
    const std::pair<QLabel*, QString> rows[] = {{lbltotal, u"Total dos Produtos"_s},
                                                {lbldesc, u"Desconto no total"_s},
                                                {lblrecebido, u"Total Recebido"_s},
                                                {lbltroco, u"Troco"_s}};
    for (int i = 0; i < 4; ++i) {
        totalsGrid->addWidget(caption(totals, rows[i].second), i * 2, 0);
        totalsGrid->addWidget(rows[i].first, i * 2 + 1, 0);
    }
    totals->setMinimumWidth(220);
    middle->addWidget(totals);
    layout->addLayout(middle, 1);

    GroupBox6 = make<QGroupBox>(this, u"GroupBox6"_s, u"Finalização da Venda"_s);
    auto* fin = new QGridLayout(GroupBox6);
    dblfin = make<DBLookupComboBox>(GroupBox6, u"dblfin"_s);
    dblfin->setDataSource(dtsorca);
    dblfin->setDataField(u"ORC_FORMAPG"_s);
    dblfin->setListSource(dtsformas);
    dblfin->setKeyField(u"FPG_CODIGO"_s);
    dblfin->setListField(u"FPG_DESCRICAO"_s);
    // Not bound to a dataset column, unlike the discount value beside it: the percentage has to be
    // set and cleared by code.
    CurrencyEdit2 = make<AmountEdit>(GroupBox6, u"CurrencyEdit2"_s);
    setDecimalPoint(*CurrencyEdit2, DecimalPoint::Comma);
    dbedesconto = make<DBEdit>(GroupBox6, u"dbedesconto"_s, dtsorca, u"ORC_DESCONTO"_s);
    setDecimalPoint(*dbedesconto, DecimalPoint::Comma);
    dbecliente = make<DBEdit>(GroupBox6, u"dbecliente"_s, dtsorca, u"CLI_CODIGO"_s);
    bitbtn2 = make<QPushButton>(GroupBox6, u"bitbtn2"_s, u"..."_s);
    bitbtn2->setFixedWidth(30);
    // Without a focus policy, a click leaves the focus where it was, so opening the customer
    // lookup does not run the leave handler of the customer field.
    bitbtn2->setFocusPolicy(Qt::NoFocus);
    dbenome = make<DBEdit>(GroupBox6, u"dbenome"_s, dtsorca, u"ORC_NOME"_s);
    setUpperCase(dbenome);
    dbetelefone = make<DBEdit>(GroupBox6, u"dbetelefone"_s, dtsorca, u"ORC_TELEFONE"_s);
    dblvendedor = make<DBLookupComboBox>(GroupBox6, u"dblvendedor"_s);
    dblvendedor->setDataSource(dtsorca);
    dblvendedor->setDataField(u"FUN_CODIGO"_s);
    dblvendedor->setListSource(dtsvendedor);
    dblvendedor->setKeyField(u"FUN_CODIGO"_s);
    dblvendedor->setListField(u"FUN_NOME"_s);
    DBEdit22 = make<DBEdit>(GroupBox6, u"DBEdit22"_s, dtsorca, u"ORC_VPROPRIO"_s);
    setDecimalPoint(*DBEdit22, DecimalPoint::Comma);
    // Kept in a member because FormShow changes its text according to the shop's setting.
    entradaCaption = caption(GroupBox6, u"Entrada"_s, DBEdit22);
    auto* customer = new QHBoxLayout;
    customer->addWidget(dbecliente);
    customer->addWidget(bitbtn2);
    const std::pair<QString, QWidget*> finRow[] = {
        {u"Forma de Pagamento"_s, dblfin}, {u"Desc.%"_s, CurrencyEdit2}, {u"Desconto"_s, dbedesconto}};
    for (int i = 0; i < 3; ++i) {
        fin->addWidget(caption(GroupBox6, finRow[i].first, finRow[i].second), 0, i);
        fin->addWidget(finRow[i].second, 1, i);
    }
    fin->addWidget(caption(GroupBox6, u"Cliente"_s, dbecliente), 0, 3);
    fin->addLayout(customer, 1, 3);
    const std::pair<QString, QWidget*> finRest[] = {
        {u"Nome"_s, dbenome}, {u"Telefone"_s, dbetelefone}, {u"Vendedor"_s, dblvendedor}};
    for (int i = 0; i < 3; ++i) {
        fin->addWidget(caption(GroupBox6, finRest[i].first, finRest[i].second), 0, 4 + i);
        fin->addWidget(finRest[i].second, 1, 4 + i);
    }
    fin->addWidget(entradaCaption, 0, 7);
    fin->addWidget(DBEdit22, 1, 7);
    fin->setColumnStretch(0, 2);
    fin->setColumnStretch(4, 4);
    fin->setColumnStretch(6, 2);
    Label15 = make<QLabel>(GroupBox6, u"Label15"_s, u"F1 - Para parcelar ou observar a venda"_s);
    // Shown by focusChanged only while the focus is inside this group box.
    Label15->setVisible(false);
    fin->addWidget(Label15, 2, 0, 1, 8);
    // Closed until the sale is being concluded; its controls cannot take the focus before the box
    // is enabled.
    GroupBox6->setEnabled(false);
    layout->addWidget(GroupBox6);

    auto* buttons = new QHBoxLayout;
    btngravar = make<QPushButton>(this, u"btngravar"_s, u"&Orçamento"_s);
    btnpedido = make<QPushButton>(this, u"btnpedido"_s, u"&Pedido"_s);
    BitBtn3 = make<QPushButton>(this, u"BitBtn3"_s, u"&Desistir"_s);
    btnprocurar = make<QPushButton>(this, u"btnprocurar"_s, u"P&rocurar"_s);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"Recebimentos"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    for (QPushButton* button : {btngravar, btnpedido, BitBtn3, btnprocurar, BitBtn1, btnsair}) {
        button->setMinimumHeight(36);
        buttons->addWidget(button);
    }
    // editbarEnter enables it once a document is open.
    btngravar->setEnabled(false);
    layout->addLayout(buttons);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(u"F3 - Consultar preços    F6 - Busca a venda pelo Cliente     F11 - Concluir venda "_s);
    layout->addWidget(StatusBar1);

    connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmbalcao1::btngravarClick);
    connectHandler(btnpedido, &QPushButton::clicked, this, &Tfrmbalcao1::btnpedidoClick);
    connectHandler(BitBtn3, &QPushButton::clicked, this, &Tfrmbalcao1::BitBtn3Click);
    connectHandler(btnprocurar, &QPushButton::clicked, this, &Tfrmbalcao1::btnprocurarClick);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmbalcao1::BitBtn1Click);
    connectHandler(btnsair, &QPushButton::clicked, this, &Tfrmbalcao1::btnsairClick);
    connectHandler(bitbtn2, &QPushButton::clicked, this, &Tfrmbalcao1::bitbtn2Click);
    // A click on a line puts its product code in the code field and in gProCodigo, ready to be
    // used again. It does nothing without a document or lines.
    connectHandler(dbgitens, &QAbstractItemView::clicked, this, [this] {
        if (!hasDocument() || itens().isEmpty()) return;
        editbar->setText(itens().fieldByName(u"PRO_CODIGO"_s).asString());
        gProCodigo = itens().fieldByName(u"PRO_CODIGO"_s).asInteger();
    });
    // Lines can be changed by double click only in shops whose gQtdVenda is "MANU". The row goes
    // into edit state before the quantity field gets the focus.
    connectHandler(dbgitens, &QAbstractItemView::doubleClicked, this, [this] {
        if (gQtdVenda.toUpper() != u"MANU" || !hasDocument() || itens().isEmpty()) return;
        itens().edit();
        dbeqtd->setFocus();
    });
    // Follows the current line to show its cost in code and its last purchase.
    connect(dtsitensorca, &DataSource::dataChanged, this, [this] {
        const Dataset& rows = itens();
        // A line being typed is passed over: its cost and quantity may not belong together yet.
        if (!rows.isActive() || rows.isEmpty() || rows.state() != Dataset::State::Browse) return;
        const Currency total = rows.fieldByName(u"ITE_TOTCUSTO"_s).asCurrency();
        const Currency quantity = rows.fieldByName(u"ITE_QUANTIDADE"_s).asCurrency();
        // The line holds the cost of its whole quantity, so the unit cost is the quotient: 30.00
        // for 4 units gives 7.50. The test above it also rules out a division by zero.
        if (total > Currency() && quantity > Currency()) MostraCustoCodificado(total / quantity);
        const QDate last = rows.fieldByName(u"ULTIMACOMPRA"_s).asDateTime().date();
        // Without a date the label is emptied, or it would go on showing that of the previous
        // line.
        Label25->setText(last.isValid() ? u"Última compra: "_s + last.toString(u"dd/MM/yyyy"_s) : QString());
    });
}

// Builds the three panels that open over the screen: notes with instalments, the discount password
// and the amount received. They belong to no layout, so their fixed positions hold and the
// controls below do not move when one appears.
void Tfrmbalcao1::buildPanels() {
    Panel1 = make<QGroupBox>(this, u"Panel1"_s);
    Panel1->setAutoFillBackground(true);
    Panel1->setStyleSheet(u"QGroupBox#Panel1 { background: #eef2f7; border: 2px solid #1f4e79; }"_s);
    auto* panel = new QHBoxLayout(Panel1);
    auto* notes = new QVBoxLayout;
    DBMemo2 = make<DBMemo>(Panel1, u"DBMemo2"_s, dtsorca, u"ORC_PEDOBS"_s);
    // FormKeyDown keeps to this tip: plain Enter leaves the notes, and only Ctrl+Enter is left to
    // the memo.
    DBMemo2->setToolTip(u"Pressione CTRL + ENTER para criar uma nova linha"_s);
    notes->addWidget(caption(Panel1, u"Observações"_s, DBMemo2));
    notes->addWidget(DBMemo2);
    panel->addLayout(notes, 1);
    GroupBox3 = make<QGroupBox>(Panel1, u"GroupBox3"_s, u"Parcelas de Pagamento"_s);
    auto* plan = new QGridLayout(GroupBox3);
    // These three fields are bound to no column; what is typed in them has to be read by code.
    Edit1 = make<QLineEdit>(GroupBox3, u"Edit1"_s);
    Edit2 = make<QLineEdit>(GroupBox3, u"Edit2"_s);
    editpar = make<QLineEdit>(GroupBox3, u"editpar"_s);
    plan->addWidget(caption(GroupBox3, u"Núm. Parcelas"_s, Edit1), 0, 0);
    plan->addWidget(caption(GroupBox3, u"Carência"_s, Edit2), 0, 1);
    plan->addWidget(caption(GroupBox3, u"Valor das Parcelas"_s, editpar), 0, 2);
    plan->addWidget(Edit1, 1, 0);
    plan->addWidget(Edit2, 1, 1);
    plan->addWidget(editpar, 1, 2);
    DBGrid3 = make<DBGrid>(GroupBox3, u"DBGrid3"_s, dtspagamento);
    DBGrid3->setColumns({{u"PAG_VENCIMENTO"_s, u"Vencimento"_s, 100},
                         {u"PAG_VALOR"_s, u"Valor"_s, 90},
                         {u"FPG_CODIGO"_s, u"Forma"_s, 60},
                         {u"PAG_DOCUMENTO"_s, u"Documento"_s, 90}});
    // The grid only shows the instalments; its cells take no typing.
    DBGrid3->setReadOnly(true);
    DBGrid3->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    plan->addWidget(DBGrid3, 2, 0, 1, 3);
    plan->addWidget(buildTypedInstalments(), 3, 0, 1, 3);
    panel->addWidget(GroupBox3, 2);
    Panel1->setGeometry(16, 120, 1100, 400);
    Panel1->hide();

    Panel7 = make<QGroupBox>(this, u"Panel7"_s, u"Digite a senha para desconto acima do máximo permitido"_s);
    Panel7->setAutoFillBackground(true);
    Edit3 = make<QLineEdit>(Panel7, u"Edit3"_s);
    Edit3->setEchoMode(QLineEdit::Password);
    (new QVBoxLayout(Panel7))->addWidget(Edit3);
    Panel7->setGeometry(300, 300, 480, 90);
    Panel7->hide();

    Panel5 = make<QGroupBox>(this, u"Panel5"_s);
    Panel5->setAutoFillBackground(true);
    recebido = make<AmountEdit>(Panel5, u"recebido"_s);
    setDecimalPoint(*recebido, DecimalPoint::Comma);
    recebido->setStyleSheet(u"font-size: 20px;"_s);
    auto* received = new QVBoxLayout(Panel5);
    received->addWidget(caption(Panel5, u"Valor Recebido"_s, recebido));
    received->addWidget(recebido);
    Panel5->setGeometry(264, 304, 300, 100);
    Panel5->hide();
}

Dataset& Tfrmbalcao1::orca() const { return *dmvend->tblorca; }
Dataset& Tfrmbalcao1::itens() const { return *dmvend->tblitensorca; }

// A document counts as open only with an active header dataset, a row in it and a number above 0.
// The number alone is not enough, since it keeps its value after BitBtn3Click has closed the
// header.
bool Tfrmbalcao1::hasDocument() const { return orca().isActive() && !orca().isEmpty() && NumeroOrcamento > 0; }

// Asks the database and not the item dataset, so a line still being typed is not counted.
int Tfrmbalcao1::itemCount() const {
    return dmvend->zcon
        ->value(u"select count(*) from itensorca where emp_codigo = :emp and orc_numero = :orca"_s,
                {{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}})
        .toInt();
}

// Drops whatever is typed but not posted in the header and the lines; datasets that are not being
// edited are left alone.
void Tfrmbalcao1::abandonEdits() {
    for (Dataset* dataset : {&orca(), &itens()})
        if (dataset->state() == Dataset::State::Edit || dataset->state() == Dataset::State::Insert) dataset->cancel();
}

// Puts the header into edit state only when it is browsing, so several calls in a row join one
// edit. Nothing is saved until postHeader or another post.
void Tfrmbalcao1::setHeader(const QString& field, const QVariant& value) {
    if (orca().state() == Dataset::State::Browse) orca().edit();
    orca().fieldByName(field).setValue(value);
}

// Does nothing when there is no pending edit, so it can be called without checking the state
// first.
void Tfrmbalcao1::postHeader() {
    if (orca().state() == Dataset::State::Edit || orca().state() == Dataset::State::Insert) orca().post();
}

// Prepares the screen each time it is shown: company from the settings file, shared tables,
// operator name and user rights. The focus goes to the code field last, when the tables its enter
// handler uses are open.
void Tfrmbalcao1::FormShow() {
    // Consumed by the first FormActivate, so that a service order's document is loaded once and
    // not at each return from another screen.
    firstActivation_ = true;
    const bool entrada = gEntradaBalcao == u"S" || gEntradaBalcao == u"N";
    entradaCaption->setVisible(true);
    DBEdit22->setVisible(true);
    // The field is shown in both cases; the setting only decides what it is called.
    entradaCaption->setText(entrada ? u"Entrada"_s : u"Propriedade/Filial"_s);
    DocumentoAberto = 0;
    const IniFile ini(settingsFilePath(gPastaSistema));
    bool ok = false;
    // A missing entry falls back to "1", and one that is not a number is caught by `ok` and also
    // becomes company 1.
    EmpresaOrcamento = ini.readString(u"BANCO"_s, u"EMPRESA"_s, u"1"_s).trimmed().toInt(&ok);
    if (!ok) EmpresaOrcamento = 1;
    Dataset& empresa = *dmvend->tblempresa;
    if (!empresa.isActive()) empresa.open();
    dmvend->tblcfo->open();
    empresa.first();
    tblformas->open();
    tblformas->fetchAll();
    Dataset& caixa = *dmvend->tblcaixa;
    caixa.setSql(u"select * from caixa where cax_terminal = :term order by cax_id"_s);
    caixa.setParam(u"term"_s, gTerminal);
    caixa.open();
    // The rows are ordered by id, so the last one is the terminal's latest cash shift.
    caixa.last();
    // Without a shift the date stays invalid and so differs from today, which leads to the branch
    // that uses the logged-in user.
    const QDate shift = caixa.isEmpty() ? QDate() : caixa.fieldByName(u"CAX_DATA"_s).asDateTime().date();
    // The name comes from the cash shift only if that shift is today's. An older shift may belong
    // to another person, so the logged-in user is shown instead, or nothing without user control.
    if (shift != shopToday()) {
        Operador = userControl ? userControl->currentUser().name : QString();
    } else {
        const QVariant name = dmvend->juxdados->value(
            u"select fun_nome from funcionario where emp_codigo = :emp and fun_codigo = :fun"_s,
            {{u"emp"_s, EmpresaOrcamento}, {u"fun"_s, caixa.fieldByName(u"CAX_CODIGO"_s).value()}});
        Operador = name.isNull() ? u"Caixa...."_s : name.toString();
    }
    if (userControl) userControl->applyRights(this, UserControl::NotAllowed::Disable);
    itens().reopen({{u"emp"_s, 999}, {u"orca"_s, 999999}});
    // Called once by hand, or the operator line would stay empty until the first tick a second
    // later.
    Timer1Timer();
    Timer1->start();
    editbar->setFocus();
}

void Tfrmbalcao1::Timer1Timer() {
    label1->setText(Operador + u" - "_s + formatShortDate(shopToday()) + u' ' +
                    formatLongTime(shopTime()));
}

// Picks up what another screen left behind. Tag says what kind of answer is waiting, and the cases
// reset it to 0 so that the next activation does not apply the same answer again.
void Tfrmbalcao1::FormActivate() {
    // A service order's document is taken up once, as the screen opens.
    if (std::exchange(firstActivation_, false) && NumeroOrdem > 0) {
        const ResultSet found =
            dmvend->juxdados->query(u"select first 1 emp_codigo, orc_numero from orcamento where ord_numero = :ord"_s,
                                    {{u"ord"_s, NumeroOrdem}});
        if (!found.rows.isEmpty()) {
            EmpresaOrcamento = found.rows[0][0].toInt();
            NumeroOrcamento = found.rows[0][1].toInt();
        }
        // Leads into the document case of the switch below, which does the loading.
        Tag = TagDocumento;
    }
    switch (Tag) {
    case TagProduto:
        editbar->setText(TextoSelecionado);
        // Reset before the focus moves, because editbarEnter may set Tag itself when the item
        // limit is reached.
        Tag = 0;
        editbar->setFocus();
        return;
    case TagCliente:
        Tag = 0;
        // Nothing is written when no customer was chosen or no document is open.
        if (CodigoSelecionado > 0 && hasDocument()) {
            setHeader(u"CLI_CODIGO"_s, CodigoSelecionado);
            // Must come before the copy below, which reads the customer row it has loaded.
            loadCustomer(CodigoSelecionado);
            Dataset& cliente = *dmvend->tblcliente;
            if (!cliente.isEmpty()) {
                // The document gets its own copy of the customer's name, address and telephone.
                // The values stay in the header's pending edit; they are not posted here.
                for (const auto& [to, from] : {std::pair{u"ORC_ENDERECO"_s, u"CLI_ENDERECO"_s},
                                               {u"ORC_NOME"_s, u"CLI_NOME"_s},
                                               {u"ORC_BAIRRO"_s, u"CLI_BAIRRO"_s},
                                               {u"CID_CODIGO"_s, u"CID_CODIGO"_s},
                                               {u"ORC_TELEFONE"_s, u"CLI_TELEFONE"_s}})
                    setHeader(to, cliente.fieldByName(from).value());
                // A warning only: the customer stays in the header, and the operator may go on
                // typing.
                if (dmvend->tblempresa->fieldByName(u"EMP_DOCOBR"_s).asString() == u"S" && !customerHasDocument())
                    dialogs().warning(u"Cliente sem CPF ou CNPJ, cadastre antes de prosseguir!!!"_s, u"Atenção"_s);
            }
        }
        dbecliente->setFocus();
        return;
    case TagDocumento:
        Tag = 0;
        loadDocument(false);
        editbar->setFocus();
        return;
    default:
        // With no answer waiting, the quote button goes off; it comes back when the code field is
        // entered with a document open.
        btngravar->setEnabled(false);
    }
}

// Never refuses to close, but first removes a document that was started and not saved.
bool Tfrmbalcao1::FormCloseQuery() {
    discardUnsaved();
    return true;
}

// The timer is stopped so that it does not go on ticking behind a closed screen, and pending edits
// are dropped before the base class closes the form.
void Tfrmbalcao1::FormClose(CloseAction& action) {
    Timer1->stop();
    tblformas->close();
    abandonEdits();
    Form::FormClose(action);
}

// A document this screen made and never saved goes with its items; a loaded
// quote or order never does.
bool Tfrmbalcao1::discardUnsaved() {
    // Pending edits are cancelled even when there is nothing to delete. The answer tells whether a
    // document was removed.
    abandonEdits();
    if (!DocumentoNovo || NumeroOrcamento <= 0) return false;
    // Cleared before the deletes, so that a later call, such as the one on closing, does not try
    // to remove the same document again.
    DocumentoNovo = false;
    Connection& db = *dmvend->juxdados;
    TransactionGuard transaction(db);
    const Params key{{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}};
    // Instalments and lines go before the header they belong to, in one transaction. The header is
    // deleted only while its order number is 0, so one that has become an order keeps it.
    db.execute(u"delete from pagamento where emp_numero = :emp and orc_numero = :orca"_s, key);
    db.execute(u"delete from itensorca where emp_codigo = :emp and orc_numero = :orca"_s, key);
    db.execute(u"delete from orcamento where emp_codigo = :emp and orc_numero = :orca and orc_pedido = 0"_s, key);
    transaction.commit();
    return true;
}

// Gives up the current document. The unsaved rows are deleted first, then the datasets are closed,
// which makes hasDocument false; moving to the code field lets editbarEnter clear what is left.
void Tfrmbalcao1::BitBtn3Click() {
    GroupBox6->setEnabled(false);
    discardUnsaved();
    // The document given up leaves the screen: no key closes it afterwards.
    itens().close();
    orca().close();
    btngravar->setEnabled(false);
    Panel1->hide();
    DocumentoAberto = 0;
    PainelMostrado = false;
    lbltotal->setText(u"0,00 "_s);
    lbldesc->setText(u"0,00 "_s);
    label40->setText(u"0,00"_s);
    editbar->setFocus();
}

void Tfrmbalcao1::BitBtn1Click() {
    openScreen(u"Tfrmpgto"_s, this);
    // The receipts show other customers' accounts through the shared customer
    // row: a document under way reads its own customer again.
    if (hasDocument()) loadCustomer(orca().fieldByName(u"CLI_CODIGO"_s).asInteger());
    editbar->setFocus();
}

// Typed changes are dropped, not posted; closing then runs FormCloseQuery, which removes an
// unsaved document.
void Tfrmbalcao1::btnsairClick() {
    abandonEdits();
    close();
}

// Empties the line edits of the whole screen, panels included. The code field is one of them, so a
// caller that needs its text must keep it, as editbarEnter does.
void Tfrmbalcao1::LimpaCampos() {
    for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->clear();
    // The lookups show no key; the header they edit is gone already.
    for (DBLookupComboBox* box : findChildren<DBLookupComboBox*>()) {
        // The signals are blocked so that clearing the box is not taken for a choice by the
        // operator.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(-1);
    }
    CurrencyEdit2->setValue(std::nullopt);
    recebido->setValue(std::nullopt);
    DBMemo2->clear();
}

// Entering the code field of a screen without a document clears it for the
// next one.
void Tfrmbalcao1::editbarEnter() {
    // Coming back to the code field gives up a line that was being typed and not posted.
    if (itens().state() != Dataset::State::Browse && itens().isActive()) itens().cancel();
    dbgitens->setEnabled(true);
    // A document without posted lines is treated as not open, so the branch below discards it if
    // it was new.
    if (!hasDocument() || itemCount() == 0) DocumentoAberto = 0;
    if (DocumentoAberto == 1) {
        // Receipts cannot be opened from here while a document is open; the other branch enables
        // them again.
        BitBtn1->setEnabled(false);
    } else {
        if (userControl) userControl->applyRights(this, UserControl::NotAllowed::Disable);
        discardUnsaved();
        CurrencyEdit2->setValue(Currency());
        NovoDocumento = 0;
        dmvend->tblempresa->first();
        dbgitens->setEnabled(false);
        // What is already typed in the code field survives the clearing, so a code put there
        // beforehand is still looked up.
        const QString code = editbar->text();
        LimpaCampos();
        editbar->setText(code);
        TotalItens = {};
        // From here on hasDocument answers false until another document is created or loaded.
        orca().close();
        itens().close();
        dmvend->tblpagamento->close();
        dmvend->tblcondic->close();
        btngravar->setEnabled(false);
        editpar->setText(u"0"_s);
        Label24->setText(u" "_s);
        BitBtn1->setEnabled(true);
    }
    btnpedido->setText(u"&Pedido"_s);
    if (DocumentoAberto == 1) btngravar->setEnabled(true);
    // The customer's item limit reached: straight to the discount.
    if (DocumentoAberto == 1 && itemLimitReachedNow()) {
        Tag = TagProduto;
        documentTotals();
        label40->setText(formatFloat(u"#,###,##0.00", TotalItens));
        lbltotal->setText(formatFloat(u"#,###,##0.00", TotalItens) + u' ');
        // Enabled before the focus moves, since Qt gives no focus to a control inside a disabled
        // box.
        GroupBox6->setEnabled(true);
        CurrencyEdit2->setFocus();
    }
}

// Serves the keys in order of urgency: open panels first, then F1, the instalment grid, the notes
// and the code field. Returning true ends the key here; what no branch takes goes to the base
// form, which handles Enter as a move to the next field.
bool Tfrmbalcao1::FormKeyDown(QKeyEvent& event) {
    QWidget* focus = QApplication::focusWidget();
    const int key = event.key();
    // Leaving the received amount by Esc confirms nothing: the order is not written.
    if (key == Qt::Key_Escape && Panel5->isVisible()) {
        Panel5->hide();
        btnpedido->setFocus();
        return true;
    }
    // Leaving the notes and instalments by Esc goes on with the sale, at the payment form.
    if (key == Qt::Key_Escape && Panel1->isVisible()) {
        Panel1->hide();
        GroupBox6->setEnabled(true);
        dblfin->setFocus();
        return true;
    }
    // F1 opens and closes the same panel, from whatever control has the focus.
    if (key == Qt::Key_F1) {
        if (Panel1->isVisible()) {
            Panel1->hide();
        } else {
            PainelMostrado = true;
            UltimaTeclaF1 = true;
            showPanel1(16);
        }
        return true;
    }
    // A key that gets this far is not F1, so the mark made by F1 ends here.
    UltimaTeclaF1 = false;
    if (focus == DBGrid3 && DBGrid3KeyPress(key)) return true;
    // A row being typed keeps Tab among its own fields.
    const bool typingRow = dmvend->tblpagamento->state() != Dataset::State::Browse;
    // From elsewhere in the panel Tab goes straight to the number of instalments. The three
    // instalment fields are left out, so that Tab still moves among them.
    if (key == Qt::Key_Tab && Panel1->isVisible() && !typingRow && focus != Edit1 && focus != Edit2 &&
        focus != editpar) {
        Edit1->setFocus();
        return true;
    }
    if (focus == DBMemo2 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Ctrl+Enter is left to the memo, which makes the new line; plain Enter moves on to the
        // instalments.
        if (event.modifiers() & Qt::ControlModifier) return false;
        Edit1->setFocus();
        return true;
    }
    if (focus == editbar) {
        switch (key) {
        case Qt::Key_Up:
        // The arrows move through the item lines while the focus stays in the code field. The keys
        // are taken even without lines, and a row being edited is cancelled before the move.
        case Qt::Key_Down:
            if (!itens().isActive() || itens().isEmpty()) return true;
            if (itens().state() != Dataset::State::Browse) itens().cancel();
            gProCodigo = itens().fieldByName(u"PRO_CODIGO"_s).asInteger();
            if (key == Qt::Key_Up) itens().prior();
            else itens().next();
            return true;
        // Opens the product lookup. Tag makes FormActivate take TextoSelecionado as the code on
        // return, and that text is emptied first so that an earlier choice does not come back when
        // nothing is chosen.
        case Qt::Key_F5:
            ModoConsulta = 1;
            Tag = TagProduto;
            CodigoCliFor = CodigoSelecionado;
            OrigemChamada = u"balcao"_s;
            TextoSelecionado.clear();
            openScreen(gTipoCProd == 1 ? u"Tfrmcpro"_s : u"Tfrmcpro1"_s, this);
            return true;
        case Qt::Key_F6:
            loadByCustomer();
            return true;
        // The text is taken as a quantity, not as a product: typing 3 and F8 shows "03" and frees
        // the field for the code. Text that is not a number presets 0.
        case Qt::Key_F8:
            QuantidadePredefinida = typedAmount(editbar->text());
            Label23->setText(formatFloat(u"00", QuantidadePredefinida));
            editbar->clear();
            return true;
        case Qt::Key_F9:
            // The quick order confirms an order as "&Pedido" does.
            if (hasDocument() && itemCount() > 0 && mayPress(btnpedido)) quickOrder();
            return true;
        // A sale can be concluded only with at least one posted line; otherwise the key is taken
        // without effect.
        case Qt::Key_F11:
            if (hasDocument() && itemCount() > 0) finalisation();
            return true;
        default:
            break;
        }
    }
    // Delete removes a line only from the grid; in the text fields it keeps its usual meaning.
    if (focus == dbgitens && key == Qt::Key_Delete) {
        deleteItem();
        return true;
    }
    if (focus == dbecliente && key == Qt::Key_F5) {
        bitbtn2Click();
        return true;
    }
    // Returned unhandled so that the period reaches these amount fields, which work with a decimal
    // comma.
    if (key == Qt::Key_Period && (focus == dbedesconto || focus == DBEdit22 || focus == CurrencyEdit2)) return false;
    // Enter moves on as Tab does: a scanner ends each read with it.
    return Form::FormKeyDown(event);
}

// Enter and exit handlers run as the focus moves between the screen's own
// controls; a dialog or picker taking the focus for a while runs none.
void Tfrmbalcao1::focusChanged(QWidget*, QWidget* now) {
    // A null target means the application lost the focus, and a foreign one is a dialog or another
    // screen. lastFocus_ is not changed then, so coming back to the same control runs no handler.
    if (!now || !isAncestorOf(now) || now == lastFocus_) return;
    // Stored before any handler runs: a handler that moves the focus enters this method again, and
    // that inner call must already see the new control as the last one.
    QWidget* old = std::exchange(lastFocus_, now);
    // A leave handler that sends the focus back (a refusal): the control it
    // was going to is passed through, never left.
    const bool passedThrough = old && old == passingThrough_;
    // "Desistir", "Sair" and "Procurar" take the focus without the box left
    // acting: the line typed there is not written into the quote given up.
    const bool givingUp = now == BitBtn3 || now == btnsair || now == btnprocurar;
    // Remembered while the leave handler runs. If the dbeqtd handler sends the focus back from
    // dbeunit, the inner call sees dbeunit as passed through and does not run its leave handler.
    passingThrough_ = now;
    // Qt does not support exceptions leaving a slot, so the handlers run inside a wrapper.
    dispatchReportingErrors([&] {
        // At most one leave handler runs. Some depend on the destination too: the discount
        // percentage acts only on the way to the discount value, and the instalment value only on
        // the way to the grid.
        if (!passedThrough && !givingUp) {
            if (old == editbar) editbarExit(now);
            else if (old == dbeqtd && !dbeqtdExit()) {
                // The handler refused the value, so the enter handler of the new control is
                // skipped. The mark is cleared here because this return does not reach the common
                // reset below.
                passingThrough_ = nullptr;
                return true;
            }
            else if ((old == dbeunit && !dbeunitExit()) || (old == DBEdit1 && !DBEdit1Exit())) {
                passingThrough_ = nullptr;
                return true;
            }
            else if (old == DBEdit2) DBEdit2Exit();
            else if (old == dblfin) dblfinExit();
            else if (old == dbecliente) dbeclienteExit(now);
            else if (old == CurrencyEdit2 && now == dbedesconto) CurrencyEdit2Exit();
            else if (old == dbedesconto) dbedescontoExit();
            else if (old == Edit3) Edit3Exit();
            else if (old == DBEdit22) DBEdit22Exit();
            else if (old == editpar && now == DBGrid3) editparExit();
            else if (old == recebido) recebidoExit();
            else if (old == dblvendedor && dblvendedor->keyValue().isNull() && hasDocument())
                setHeader(u"FUN_CODIGO"_s, dmvend->tblcaixa->fieldByName(u"CAX_CODIGO"_s).value());
            else if (old == dbenome && now == dbetelefone &&
                     dmvend->tblempresa->fieldByName(u"EMP_DIGITO"_s).asString() == u"S")
                editbar->setFocus();
        }
        passingThrough_ = nullptr;
        // The leave handler may have sent the focus elsewhere. The inner call has then dealt with
        // that control, and running this one's enter handler would act on a field the operator is
        // not in.
        if (QApplication::focusWidget() != now) return true;
        Label15->setVisible(GroupBox6->isAncestorOf(now));
        // At most one enter handler runs. That of the instalment box runs only when the focus
        // comes from outside it, not when it moves between the box's own fields.
        if (now == editbar) editbarEnter();
        else if (now == dbeqtd) dbeqtdEnter();
        else if (now == dbetot) dbetotEnter();
        else if (now == dblfin) dblfinEnter();
        else if (now == dbedesconto) dbedescontoEnter();
        else if (now == DBEdit22) DBEdit22Enter();
        else if (GroupBox3->isAncestorOf(now) && !GroupBox3->isAncestorOf(old)) GroupBox3Enter();
        // With gCaderno at "S", entering the conclusion of the sale counts as having shown the
        // notes panel, just as F1 does.
        if (GroupBox6->isAncestorOf(now) && gCaderno == u"S") PainelMostrado = true;
        return true;
    });
}
