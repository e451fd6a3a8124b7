/*
 * Runs the window where the user selects clients by period and filters, marks the ones wanted and
 * prints their complete statements. btnselecionarClick loads the entries and derives the client
 * list from them; toggleCurrent and chooseAll change only the marks, and showClients redraws the
 * table from that list. btnimprimirClick prints from the loaded lists without reading the period's
 * entries again, so a selection has to come first. Output goes either to the page report or to the
 * roll, depending on chkbobina.
 */
#include "finance/statements/frmextcompleto.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/textreportoutput.h"
#include "finance/receipts/receiptoutput.h"
#include "finance/statements/reportfilters.h"
#include "finance/statements/statementroll.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "reportkit/printout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Page numbers go on from one print to the next while the program runs.
int completePrintedPages = 0;

// Looks dmvend up at each call, so the data module must exist by the time the form is shown,
// selects or prints.
Connection& completeStatementDb() { return *dmvend->zcon; }

}  // namespace

// The create calls inherited from ClientReportForm come before the layout code, which places
// edtdata1, edtcodigo and the other inherited widgets in the grid.
Tfrmextcompleto::Tfrmextcompleto(QWidget* parent) : ClientReportForm(parent) {
    setWindowTitle(u"Extrato de Contas de Clientes"_s);
    auto* grid = new QGridLayout(this);
    createPeriod();
    cmbempresa = createChoiceList(u"cmbempresa"_s, u"ESC para limpar a empresa"_s);
    createClientChoice();
    rbvencimento = make<QRadioButton>(this, u"rbvencimento"_s, u"Vencimento"_s);
    rbvenda = make<QRadioButton>(this, u"rbvenda"_s, u"Venda"_s);
    rbfiltrovencto = make<QRadioButton>(this, u"rbfiltrovencto"_s, u"Vencimento"_s);
    rbfiltroemissao = make<QRadioButton>(this, u"rbfiltroemissao"_s, u"Emissão"_s);
    rbfiltrorecebimento = make<QRadioButton>(this, u"rbfiltrorecebimento"_s, u"Recebimento"_s);
    chkzero = make<QCheckBox>(this, u"chkzero"_s, u"Ignorar saldo zero"_s);
    chkpagina = make<QCheckBox>(this, u"chkpagina"_s, u"Clientes por página"_s);
    chkprodutos = make<QCheckBox>(this, u"chkprodutos"_s, u"Sem os produtos"_s);
    chkbobina = make<QCheckBox>(this, u"chkbobina"_s, u"Imprimir em Bobina"_s);
    chkresumo = make<QCheckBox>(this, u"chkresumo"_s, u"Sem Resumo"_s);
    cmbtipo = make<QComboBox>(this, u"cmbtipo"_s);
    // The order matters: filter() turns the position into the billing kind, so the first three
    // entries stand for 1, 2 and 3 and the last one for no restriction.
    cmbtipo->addItems({u"NF-e"_s, u"SAT CF-e"_s, u"Não Faturar"_s, u"Todos"_s});
    cmbtipo->setCurrentIndex(3);
    btnselecionar = make<QPushButton>(this, u"btnselecionar"_s, u"Se&lecionar"_s);
    chktodos = make<QCheckBox>(this, u"chktodos"_s, u"Selecionar todos"_s);
    edtbusca = make<QLineEdit>(this, u"edtbusca"_s);
    grdclientes = make<QTableWidget>(this, u"grdclientes"_s);
    grdclientes->setColumnCount(2);
    grdclientes->setHorizontalHeaderLabels({u"Código"_s, u"Nome"_s});
    grdclientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdclientes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdclientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdclientes->verticalHeader()->hide();
    grdclientes->horizontalHeader()->setStretchLastSection(true);
    grdclientes->setStyleSheet(u"QTableWidget { background: black; }"_s);
    createPrintButtons(u"Clique aqui para imprimir"_s);

    int row = 0;
    grid->addWidget(new QLabel(u"Data Inicial"_s, this), row, 0);
    grid->addWidget(edtdata1, row, 1);
    grid->addWidget(new QLabel(u"Data Final"_s, this), row, 2);
    grid->addWidget(edtdata2, row++, 3);
    grid->addWidget(new QLabel(u"Empresa"_s, this), row, 0);
    grid->addWidget(cmbempresa, row++, 1, 1, 3);
    grid->addWidget(new QLabel(u"Cliente"_s, this), row, 0);
    grid->addWidget(edtcodigo, row, 1);
    grid->addWidget(btnpesquisa, row, 2);
    grid->addWidget(lblnome, row++, 3);
    grid->addWidget(radioChoices(this, u"Ordenar por"_s, {rbvencimento, rbvenda}, 1), row++, 0, 1, 4);
    grid->addWidget(
        radioChoices(this, u"Filtrar pela data de "_s, {rbfiltrovencto, rbfiltroemissao, rbfiltrorecebimento}, 1),
        row++, 0, 1, 4);
    grid->addWidget(chkzero, row, 0, 1, 2);
    grid->addWidget(chkpagina, row++, 2, 1, 2);
    grid->addWidget(chkprodutos, row, 0, 1, 2);
    grid->addWidget(chkbobina, row++, 2, 1, 2);
    grid->addWidget(chkresumo, row++, 0, 1, 2);
    grid->addWidget(new QLabel(u"Tipo de Faturamento"_s, this), row, 0);
    grid->addWidget(cmbtipo, row++, 1);
    grid->addWidget(btnselecionar, row, 0);
    grid->addWidget(chktodos, row, 1);
    grid->addWidget(edtbusca, row++, 2, 1, 2);
    grid->addWidget(grdclientes, row++, 0, 1, 4);
    // The row counter has already moved past the client list, so row - 1 is the list's row; it
    // takes the spare height when the window grows.
    grid->setRowStretch(row - 1, 1);
    grid->addLayout(printButtonRow(), row, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    connectHandler(btnselecionar, &QPushButton::clicked, this, &Tfrmextcompleto::btnselecionarClick);
    connectClientChoice(Picker::Modeless);
    // clicked fires for the user's clicks and not for setChecked, so btnselecionarClick can reset
    // the box without changing the marks, and has to call chooseAll itself when it wants them
    // changed.
    connectHandler(chktodos, &QCheckBox::clicked, this, &Tfrmextcompleto::chooseAll);
    connectHandler(edtbusca, &QLineEdit::textEdited, this, &Tfrmextcompleto::findName);
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(760, 720);
}

// The null arguments stand for the city and payment form lists, which this window does not have.
void Tfrmextcompleto::FormShow() { fillCityCompanyAndFormChoices(completeStatementDb(), nullptr, cmbempresa, nullptr); }

// Reads the controls afresh at each call. With no radio button checked, the order falls back to
// the sale date and the period to the entry date.
CompleteFilter Tfrmextcompleto::filter() const {
    CompleteFilter filter;
    filter.from = edtdata1->date();
    filter.to = edtdata2->date();
    filter.company = chosenCode(cmbempresa);
    filter.client = typedClient(edtcodigo);
    filter.order = rbvencimento->isChecked() ? StatementOrder::Due : StatementOrder::Sale;
    filter.dateField = rbfiltrovencto->isChecked()        ? StatementDate::Due
                       : rbfiltrorecebimento->isChecked() ? StatementDate::Payment
                                                          : StatementDate::Entry;
    // Positions 0, 1 and 2 give 1, 2 and 3, and position 3 gives 0 for all. With nothing selected
    // the position is -1, which also comes out as 0.
    filter.billingKind = cmbtipo->currentIndex() < 3 ? cmbtipo->currentIndex() + 1 : 0;
    filter.byCode = gTela == u"PGM"_s;
    return filter;
}

void Tfrmextcompleto::btnselecionarClick() {
    // Unticked first, since the new list starts with the marks from the client register and not
    // with everything chosen.
    chktodos->setChecked(false);
    entries_ = completeStatementEntries(completeStatementDb(), filter());
    clients_ = statementClients(entries_);
    // A client typed in by code is wanted for certain, so it is marked even if its register says
    // it gets no statement.
    if (filter().client) {
        chktodos->setChecked(true);
        chooseAll(true);
    }
    showClients();
    // Puts the focus in the list so that Space toggles clients at once; FormKeyDown ignores that
    // key elsewhere.
    grdclientes->setFocus();
}

// Rebuilds all the cells, keeping table row i in step with clients_[i], which toggleCurrent and
// findName rely on. The current row is read before the row count changes, because shrinking the
// table can move it.
void Tfrmextcompleto::showClients() {
    const int current = grdclientes->currentRow();
    grdclientes->setRowCount(int(clients_.size()));
    for (int i = 0; i < clients_.size(); ++i) {
        const StatementClient& client = clients_[i];
        const QStringList cells{QString::number(client.code), client.name};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Chosen clients in lime, the others in white, on black.
            item->setForeground(client.chosen ? QColor(0, 255, 0) : QColor(Qt::white));
            item->setBackground(Qt::black);
            // The table takes ownership of the item and deletes the one it replaces, so nothing
            // has to be freed on a redraw.
            grdclientes->setItem(i, column, item);
        }
    }
    // Row 7 of a list now five long becomes row 4, and -1 for no row becomes 0. The list must not
    // be empty here, because the upper bound would then be -1, below the lower one.
    if (!clients_.isEmpty()) grdclientes->selectRow(std::clamp(current, 0, int(clients_.size()) - 1));
}

void Tfrmextcompleto::toggleCurrent() {
    const int current = grdclientes->currentRow();
    // The current row is -1 when the table has none, as before the first selection.
    if (current < 0 || current >= clients_.size()) return;
    clients_[current].chosen = !clients_[current].chosen;
    showClients();
}

void Tfrmextcompleto::chooseAll(bool chosen) {
    for (StatementClient& client : clients_) client.chosen = chosen;
    showClients();
}

// Goes to the first name that begins with the typed text. The text is put in upper case but the
// names are compared as stored; without a match the selection stays where it was.
void Tfrmextcompleto::findName(const QString& text) {
    const QString start = text.trimmed().toUpper();
    for (int i = 0; i < clients_.size(); ++i)
        if (clients_[i].name.startsWith(start)) {
            grdclientes->selectRow(i);
            return;
        }
}

void Tfrmextcompleto::btnimprimirClick() {
    Tag = 1;
    const CompleteFilter chosen = filter();
    // Takes the settled clients out of clients_ itself, so unticking the box later does not bring
    // them back; only a new selection does.
    if (chkzero->isChecked()) {
        dropSettledClients(completeStatementDb(), clients_, entries_, chosen);
        showClients();
    }
    // Without a chosen company the parameter is null and coalesce compares emp_empresa with
    // itself, so the company with the lowest code is taken.
    const ResultSet company = completeStatementDb().query(
        u"select first 1 emp_descricao, emp_endereco, emp_bairro, emp_telefone, emp_email, emp_fantasia from empresa "
        "where emp_empresa = coalesce(:emp, emp_empresa) order by emp_empresa"_s,
        {{u"emp"_s, chosen.company ? QVariant(*chosen.company) : QVariant()}});
    // The roll takes its heading from emp_fantasia and emp_telefone, columns 5 and 3 of the query.
    // This branch returns before the page report, so the page counter does not move and the boxes
    // for pages and summary have no effect.
    if (chkbobina->isChecked()) {
        const RollCompany roll = company.rows.isEmpty() ? RollCompany{}
                                                        : RollCompany{company.rows.front()[5].toString(),
                                                                      company.rows.front()[3].toString()};
        writeReceiptText(
            programPorts(), gBobina,
            statementRoll(completeStatementDb(), entries_, clients_, chosen, roll, !chkprodutos->isChecked()), 1,
            false);
        return;
    }
    CompanyHeading heading;
    heading.printedAt = shopNow();
    if (!company.rows.isEmpty()) {
        const QVariantList& row = company.rows.front();
        // The whole struct is replaced, so the print time set above is passed through again; left
        // out, it would be reset. With no company row the heading keeps just that time.
        heading = {row[0].toString(), row[1].toString(), row[2].toString(),
                   row[3].toString(), row[4].toString(), heading.printedAt};
    }
    TextReport report = receivablesReport();
    // The three boxes fill CompleteLayout by position: client per page, without products, without
    // summary.
    printCompleteStatement(report, completeStatementDb(), entries_, clients_, chosen,
                           {chkpagina->isChecked(), chkprodutos->isChecked(), chkresumo->isChecked()}, heading,
                           completePrintedPages);
    sendTextReport(report, u"Contas a Receber"_s);
}

// F5 and Space act only when the client code or the list has the focus. Returning false otherwise
// lets Space still be typed in the search box.
bool Tfrmextcompleto::FormKeyDown(QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_F11:
        btnselecionarClick();
        return true;
    case Qt::Key_F5:
        if (!edtcodigo->hasFocus()) return false;
        btnpesquisa->click();
        return true;
    case Qt::Key_Space:
        if (!grdclientes->hasFocus()) return false;
        toggleCurrent();
        return true;
    default:
        return clearedOnEscape(event, {cmbempresa}) || Form::FormKeyDown(event);
    }
}
