/*
 * Runs a short customer entry directly on the data module's shared tblcliente, whose current row
 * the boxes show. FormShow starts from Tag: it inserts a row filled with presets or loads an
 * existing one for editing. One button serves both ends, its caption deciding whether a click
 * begins an entry or checks and saves it. start_ keeps the presets, so that closing can tell them
 * from typed data. Saving posts the row and reports mrOk to the opener, while FormClose cancels
 * whatever is still pending.
 */
#include "masterdata/frmclirapido.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "masterdata/citybox.h"
#include "masterdata/customerdata.h"
#include "masterdata/customersearch.h"
#include "masterdata/frmccli.h"
#include "masterdata/registercity.h"
#include "masterdata/registercaptions.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Dataset& quickCustomer() { return *dmvend->tblcliente; }

}  // namespace

Tfrmclirapido::Tfrmclirapido(QWidget* parent) : Form(parent), source_(new DataSource(dmvend->tblcliente, this)) {
    setWindowTitle(u"Cadastro de Clientes"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    resize(560, 580);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = make<QTabWidget>(this, u"PageControl1"_s);
    layout->addWidget(PageControl1);
    auto* page = new QWidget;
    page->setObjectName(u"Pincipal"_s);
    PageControl1->addTab(page, u"Principal"_s);
    auto* pageLayout = new QVBoxLayout(page);
    grpdados = make<QGroupBox>(page, u"grpdados"_s);
    pageLayout->addWidget(grpdados);
    auto* form = new QFormLayout(grpdados);
    const auto field = [&](const QString& name, const QString& caption, const QString& column) {
        auto* edit = make<DBEdit>(grpdados, name, source_, column);
        form->addRow(caption, edit);
        return edit;
    };
    edtcodigo = field(u"edtcodigo"_s, u"Código"_s, u"CLI_CODIGO"_s);
    edtnome = field(u"edtnome"_s, u"Nome"_s, u"CLI_NOME"_s);
    edtendereco = field(u"edtendereco"_s, u"Endereço"_s, u"CLI_ENDERECO"_s);
    edtnumero = field(u"edtnumero"_s, u"Número"_s, u"CLI_ENDNUMERO"_s);
    edtbairro = field(u"edtbairro"_s, u"Bairro"_s, u"CLI_BAIRRO"_s);
    edtuf = field(u"edtuf"_s, u"UF"_s, u"CLI_ESTADO"_s);
    cmbcidade = makeCityBox(grpdados, u"cmbcidade"_s, source_, u"CID_CODIGO"_s);
    form->addRow(u"Cidade"_s, cmbcidade);
    // The city chosen gives its state.
    connect(cmbcidade, &QComboBox::activated, this,
            [this] { takeStateOfCity(quickCustomer(), cmbcidade->keyValue(), u"CLI_ESTADO"_s); });
    edtcep = field(u"edtcep"_s, u"CEP"_s, u"CLI_CEP"_s);
    edtcnpj = field(u"edtcnpj"_s, u"CNPJ"_s, u"CLI_CGC"_s);
    edtcpf = field(u"edtcpf"_s, u"CPF"_s, u"CLI_CPF"_s);
    edtinscrest = field(u"edtinscrest"_s, u"Inscrição Estadual"_s, u"CLI_INSCREST"_s);
    edttelefone = field(u"edttelefone"_s, u"Telefone"_s, u"CLI_TELEFONE"_s);
    edtcelular = field(u"edtcelular"_s, u"Celular"_s, u"CLI_CELULAR"_s);
    form->addRow(u"Vencto. Inicial"_s, make<DBDateEdit>(grpdados, u"edtvencto"_s, source_, u"CLI_VENCIMENTO"_s));
    edtemail = field(u"edtemail"_s, u"e-mail"_s, u"CLI_EMAIL"_s);
    edtobsv = field(u"edtobsv"_s, u"Observações"_s, u"CLI_OBSV"_s);
    // Qt emits textEdited for typing but not for setText, so rewriting the box does not call the
    // handler again. Typing "rua a" leaves "RUA A".
    for (DBEdit* upper : {edtnome, edtendereco, edtnumero, edtbairro, edtuf})
        connect(upper, &QLineEdit::textEdited, upper, [upper](const QString& text) {
            if (text != text.toUpper()) upper->setText(text.toUpper());
        });
    for (DBEdit* lower : {edtemail, edtobsv})
        connect(lower, &QLineEdit::textEdited, lower, [lower](const QString& text) {
            if (text != text.toLower()) lower->setText(text.toLower());
        });
    for (QWidget* watched : {static_cast<QWidget*>(edtcodigo), static_cast<QWidget*>(edtnome),
                             static_cast<QWidget*>(edtuf), static_cast<QWidget*>(edtnumero)})
        watched->installEventFilter(this);
    // Stays disabled until startNewCustomer or edtcodigoExit has a row in editing, so nothing can
    // be typed over a customer merely on show.
    grpdados->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btnincluir = make<QPushButton>(this, u"btnincluir"_s, IncludeCaption);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    buttons->addWidget(btnincluir);
    buttons->addWidget(btnsair);
    connectHandler(btnincluir, &QPushButton::clicked, this, &Tfrmclirapido::btnincluirClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    setCloseOnEscape(*this);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { setWindowTitle(u"Cadastro de Clientes/Fornecedores"_s); });
}

// A Tag outside 1 to 3 leaves the screen at rest. Tag 2 needs the code in edtcodigo before the
// form is shown, because edtcodigoExit reads it from that box.
void Tfrmclirapido::FormShow() {
    switch (Tag) {
    case 1:
        startNewCustomer();
        if (frmccli) {
            quickCustomer().fieldByName(u"CLI_ENDERECO"_s).setValue(frmccli->EnderecoPesquisa);
            quickCustomer().fieldByName(u"CLI_ENDNUMERO"_s).setValue(frmccli->NumeroPesquisa);
            // startNewCustomer recorded the row without the two search words. Recording it again
            // makes them part of the proposal, so they do not count as typed when the form is
            // closed.
            start_.take(quickCustomer());
        }
        break;
    case 2:
        PageControl1->setCurrentIndex(0);
        btnincluir->setText(SaveCaption);
        edtcodigoExit();
        break;
    case 3:
        startNewCustomer();
        break;
    default:
        break;
    }
}

void Tfrmclirapido::FormActivate() {
    Dataset& cities = *dmvend->tblcidade;
    if (!cities.isActive()) cities.open();
    cities.setOrder({u"CID_NOME"_s});
}

void Tfrmclirapido::FormClose(CloseAction&) { quickCustomer().cancel(); }

// "&Sair" stays enabled: it leaves after asking whether to discard the entry.
bool Tfrmclirapido::FormCloseQuery() {
    Dataset& customer = quickCustomer();
    // Only what the operator typed counts, not what the screen proposed.
    const bool changed =
        customer.state() == Dataset::State::Insert ? start_.changed(customer) : entryChanged(customer);
    // The callback discards the entry: it cancels the row and also puts the button and the group
    // back at rest, so that screen and dataset agree.
    return mayLeaveEntry(inEntry(customer), changed, [this] {
        quickCustomer().cancel();
        backToBrowse();
    });
}

// The order matters: a pending entry is dropped before the insert, the dataset must be open for
// it, and the presets go in before start_ records them.
void Tfrmclirapido::startNewCustomer() {
    PageControl1->setCurrentIndex(0);
    btnincluir->setEnabled(false);
    Dataset& customers = quickCustomer();
    // Asks the table for its highest code, whatever rows the dataset holds. With 120 as the
    // highest, the new row is offered 121; an empty table gives a null maximum, read as 0, so the
    // first code is 1.
    const int highest = customers.connection()->value(u"select max(CLI_CODIGO) from CLIENTE"_s).toInt();
    customers.cancel();
    if (!customers.isActive()) customers.open();
    customers.insert();
    customers.fieldByName(u"CLI_CODIGO"_s).setValue(highest + 1);
    const QVariant city = presetCity(*customers.connection(), gCidade);
    customers.fieldByName(u"CID_CODIGO"_s).setValue(city);
    customers.fieldByName(u"CLI_CEP"_s).setValue(presetCustomerCep());
    customers.fieldByName(u"CLI_DTATUALIZA"_s).setValue(QDateTime(shopToday(), QTime()));
    // The preset city's state, so that the two agree; "SP" without one.
    const QString cityState = stateOfCity(*customers.connection(), city).trimmed();
    customers.fieldByName(u"CLI_ESTADO"_s).setValue(cityState.isEmpty() ? u"SP"_s : cityState);
    start_.take(customers);
    btnincluir->setText(SaveCaption);
    grpdados->setEnabled(true);
    // Leaving the code box runs edtcodigoExit, which would cancel this insert and load another
    // customer. eventFilter skips that while the box is disabled.
    edtcodigo->setEnabled(false);
    edtnome->setFocus();
}

// Resets the screen only; callers post or cancel the row first. The caption set here makes the
// next click start a new customer.
void Tfrmclirapido::backToBrowse() {
    PageControl1->setCurrentIndex(0);
    btnincluir->setEnabled(true);
    grpdados->setEnabled(false);
    btnincluir->setText(IncludeCaption);
}

// The row is posted before the screen changes: if the post throws, backToBrowse and mrOk are not
// reached and the boxes stay enabled for a correction.
void Tfrmclirapido::save() {
    Dataset& customers = quickCustomer();
    btnincluir->setEnabled(true);
    clearCepsWithoutDigits(customers);
    if (customers.state() == Dataset::State::Insert) postNewCustomer(customers);
    else customers.post();
    backToBrowse();
    // mrOk tells the opener that the customer row now holds the one saved.
    setModalResult(mrOk);
    if (!isShowingModal()) close();
}

// When saving, a blank name or the answer No discards the whole entry, while a refused city leaves
// it open so that it can be put right.
void Tfrmclirapido::btnincluirClick() {
    if (btnincluir->text() == IncludeCaption) {
        startNewCustomer();
        return;
    }
    Dataset& customers = quickCustomer();
    if (edtnome->text().trimmed().isEmpty()) {
        dialogs().message(u"O nome deve ser digitado"_s);
        customers.cancel();
        backToBrowse();
        btnincluir->setFocus();
        return;
    }
    // A city of another state than the UF is told; the customer stays in editing.
    if (const std::optional<QString> refusal = checkRegisterCity(customers, u"CID_CODIGO"_s, u"CLI_ESTADO"_s)) {
        dialogs().warning(*refusal, u"Atenção"_s);
        cmbcidade->setFocus();
        return;
    }
    if (dialogs().ask(u"Confirma a Gravação?"_s, u"Confirmação"_s, DialogButtons::YesNo) == Answer::Yes) {
        save();
        return;
    }
    customers.cancel();
    backToBrowse();
}

// Loads the customer whose code is in the box; text that is no number counts as 0.
// CodigoSelecionado takes the code even when no customer is found. The pending row is cancelled
// before the query runs again, and an empty result ends the method before anything goes into
// editing.
void Tfrmclirapido::edtcodigoExit() {
    const int code = edtcodigo->text().toInt();
    CodigoSelecionado = code;
    Dataset& customers = quickCustomer();
    customers.cancel();
    customers.reopen({{u"cli"_s, code}});
    if (customers.isEmpty()) {
        dialogs().message(u"Cadastro inválido"_s);
        btnincluir->setFocus();
        return;
    }
    customers.edit();
    grpdados->setEnabled(true);
    btnincluir->setEnabled(true);
    btnincluir->setText(SaveCaption);
    edtnome->setFocus();
}

// Runs on leaving edtuf or edtnumero, but it is the UF box that is tested and gets the focus back.
void Tfrmclirapido::checkState() {
    if (isValidStateCode(edtuf->text())) return;
    dialogs().error(u"Estado inválido!"_s);
    edtuf->setFocus();
}

// Events go on to Form::eventFilter after the handlers, so the boxes keep their normal focus
// behaviour. The exit handlers run inside dispatchReportingErrors because Qt does not support
// exceptions that leave an event handler.
bool Tfrmclirapido::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == edtnome) btnincluir->setEnabled(true);
    if (event->type() == QEvent::FocusOut) {
        if (watched == edtuf || watched == edtnumero)
            dispatchReportingErrors([this] {
                checkState();
                return true;
            });
        else if (watched == edtcodigo && edtcodigo->isEnabled())
            dispatchReportingErrors([this] {
                edtcodigoExit();
                return true;
            });
    }
    return Form::eventFilter(watched, event);
}
