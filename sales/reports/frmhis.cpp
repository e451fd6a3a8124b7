/*
 * Shows the service orders of one client, newest first, with the details of the current one, and
 * opens the warranty terms for a chosen order. A client comes from a code typed in Edit1 or from
 * the modeless client screen through CodigoSelecionado; both ways go through openClient, which
 * fills Query1. The rest hangs on focus: entering Edit1 closes the list, going from Edit1 to the
 * grid loads it, and leaving the second date inside the form can open the terms. A change to the
 * tab order or to a setFocus call therefore changes what the form does.
 */
#include "sales/reports/frmhis.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbtext.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Value of Tag from the click on BitBtn1 until the form is next activated; with 0 an activation
// has nothing to fetch.
constexpr int WaitingForClient = 1;

DBText* textOf(DataSource* source, const QString& field, QWidget* parent) {
    auto* text = new DBText(source, field, parent);
    text->setFrameShape(QFrame::StyledPanel);
    text->setMinimumWidth(120);
    return text;
}

DBMemo* memoOf(DataSource* source, const QString& field, QWidget* parent) {
    auto* memo = new DBMemo(parent);
    memo->setDataSource(source);
    memo->setDataField(field);
    memo->setReadOnly(true);
    return memo;
}

}  // namespace

Tfrmhis::Tfrmhis(QWidget* parent) : Form(parent) {
    setObjectName(u"frmhis"_s);
    setWindowTitle(u"Histórico de Serviços por Cliente"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    Edit1->setValidator(new QIntValidator(0, 999999999, Edit1));
    Edit1->setMaximumWidth(90);
    Edit2 = make<QLineEdit>(this, u"Edit2"_s);
    Edit2->setReadOnly(true);
    Edit2->setFocusPolicy(Qt::NoFocus);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"..."_s);
    BitBtn1->setFocusPolicy(Qt::NoFocus);
    BitBtn1->setFixedWidth(32);

    Query1 = new Dataset(dmvend->juxdados.get(), this);
    Query1->setObjectName(u"Query1"_s);
    // The subselect must give one row even if a fun_codigo exists in several companies. It prefers
    // the order's own company: for an order of company 2 and employees in 1 and 2, iif yields 1
    // and 0, so company 2 comes first; with employees in 1 and 3 both yield 1 and the lower
    // emp_codigo wins.
    Query1->setSql(
        u"select o.*, (select first 1 f.fun_nome from funcionario f where f.fun_codigo = o.resp_codigo"
        u" order by iif(f.emp_codigo = o.emp_codigo, 0, 1), f.emp_codigo) as fun_nome"
        u" from ordemserv o where o.cli_codigo = :cli"
        u" order by o.ord_data desc, o.ord_numero desc"_s);
    Query1->defineField(u"ORD_NUMERO"_s).setDisplayFormat(u"000000"_s);
    DataSource1 = new DataSource(Query1, this);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setColumns({{u"ORD_DATA"_s, u"Data"_s, 90}, {u"ORD_EQUIPAMENTO"_s, u"Equipamento"_s, 240}});

    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    DBText1 = textOf(DataSource1, u"ORD_NUMERO"_s, Panel1);
    DBText2 = textOf(DataSource1, u"ORD_EQUIPAMENTO"_s, Panel1);
    DBText3 = textOf(DataSource1, u"FUN_NOME"_s, Panel1);
    DBText4 = textOf(DataSource1, u"ORD_ENTREGUE"_s, Panel1);
    DBMemo1 = memoOf(DataSource1, u"ORD_DIAGNOSTICO"_s, Panel1);
    DBMemo2 = memoOf(DataSource1, u"ORD_SOLUCAO"_s, Panel1);
    DBMemo3 = memoOf(DataSource1, u"ORD_OBS"_s, Panel1);
    auto* details = new QVBoxLayout(Panel1);
    details->setContentsMargins(0, 0, 0, 0);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(u"O.S"_s, Panel1), 0, 0);
    top->addWidget(DBText1, 1, 0);
    top->addWidget(new QLabel(u"Equipamento"_s, Panel1), 0, 1);
    top->addWidget(DBText2, 1, 1);
    top->setColumnStretch(1, 1);
    details->addLayout(top);
    details->addWidget(new QLabel(u"Diagnóstico"_s, Panel1));
    details->addWidget(DBMemo1);
    details->addWidget(new QLabel(u"Solução"_s, Panel1));
    details->addWidget(DBMemo2);
    details->addWidget(new QLabel(u"Observações"_s, Panel1));
    details->addWidget(DBMemo3);
    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel(u"Responsável pela Manutenção"_s, Panel1), 0, 0);
    bottom->addWidget(DBText3, 1, 0);
    bottom->addWidget(new QLabel(u"Data da Saída"_s, Panel1), 0, 1);
    bottom->addWidget(DBText4, 1, 1);
    bottom->setColumnStretch(0, 1);
    details->addLayout(bottom);

    MaskEdit1 = new MaskEdit(u"99/99/9999"_s, this);
    MaskEdit1->setObjectName(u"MaskEdit1"_s);
    MaskEdit2 = new MaskEdit(u"99/99/9999"_s, this);
    MaskEdit2->setObjectName(u"MaskEdit2"_s);
    Panel2 = new QGroupBox(this);
    Panel2->setObjectName(u"Panel2"_s);
    FieldRows dates(Panel2);
    dates.row(u"Início da Garantia"_s, MaskEdit1).beside(u"Fim da Garantia"_s, MaskEdit2);
    Panel2->hide();

    BitBtn2 = make<QPushButton>(this, u"BitBtn2"_s, u"&Sair"_s);
    BitBtn3 = make<QPushButton>(this, u"BitBtn3"_s, u"&Termo de Garantia"_s);

    auto* client = new QHBoxLayout;
    client->addWidget(new QLabel(u"Cliente"_s, this));
    client->addWidget(Edit1);
    client->addWidget(BitBtn1);
    client->addWidget(Edit2, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(DBGrid1, 2);
    body->addWidget(Panel1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(client);
    layout->addLayout(body, 1);
    layout->addWidget(Panel2);
    layout->addLayout(buttons);
    // Enter acts as Tab, so this puts the grid right after the code; that is the one move on which
    // Edit1Exit runs.
    setTabOrder(Edit1, DBGrid1);

    connect(qApp, &QApplication::focusChanged, this, &Tfrmhis::focusMoved);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrmhis::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Form::close);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrmhis::BitBtn3Click);
    move(0, 0);
    resize(920, 600);
}

Tfrmhis::~Tfrmhis() = default;

// Tag is cleared first so that later activations do not load the client again. Edit1 gets the code
// before the grid gets the focus, because a move from Edit1 to the grid looks up whatever Edit1
// holds.
void Tfrmhis::FormActivate() {
    if (Tag != WaitingForClient) return;
    Tag = 0;
    if (!openClient(CodigoSelecionado)) return;
    Edit1->setText(QString::number(CodigoSelecionado));
    DBGrid1->setFocus();
}

bool Tfrmhis::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape) {
        if (Edit1->hasFocus()) {
            close();
            return true;
        }
        if (MaskEdit1->hasFocus() || MaskEdit2->hasFocus()) {
            // Hiding the panel takes the focus from MaskEdit2 and so runs MaskEdit2Exit; the flag
            // must be set before leaveDates for that exit to open nothing. Leaving MaskEdit1 has
            // no such effect, hence false for it.
            datesEscaped_ = MaskEdit2->hasFocus();
            leaveDates();
            return true;
        }
    }
    // Another key in the second date means the user is at work there again, so the next exit
    // counts.
    if (MaskEdit2->hasFocus()) datesEscaped_ = false;
    return Form::FormKeyDown(event);
}

// The order of the tests matters: on a move from MaskEdit2 to Edit1, Edit1Enter has closed the
// orders before MaskEdit2Exit looks, so no terms open. The null target that comes when the
// application loses the focus does not count as leaving the dates.
void Tfrmhis::focusMoved(QWidget* from, QWidget* to) {
    if (to == Edit1) Edit1Enter();
    if (from == Edit1 && to == DBGrid1) Edit1Exit();
    if (from == MaskEdit2 && to != nullptr && isAncestorOf(to)) MaskEdit2Exit();
}

void Tfrmhis::Edit1Enter() {
    Query1->setFiltered(false);
    Panel2->hide();
    Query1->close();
}

// Points the shared tblcliente at one client by replacing its SQL. With no such client it returns
// false and leaves Edit2 and Query1 as they were.
bool Tfrmhis::openClient(int code) {
    Dataset& clients = *dmvend->tblcliente;
    clients.close();
    clients.setSql(u"select * from cliente where cli_codigo = :cli_codigo"_s);
    clients.setParam(u"cli_codigo"_s, code);
    clients.open();
    if (clients.isEmpty()) return false;
    Edit2->setText(clients.fieldByName(u"CLI_NOME"_s).asString());
    openOrders(code);
    return true;
}

// The filter set by BitBtn3Click holds one order number and would hide the new client's orders, so
// it is dropped before the query opens again.
void Tfrmhis::openOrders(int client) {
    Query1->close();
    Query1->setFiltered(false);
    Query1->setParam(u"cli"_s, client);
    Query1->open();
}

// Empty text converts to 0 and is looked up like a typed code. On failure the focus returns to
// Edit1, which runs Edit1Enter and closes the list.
bool Tfrmhis::Edit1Exit() {
    if (openClient(Edit1->text().trimmed().toInt())) return true;
    Edit2->clear();
    dialogs().warning(u"Cliente não cadastrado"_s, u"Atenção"_s);
    Edit1->setFocus();
    return false;
}

void Tfrmhis::BitBtn1Click() {
    Tag = WaitingForClient;
    if (!openScreenModeless(u"Tfrmccli"_s)) Tag = 0;
}

void Tfrmhis::BitBtn3Click() {
    if (!Query1->isActive() || Query1->isEmpty()) {
        dialogs().warning(u"Escolha a ordem de serviço: digite o cliente e tecle Enter para listar as suas ordens."_s,
                          u"Atenção"_s);
        Edit1->setFocus();
        return;
    }
    // The number is copied now because the filter is asked about other records too, where
    // ORD_NUMERO is a different one.
    const QVariant order = Query1->fieldByName(u"ORD_NUMERO"_s).value();
    Query1->setFilter([order](const Dataset& orders) { return orders.fieldByName(u"ORD_NUMERO"_s).value() == order; });
    Query1->setFiltered(true);
    Panel2->show();
    MaskEdit1->setFocus();
}

// Giving the focus to Edit1 also runs Edit1Enter, which drops the one-order filter and closes the
// list.
void Tfrmhis::leaveDates() {
    Panel2->hide();
    Edit1->setFocus();
}

// Client and company are taken from the order the filter left, and the dates pass as the typed
// text; the opened form finds the four values as properties by name.
void Tfrmhis::MaskEdit2Exit() {
    if (datesEscaped_ || !Panel2->isVisible() || !Query1->isActive() || Query1->isEmpty()) return;
    const int client = Query1->fieldByName(u"CLI_CODIGO"_s).asInteger();
    const int company = Query1->fieldByName(u"EMP_CODIGO"_s).asInteger();
    openScreen(u"Tfrmtermo"_s, this, [&](Form& terms) {
        terms.setProperty("cliente", client);
        terms.setProperty("empresa", company);
        terms.setProperty("inicio", MaskEdit1->text());
        terms.setProperty("fim", MaskEdit2->text());
    });
}
