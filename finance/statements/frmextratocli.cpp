/*
 * Collects the filters for the simple client statement and prints it in one step, with no list of
 * clients to choose from in between. btnimprimirClick, also reached by F11, turns the controls
 * into a StatementFilter and a heading, then gives the report a writer that reads the entries and
 * prints them. The constructor builds the controls and FormShow fills the city, company and
 * payment form lists.
 */
#include "finance/statements/frmextratocli.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "finance/statements/clientstatement.h"
#include "finance/statements/reportfilters.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Page numbers go on from one print to the next while the program runs.
int printedPages = 0;

// Follows the data module's connection at each call, so dmvend has to be there before the form is
// shown or prints.
Connection& statementDb() { return *dmvend->zcon; }

}  // namespace

Tfrmextratocli::Tfrmextratocli(QWidget* parent) : ClientReportForm(parent) {
    setWindowTitle(u"Extrato de Contas de Clientes"_s);
    auto* grid = new QGridLayout(this);
    createPeriod();
    const QString hint = u"ESC para limpar a cidade, a empresa e categoria"_s;
    cmbcidade = createChoiceList(u"cmbcidade"_s, hint);
    cmbempresa = createChoiceList(u"cmbempresa"_s, hint);
    cmbforma = createChoiceList(u"cmbforma"_s, hint);
    createClientChoice();
    rbvencimento = make<QRadioButton>(this, u"rbvencimento"_s, u"Vencimento"_s);
    rbvenda = make<QRadioButton>(this, u"rbvenda"_s, u"Venda"_s);
    rbfiltrovencto = make<QRadioButton>(this, u"rbfiltrovencto"_s, u"Vencimento"_s);
    rbfiltroemissao = make<QRadioButton>(this, u"rbfiltroemissao"_s, u"Emissão"_s);
    rbfiltrorecebimento = make<QRadioButton>(this, u"rbfiltrorecebimento"_s, u"Recebimento"_s);
    chkcreditos = make<QCheckBox>(this, u"chkcreditos"_s, u"Com Créditos Antecipados"_s);
    chkomitir = make<QCheckBox>(this, u"chkomitir"_s, u"Omitir contas pagas"_s);
    // Paid accounts are left out unless the user unticks this.
    chkomitir->setChecked(true);
    chkfaturados = make<QCheckBox>(this, u"chkfaturados"_s, u"Somente Faturados"_s);
    // Decided once, from the value gTela has when the window is created; a later change of gTela
    // does not show or hide the box.
    chkfaturados->setVisible(gTela == u"PGM"_s);
    createPrintButtons(u"&Imprimir"_s);

    int row = 0;
    // Adds a label and its field and moves on to the next row. It shares the row counter with the
    // code below, so the order of the calls is the order on the screen.
    auto labelled = [&](const QString& label, QWidget* field, int span = 3) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row++, 1, 1, span);
    };
    labelled(u"Data Inicial"_s, edtdata1, 1);
    labelled(u"Data Final"_s, edtdata2, 1);
    labelled(u"Cidade"_s, cmbcidade);
    labelled(u"Empresa"_s, cmbempresa);
    labelled(u"Forma Pagto"_s, cmbforma);
    grid->addWidget(new QLabel(u"Cliente"_s, this), row, 0);
    grid->addWidget(edtcodigo, row, 1);
    grid->addWidget(btnpesquisa, row, 2);
    grid->addWidget(lblnome, row++, 3);
    grid->addWidget(radioChoices(this, u"Ordenar por"_s, {rbvencimento, rbvenda}, 1), row++, 0, 1, 4);
    grid->addWidget(
        radioChoices(this, u"Filtrar pela data de "_s, {rbfiltrovencto, rbfiltroemissao, rbfiltrorecebimento}, 1),
        row++, 0, 1, 4);
    grid->addWidget(chkcreditos, row, 0, 1, 2);
    grid->addWidget(chkomitir, row, 2, 1, 2);
    // The row above was not advanced after its second box, so the counter is raised before use
    // here and for the buttons.
    grid->addWidget(chkfaturados, ++row, 0, 1, 2);
    grid->addLayout(printButtonRow(), ++row, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    connectClientChoice(Picker::Modal);
    setKeyPreview(true);
    setEnterAsTab(true);
}

void Tfrmextratocli::FormShow() { fillCityCompanyAndFormChoices(statementDb(), cmbcidade, cmbempresa, cmbforma); }

// An empty choice leaves its filter unset. With neither order button checked the statement goes by
// sale date, and with no date button checked the period applies to the entry date.
void Tfrmextratocli::btnimprimirClick() {
    StatementFilter filter;
    filter.from = edtdata1->date();
    filter.to = edtdata2->date();
    filter.city = chosenCode(cmbcidade);
    filter.company = chosenCode(cmbempresa);
    filter.paymentForm = chosenCode(cmbforma);
    filter.client = typedClient(edtcodigo);
    filter.order = rbvencimento->isChecked() ? StatementOrder::Due : StatementOrder::Sale;
    filter.dateField = rbfiltrovencto->isChecked()        ? StatementDate::Due
                       : rbfiltrorecebimento->isChecked() ? StatementDate::Payment
                                                          : StatementDate::Entry;
    filter.advanceCredits = chkcreditos->isChecked();
    filter.omitPaid = chkomitir->isChecked();
    // A hidden box never counts, whatever its state, so the restriction can apply only where the
    // user can see it.
    filter.billedOnly = chkfaturados->isVisible() && chkfaturados->isChecked();

    StatementHeading heading;
    heading.printedAt = shopNow();
    // Carries its own separator, so it can be appended as it is and adds nothing when no city is
    // chosen.
    const QString city = filter.city ? u" - "_s + cmbcidade->currentText() : QString();
    if (filter.company) {
        heading.company = cmbempresa->currentText() + city;
    } else {
        // With no company chosen the heading takes the name of the company with the lowest code,
        // marked as covering all. For a company A and a city B it reads "A - Todas - B", or "A -
        // Todas" without a city; had A been chosen, it would be "A - B".
        heading.company =
            statementDb().value(u"select first 1 emp_descricao from empresa order by emp_empresa"_s).toString() +
            (filter.city ? u" - Todas"_s + city : u" - Todas"_s);
    }
    Tag = 1;
    TextReport report = receivablesReport();
    // The entries are created inside the writer, so each time it runs it starts from a new
    // StatementEntries. It captures the filter and heading by reference; both are declared before
    // the report and so outlive it, an order to keep when moving this code.
    report.setWriter([&](TextReport& out) {
        StatementEntries entries(statementDb(), filter);
        printClientStatement(out, statementDb(), entries, filter, heading, printedPages);
    });
    sendTextReport(report, u"Contas a Receber"_s);
}

// F11 prints here, while in the complete statement's window it only selects. Escape is offered to
// the three lists first, and a key they do not use goes on to the base form.
bool Tfrmextratocli::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_F11) {
        btnimprimirClick();
        return true;
    }
    if (clearedOnEscape(event, {cmbcidade, cmbempresa, cmbforma})) return true;
    return Form::FormKeyDown(event);
}
