/*
 * Finds a customer by CPF or CNPJ and edits it, or starts a new one when the document is not
 * found. Leaving a search box calls lookUp, which points the shared tblcliente at that document
 * and opens the data boxes. Saving checks the city against the state, posts the row, and reopens
 * the dataset by customer code before the form closes. Giving up or closing cancels the pending
 * row.
 */
#include "masterdata/frmcliresu.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "masterdata/citybox.h"
#include "masterdata/customerdata.h"
#include "masterdata/customersearch.h"
#include "masterdata/registercity.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Dataset& customer() { return *dmvend->tblcliente; }

// lookUp replaces the shared query's statement, so saving puts this one back. Tfrmclirapido
// reopens the same dataset through the parameter cli, which the search by document does not have.
const QString customerSql = u"select * from cliente where cli_codigo = :cli"_s;

}  // namespace

Tfrmcliresu::Tfrmcliresu(QWidget* parent) : Form(parent), source_(new DataSource(dmvend->tblcliente, this)) {
    setWindowTitle(u"Cliente"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    auto* layout = new QVBoxLayout(this);
    auto* lookups = new QFormLayout;
    layout->addLayout(lookups);
    MaskEdit1 = make<MaskEdit>(this, u"MaskEdit1"_s, u"999.999.999-99;1;_"_s);
    MaskEdit2 = make<MaskEdit>(this, u"MaskEdit2"_s, u"99.999.999/9999-99;1;_"_s);
    lookups->addRow(u"CPF do Cliente"_s, MaskEdit1);
    lookups->addRow(u"CNPJ"_s, MaskEdit2);
    MaskEdit1->installEventFilter(this);
    MaskEdit2->installEventFilter(this);

    GroupBox1 = make<QGroupBox>(this, u"GroupBox1"_s);
    layout->addWidget(GroupBox1);
    auto* form = new QFormLayout(GroupBox1);
    const auto field = [&](const QString& name, const QString& caption, const QString& column) {
        auto* edit = make<DBEdit>(GroupBox1, name, source_, column);
        form->addRow(caption, edit);
        return edit;
    };
    edtnome = field(u"edtnome"_s, u"Nome"_s, u"CLI_NOME"_s);
    edtendereco = field(u"edtendereco"_s, u"Endereço"_s, u"CLI_ENDERECO"_s);
    edtnumero = field(u"edtnumero"_s, u"Número"_s, u"CLI_ENDNUMERO"_s);
    edtbairro = field(u"edtbairro"_s, u"Bairro"_s, u"CLI_BAIRRO"_s);
    cmbcidade = makeCityBox(GroupBox1, u"cmbcidade"_s, source_, u"CID_CODIGO"_s);
    cmbcidade->installEventFilter(this);
    form->addRow(u"Cidade"_s, cmbcidade);
    edtuf = field(u"edtuf"_s, u"UF"_s, u"CLI_ESTADO"_s);
    edtcep = field(u"edtcep"_s, u"CEP"_s, u"CLI_CEP"_s);
    edttelefone = field(u"edttelefone"_s, u"Telefone"_s, u"CLI_TELEFONE"_s);
    edtcelular = field(u"edtcelular"_s, u"Celular"_s, u"CLI_CELULAR"_s);
    edtcpf = field(u"edtcpf"_s, u"CPF"_s, u"CLI_CPF"_s);
    edtcnpj = field(u"edtcnpj"_s, u"CNPJ"_s, u"CLI_CGC"_s);
    edtinscrest = field(u"edtinscrest"_s, u"Inscrição Estadual/RG"_s, u"CLI_INSCREST"_s);
    for (DBEdit* upper : {edtnome, edtendereco, edtbairro})
        connect(upper, &QLineEdit::textEdited, upper, [upper](const QString& text) {
            if (text != text.toUpper()) upper->setText(text.toUpper());
        });
    edtcpf->installEventFilter(this);
    edtcnpj->installEventFilter(this);
    // Enabled by lookUp once a found or new row is in editing; before that the boxes have nothing
    // to write to.
    GroupBox1->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btngravar = make<QPushButton>(this, u"btngravar"_s, u"&Gravar"_s);
    btndesistir = make<QPushButton>(this, u"btndesistir"_s, u"&Desistir"_s);
    buttons->addWidget(btngravar);
    buttons->addWidget(btndesistir);
    connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmcliresu::btngravarClick);
    connectHandler(btndesistir, &QPushButton::clicked, this, &Tfrmcliresu::btndesistirClick);
    setCloseOnEscape(*this);
}

bool Tfrmcliresu::FormCloseQuery() {
    return mayLeaveEntry(customer(), [this] { customer().cancel(); });
}

void Tfrmcliresu::FormClose(CloseAction&) { customer().cancel(); }

// Takes the document from the box and leaves its customer in editing, new or found. An entry still
// pending from an earlier search is cancelled first.
void Tfrmcliresu::lookUp(MaskEdit* box, const QString& column) {
    // Used only to test for an empty box: a mask holding nothing but dots, bars, hyphens and
    // blanks ends the search and leaves the current customer alone. The query and the new row get
    // the text with its punctuation.
    static const QRegularExpression punctuation(u"[./\\\\-]"_s);
    if (box->text().remove(punctuation).trimmed().isEmpty()) return;
    Dataset& customers = customer();
    customers.cancel();
    customers.close();
    // A column name cannot be a bound parameter, so it is put into the text; eventFilter passes
    // the constants CLI_CPF and CLI_CGC. The document itself is bound.
    customers.setSql(u"select * from cliente where %1 = :documento"_s.arg(column));
    customers.setParam(u"documento"_s, box->text());
    customers.open();
    if (customers.isEmpty()) {
        // The document searched for is the new customer's.
        customers.insert();
        customers.fieldByName(column).setValue(box->text());
    } else {
        customers.edit();
    }
    GroupBox1->setEnabled(true);
    edtnome->setFocus();
}

// Reads the city from the row and sets its state on leaving the box, so that the two agree when
// btngravarClick compares them.
void Tfrmcliresu::cmbcidadeExit() {
    takeStateOfCity(customer(), customer().fieldByName(u"CID_CODIGO"_s).value(), u"CLI_ESTADO"_s);
}

// The city is checked before anything is written. The new customer's code comes back from
// postNewCustomer, while an existing one's is read from the row; the reopening below needs it in
// both cases.
void Tfrmcliresu::btngravarClick() {
    Dataset& customers = customer();
    // A city of another state than the UF is told; the customer stays in editing.
    if (const std::optional<QString> refusal = checkRegisterCity(customers, u"CID_CODIGO"_s, u"CLI_ESTADO"_s)) {
        dialogs().warning(*refusal, u"Atenção"_s);
        cmbcidade->setFocus();
        return;
    }
    clearCepsWithoutDigits(customers);
    if (customers.state() == Dataset::State::Insert) CodigoSelecionado = postNewCustomer(customers);
    else {
        CodigoSelecionado = customers.fieldByName(u"CLI_CODIGO"_s).asInteger();
        customers.post();
    }
    // The saved customer stays the current one, on the module's usual statement.
    customers.close();
    customers.setSql(customerSql);
    customers.setParam(u"cli"_s, CodigoSelecionado);
    customers.open();
    close();
}

// Cancels before closing, so that FormCloseQuery meets no pending entry.
void Tfrmcliresu::btndesistirClick() {
    customer().cancel();
    close();
}

bool Tfrmcliresu::eventFilter(QObject* watched, QEvent* event) {
    const auto run = [](const std::function<void()>& handler) {
        dispatchReportingErrors([&] {
            handler();
            return true;
        });
    };
    if (event->type() == QEvent::FocusOut) {
        if (watched == MaskEdit1) run([this] { lookUp(MaskEdit1, u"CLI_CPF"_s); });
        else if (watched == MaskEdit2) run([this] { lookUp(MaskEdit2, u"CLI_CGC"_s); });
        else if (watched == cmbcidade) run([this] { cmbcidadeExit(); });
    }
    // For a new customer, entering the CPF or CNPJ box copies the document from the matching
    // search box, replacing what the field held. A found customer keeps its stored documents.
    if (event->type() == QEvent::FocusIn && customer().state() == Dataset::State::Insert) {
        if (watched == edtcpf) customer().fieldByName(u"CLI_CPF"_s).setValue(MaskEdit1->text());
        else if (watched == edtcnpj) customer().fieldByName(u"CLI_CGC"_s).setValue(MaskEdit2->text());
    }
    return Form::eventFilter(watched, event);
}
