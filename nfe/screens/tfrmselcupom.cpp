/*
 * Lists sales of a period, optionally of one customer, and lets the operator mark them for a joint
 * note. The shared state is the dataset dmvend->tblcupom: AbreLista() fills it, the grid shows it
 * through dtscupom, and MarcaCupom() and MarcaTodos() write the mark into its rows. Focus changes
 * drive the customer lookup and the query, and Space in the grid drives the marking. The two
 * closing buttons only set SelecaoConfirmada; neither touches the marks.
 */
#include "nfe/screens/tfrmselcupom.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "nfe/screens/vendafaturada.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Stands in ONF_NOTA where an invoice number would, so it has to lie outside the range
// notaEmitida() accepts. The SQL of listaDeCupons() repeats the number as a literal and has to
// change with it.
const int Marca = 99999999;

// A sale another note invoices, or cancelled, is not offered; one still
// marked is, so that its mark can be taken off.
QString listaDeCupons(bool doCliente) {
    // The period is half open: data2 itself is excluded. The left join keeps sales without a
    // receivable; distinct folds receivables with the same ctr_banco into one row, while differing
    // ones still give the sale several rows. The :cli parameter exists only with doCliente, so the
    // caller must bind it under the same condition.
    return u"select distinct o.emp_codigo, o.orc_numero, o.onf_nota, o.orc_pedido, o.onf_cupom, o.onf_chsat, "
           "o.orc_data, o.cli_codigo, o.orc_nome, o.onf_total, r.ctr_banco as nota from orcamento o "
           "left join receber r on r.emp_codigo = o.emp_codigo and r.orc_numero = o.orc_numero "
           "where o.orc_data >= :data1 and o.orc_data < :data2 and (o.onf_nota = 0 or o.onf_nota is null or "
           "o.onf_nota = 99999999) and o.orc_datacancel is null and (o.onf_nota = 99999999 or not "_s +
           VendaComNotaViva(u"o"_s) + u")"_s + (doCliente ? u" and o.cli_codigo = :cli"_s : QString()) +
           u" order by o.orc_data, o.orc_pedido"_s;
}

// Whether the sale of the list's current row is invoiced by a note of Shift+F9.
bool faturadaPorOutra(const Dataset& lista) {
    return NotaQueFaturou(*dmvend->juxdados, lista.fieldByName(u"EMP_CODIGO"_s).asInteger(),
                          lista.fieldByName(u"ORC_NUMERO"_s).asInteger())
        .has_value();
}

// True for 1 to 99999998; 0 and the mark itself do not count as issued.
bool notaEmitida(int nota) { return nota >= 1 && nota <= Marca - 1; }

RowColors marcadoEmVermelho(const DatasetRow& row) {
    // A null ONF_NOTA converts to 0 and so stays uncoloured.
    if (row.value(u"ONF_NOTA"_s).toInt() == Marca) return {{}, QColor(Qt::red)};
    return {};
}

Dataset& cupons() { return *dmvend->tblcupom; }

}  // namespace

Tfrmselcupom::Tfrmselcupom(QWidget* parent) : Form(parent) {
    setObjectName(u"frmselcupom"_s);
    setWindowTitle(u"Seleção de Cupons Fiscais para Emissão de Nota de Acompanhamento"_s);
    // FormKeyDown() has to see the Space typed while DBGrid1 holds the focus.
    setKeyPreview(true);
    setEnterAsTab(true);
    dtscupom = new DataSource(dmvend->tblcupom, this);

    auto* raiz = new QVBoxLayout(this);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(u"Cliente"_s, this));
    edcliente = make<QLineEdit>(this, u"edcliente"_s);
    edcliente->setMaximumWidth(90);
    filtro->addWidget(edcliente);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"..."_s);
    // Without focus of its own, the button does not take it from edcliente when clicked, so
    // focusMoved() does not look up a half-typed code.
    BitBtn1->setFocusPolicy(Qt::NoFocus);
    filtro->addWidget(BitBtn1);
    lblnome = make<QLabel>(this, u"lblnome"_s);
    filtro->addWidget(lblnome, 1);
    filtro->addWidget(new QLabel(u"Período"_s, this));
    eddata1 = make<QDateEdit>(this, u"eddata1"_s, shopToday().addDays(-30));
    filtro->addWidget(eddata1);
    filtro->addWidget(new QLabel(u"Até"_s, this));
    eddata2 = make<QDateEdit>(this, u"eddata2"_s, shopToday());
    filtro->addWidget(eddata2);
    for (QDateEdit* d : {eddata1, eddata2}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    raiz->addLayout(filtro);

    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, dtscupom);
    DBGrid1->setColumns({{u"NOTA"_s, u"Nota"_s, 80},
                         {u"ORC_PEDIDO"_s, u"Pedido"_s, 80},
                         {u"ONF_CUPOM"_s, u"Cupom"_s, 80},
                         {u"ORC_DATA"_s, u"Emissão"_s, 90},
                         {u"CLI_CODIGO"_s, u"Cliente"_s, 70},
                         {u"ORC_NOME"_s, u"Nome"_s, 330},
                         {u"ONF_TOTAL"_s, u"Total"_s, 100}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setRowColoring(marcadoEmVermelho);
    raiz->addWidget(DBGrid1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnconfirmar = make<QPushButton>(this, u"btnconfirmar"_s, u"Confirmar"_s);
    btndesistir = make<QPushButton>(this, u"btndesistir"_s, u"Desistir"_s);
    botoes->addWidget(btnconfirmar);
    botoes->addWidget(btndesistir);
    raiz->addLayout(botoes);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(
        new QLabel(u"ESPAÇO para selecionar cupom a cupom  ou SHIFT + ESPAÇO para selecionar todos"_s, StatusBar1), 1);
    raiz->addWidget(StatusBar1);
    resize(960, 560);

    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmselcupom::BitBtn1Click);
    connectHandler(btnconfirmar, &QPushButton::clicked, this, &Tfrmselcupom::btnconfirmarClick);
    connectHandler(btndesistir, &QPushButton::clicked, this, &Tfrmselcupom::btndesistirClick);
    // The signal reports focus changes of the whole application, which is why focusMoved() first
    // checks where the focus went.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmselcupom::focusMoved);
}

Tfrmselcupom::~Tfrmselcupom() = default;

void Tfrmselcupom::FormActivate() {
    // Tag is 1 only after BitBtn1Click() asked for a customer. Any other activation must leave the
    // typed code alone.
    if (Tag != 1) return;
    Tag = 0;
    edcliente->setText(QString::number(CodigoSelecionado));
    edcliente->setFocus();
}

void Tfrmselcupom::FormClose(CloseAction& action) { action = CloseAction::Free; }

void Tfrmselcupom::focusMoved(QWidget* from, QWidget* to) {
    // Ignores the focus leaving the application (to is null) or going to another window, such as a
    // message box. Otherwise merely switching windows would trigger the lookup.
    if (!to || !isAncestorOf(to)) return;
    if (from == edcliente)
        dispatchReportingErrors([this] {
            edclienteExit();
            return true;
        });
    else if (from == eddata2 && to == DBGrid1)
        dispatchReportingErrors([this] {
            // Only the step from the second date straight into the grid runs the query; entering
            // the grid from elsewhere keeps the rows as they are.
            AbreLista();
            return true;
        });
}

void Tfrmselcupom::BitBtn1Click() {
    Tag = 1;
    openScreen(u"Tfrmccli"_s, this);
    // If opening the screen already led to an activation, Tag is back at 0 and this call does
    // nothing; otherwise it takes over the chosen code.
    FormActivate();
}

// Checks the code and shows the customer's name, nothing more; AbreLista() reads the text of
// edcliente itself. An empty field is accepted, since it means all customers.
void Tfrmselcupom::edclienteExit() {
    const QString texto = edcliente->text().trimmed();
    if (texto.isEmpty()) return;
    bool numero = false;
    const int codigo = texto.toInt(&numero);
    if (!numero) {
        dialogs().ask(u"Código de cliente inválido!"_s, u"Cadastro"_s, DialogButtons::Ok, DialogIcon::Error);
        return;
    }
    Dataset& cliente = *dmvend->tblcliente;
    cliente.close();
    cliente.setSql(u"select * from cliente where cli_codigo = :cli"_s);
    cliente.setParam(u"cli"_s, codigo);
    cliente.open();
    if (cliente.isEmpty())
        dialogs().ask(u"Cliente não encontrado!"_s, u"Cadastro"_s, DialogButtons::Ok, DialogIcon::Error);
    else lblnome->setText(cliente.fieldByName(u"CLI_NOME"_s).asString());
}

void Tfrmselcupom::AbreLista() {
    const QString texto = edcliente->text().trimmed();
    Dataset& lista = cupons();
    lista.close();
    // A former run may have bound :cli, which the SQL for all customers does not contain.
    lista.clearParams();
    lista.setSql(listaDeCupons(!texto.isEmpty()));
    // The list is a join, so the write is spelled out: only onf_nota of the sale is stored, found
    // by the key values the row had before the edit.
    lista.setModifySql(
        u"update orcamento set onf_nota = :ONF_NOTA where emp_codigo = :OLD_EMP_CODIGO and orc_numero = :OLD_ORC_NUMERO"_s);
    lista.setParam(u"data1"_s, QDateTime(eddata1->date(), QTime()));
    // One day is added because the query excludes the upper bound: with 10 March chosen, the limit
    // is 11 March at midnight, and a sale of 10 March at 18:00 is still listed. An unset QTime
    // counts as midnight.
    lista.setParam(u"data2"_s, QDateTime(eddata2->date().addDays(1), QTime()));
    if (!texto.isEmpty()) lista.setParam(u"cli"_s, texto.toInt());
    lista.open();
    lista.first();
}

void Tfrmselcupom::MarcaCupom() {
    Dataset& lista = cupons();
    if (!lista.isActive() || lista.isEmpty()) return;
    Field& nota = lista.fieldByName(u"ONF_NOTA"_s);
    const bool marcado = nota.asInteger() == Marca;
    // The lookup for another note is made only for unmarked rows, so a sale invoiced elsewhere
    // after it was marked can still be unmarked.
    if (notaEmitida(nota.asInteger()) || (!marcado && faturadaPorOutra(lista))) {
        dialogs().message(u"Já existe uma nota emitida para este cupom!"_s);
        return;
    }
    lista.edit();
    // Unmarking writes 0 even where the field was null before; listaDeCupons() treats both alike.
    nota.setValue(marcado ? 0 : Marca);
    lista.post();
}

// Only sets marks and never removes one, so repeating it is harmless. Unlike MarcaCupom() it
// passes over invoiced sales without a message. The walk moves the list's own cursor and leaves it
// at the end.
void Tfrmselcupom::MarcaTodos() {
    Dataset& lista = cupons();
    if (!lista.isActive()) return;
    for (lista.first(); !lista.eof(); lista.next()) {
        Field& nota = lista.fieldByName(u"ONF_NOTA"_s);
        if (notaEmitida(nota.asInteger()) || faturadaPorOutra(lista)) continue;
        lista.edit();
        nota.setValue(Marca);
        lista.post();
    }
}

void Tfrmselcupom::btnconfirmarClick() {
    SelecaoConfirmada = 1;
    close();
}

void Tfrmselcupom::btndesistirClick() {
    // Marks posted before this stay in orcamento; the 0 only tells the caller that the selection
    // was not confirmed.
    SelecaoConfirmada = 0;
    close();
}

bool Tfrmselcupom::FormKeyDown(QKeyEvent& event) {
    if (QApplication::focusWidget() == DBGrid1 && event.key() == Qt::Key_Space) {
        const bool todos = event.modifiers() & Qt::ShiftModifier;
        dispatchReportingErrors([&] {
            if (todos) MarcaTodos();
            else MarcaCupom();
            return true;
        });
        return true;
    }
    return Form::FormKeyDown(event);
}
