/*
 * Runs the service desk, where an order is entered, altered, given items, printed and closed. The
 * header works directly on the shared dataset dmvend->tblos, whose Insert or Edit state decides
 * what many methods allow. Leaving the product code stores the header through GravaOrdem and looks
 * the product up; leaving the unit price posts the line held in pending_. Other screens answer
 * through globals, and Tag tells FormActivate whether a client (1) or an order (2) comes back.
 * Closing agrees the instalment plan first, then writes everything in one transaction.
 */
#include "service/frmos1.h"

#include "app/cancelleddocument.h"
#include "app/datamodule.h"
#include "app/formrights.h"
#include "app/globals.h"
#include "app/productlookup.h"
#include "app/settings.h"
#include "app/typedamountfield.h"
#include "finance/cashshift.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/settings/inifile.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "service/ordercolor.h"
#include "service/orderclosing.h"
#include "service/orderheader.h"
#include "service/ordergrids.h"
#include "service/orderitems.h"
#include "service/orderprint.h"
#include "service/ordersearch.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The item line between the product's lookup and its posting. An order number of 0 or less in it
// means that no line is pending, which dbeunitExit and dropItemLine test before doing anything.
struct Tfrmos1::PendingItem {
    ServiceItem item;
};

namespace {

// The client's orders, newest first; orders of the same day are sorted by number, the higher
// first.
const QString historySql =
    u"select ord_numero, ord_data, ord_equipamento from ordemserv where cli_codigo = :cli "
    "order by ord_data desc, ord_numero desc"_s;

// Removes the points that group thousands, so an amount formatted as 1.234,50 is shown as 1234,50.
QString money(Currency value) { return value.format(2).remove(u'.'); }

// The terminal's current cash shift, read anew: it may have been opened
// since the data module read it.
ClosingTill currentTill() {
    Dataset& caixa = *dmvend->tblcaixa;
    reopenCurrentShift(caixa, gTerminal);
    return {gTerminal, currentShift(caixa)};
}

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

Tfrmos1::Tfrmos1(QWidget* parent) : Form(parent), pending_(std::make_unique<PendingItem>()) {
    // The global pointer names the latest desk created. The destructor clears it only if it still
    // points to the one being destroyed.
    frmos1 = this;
    setWindowTitle(u"Ordens de Serviço"_s);
    resize(1270, 728);
    setKeyPreview(true);
    setEnterAsTab(true);
    UCControls1 = make<UCControls>(this, u"UCControls1"_s);
    // The open orders and the client's history have datasets of their own. The header, the items
    // and the lookup lists sit on the data module's shared datasets, so a screen that moves or
    // closes one of those changes what is shown here.
    query3 = make<Dataset>(this, u"query3"_s, dmvend->juxdados.get());
    query3->setSql(openOrdersSql());
    Query1 = make<Dataset>(this, u"Query1"_s, dmvend->juxdados.get());
    Query1->setSql(historySql);
    dtsos = new DataSource(dmvend->tblos, this);
    dtsitos = new DataSource(dmvend->tblitos, this);
    dtsquery3 = new DataSource(query3, this);
    dtsquery1 = new DataSource(Query1, this);
    dtsempresa = new DataSource(dmvend->tblempresa, this);
    dtsvendedor = new DataSource(dmvend->tblvendedor, this);
    dtsformas = new DataSource(dmvend->tblformas, this);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);
    GroupBox1 = make<QGroupBox>(this, u"GroupBox1"_s);
    left->addWidget(GroupBox1, 3);
    buildHeader(GroupBox1);
    GroupBox2 = make<QGroupBox>(this, u"GroupBox2"_s, u"Itens da Ordem"_s);
    left->addWidget(GroupBox2, 2);
    buildItems(GroupBox2);
    auto* right = new QWidget(this);
    right->setFixedWidth(300);
    layout->addWidget(right);
    buildOpenOrders(right);
}

Tfrmos1::~Tfrmos1() {
    if (frmos1 == this) frmos1 = nullptr;
}

// Qt's default tab order is the order in which the widgets are created, not their place in the
// grid. Moving one of the make calls therefore changes where Tab, and Enter acting as Tab, goes
// next.
void Tfrmos1::buildHeader(QWidget* parent) {
    auto* grid = new QGridLayout(parent);
    auto dbedit = [this, parent](const QString& name, const QString& field) {
        return make<DBEdit>(parent, name, dtsos, field);
    };
    // A lookup box joins two datasets: the order's field receives the key, and the list dataset
    // supplies the keys and the texts to choose from.
    auto lookup = [parent](const QString& name, DataSource* source, DataSource* list, const QString& field,
                           const QString& key, const QString& text) {
        auto* box = make<DBLookupComboBox>(parent, name);
        box->setDataSource(source);
        box->setDataField(field);
        box->setListSource(list);
        box->setKeyField(key);
        box->setListField(text);
        return box;
    };
    dblempr = lookup(u"dblempr"_s, dtsos, dtsempresa, u"EMP_CODIGO"_s, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    dbecliente = dbedit(u"dbecliente"_s, u"CLI_CODIGO"_s);
    BitBtn1 = make<QPushButton>(parent, u"BitBtn1"_s, u"..."_s);
    // The client search starts disabled. Entering a new order or pressing "Alterar" enables it,
    // because a client picked there is copied into an order being written.
    BitBtn1->setEnabled(false);
    BitBtn1->setFixedWidth(32);
    DBEdit5 = dbedit(u"DBEdit5"_s, u"ORD_CLIENTE"_s);
    DBEdit9 = dbedit(u"DBEdit9"_s, u"ORD_DATA"_s);
    DBEdit2 = dbedit(u"DBEdit2"_s, u"ORD_EQUIPAMENTO"_s);
    DBEdit3 = dbedit(u"DBEdit3"_s, u"ORD_NSERIE"_s);
    DBEdit6 = dbedit(u"DBEdit6"_s, u"ORD_KM"_s);
    for (QLineEdit* edit : {static_cast<QLineEdit*>(DBEdit5), static_cast<QLineEdit*>(DBEdit2),
                            static_cast<QLineEdit*>(DBEdit3), static_cast<QLineEdit*>(DBEdit6)})
        setUpperCase(edit);
    dblock1 = lookup(u"dblock1"_s, dtsos, dtsvendedor, u"RESP_CODIGO"_s, u"FUN_CODIGO"_s, u"FUN_NOME"_s);
    DBEdit1 = dbedit(u"DBEdit1"_s, u"ORD_PREVISAO"_s);
    DBEdit4 = dbedit(u"DBEdit4"_s, u"ORD_HORAPREV"_s);
    chorca = make<DBCheckBox>(parent, u"chorca"_s, dtsos, u"ORD_STATUS"_s);
    chorca->setText(u"Orçamento"_s);
    // The box stores QuoteStatus when checked and "0" when not, the same pair of values that
    // chorcaClick writes.
    chorca->setValueChecked(QuoteStatus);
    chorca->setValueUnchecked(u"0"_s);
    DBMemo2 = make<DBMemo>(parent, u"DBMemo2"_s);
    DBMemo3 = make<DBMemo>(parent, u"DBMemo3"_s);
    DBMemo1 = make<DBMemo>(parent, u"DBMemo1"_s);
    const std::pair<DBMemo*, const char*> memos[] = {
        {DBMemo2, "ORD_SINALIZADO"}, {DBMemo3, "ORD_SOLUCAO"}, {DBMemo1, "ORD_OBS"}};
    for (const auto& [memo, field] : memos) {
        memo->setDataSource(dtsos);
        memo->setDataField(QLatin1String(field));
        // Tab has to leave the memos, since handleKey leaves Enter to them as a line break.
        memo->setTabChangesFocus(true);
    }
    DBEdit8 = dbedit(u"DBEdit8"_s, u"ORD_ENTREGUE"_s);
    dblforma = lookup(u"dblforma"_s, dtsos, dtsformas, u"ORD_FORMAPG"_s, u"FPG_CODIGO"_s, u"FPG_DESCRICAO"_s);
    DBEdit7 = dbedit(u"DBEdit7"_s, u"ORD_DESCONTO"_s);

    // The first call of each line in the grid advances row and the following calls reuse it. A new
    // line has to begin with ++row, or it lands on top of the line before.
    int row = 0;
    grid->addWidget(caption(u"Empresa"_s, dblempr, parent), row, 0);
    grid->addWidget(dblempr, row, 1, 1, 3);
    grid->addWidget(caption(u"Cliente"_s, dbecliente, parent), row, 4);
    auto* client = new QHBoxLayout;
    client->addWidget(dbecliente);
    client->addWidget(BitBtn1);
    grid->addLayout(client, row, 5);
    grid->addWidget(caption(u"Nome"_s, DBEdit5, parent), ++row, 0);
    grid->addWidget(DBEdit5, row, 1, 1, 3);
    grid->addWidget(caption(u"Data da Entrada"_s, DBEdit9, parent), row, 4);
    grid->addWidget(DBEdit9, row, 5);
    grid->addWidget(caption(u"Local da Manutenção"_s, DBEdit2, parent), ++row, 0);
    grid->addWidget(DBEdit2, row, 1, 1, 3);
    grid->addWidget(caption(u"Identificação"_s, DBEdit3, parent), row, 4);
    grid->addWidget(DBEdit3, row, 5);
    grid->addWidget(caption(u"Responsável pela Manutenção"_s, dblock1, parent), ++row, 0);
    grid->addWidget(dblock1, row, 1, 1, 3);
    grid->addWidget(caption(u"Medição"_s, DBEdit6, parent), row, 4);
    grid->addWidget(DBEdit6, row, 5);
    grid->addWidget(caption(u"Previsão de Atendimento"_s, DBEdit1, parent), ++row, 0);
    grid->addWidget(DBEdit1, row, 1);
    grid->addWidget(DBEdit4, row, 2);
    grid->addWidget(chorca, row, 3);
    grid->addWidget(caption(u"Entregue em"_s, DBEdit8, parent), row, 4);
    grid->addWidget(DBEdit8, row, 5);
    grid->addWidget(caption(u"Defeito Sinalizado"_s, DBMemo2, parent), ++row, 0, 1, 3);
    grid->addWidget(caption(u"Solução/Observações"_s, DBMemo3, parent), row, 3, 1, 3);
    grid->addWidget(DBMemo2, ++row, 0, 1, 3);
    grid->addWidget(DBMemo3, row, 3, 1, 3);
    grid->addWidget(caption(u"Observações Internas (não será impresso)"_s, DBMemo1, parent), ++row, 0, 1, 3);
    grid->addWidget(DBMemo1, ++row, 0, 1, 3);

    DBGrid1 = make<DBGrid>(parent, u"DBGrid1"_s, dtsquery1);
    DBGrid1->setColumns({{u"ORD_DATA"_s, u"Data"_s, 80}, {u"ORD_EQUIPAMENTO"_s, u"Local"_s, 200}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    // The history takes the row of the internal notes without advancing it: the notes fill columns
    // 0 to 2, the history columns 3 to 5.
    grid->addWidget(DBGrid1, row, 3, 1, 3);

    auto* payment = new QHBoxLayout;
    payment->addWidget(caption(u"Forma de Pagamento"_s, dblforma, parent));
    payment->addWidget(dblforma, 1);
    payment->addWidget(caption(u"Desconto"_s, DBEdit7, parent));
    payment->addWidget(DBEdit7);
    grid->addLayout(payment, ++row, 0, 1, 6);

    auto* totals = new QHBoxLayout;
    // These boxes are plain labels, not bound to the dataset, so they change only when the code
    // sets them: showTotals fills the amounts, while showOrder and GravaOrdem fill the number.
    auto display = [parent, totals](const QString& title, const QString& name) {
        totals->addWidget(new QLabel(title, parent));
        auto* box = make<QLabel>(parent, name);
        box->setFrameShape(QFrame::Panel);
        box->setFrameShadow(QFrame::Sunken);
        box->setMinimumWidth(90);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
        totals->addWidget(box);
        return box;
    };
    label17 = display(u"OS"_s, u"label17"_s);
    label10 = display(u"Valor"_s, u"label10"_s);
    label25 = display(u"Desc"_s, u"label25"_s);
    label28 = display(u"Total"_s, u"label28"_s);
    totals->addStretch();
    grid->addLayout(totals, ++row, 0, 1, 6);

    auto* buttons = new QHBoxLayout;
    auto button = [this, parent, buttons](const QString& name, const QString& text, void (Tfrmos1::*handler)()) {
        auto* b = make<QPushButton>(parent, name, text);
        buttons->addWidget(b);
        connectHandler(b, &QPushButton::clicked, this, handler);
        return b;
    };
    btnnova = button(u"btnnova"_s, u"&Nova"_s, &Tfrmos1::btnnovaClick);
    btnprocurar = button(u"btnprocurar"_s, u"&Procurar"_s, &Tfrmos1::btnprocurarClick);
    BitBtn4 = button(u"BitBtn4"_s, u"Alterar"_s, &Tfrmos1::BitBtn4Click);
    btnimprimir = button(u"btnimprimir"_s, u"&Emitir"_s, &Tfrmos1::btnimprimirClick);
    BitBtn7 = button(u"BitBtn7"_s, u"&Bobina"_s, &Tfrmos1::BitBtn7Click);
    BitBtn5 = button(u"BitBtn5"_s, u"Cancelar"_s, &Tfrmos1::BitBtn5Click);
    BitBtn3 = button(u"BitBtn3"_s, u"&Fechar OS"_s, &Tfrmos1::BitBtn3Click);
    BitBtn6 = button(u"BitBtn6"_s, u"&Custo"_s, &Tfrmos1::BitBtn6Click);
    btnsair = button(u"btnsair"_s, u"&Sair"_s, &Tfrmos1::btnsairClick);
    grid->addLayout(buttons, ++row, 0, 1, 6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(5, 1);

    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmos1::BitBtn1Click);
    // editingFinished stands for leaving a field, and it also fires on Enter. The handlers it
    // calls check for an order first, so leaving a field on an empty screen does nothing.
    connectHandler(dbecliente, &QLineEdit::editingFinished, this, &Tfrmos1::dbeclienteExit);
    connectHandler(DBEdit5, &QLineEdit::editingFinished, this, &Tfrmos1::DBEdit5Exit);
    connectHandler(DBEdit7, &QLineEdit::editingFinished, this, &Tfrmos1::DBEdit7Exit);
    // clicked and activated are sent for the operator's own choice and not when the dataset
    // changes the control. Loading an order thus does not run chorcaClick, which would write the
    // quote state.
    connectHandler(chorca, &QCheckBox::clicked, this, &Tfrmos1::chorcaClick);
    connectHandler(dblock1, &QComboBox::activated, this, &Tfrmos1::dblock1Exit);
    connectHandler(dblforma, &QComboBox::activated, this, &Tfrmos1::dblformaExit);
}

// Builds the entry line above the items. The operator moves from code to quantity to unit price,
// and the amounts stay disabled until a product has been found.
void Tfrmos1::buildItems(QWidget* parent) {
    auto* layout = new QVBoxLayout(parent);
    auto* line = new QHBoxLayout;
    layout->addLayout(line);
    editbar = make<QLineEdit>(parent, u"editbar"_s);
    spd1 = make<QToolButton>(parent, u"spd1"_s);
    spd1->setText(u"..."_s);
    dbeqtd = make<AmountEdit>(parent, u"dbeqtd"_s);
    dbeqtd->setDecimals(3);
    dbeunit = make<AmountEdit>(parent, u"dbeunit"_s);
    dbetot = make<AmountEdit>(parent, u"dbetot"_s);
    dbetot->setReadOnly(true);
    line->addWidget(caption(u"Produto"_s, editbar, parent));
    line->addWidget(editbar, 1);
    line->addWidget(spd1);
    line->addWidget(caption(u"Quantidade"_s, dbeqtd, parent));
    line->addWidget(dbeqtd);
    line->addWidget(caption(u"Unitário"_s, dbeunit, parent));
    line->addWidget(dbeunit);
    line->addWidget(caption(u"Total"_s, dbetot, parent));
    line->addWidget(dbetot);
    for (QWidget* w : {static_cast<QWidget*>(dbeqtd), static_cast<QWidget*>(dbeunit), static_cast<QWidget*>(dbetot)})
        w->setEnabled(false);

    dbgitens = makeOrderItemsGrid(parent, u"dbgitens"_s, dtsitos, 330, 90);
    layout->addWidget(dbgitens, 1);
    layout->addWidget(new QLabel(u"Selecione o Produto e pressione DEL para excluir"_s, parent));

    // The globals and Tag are set before the product search opens and reset once it returns. The
    // code chosen comes back in TextoSelecionado; it is put in the code box and is looked up when
    // that box is left.
    connectHandler(spd1, &QToolButton::clicked, this, [this] {
        ModoConsulta = 99;
        Tag = TagProduto;
        CodigoCliFor = CodigoSelecionado;
        openScreen(gTela == u"PGM" ? u"Tfrmcpro_m"_s : u"Tfrmcpro"_s, this);
        ModoConsulta = 0;
        editbar->setText(TextoSelecionado);
        Tag = 0;
        editbar->setFocus();
    });
    // The code and the unit price act when left: see eventFilter.
    editbar->installEventFilter(this);
    dbeunit->installEventFilter(this);
    connectHandler(dbeqtd, &QLineEdit::editingFinished, this, [this] {
        dbeunit->setEnabled(true);
        // The total shown is rounded to cents, as quantities have three decimals: 1.333 at 2.50
        // gives 3.3325, shown as 3.33.
        dbetot->setValue((dbeunit->value() * dbeqtd->value()).rounded(2));
    });
    // A double click and Enter both load the stored item into the entry line, where it is changed
    // and posted as a new one is.
    connectHandler(dbgitens, &QAbstractItemView::doubleClicked, this, &Tfrmos1::editItem);
}

// Builds the list of open orders and the two details beneath it. The details share the list's
// source, so they follow its highlighted row.
void Tfrmos1::buildOpenOrders(QWidget* parent) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid2 = make<DBGrid>(parent, u"DBGrid2"_s, dtsquery3);
    DBGrid2->setColumns({{u"ORD_PREVISAO"_s, u"Previsão"_s, 80},
                         {u"ORD_HORAPREV"_s, u"Hora"_s, 45},
                         {u"ORD_CLIENTE"_s, u"Cliente"_s, 150}});
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    paintRows(DBGrid2, colourMarkPaint);
    layout->addWidget(DBGrid2, 1);
    // The two keys at either end of one line, as the spaces between them meant.
    auto* hint = new QHBoxLayout;
    hint->addWidget(new QLabel(u"F8 - atribuir COR"_s, parent));
    hint->addStretch();
    hint->addWidget(new QLabel(u"F9 - COR Original"_s, parent));
    layout->addLayout(hint);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(u"Identificação"_s, parent), 0, 0);
    form->addWidget(new DBEdit(dtsquery3, u"ORD_NSERIE"_s, parent), 0, 1);
    form->addWidget(new QLabel(u"Local da Manut."_s, parent), 1, 0);
    form->addWidget(new DBEdit(dtsquery3, u"ORD_EQUIPAMENTO"_s, parent), 1, 1);
    // This makes each DBEdit found under the panel so far read-only. A field created above this
    // loop is covered too; one added after it is not.
    for (auto* edit : parent->findChildren<DBEdit*>()) {
        edit->setDataReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    layout->addLayout(form);
    BitBtn2 = make<QPushButton>(parent, u"BitBtn2"_s, u"Recebimentos"_s);
    layout->addWidget(BitBtn2);
    connectHandler(BitBtn2, &QPushButton::clicked, this, &Tfrmos1::BitBtn2Click);
    connectHandler(DBGrid2, &QAbstractItemView::doubleClicked, this, &Tfrmos1::showListedOrder);
}

// --- state -------------------------------------------------------------

bool Tfrmos1::orderOnScreen() const { return dmvend->tblos->isActive() && !dmvend->tblos->isEmpty(); }

// Entering and altering count alike here. Code that has to tell a new order from a stored one
// compares the state with Insert.
bool Tfrmos1::orderBeingWritten() const {
    const auto state = dmvend->tblos->state();
    return state == Dataset::State::Insert || state == Dataset::State::Edit;
}

// Gives 0 when there is no order at all, and callers take 0 or less as "nothing stored yet": no
// items are summed and no item can be added.
int Tfrmos1::orderNumber() const {
    return orderOnScreen() || orderBeingWritten() ? dmvend->tblos->fieldByName(u"ORD_NUMERO"_s).asInteger() : 0;
}

// The company box depends on the dataset's state at the moment of the call, so a new order has to
// be appended before this runs for the box to open.
void Tfrmos1::LiberaCabecalho() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdit2, DBEdit9, DBMemo2, DBMemo3, dblock1}) w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{dbecliente, chorca}) w->setEnabled(true);
    // The company is chosen once, as the order is entered: a stored order's
    // sale and receivables stand in its company, on every path that unlocks
    // the header (a client retyped or picked, "Alterar", a closing).
    dblempr->setEnabled(dmvend->tblos->state() == Dataset::State::Insert);
}

// Call this after the dataset has been saved or closed: the client and the quote box are judged by
// whether an order is still there.
void Tfrmos1::BloqueiaCabecalho() {
    for (QWidget* w : std::initializer_list<QWidget*>{dblempr, DBEdit2, DBEdit9, DBMemo2, DBMemo3, dblock1})
        w->setEnabled(false);
    // No client or quote choice without an order being entered, altered or shown.
    const bool order = orderBeingWritten() || orderOnScreen();
    dbecliente->setEnabled(order);
    chorca->setEnabled(order);
}

void Tfrmos1::LimpaCabecalho() {
    Dataset& os = *dmvend->tblos;
    // Fields are set only in a record being written. In emptyScreen the cancel that follows drops
    // these blanks again, so a stored order does not lose its data.
    if (orderBeingWritten())
        for (const char* field : {"ORD_EQUIPAMENTO", "ORD_DATA", "ORD_SINALIZADO", "ORD_SOLUCAO", "RESP_CODIGO"})
            os.fieldByName(QLatin1String(field)).setValue(QVariant());
    dblock1->setStyleSheet(u"background: white"_s);
}

// Sums the items as they are stored, so a line still being typed is not counted.
void Tfrmos1::showTotals() {
    const int number = orderNumber();
    const Currency sum = number > 0 ? itemsTotal(*dmvend->juxdados, number) : Currency();
    Dataset& os = *dmvend->tblos;
    // While the order is written, recomputeOrderTotal works on the record itself. Otherwise the
    // total is worked out for display and kept at 0 or above: items of 100 less a discount of 30
    // show 70, items of 20 show 0.
    const Currency total =
        orderBeingWritten() ? recomputeOrderTotal(os, sum)
                            : std::max(Currency(), sum - os.fieldByName(u"ORD_DESCONTO"_s).asCurrency());
    label10->setText(money(sum));
    label25->setText(money(os.fieldByName(u"ORD_DESCONTO"_s).asCurrency()));
    label28->setText(money(total));
}

void Tfrmos1::refreshOpenOrders() {
    // The first call opens the list, and later ones refresh it in place.
    if (query3->isActive()) query3->refresh();
    else query3->open();
}

void Tfrmos1::reselectHistory() {
    Query1->reopen({{u"cli"_s, dmvend->tblos->fieldByName(u"CLI_CODIGO"_s).asInteger()}});
}

// Callers pass 0 to leave the grid without an order's items, both for a new order and for an empty
// screen.
void Tfrmos1::openItems(int order) {
    Dataset& items = *dmvend->tblitos;
    items.reopen({{u"ordem"_s, order}});
}

// The caption of btnnova is also a state: btnnovaClick and showListedOrder compare it with
// "&Gravar". Changing the text here without changing it there would stop orders from being saved.
void Tfrmos1::setButtonsForWriting(bool writing) {
    btnnova->setText(writing ? u"&Gravar"_s : u"&Nova"_s);
    btnprocurar->setEnabled(!writing);
    btnimprimir->setEnabled(!writing);
}

// Brings the desk back to its blank state from whatever state it is in, and drops changes not yet
// saved. Callers that need the number or the state of the order have to read them first.
void Tfrmos1::emptyScreen() {
    NumeroOrdem = 0;
    for (QLabel* box : {label17, label10, label25, label28}) box->clear();
    // Nothing of the order left behind can write an item into it.
    editbar->clear();
    for (AmountEdit* box : {dbeqtd, dbeunit, dbetot}) box->setValue(std::nullopt);
    // Besides disabling the amounts this forgets the pending line, so leaving the unit price later
    // posts nothing.
    editbarEnter();
    LimpaCabecalho();
    Dataset& os = *dmvend->tblos;
    // An open edit is cancelled before the dataset is closed, and the header is locked only after
    // that, when BloqueiaCabecalho finds no order and disables the client and the quote box too.
    if (orderBeingWritten()) os.cancel();
    os.close();
    openItems(0);
    Query1->close();
    BloqueiaCabecalho();
    BitBtn1->setEnabled(false);
    setButtonsForWriting(false);
    BitBtn3->setEnabled(true);
    // A closing that waits for its delivery date has disabled this button, so it has to be enabled
    // again before it gets the focus.
    btnnova->setEnabled(true);
    btnnova->setFocus();
}

// After a closing that wrote nothing: the order as it is stored, still
// being altered.
void Tfrmos1::showStoredOrder() {
    Dataset& os = *dmvend->tblos;
    // The number is read before the cancel, which throws away a new record together with its
    // fields.
    const int number = os.fieldByName(u"ORD_NUMERO"_s).asInteger();
    if (orderBeingWritten()) os.cancel();
    // A new order whose saving failed has no stored form to go back to, so the screen is emptied
    // instead.
    if (number <= 0 || !orderStored(*dmvend->juxdados, number)) {
        emptyScreen();
        return;
    }
    os.reopen({{u"ordem"_s, number}});
    os.edit();
    showTotals();
}

// --- form events ---------------------------------------------------------

void Tfrmos1::FormShow() {
    // The program folder is the one the data module started in (gPastaSistema).
    gSatReferen = IniFile(QDir(gPastaSistema).filePath(u"parecf.ini"_s))
                      .readString(u"SAT"_s, u"SATREFEREN"_s, u"N"_s);
    // The shared datasets may still hold an order from another screen, so the desk starts with
    // both closed.
    dmvend->tblos->close();
    dmvend->tblitos->close();
    // The lists of the header show what other terminals registered meanwhile.
    for (Dataset* list : {dmvend->tblempresa, dmvend->tblvendedor, dmvend->tblformas})
        if (list->isActive()) list->refresh();
    refreshOpenOrders();
}

// Runs when the screen becomes active again and decides by Tag what has come back. Tag is cleared
// before the work begins, so a further activation does not repeat it.
void Tfrmos1::FormActivate() {
    DBEdit8->setStyleSheet({});
    if (Tag == 1) {
        Tag = 0;
        NumeroOrdem = 0;
        LiberaCabecalho();
        // A client can be copied only into an order being entered or altered, so without one the
        // choice is dropped.
        if (!orderBeingWritten()) return;
        if (copyClient(*dmvend->tblos, CodigoSelecionado)) {
            // Client 1 is the one each new order starts with. Its history is not loaded, here or
            // in the other places that check for a code above 1.
            if (CodigoSelecionado > 1) reselectHistory();
            DBEdit5->setFocus();
        }
        return;
    }
    if (Tag == 2) {
        Tag = 0;
        showOrder();
        return;
    }
    // Back from a screen opened over an order (a lookup, a registration, the
    // instalment plan): the order stays as the operator left it.
    if (dmvend->tblos->isActive()) return;
    BloqueiaCabecalho();
    LimpaCabecalho();
    btnnova->setFocus();
}

// Loads the order named by NumeroOrdem and leaves it in edit. The search and the list of open
// orders both arrive here through FormActivate with Tag 2.
void Tfrmos1::showOrder() {
    Dataset& os = *dmvend->tblos;
    // An order number that names no stored order empties the screen as 0 does.
    if (NumeroOrdem <= 0 || !orderStored(*dmvend->juxdados, NumeroOrdem)) {
        emptyScreen();
        return;
    }
    os.reopen({{u"ordem"_s, NumeroOrdem}});
    openItems(NumeroOrdem);
    // The shared list of payment forms is moved to the order's own form, since code that reads
    // that list goes by its current row.
    dmvend->tblformas->locate(u"FPG_CODIGO"_s, os.fieldByName(u"ORD_FORMAPG"_s).value());
    // The edit has to come before copyClient, which writes the client's present data into the
    // record.
    os.edit();
    // A closed order keeps its sale, delivery date and receivables until it
    // is closed again.
    if (copyClient(os, os.fieldByName(u"CLI_CODIGO"_s).asInteger(), false)) {
        // The client data just copied is stored at once, and the record is opened for editing
        // again, so cancelling later does not undo that copy.
        os.post();
        os.edit();
        Orcamento = os.fieldByName(u"ORD_STATUS"_s).asString() == QuoteStatus ? u"S"_s : u"N"_s;
        if (os.fieldByName(u"CLI_CODIGO"_s).asInteger() > 1) reselectHistory();
    }
    showTotals();
    // The number is padded to six digits: 123 is shown as 000123.
    label17->setText(QString::number(NumeroOrdem).rightJustified(6, u'0'));
    dblock1->setStyleSheet({});
    // The record is in edit, yet the button reads "&Nova". That is how showListedOrder tells an
    // order merely shown from one being altered, and it lets the operator go on to another.
    setButtonsForWriting(false);
    BitBtn3->setEnabled(true);
    BitBtn4->setEnabled(true);
    dbecliente->setEnabled(true);
    chorca->setEnabled(true);
    editbar->setFocus();
}

// Closing is not refused or questioned: changes not yet saved are cancelled, so the shared dataset
// is not left in the middle of an edit.
bool Tfrmos1::FormCloseQuery() {
    if (orderBeingWritten()) dmvend->tblos->cancel();
    Tag = 0;
    NumeroOrdem = 0;
    return true;
}

// The item line is resolved and posted only when the operator moves on within
// it (Enter, Tab, a click into the items); a button, "Cancelar" or "Sair",
// takes the focus without writing, and a line left for another window waits
// there as typed.
bool Tfrmos1::eventFilter(QObject* watched, QEvent* event) {
    // Just the loss of focus by the code and the unit price is of interest, and the event is
    // passed on in all cases.
    if (event->type() != QEvent::FocusOut || (watched != editbar && watched != dbeunit))
        return Form::eventFilter(watched, event);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return Form::eventFilter(watched, event);
    // Qt has already set the new focus widget when FocusOut arrives, so this is where the focus is
    // going; it is null when it goes nowhere.
    QWidget* next = QApplication::focusWidget();
    const bool movesOn = isVisible() && next && GroupBox2->isAncestorOf(next);
    dispatchReportingErrors([&] {
        // The two boxes differ when the focus leaves the group: a code stays as typed and is not
        // looked up, while the line at the unit price is dropped.
        if (watched == editbar && movesOn) editbarExit();
        else if (watched == dbeunit) movesOn ? dbeunitExit() : dropItemLine();
        return true;
    });
    return Form::eventFilter(watched, event);
}

bool Tfrmos1::FormKeyDown(QKeyEvent& event) {
    bool handled = false;
    dispatchReportingErrors([&] {
        // The result is passed out through handled because the lambda's own value goes to
        // dispatchReportingErrors. If handleKey throws, handled is still false.
        handled = handleKey(event);
        return true;
    });
    return handled;
}

// Keys get their meaning from the control that has the focus. Returning true marks the key as used
// up; false, or the base class's answer, lets it go on.
bool Tfrmos1::handleKey(QKeyEvent& event) {
    QWidget* focus = focusWidget();
    const int key = event.key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (focus == DBMemo1 || focus == DBMemo2 || focus == DBMemo3) return false;  // Enter is a new line there
    if (key == Qt::Key_F5 && focus == dbecliente) {
        BitBtn1Click();
        return true;
    }
    if (key == Qt::Key_F5 && focus == editbar) {
        // The key clicks the button rather than opening the search itself, so the globals are set
        // and reset in one place.
        spd1->click();
        return true;
    }
    if (key == Qt::Key_Escape && (focus == dblock1 || focus == dblforma)) {
        // Escape empties the lookup. For the payment form, dblformaExit puts 1 in an empty field
        // the next time a choice is made.
        static_cast<DBLookupComboBox*>(focus)->clearKey();
        return true;
    }
    if (focus == DBGrid2) {
        if (enter) showListedOrder();
        else if (key == Qt::Key_F8) {
            const QColor colour = QColorDialog::getColor(Qt::white, this);
            // A dialog that was cancelled returns an invalid colour, and the order then keeps the
            // one it has.
            if (colour.isValid()) colourListedOrder(colorToText(colour));
        } else if (key == Qt::Key_F9) colourListedOrder(WindowColorText);
        else return Form::FormKeyDown(event);
        return true;
    }
    // Enter is used up in the history, so it neither moves the focus nor opens the old order.
    if (focus == DBGrid1 && enter) return true;
    if (focus == dbgitens) {
        if (enter) editItem();
        else if (key == Qt::Key_Delete) deleteItem();
        else if (key == Qt::Key_Space) handOverItem();
        else return Form::FormKeyDown(event);
        return true;
    }
    return Form::FormKeyDown(event);
}

// --- header --------------------------------------------------------------

void Tfrmos1::btnnovaClick() {
    // One button does two jobs and its caption tells which: with "&Gravar" it saves the order on
    // the screen, otherwise it starts a new one.
    if (btnnova->text() == u"&Gravar") {
        if (dmvend->tblos->fieldByName(u"RESP_CODIGO"_s).isNull()) {
            dialogs().message(u"Falta o responsável pela manutenção!"_s);
            dblock1->setFocus();
            return;
        }
        // The tests run in this order and stop at the first refusal, so the operator gets one
        // warning, with the focus on the field to correct.
        if (discountRefused() || customerRefused()) return;
        GravaOrdem();
        BitBtn1->setEnabled(false);
        if (dialogs().ask(u"Deseja emitir a OS?"_s, u"Confirmação"_s, DialogButtons::YesNo) == Answer::Yes) {
            // Printing empties the screen itself when it is done, which is why this path returns
            // without calling emptyScreen.
            btnimprimirClick();
            return;
        }
        emptyScreen();
        return;
    }
    Orcamento = u"N"_s;
    LiberaCabecalho();
    Tag = 0;
    Dataset& cliente = *dmvend->tblcliente;
    // A new order starts with client 1. If that client is not stored, the code is still set but
    // the name and CPF are left alone, and customerRefused decides on saving.
    cliente.reopen({{u"cli"_s, 1}});
    Dataset& os = *dmvend->tblos;
    // The dataset is opened for order 0 so that the new record is appended to a set without
    // another order in it.
    os.reopen({{u"ordem"_s, 0}});
    os.append();
    const QDate today = shopToday();
    os.fieldByName(u"ORD_PREVISAO"_s).setValue(today);
    os.fieldByName(u"ORD_HORAPREV"_s).setValue(shopTime().toString(u"hh:mm"_s));
    os.fieldByName(u"CLI_CODIGO"_s).setValue(1);
    if (!cliente.isEmpty()) {
        os.fieldByName(u"ORD_CLIENTE"_s).setValue(cliente.fieldByName(u"CLI_NOME"_s).value());
        os.fieldByName(u"ORD_CPF"_s).setValue(cliente.fieldByName(u"CLI_CPF"_s).value());
    }
    os.fieldByName(u"EMP_CODIGO"_s).setValue(1);
    os.fieldByName(u"ORD_DATA"_s).setValue(today);
    os.fieldByName(u"ORD_STATUS"_s).setValue(u"1"_s);
    openItems(0);
    // The header is unlocked a second time because the record is in Insert only now, and the
    // company box opens in no other state.
    LiberaCabecalho();
    setButtonsForWriting(true);
    // A new order cannot be closed from the button until it is saved; GravaOrdem enables it again.
    BitBtn3->setEnabled(false);
    BitBtn1->setEnabled(true);
    dblempr->setFocus();
}

// Stores the header and takes the screen out of writing mode. It is called by "Gravar" and also by
// the first item entered, which needs the order's number.
void Tfrmos1::GravaOrdem() {
    const int number = saveOrderHeader(*dmvend->tblos);
    setButtonsForWriting(false);
    BitBtn3->setEnabled(true);
    BitBtn4->setEnabled(true);
    BloqueiaCabecalho();
    label17->setText(QString::number(number).rightJustified(6, u'0'));
    // The items are opened under the number just returned, as those of a new order had been opened
    // for order 0.
    openItems(number);
    NumeroOrdem = number;
    // A new order is listed from its first save, by the first item too.
    refreshOpenOrders();
}

void Tfrmos1::BitBtn4Click() {
    if (!orderOnScreen()) return;
    LiberaCabecalho();
    Tag = 0;
    // showOrder leaves the record in edit, so it is opened for editing here only if something has
    // posted or cancelled it since.
    if (!orderBeingWritten()) dmvend->tblos->edit();
    setButtonsForWriting(true);
    dblempr->setEnabled(false);
    BitBtn4->setEnabled(false);
    BitBtn3->setEnabled(true);
    BitBtn1->setEnabled(true);
    DBEdit9->setFocus();
}

void Tfrmos1::BitBtn5Click() {
    // Whether an order was open is noted first, because emptyScreen closes the dataset. Cancelling
    // on an already empty screen then costs no refresh.
    const bool open = dmvend->tblos->isActive();
    emptyScreen();
    if (open) refreshOpenOrders();
}

void Tfrmos1::btnsairClick() { close(); }

void Tfrmos1::dbeclienteExit() {
    if (!orderBeingWritten()) return;
    LiberaCabecalho();
    Dataset& os = *dmvend->tblos;
    const int code = os.fieldByName(u"CLI_CODIGO"_s).asInteger();
    // A true result means that the client was found and copied into the order; otherwise a
    // registration is offered. If the operator declines, the code stays in the field and saving is
    // refused later.
    if (copyClient(os, code)) {
        if (code > 1) reselectHistory();
        DBEdit5->setFocus();
        return;
    }
    if (!mayOfferRegistration(u"Tfrmclirapido"_s, CustomerNotRegistered) ||
        dialogs().ask(u"Cliente Inválido, deseja cadastrar?"_s, u"Cadastro"_s, DialogButtons::YesNo) != Answer::Yes)
        return;
    // Only a customer saved is taken.
    if (openScreen(u"Tfrmclirapido"_s, this, [](Form& quick) { quick.Tag = 3; }) == mrOk)
        os.fieldByName(u"CLI_CODIGO"_s).setValue(dmvend->tblcliente->fieldByName(u"CLI_CODIGO"_s).value());
    dbecliente->setFocus();
}

void Tfrmos1::BitBtn1Click() {
    // Tag 1 has to be set before the search opens: FormActivate takes CodigoSelecionado as the
    // client when this screen is active again.
    Tag = 1;
    openScreen(u"Tfrmccli"_s, this);
}

void Tfrmos1::DBEdit5Exit() {
    if (orderBeingWritten() && dmvend->tblos->fieldByName(u"CLI_CODIGO"_s).asInteger() > 1) reselectHistory();
}

// The company stays the one the "Empresa" box shows: the shared company list
// may stand on any row by now.
void Tfrmos1::dblock1Exit() {
    if (!orderBeingWritten()) return;
    Dataset& os = *dmvend->tblos;
    if (os.fieldByName(u"RESP_CODIGO"_s).isNull()) {
        dialogs().message(u"Falta o responsável pela manutenção!"_s);
        dblock1->setFocus();
    }
}

void Tfrmos1::DBEdit7Exit() {
    if (!orderBeingWritten() && !orderOnScreen()) return;
    // A refused discount has already been reset and the totals shown, so they are worked out here
    // only when it fits.
    if (!discountRefused()) showTotals();
}

// Tells whether the discount was refused, and on refusal also corrects it: with items of 100 a
// discount of 120 is reported, set to 0 and selected for retyping. An order not yet stored has no
// items, so it is checked against 0.
bool Tfrmos1::discountRefused() {
    const int number = orderNumber();
    const Currency items = number > 0 ? itemsTotal(*dmvend->juxdados, number) : Currency();
    Field& discount = dmvend->tblos->fieldByName(u"ORD_DESCONTO"_s);
    if (orderDiscountFits(discount.asCurrency(), items)) return false;
    dialogs().warning(u"O desconto deve ficar entre 0,00 e o valor dos itens (%1)!"_s.arg(money(items)),
                      u"Atenção"_s);
    // The field can be set only in a record being written, and this may be called for an order
    // that is merely shown.
    if (!orderBeingWritten()) dmvend->tblos->edit();
    discount.setValue(Currency());
    showTotals();
    DBEdit7->setFocus();
    DBEdit7->selectAll();
    return true;
}

// An order is stored only for a customer of the register: an unknown code
// kept after "Cliente Inválido, deseja cadastrar?" is refused here.
bool Tfrmos1::customerRefused() {
    if (customerRegistered(*dmvend->juxdados, dmvend->tblos->fieldByName(u"CLI_CODIGO"_s).asInteger())) return false;
    dialogs().warning(UnknownCustomerRefusal::message(), u"Atenção"_s);
    dbecliente->setFocus();
    dbecliente->selectAll();
    return true;
}

void Tfrmos1::dblformaExit() {
    if (!orderBeingWritten()) return;
    Dataset& os = *dmvend->tblos;
    // An emptied choice falls back to form 1, so the lookup and the checks below have a form to
    // work with.
    if (os.fieldByName(u"ORD_FORMAPG"_s).isNull()) os.fieldByName(u"ORD_FORMAPG"_s).setValue(1);
    dmvend->tblformas->locate(u"FPG_CODIGO"_s, os.fieldByName(u"ORD_FORMAPG"_s).value());
    showTotals();
    const PaymentForm form = paymentFormFor(*dmvend->juxdados, os.fieldByName(u"ORD_FORMAPG"_s).asInteger());
    // The client matters only for forms whose credit is "N"; for the others the choice is done
    // here.
    if (form.credit != u"N") return;
    // Client 1 is the default of a new order, so it counts as no client named.
    if (os.fieldByName(u"CLI_CODIGO"_s).asInteger() == 1) {
        dialogs().warning(u"Para esta forma de pagamento é necessário informar o Cliente!"_s, u"Atenção!!!"_s);
        BitBtn1->setFocus();
        return;
    }
    // This is a warning and the form stays chosen. BitBtn3Click makes the same check again and
    // stops the closing there.
    if (customerBlocked(*dmvend->juxdados, os.fieldByName(u"CLI_CODIGO"_s).asInteger())) {
        dialogs().warning(u"Procurar a Administração!"_s, u"Aviso"_s);
        dblforma->setFocus();
    }
}

void Tfrmos1::chorcaClick() {
    if (!orderBeingWritten() && !orderOnScreen()) return;
    Dataset& os = *dmvend->tblos;
    // The click may come on an order that is only shown, so the record is put in edit before its
    // status is set.
    if (!orderBeingWritten()) os.edit();
    const bool quote = chorca->isChecked();
    os.fieldByName(u"ORD_STATUS"_s).setValue(quote ? QuoteStatus : u"0"_s);
    const int number = orderNumber();
    // For a stored order the quote state is written at once, without waiting for "Gravar", and the
    // items are read again. A new order has just the field and the global set.
    if (number > 0) {
        setQuoteState(*dmvend->juxdados, number, quote);
        openItems(number);
    }
    Orcamento = quote ? u"S"_s : u"N"_s;
}

// --- items ---------------------------------------------------------------

void Tfrmos1::editbarEnter() {
    // Puts the line back to where a product code is expected. The amounts keep their figures here;
    // the callers that need them blank clear them separately.
    for (QWidget* w : std::initializer_list<QWidget*>{dbeqtd, dbeunit, dbetot}) w->setEnabled(false);
    pending_->item = {};
}

// Leaving the code stores the header if it is being written, looks the product up and fills the
// line with quantity 1 and the product's price. Nothing of the item is stored until the unit price
// is left.
void Tfrmos1::editbarExit() {
    const QString code = editbar->text().trimmed();
    if (code.isEmpty()) return;
    // The header is stored first, so that a new order has its number.
    if (orderBeingWritten()) {
        if (dmvend->tblos->fieldByName(u"RESP_CODIGO"_s).isNull()) {
            dialogs().message(u"Falta o responsável pela manutenção!"_s);
            dblock1->setFocus();
            return;
        }
        if (customerRefused()) return;
        GravaOrdem();
    }
    const int order = orderNumber();
    if (order <= 0) return;  // items need a stored order
    // BuscaProduto leaves its result in gProCodigo, gProPreco and the shared product dataset, so
    // these are read below before anything else looks up a product.
    if (!BuscaProduto(code, u"V"_s)) {
        if (mayOfferRegistration(u"Tfrmprodrap1"_s, ProductNotRegistered) &&
            dialogs().ask(u"Produto não encontrado, deseja cadastrá-lo?"_s, u"Produto"_s, DialogButtons::YesNo) ==
                Answer::Yes) {
            // The registration screen works on the shared product dataset, which gets its new
            // record before the screen opens. The code to use comes back in TextoSelecionado.
            dmvend->tblproduto->append();
            openScreen(u"Tfrmprodrap1"_s, this);
            editbar->setText(TextoSelecionado);
        }
        Tag = 0;
        editbarEnter();
        // The line does not go on by itself after a registration: the code is looked up again when
        // the operator leaves the box.
        editbar->setFocus();
        return;
    }
    const Dataset& produto = *dmvend->tblproduto;
    // The number is the next one free in this order, which tells this line from others with the
    // same product. The cost comes from the product, not from the operator.
    pending_->item = {order,
                      gProCodigo,
                      nextItemNumber(*dmvend->juxdados, order),
                      produto.fieldByName(u"DESCRICAO"_s).asString(),
                      Currency(1),
                      gProPreco,
                      produto.fieldByName(u"CUSTO"_s).asCurrency()};
    dbeqtd->setValue(Currency(1));
    dbeunit->setValue(gProPreco);
    dbetot->setValue(gProPreco);
    dbeqtd->setEnabled(true);
    dbeunit->setEnabled(true);
    dbeqtd->setFocus();
    dbeqtd->selectAll();  // the quantity typed replaces the one shown
}

void Tfrmos1::dbeunitExit() {
    ServiceItem& item = pending_->item;
    // An order of 0 means there is no line to post, for example when the screen has just been
    // emptied.
    if (item.order <= 0) return;
    // Zero and negative quantities are sent back to the box, and the line stays pending so it can
    // be corrected.
    if (!(dbeqtd->value() > Currency())) {
        dialogs().message(u"A quantidade deve ser maior que zero!"_s);
        dbeqtd->setFocus();
        dbeqtd->selectAll();
        return;
    }
    if (!typedAmountsAccepted({{dbeunit, dbeunit->amount()}})) return;
    // Quantity and price are taken from the boxes only now; the product, number, description and
    // cost are those found when the line was started.
    item.quantity = dbeqtd->value();
    item.unitPrice = dbeunit->value();
    try {
        postServiceItem(*dmvend->juxdados, item);
    } catch (const PaidReceivablesRefusal& refused) {
        dialogs().warning(refused.message(), u"Atenção"_s);
    }
    // The items are read again after a refusal too, so the grid shows what is stored rather than
    // what was typed.
    openItems(item.order);
    // Product and number together find the row, since the same product may stand in the order more
    // than once.
    dmvend->tblitos->locate(QStringList{u"PRO_CODIGO"_s, u"ITE_NITEM"_s}, QVariantList{item.product, item.number});
    endItemLine();
}

// The line given up: nothing of it is written.
void Tfrmos1::dropItemLine() {
    // With no line pending the code box is left alone, so a code typed but not yet looked up is
    // not lost.
    if (pending_->item.order <= 0) return;
    pending_->item = {};
    for (AmountEdit* box : {dbeqtd, dbeunit, dbetot}) {
        box->setValue(std::nullopt);
        box->setEnabled(false);
    }
    editbar->clear();
}

void Tfrmos1::endItemLine() {
    pending_->item = {};
    // The totals come from the stored items, so they are shown after the posting, and the focus
    // returns to the code for the next product.
    showTotals();
    editbar->clear();
    editbarEnter();
    editbar->setFocus();
}

// Loads the highlighted item into the entry line with its own number, so dbeunitExit posts it
// under the same key instead of as a further item.
void Tfrmos1::editItem() {
    Dataset& items = *dmvend->tblitos;
    if (!items.isActive() || items.isEmpty()) return;
    const int product = items.fieldByName(u"PRO_CODIGO"_s).asInteger();
    editbar->setText(QString::number(product));
    BuscaProduto(QString::number(product), u"V"_s);
    const Dataset& produto = *dmvend->tblproduto;
    // Description, quantity and price are those stored with the item, which may differ from the
    // product's present ones. The cost is read from the product, or is 0 if the product dataset is
    // empty.
    pending_->item = {items.fieldByName(u"ORD_NUMERO"_s).asInteger(),
                      product,
                      items.fieldByName(u"ITE_NITEM"_s).asInteger(),
                      items.fieldByName(u"PRO_DESCRICAO"_s).asString(),
                      items.fieldByName(u"ITE_QUANTIDADE"_s).asCurrency(),
                      items.fieldByName(u"ITE_UNITARIO"_s).asCurrency(),
                      produto.isEmpty() ? Currency() : produto.fieldByName(u"CUSTO"_s).asCurrency()};
    dbeqtd->setValue(pending_->item.quantity);
    dbeunit->setValue(pending_->item.unitPrice);
    dbetot->setValue(items.fieldByName(u"ITE_TOTAL"_s).asCurrency());
    dbeqtd->setEnabled(true);
    dbeunit->setEnabled(true);
    dbeqtd->setFocus();
    dbeqtd->selectAll();  // the quantity typed replaces the one shown
}

void Tfrmos1::deleteItem() {
    Dataset& items = *dmvend->tblitos;
    if (!items.isActive() || items.isEmpty()) return;
    if (dialogs().ask(u"Deseja excluir este item?"_s, u"Atenção"_s, DialogButtons::YesNo, DialogIcon::Question,
                      Answer::No) == Answer::Yes) {
        // The order's number is kept because the current row may be gone when the items are opened
        // again.
        const int order = items.fieldByName(u"ORD_NUMERO"_s).asInteger();
        try {
            deleteServiceItem(*dmvend->juxdados, order, items.fieldByName(u"PRO_CODIGO"_s).asInteger(),
                              items.fieldByName(u"ITE_NITEM"_s).asInteger());
        } catch (const PaidReceivablesRefusal& refused) {
            // The refusal brings its own reason, so it is caught ahead of the general case, which
            // shows one fixed message.
            dialogs().warning(refused.message(), u"Atenção"_s);
        } catch (const std::exception&) {
            dialogs().warning(u"A exclusão não pode ser efetuada!"_s, u"Erro!!!"_s);
        }
        // Read again whether or not the deletion went through, so the grid agrees with the
        // database.
        openItems(order);
    }
    showTotals();
}

void Tfrmos1::handOverItem() {
    Dataset& items = *dmvend->tblitos;
    if (!items.isActive() || items.isEmpty()) return;
    if (dialogs().ask(u"Deseja baixar este produto?"_s, u"Atender O.S."_s, DialogButtons::YesNo, DialogIcon::Question,
                      Answer::No) != Answer::Yes)
        return;
    // The row is remembered by its position and set again after the refresh, so the operator can
    // go on down the list with Space.
    const int row = items.currentRow();
    toggleHandOver(*dmvend->juxdados, items.fieldByName(u"ORD_NUMERO"_s).asInteger(),
                   items.fieldByName(u"PRO_CODIGO"_s).asInteger(), items.fieldByName(u"ITE_NITEM"_s).asInteger(),
                   shopNow());
    items.refresh();
    items.setCurrentRow(row);
}

// --- open orders -----------------------------------------------------------

void Tfrmos1::showListedOrder() {
    // The state alone would not do: an order merely shown is in edit as well. The caption
    // "&Gravar" marks the one that is really being entered or altered.
    if (orderBeingWritten() && btnnova->text() == u"&Gravar") {
        dialogs().warning(u"Conclua a O.S. que está na tela antes de visualizar uma outra!"_s, u"Atenção"_s);
        btnnova->setFocus();
        return;
    }
    if (!query3->isActive() || query3->isEmpty()) return;
    NumeroOrdem = query3->fieldByName(u"ORD_NUMERO"_s).asInteger();
    Tag = 2;
    // This screen is already active, so FormActivate is called directly. The order then loads by
    // the same path as one chosen in the search.
    FormActivate();
}

void Tfrmos1::colourListedOrder(const QString& colourText) {
    if (!query3->isActive() || query3->isEmpty()) return;
    // The colour is written straight to the order's row, apart from the dataset on the screen. The
    // refresh is what makes the new colour appear.
    dmvend->juxdados->execute(u"update ordemserv set ord_cor = :cor where ord_numero = :ord"_s,
                              {{u"cor"_s, colourText}, {u"ord"_s, query3->fieldByName(u"ORD_NUMERO"_s).value()}});
    query3->refresh();
}

void Tfrmos1::BitBtn2Click() {
    openScreen(u"Tfrmpgto"_s, this);
    DBGrid2->setFocus();
}

void Tfrmos1::btnprocurarClick() {
    Tag = 2;
    // The search hands the order back in NumeroOrdem; FormActivate shows it
    // when this screen is active again.
    if (!openScreen(u"Tfrmedos"_s, this)) Tag = 0;
    refreshOpenOrders();
}

// --- closing -------------------------------------------------------------

void Tfrmos1::BitBtn3Click() {
    Dataset& os = *dmvend->tblos;
    // Closes the order in stages. The payment form and client are checked first. A missing
    // delivery date is proposed and the method ends, so a second press goes on. Then come the
    // remaining checks, the question about instalments, the writing in one transaction and the
    // print. A return before the transaction means that no closing has been written.
    if (!orderOnScreen() && !orderBeingWritten()) {
        dialogs().warning(u"A OS precisa estar na tela para ser fechada!"_s, u"Atenção!"_s);
        return;
    }
    const PaymentForm form = paymentFormFor(*dmvend->juxdados, os.fieldByName(u"ORD_FORMAPG"_s).asInteger());
    // The check made in dblformaExit is repeated here, where it does stop the closing, as the form
    // or the client may have changed since.
    if (form.credit == u"N" && customerBlocked(*dmvend->juxdados, os.fieldByName(u"CLI_CODIGO"_s).asInteger())) {
        dialogs().warning(u"Procurar a Administração!"_s, u"Aviso"_s);
        dblforma->setFocus();
        return;
    }
    const QDate delivered = os.fieldByName(u"ORD_ENTREGUE"_s).asDate();
    // A date before 2000 counts as missing, like an empty field: 30/12/1899 brings the proposal,
    // 01/01/2000 is accepted.
    if (!delivered.isValid() || delivered < QDate(2000, 1, 1)) {
        dialogs().warning(u"Preencha a data de entrega!"_s, u"Atenção"_s);
        LiberaCabecalho();
        Tag = 0;
        // What the operator typed (a discount, a client) stays: the closing
        // that follows stores it, as the labels show it.
        if (!orderBeingWritten()) os.edit();
        os.fieldByName(u"ORD_ENTREGUE"_s).setValue(shopToday());
        showTotals();
        setButtonsForWriting(true);
        // Until the order is closed, "Gravar" and "Alterar" are disabled, which leaves the closing
        // button to store the order with the date proposed.
        btnnova->setEnabled(false);
        BitBtn4->setEnabled(false);
        BitBtn3->setEnabled(true);
        DBEdit8->setFocus();
        DBEdit8->selectAll();  // a date typed replaces the one proposed
        return;
    }
    if (os.fieldByName(u"RESP_CODIGO"_s).isNull()) {
        dialogs().message(u"Falta o responsável pela manutenção!"_s);
        dblock1->setFocus();
        return;
    }
    if (discountRefused() || customerRefused()) return;
    try {
        // A sale already cancelled stops the closing before the operator is asked for a plan.
        refuseCancelledSale(*dmvend->juxdados, orderNumber());
    } catch (const CancelledDocumentRefusal& refused) {
        return refuseClosing(refused.message());
    }
    btnnova->setEnabled(true);
    // A form "Sem Caixa" makes no receivable: there is no plan to ask for.
    const bool wantsPlan = formTakesMoney(form.credit) &&
                           dialogs().ask(u"Deseja lançar as parcelas de pagamento?"_s, u"Contas a receber"_s,
                                         DialogButtons::YesNo) == Answer::Yes;
    // The plan is agreed before anything is written; then the header's
    // changes, the order, its sale and its receivables are written together:
    // nothing when the closing fails or is refused.
    QList<PlanRow> plan;
    ClosedDocument document;
    int number = 0;
    try {
        // The plan screen waits for the operator, so it comes before the transaction starts and no
        // transaction stays open in the meantime.
        if (wantsPlan) plan = agreeInstalmentPlan(form);
        TransactionGuard transaction(*dmvend->juxdados);
        // saveOrderHeader needs a record being written, and an order that is only shown may not be
        // in edit.
        if (!orderBeingWritten()) os.edit();
        number = saveOrderHeader(os);
        document = closeServiceOrder(*dmvend->juxdados, number, delivered, form, plan, currentTill());
        // The commit is the last step, so an exception from the saving or the closing goes past it
        // and reaches the handlers below with nothing committed.
        transaction.commit();
    } catch (const PaidReceivablesRefusal& refused) {
        return refuseClosing(refused.message());
    } catch (const CancelledDocumentRefusal& refused) {
        return refuseClosing(refused.message());
    } catch (...) {
        // Any other failure first puts the stored order back on the screen, then goes on to the
        // caller as it was.
        showStoredOrder();
        throw;
    }
    NumeroOrdem = number;
    // A new order's rows were opened for order 0: the closed order is read
    // by its number, for the print that may follow.
    os.reopen({{u"ordem"_s, number}});
    showTotals();
    refreshOpenOrders();
    if (dialogs().ask(u"Deseja emitir a OS?"_s, u"Confirmação"_s, DialogButtons::YesNo) == Answer::Yes)
        btnimprimirClick();
    else emptyScreen();
    // Both answers leave an empty screen, as printing clears it too, and the buttons go back to
    // their normal state.
    Tag = 0;
    setButtonsForWriting(false);
    BitBtn3->setEnabled(true);
}

// A closing refused wrote nothing: the order as stored, and why.
void Tfrmos1::refuseClosing(const QString& message) {
    // The stored order is shown before the message, so what stands behind the dialog is already
    // what was kept.
    showStoredOrder();
    dialogs().warning(message, u"Atenção"_s);
}

// The instalment plan of what closing the order would leave owed, as the
// plan screen hands it back; none when nothing is owed or the operator did
// not confirm one (the closing then writes the single receivable).
QList<PlanRow> Tfrmos1::agreeInstalmentPlan(const PaymentForm& form) {
    Dataset& os = *dmvend->tblos;
    // The plan reads the form the order is closed with from the shared forms.
    Dataset& forms = *dmvend->tblformas;
    if (!forms.isActive()) forms.open();
    // The list is placed on the form being closed with, as another screen may have left it on a
    // different row.
    forms.locate(u"FPG_CODIGO"_s, form.code);
    // The amount takes the discount from the record on the screen, which may not have been saved
    // yet.
    const Currency owed =
        owedOnClosing(*dmvend->juxdados, orderNumber(), os.fieldByName(u"ORD_DESCONTO"_s).asCurrency());
    if (!(owed > Currency())) return {};
    // The screen is owned here and destroyed on return, so the plan has to be read from it before
    // this method ends.
    std::unique_ptr<Form> screen(createScreen(u"Tfrmparcelas"_s));
    if (!screen) return {};
    if (auto* amount = screen->findChild<AmountEdit*>(u"CurrencyEdit1"_s)) amount->setValue(owed);
    gLiberado = 1;  // a plan screen that confirms nothing hands back 1
    screen->showModal(this);
    // Anything but 0 counts as not confirmed, and an empty plan is returned.
    if (gLiberado != 0) return {};
    // The rows arrive as a dynamic property. If it is not set, or holds another type, the result
    // is an empty list.
    return screen->property("parcelas").value<QList<PlanRow>>();
}

// --- prints --------------------------------------------------------------

void Tfrmos1::print(const QString& layout, bool lockHeader) {
    // Saves pending changes, previews the order in the given layout and leaves the screen empty.
    // The argument lockHeader decides only whether the list of open orders is refreshed
    // afterwards.
    Dataset& os = *dmvend->tblos;
    if (!os.isActive()) {
        dialogs().warning(u"A OS precisa estar na tela para ser impressa!"_s, u"Atenção!"_s);
        return;
    }
    // An order being altered is saved before printing, so it has to pass the client check first;
    // an order merely read does not.
    if (orderBeingWritten() && customerRefused()) return;
    // A new order prints once it is saved.
    if (os.state() == Dataset::State::Insert) {
        dialogs().warning(u"Grave a OS antes de imprimi-la!"_s, u"Atenção!"_s);
        btnnova->setFocus();
        return;
    }
    // The number and the company are read before emptyScreen closes the dataset and sets
    // NumeroOrdem to 0.
    const int number = orderNumber();
    EmpresaOrcamento = os.fieldByName(u"EMP_CODIGO"_s).asInteger();
    if (orderBeingWritten()) saveOrderHeader(os);
    Tag = 0;
    NumeroOrdem = number;
    if (number > 0) previewServiceOrder(layout, number, this);
    emptyScreen();
    if (lockHeader) refreshOpenOrders();
}

// The three buttons differ in layout and in refreshing the open orders, which the cost print
// leaves as they are.
void Tfrmos1::btnimprimirClick() { print(u"Tfrmordem"_s, true); }
void Tfrmos1::BitBtn6Click() { print(u"Tfrmoscusto"_s, false); }
void Tfrmos1::BitBtn7Click() { print(u"Tfrmordembob"_s, true); }
