/*
 * Collects the filters of the receivables listing and turns them into a text report. The
 * constructor makes and lays out the fields, FormShow loads the three lists from the database, and
 * btnimprimirClick copies the state of the screen into a ListingFilter and a ListingHeading. The
 * report is given a writer that opens the rows itself and prints either the detailed listing or
 * the totals by payment form. Escape goes to the lists first and to the base form only when they
 * did not use it.
 */
#include "finance/statements/frmrchq.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "finance/statements/receivableslisting.h"
#include "finance/statements/reportfilters.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace {

// Looked up through dmvend on each call, so dmvend and its zcon must exist before the screen is
// shown or prints.
Connection& listingDb() { return *dmvend->zcon; }

}  // namespace

// createPeriod, createClientChoice and createPrintButtons come before the layout because the grid
// below takes fields this class does not declare, such as edtdata1, edtcodigo and btnpesquisa.
Tfrmrchq::Tfrmrchq(QWidget* parent) : ClientReportForm(parent) {
    setWindowTitle(u"Relação de Lançamentos"_s);
    auto* grid = new QGridLayout(this);
    createPeriod();
    rbvencimento = make<QRadioButton>(this, u"rbvencimento"_s, u"Vencimento"_s);
    rbemissao = make<QRadioButton>(this, u"rbemissao"_s, u"Emissão"_s);
    rbrecebimento = make<QRadioButton>(this, u"rbrecebimento"_s, u"Recebimento"_s);
    rbexecucao = make<QRadioButton>(this, u"rbexecucao"_s, u"Execução"_s);
    rbreceber = make<QRadioButton>(this, u"rbreceber"_s, u"Receber"_s);
    rbrecebidas = make<QRadioButton>(this, u"rbrecebidas"_s, u"Recebidas"_s);
    const QString hint = u"ESC para limpar a cidade, a empresa e a forma de pagamento"_s;
    cmbcidade = createChoiceList(u"cmbcidade"_s, hint);
    cmbempresa = createChoiceList(u"cmbempresa"_s, hint);
    cmbforma = createChoiceList(u"cmbforma"_s, hint);
    createClientChoice();
    chkcliente = make<QCheckBox>(this, u"chkcliente"_s, u"Quebrar por Cliente"_s);
    chkresumo = make<QCheckBox>(this, u"chkresumo"_s, u"Resumo por Forma de Pagamento (Recebidas)"_s);
    chkrecebimento = make<QCheckBox>(this, u"chkrecebimento"_s, u"Classificar por data de Recebimento"_s);
    chkoriginal = make<QCheckBox>(this, u"chkoriginal"_s, u"Original na venda"_s);
    createPrintButtons(u"&Imprimir"_s);

    int row = 0;
    grid->addWidget(new QLabel(u"Data Inicial"_s, this), row, 0);
    grid->addWidget(edtdata1, row, 1);
    grid->addWidget(new QLabel(u"Data Final"_s, this), row, 2);
    grid->addWidget(edtdata2, row++, 3);
    // The two sets of radio buttons need separate boxes: under one parent all six would exclude
    // each other, and choosing "Recebidas" would undo the choice of date. Index 0 makes the due
    // date the first choice here, and "Receber" in the next box.
    grid->addWidget(
        radioChoices(this, u"Filtrar pela data de "_s, {rbvencimento, rbemissao, rbrecebimento, rbexecucao}, 0), row++,
        0, 1, 5);
    grid->addWidget(radioChoices(this, u"Contas a"_s, {rbreceber, rbrecebidas}, 0), row++, 0, 1, 5);
    // The label and its list share a row, so row moves on only with the second addWidget.
    for (auto [label, list] : {std::pair{u"Cidade"_s, cmbcidade}, std::pair{u"Empresa"_s, cmbempresa},
                               std::pair{u"Forma de Pagto"_s, cmbforma}}) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(list, row++, 1, 1, 4);
    }
    grid->addWidget(new QLabel(u"Cliente"_s, this), row, 0);
    grid->addWidget(edtcodigo, row, 1);
    grid->addWidget(btnpesquisa, row, 2);
    grid->addWidget(lblnome, row++, 3, 1, 2);
    grid->addWidget(chkcliente, row, 0, 1, 2);
    grid->addWidget(chkresumo, row++, 2, 1, 3);
    grid->addWidget(chkrecebimento, row, 0, 1, 2);
    grid->addWidget(chkoriginal, row++, 2, 1, 3);
    grid->addLayout(printButtonRow(), row++, 0, 1, 5);
    auto* status = make<QStatusBar>(this, u"StatusBar1"_s);
    // Padded to two digits: terminal 3 shows as "03".
    status->addPermanentWidget(
        new QLabel(u"Terminal: "_s + QString::number(gTerminal).rightJustified(2, u'0'), status));
    grid->addWidget(status, row, 0, 1, 5);
    grid->setColumnStretch(4, 1);

    connectClientChoice(Picker::Modal);
    setKeyPreview(true);
    setEnterAsTab(true);
}

// The lists are cleared and read again each time this runs, so an earlier choice in them goes back
// to the empty item.
void Tfrmrchq::FormShow() { fillCityCompanyAndFormChoices(listingDb(), cmbcidade, cmbempresa, cmbforma); }

void Tfrmrchq::btnimprimirClick() {
    ListingFilter filter;
    filter.from = edtdata1->date();
    filter.to = edtdata2->date();
    // The due date is the fallback: rbvencimento is not tested, it is what remains when the other
    // three are off.
    filter.dateField = rbemissao->isChecked()       ? ListingDate::Issue
                       : rbrecebimento->isChecked() ? ListingDate::Payment
                       : rbexecucao->isChecked()    ? ListingDate::Execution
                                                    : ListingDate::Due;
    filter.received = rbrecebidas->isChecked();
    // The empty first item of a list gives no value here, and the query then gets no condition for
    // that field.
    filter.city = chosenCode(cmbcidade);
    filter.company = chosenCode(cmbempresa);
    filter.paymentForm = chosenCode(cmbforma);
    filter.client = typedClient(edtcodigo);
    filter.formOfTheSale = chkoriginal->isChecked();
    filter.byClient = chkcliente->isChecked();
    filter.byPaymentDate = chkrecebimento->isChecked();

    ListingHeading heading;
    heading.printedAt = shopNow();
    heading.paymentForm = filter.paymentForm ? cmbforma->currentText() : QString();
    // The company with the lowest code. It is read even when a company was chosen, because
    // EmpresaRelatorio takes it in both cases.
    const QString firstCompany =
        listingDb().value(u"select first 1 emp_descricao from empresa order by emp_empresa"_s).toString();
    heading.company = filter.company ? cmbempresa->currentText() : firstCompany;
    DataInicialRelatorio = filter.from.toString(u"dd/MM/yyyy"_s);
    DataFinalRelatorio = filter.to.toString(u"dd/MM/yyyy"_s);
    EmpresaRelatorio = firstCompany;

    Tag = 1;
    TextReport report = receivablesReport();
    const bool summary = chkresumo->isChecked();
    // The writer holds filter, heading and summary by reference, so it must not run after this
    // method returns. ListingEntries is made inside it because its rows can be read only once:
    // each run of the writer opens a new cursor and starts again from the first row.
    report.setWriter([&](TextReport& out) {
        ListingEntries entries(listingDb(), filter);
        if (summary) printPaymentFormSummary(out, listingDb(), entries, filter, heading);
        else printReceivablesListing(out, entries, filter, heading);
    });
    sendTextReport(report, u"Contas a Receber"_s);
}

// True means that the key was used up on the lists; any other key follows the base form's
// handling.
bool Tfrmrchq::FormKeyDown(QKeyEvent& event) {
    if (clearedOnEscape(event, {cmbcidade, cmbempresa, cmbforma})) return true;
    return Form::FormKeyDown(event);
}
