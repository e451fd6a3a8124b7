/*
 * Lists customers in a dataset of its own and hands the chosen code back through
 * CodigoSelecionado. Typing moves through the loaded list or, with gPesqCli at L, runs a query at
 * each change; the radio group and F3 replace the list with a search result. Accepting sets the
 * code and mrOk, ignoring sets mrCancel. The registration paths work on the shared tblcliente and
 * reread this list afterwards.
 */
#include "masterdata/frmccli.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/ui/charcase.h"
#include "masterdata/customersearch.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbtext.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screens.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// S in CLI_SITUACAO marks a blocked customer; the register's "Bloqueado" box is bound to the same
// column. The first colour of the pair stays unset.
RowColors blockedInRed(const DatasetRow& row) {
    if (row.value(u"CLI_SITUACAO"_s).toString() == u"S") return {{}, QColor(Qt::red)};
    return {};
}

}  // namespace

Tfrmccli::Tfrmccli(QWidget* parent) : Form(parent), tblccli(new Dataset(dmvend->zcon.get(), this)) {
    // A picker made later takes the pointer over, which is why the destructor tests it before
    // clearing.
    frmccli = this;
    setWindowTitle(u"Consulta Clientes"_s);
    resize(1260, 502);
    setKeyPreview(true);
    source_ = new DataSource(tblccli, this);

    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    layout->addLayout(search);
    auto* label = new QLabel(u"Cliente"_s, this);
    search->addWidget(label);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    label->setBuddy(Edit1);
    search->addWidget(Edit1, 1);
    connectHandler(Edit1, &QLineEdit::textChanged, this, &Tfrmccli::Edit1Change);
    setUpperCase(Edit1);
    // The position of an item becomes its CustomerSearch value through the cast in
    // RadioGroup1Click, so these captions must keep the order of that enum.
    RadioGroup1 = make<RadioGroup>(
        this, u"RadioGroup1"_s, u"Pesquisar por"_s,
        QStringList{u"[F2] Endereço"_s, u"CPF"_s, u"Telefone"_s, u"Bairro"_s, u"Parte do Nome"_s, u"Fantasia"_s});
    RadioGroup1->setColumns(6);
    layout->addWidget(RadioGroup1);
    connectHandler(RadioGroup1, &RadioGroup::itemChosen, this, &Tfrmccli::RadioGroup1Click);

    dbgccli = make<DBGrid>(this, u"dbgccli"_s, source_);
    dbgccli->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgccli->setColumns({{u"CLI_CODIGO"_s, u"Código"_s, 60},
                         {u"CLI_NOME"_s, u"Nome"_s, 220},
                         {u"CLI_FANTASIA"_s, u"Nome Fantasia"_s, 110},
                         {u"CLI_TELEFONE"_s, u"Telefone"_s, 110},
                         {u"CLI_ENDERECO"_s, u"Endereço"_s, 180},
                         {u"CLI_ENDNUMERO"_s, u"Número"_s, 60},
                         {u"CLI_BAIRRO"_s, u"Bairro"_s, 110},
                         {u"CLI_CPF"_s, u"CPF"_s, 125},
                         {u"CID_NOME"_s, u"Cidade"_s, 210},
                         {u"CID_ESTADO"_s, u"UF"_s, 30}});
    dbgccli->setRowColoring(blockedInRed);
    connectHandler(dbgccli, &QAbstractItemView::doubleClicked, this, &Tfrmccli::btnaceitarClick);
    layout->addWidget(dbgccli, 1);

    auto* observation = new DBText(source_, u"CLI_OBSV"_s, this);
    QFont bold = observation->font();
    bold.setBold(true);
    observation->setFont(bold);
    layout->addWidget(observation);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btnaceitar = make<QPushButton>(this, u"btnaceitar"_s, u"&Aceitar"_s);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"&Cadastrar"_s);
    btnignorar = make<QPushButton>(this, u"btnignorar"_s, u"&Ignorar"_s);
    for (QPushButton* button : {btnaceitar, BitBtn1, btnignorar}) buttons->addWidget(button);
    connectHandler(btnaceitar, &QPushButton::clicked, this, &Tfrmccli::btnaceitarClick);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmccli::BitBtn1Click);
    connectHandler(btnignorar, &QPushButton::clicked, this, &Tfrmccli::btnignorarClick);

    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->addWidget(new QLabel(this), 1);
    StatusBar1->addWidget(new QLabel(u"F5 - para cadastro resumido de clientes"_s, this), 1);
    layout->addWidget(StatusBar1);
}

Tfrmccli::~Tfrmccli() {
    // Cleared only while it still points here; otherwise the end of this window would hide a newer
    // picker from the quick entry.
    if (frmccli == this) frmccli = nullptr;
}

void Tfrmccli::FormShow() {
    // The whole file name is compared, extension included and letter case ignored: "balcao" hides
    // the button, "balcao.exe" does not.
    if (QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper() == u"BALCAO") BitBtn1->hide();
    // With gPesqCli at L the full list is not read, and the grid stays empty until a search runs.
    if (gPesqCli != u"L") openAllCustomers(*tblccli);
}

void Tfrmccli::FormActivate() {
    BitBtn1->setEnabled(true);
    // Reset on each activation, so a window left in another way than by accepting leaves 0, which
    // CustomerRegister::FormActivate takes as no choice.
    CodigoSelecionado = 0;
    Edit1->setFocus();
}

void Tfrmccli::Edit1Change() {
    const QString text = Edit1->text();
    // Emptying the box leaves the list, and the row it stands on, as they are.
    if (text.isEmpty()) return;
    if (gPesqCli == u"L") {
        openCustomerList(*tblccli, CustomerSearch::NamePart, text.trimmed());
        return;
    }
    if (!tblccli->isActive()) return;
    bool whole = false;
    const int code = text.toInt(&whole);
    // A whole number other than zero is sought as a code, the rest as a name: "120" goes to
    // CLI_CODIGO, "120 A" to CLI_NOME. Digits beyond the int range fail toInt and so count as a
    // name as well.
    if (whole && code != 0) tblccli->locate(u"CLI_CODIGO"_s, code);
    else tblccli->locate(u"CLI_NOME"_s, text, {true, true});
}

void Tfrmccli::RadioGroup1Click(int item) {
    // A negative index stands for no search and must not reach the cast below.
    if (item < 0) return;
    const QString box = Edit1->text();
    const SearchWords words = splitSearchWords(box);
    // Stored before the query, so the quick entry can start from the address and number just
    // looked for. Typing and F3 do not change them.
    EnderecoPesquisa = words.address;
    NumeroPesquisa = words.number;
    const auto search = CustomerSearch(item);
    openCustomerList(*tblccli, search, searchText(search, box));
    Edit1->setFocus();
}

// Searches by part of the name whatever gPesqCli holds. The text goes in untrimmed, unlike in
// Edit1Change.
void Tfrmccli::nameContains() { openCustomerList(*tblccli, CustomerSearch::NamePart, Edit1->text()); }

void Tfrmccli::btnaceitarClick() {
    // Without a row to take, nothing happens and the window stays open.
    if (!tblccli->isActive() || tblccli->isEmpty()) return;
    CodigoSelecionado = tblccli->fieldByName(u"CLI_CODIGO"_s).asInteger();
    setModalResult(mrOk);
    // The modal result matters only to a modal run; shown otherwise, the window has to close
    // itself.
    if (!isShowingModal()) close();
}

void Tfrmccli::btnignorarClick() {
    setModalResult(mrCancel);
    if (!isShowingModal()) close();
}

void Tfrmccli::BitBtn1Click() {
    // Refused before the shared customer moves.
    const QString registerScreen = gTipoLoja == u"RECO" ? u"TFrmClientes"_s : u"TFrmClientes1"_s;
    if (!screenMayOpen(registerScreen)) return;
    Dataset& customer = *dmvend->tblcliente;
    customer.close();
    // The register starts on the customer highlighted here; a closed or empty list gives code 0.
    customer.setParam(
        u"cli"_s, tblccli->isActive() && !tblccli->isEmpty() ? tblccli->fieldByName(u"CLI_CODIGO"_s).asInteger() : 0);
    customer.open();
    openScreen(registerScreen, this);
    // Runs the query again, so that changes made in the register show in the list.
    tblccli->close();
    tblccli->open();
}

// An empty SQL means that no list was loaded yet, as can happen with gPesqCli at L, and the full
// list is read. Otherwise the last query runs again, and the customer is found only if it covers
// them: after a search by "Bairro", a new customer from another district is not listed.
void Tfrmccli::moveToCustomer(int code) {
    if (tblccli->sql().isEmpty()) openAllCustomers(*tblccli);
    else {
        tblccli->close();
        tblccli->open();
    }
    tblccli->locate(u"CLI_CODIGO"_s, code);
}

// Only store type LOCA takes the saved customer up, first into the open document and then as the
// current row. The other types open the short form and refresh the list, leaving the choice to the
// operator.
void Tfrmccli::shortRegistration() {
    if (gTipoLoja != u"LOCA") {
        openScreen(u"Tfrmcliresu"_s, this);
        if (tblccli->isActive()) tblccli->refresh();
        Edit1->setFocus();
        return;
    }
    // Given up, the quick entry leaves the customer row on whichever customer
    // was loaded before: only a saved one is taken.
    if (openScreen(u"Tfrmclirapido"_s, this, [](Form& quick) { quick.Tag = 1; }) != mrOk) {
        Edit1->setFocus();
        return;
    }
    Dataset& customer = *dmvend->tblcliente;
    if (!customer.isActive() || customer.isEmpty()) return;
    const int code = customer.fieldByName(u"CLI_CODIGO"_s).asInteger();
    // The new customer goes into the document being written, when there is one.
    Dataset& document = *dmvend->tblorca;
    if (document.state() == Dataset::State::Edit || document.state() == Dataset::State::Insert)
        document.fieldByName(u"CLI_CODIGO"_s).setValue(code);
    moveToCustomer(code);
    Edit1->setFocus();
}

bool Tfrmccli::FormKeyDown(QKeyEvent& event) {
    bool handled = false;
    dispatchReportingErrors([&] {
        // The answer leaves through `handled`, as the lambda's own result goes to
        // dispatchReportingErrors. An error on the way leaves it false.
        handled = handleKey(event);
        return true;
    });
    return handled;
}

// F5 works wherever the focus is, and Enter accepts from the search box or the grid. F2, F3, the
// arrows and Escape act only in the search box; elsewhere the base form gets them.
bool Tfrmccli::handleKey(QKeyEvent& event) {
    const int key = event.key();
    const bool inSearch = focusWidget() == Edit1;
    if (key == Qt::Key_F5) {
        shortRegistration();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (inSearch || focusWidget() == dbgccli)) {
        btnaceitarClick();
        return true;
    }
    if (!inSearch) return Form::FormKeyDown(event);
    switch (key) {
    case Qt::Key_F2:
        RadioGroup1->setItemIndex(0);
        RadioGroup1Click(0);
        return true;
    case Qt::Key_F3:
        nameContains();
        return true;
    case Qt::Key_Up:
        // The arrows move the list while the cursor stays in the box, so a customer can be found
        // by typing, adjusted by a row and accepted with Enter.
        if (tblccli->isActive()) tblccli->prior();
        return true;
    case Qt::Key_Down:
        if (tblccli->isActive()) tblccli->next();
        return true;
    case Qt::Key_Escape:
        btnignorarClick();
        return true;
    default:
        return Form::FormKeyDown(event);
    }
}
