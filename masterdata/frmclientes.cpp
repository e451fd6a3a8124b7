/*
 * Edits customers on the shared tblcliente in two variants of one form: reco() decides which
 * boxes, tabs and steps exist. An entry starts from the include button, from "&Alterar" or from a
 * typed code, and the include button then serves as the save button. save checks and posts the
 * entry, and browsing() puts the buttons back. Contacts form a second, smaller entry on
 * tblclicontatos. Several checks hang on focus moves, in focusChanged and eventFilter, so the
 * order of the boxes matters.
 */
#include "masterdata/frmclientes.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menurules.h"
#include "app/settings.h"
#include "app/typedamountfield.h"
#include "masterdata/citybox.h"
#include "masterdata/customerdata.h"
#include "masterdata/registercity.h"
#include "masterdata/customersearch.h"
#include "masterdata/documentcheck.h"
#include "masterdata/frmprecos.h"
#include "masterdata/registercaptions.h"
#include "masterdata/registerrules.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Caption and box pairs laid left to right, then on the next line, so the
// tab order (the order of creation) follows the form.
class FieldGrid {
public:
    FieldGrid(QGridLayout* grid, int columns) : grid_(grid), columns_(columns) {}
    template <class W>
    W* add(const QString& caption, W* box, int span = 1) {
        // A box too wide for the rest of the line starts the next one. With 3 columns, at_ 5 and
        // span 2, 5 % 3 + 2 is 4, so at_ grows by 1 to 6, the start of row 2.
        if (at_ % columns_ + span > columns_) at_ += columns_ - at_ % columns_;
        // Each position takes two grid columns, one for the caption and one for the box: at_ 4 of
        // 3 columns is row 1, grid column 2. A box of span 2 covers 3 grid columns, since it also
        // takes the caption column it passes over.
        const int row = at_ / columns_, column = at_ % columns_ * 2;
        auto* label = new QLabel(caption, box->parentWidget());
        label->setBuddy(box);
        grid_->addWidget(label, row, column);
        grid_->addWidget(box, row, column + 1, 1, span * 2 - 1);
        at_ += span;
        return box;
    }
    // The rows stay at the top when the box is taller than they are.
    void keepRowsTogether() { grid_->setRowStretch(grid_->rowCount(), 1); }

private:
    QGridLayout* grid_;
    int columns_;
    // The next free position, counted in caption and box pairs and including gaps left at line
    // ends.
    int at_ = 0;
};

DBLookupComboBox* lookup(QWidget* parent, const QString& name, DataSource* source, const QString& column, Dataset* list,
                         const QString& key, const QString& shown) {
    auto* combo = make<DBLookupComboBox>(parent, name);
    combo->setDataSource(source);
    combo->setDataField(column);
    // The list source is a child of the combo and goes with it, while `source` belongs to the
    // caller.
    combo->setListSource(new DataSource(list, combo));
    combo->setKeyField(key);
    combo->setListField(shown);
    return combo;
}

bool isInserting(const Dataset& d) { return d.state() == Dataset::State::Insert; }

}  // namespace

// The datasets are the data module's and outlive the form; only the two data sources are its own.
// The pages are built before the buttons, and the data group starts disabled, as no entry is open
// yet.
CustomerRegister::CustomerRegister(Variant variant, QWidget* parent)
    : Form(parent), variant_(variant), source_(new DataSource(dmvend->tblcliente, this)),
      contacts_(new DataSource(dmvend->tblclicontatos, this)) {
    setWindowTitle(u"Cadastro de Clientes"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    applyCustomerFieldFormats(*dmvend->tblcliente);
    resize(1240, 720);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = make<QTabWidget>(this, u"PageControl1"_s);
    layout->addWidget(PageControl1, 1);
    Pincipal = make<QWidget>(this, u"Pincipal"_s);
    Movimentacao = make<QWidget>(this, u"Movimentacao"_s);
    // These four are set only by buildProdutos, for RECO. In the other register they stay null, so
    // code that uses them must be reachable from the products tab alone.
    Produtos = nullptr;
    tblprodcli = nullptr;
    dbgprodutos = nullptr;
    edtprocurar = nullptr;
    PageControl1->addTab(Pincipal, u"Principal"_s);
    PageControl1->addTab(Movimentacao, u"Movimentação"_s);
    buildPrincipal();
    buildMovimentacao();
    if (reco()) buildProdutos();

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    btnincluir = make<QPushButton>(this, u"btnincluir"_s, IncludeCaption);
    btnalterar = make<QPushButton>(this, u"btnalterar"_s, u"&Alterar"_s);
    btnprocurar = make<QPushButton>(this, u"btnprocurar"_s, u"&Procurar"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"&Excluir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    btncontatos = make<QPushButton>(this, u"btncontatos"_s, u"Contatos"_s);
    for (QPushButton* button : {btnincluir, btnalterar, btnprocurar, btnexcluir, btnsair, btncontatos})
        buttons->addWidget(button);
    // RECO edits its contacts in a group on the first page, so the button for the separate
    // contacts screen is hidden there.
    btncontatos->setVisible(!reco());
    buttons->addStretch();
    DBNavigator1 = make<DBNavigator>(this, u"DBNavigator1"_s, source_);
    DBNavigator1->setVisible(!reco());
    buttons->addWidget(DBNavigator1);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    if (!reco())
        StatusBar1->addWidget(
            new QLabel(u"Tecle F2 para organizar em ordem alfabética ou F3 para ordem numérica"_s, this));
    layout->addWidget(StatusBar1);

    connectHandler(btnincluir, &QPushButton::clicked, this, &CustomerRegister::btnincluirClick);
    connectHandler(btnalterar, &QPushButton::clicked, this, &CustomerRegister::btnalterarClick);
    connectHandler(btnprocurar, &QPushButton::clicked, this, &CustomerRegister::btnprocurarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &CustomerRegister::btnexcluirClick);
    connectHandler(btncontatos, &QPushButton::clicked, this, &CustomerRegister::btncontatosClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    setCloseOnEscape(*this);
    connectHandler(DBNavigator1, &DBNavigator::clicked, this, &CustomerRegister::navigatorClick);
    // Connected after the tabs are in place: a QTabWidget makes its first tab current by itself,
    // and the handler would then run on a form only half built.
    connectHandler(PageControl1, &QTabWidget::currentChanged, this, &CustomerRegister::PageControl1Change);
    // Reports focus moves in the whole program; the slot keeps only those that end inside this
    // window.
    connect(qApp, &QApplication::focusChanged, this, &CustomerRegister::focusChanged);
    // The flag holds only while the customer it was set for is in editing.
    connect(dmvend->tblcliente, &Dataset::stateChanged, this, [this](Dataset::State state) {
        // Insert clears the flag as well, so btnexcluirClick can tell a customer opened for change
        // from one being typed in.
        if (state != Dataset::State::Edit) ClienteEditado = false;
    });
    setDataGroupEnabled(false);
}

Dataset& CustomerRegister::customer() const { return *dmvend->tblcliente; }

bool CustomerRegister::editing() const {
    return customer().state() == Dataset::State::Edit || customer().state() == Dataset::State::Insert;
}

void CustomerRegister::buildPrincipal() {
    auto* page = new QVBoxLayout(Pincipal);
    GroupBox1 = make<QGroupBox>(Pincipal, u"GroupBox1"_s);
    page->addWidget(GroupBox1);
    auto* grid = new QGridLayout(GroupBox1);
    FieldGrid fields(grid, 3);
    const auto edit = [this](const QString& name, const QString& column) {
        return make<DBEdit>(GroupBox1, name, source_, column);
    };
    // Boxes found in one register only start as null, and later code tests for that instead of the
    // variant: edtdesconto in amountsAccepted, GroupBoxCobranca in setDataGroupEnabled.
    edtuf = edtfonecomer = edtcontato = edtconjuge = edtdesconto = edtlimite = nullptr;
    cmbresidencia = cmbestciv = cmbformapg = nullptr;
    edtdtatualiza = edtnascimento = edtvencimento = nullptr;
    GroupBoxCobranca = GroupBoxContatos = nullptr;
    edtcodend = edtcobcep = edtcobbairro = nullptr;
    cmbcobcid = nullptr;

    edtcodigo = fields.add(u"Código"_s, edit(u"edtcodigo"_s, u"CLI_CODIGO"_s));
    if (reco()) {
        edtcnpj = fields.add(u"CNPJ"_s, edit(u"edtcnpj"_s, u"CLI_CGC"_s));
        edtnome = fields.add(u"Nome"_s, edit(u"edtnome"_s, u"CLI_NOME"_s));
        edtendereco = fields.add(u"Endereço"_s, edit(u"edtendereco"_s, u"CLI_ENDERECO"_s), 2);
        edtnumero = fields.add(u"Número"_s, edit(u"edtnumero"_s, u"CLI_ENDNUMERO"_s));
        edtbairro = fields.add(u"Bairro"_s, edit(u"edtbairro"_s, u"CLI_BAIRRO"_s));
        edtcep = fields.add(u"CEP"_s, edit(u"edtcep"_s, u"CLI_CEP"_s));
        cmbcidade = fields.add(u"Cidade"_s, makeCityBox(GroupBox1, u"cmbcidade"_s, source_, u"CID_CODIGO"_s));
        edtcpf = fields.add(u"CPF"_s, edit(u"edtcpf"_s, u"CLI_CPF"_s));
        edtinscrest = fields.add(u"Inscrição Estadual"_s, edit(u"edtinscrest"_s, u"CLI_INSCREST"_s));
        edttelefone = fields.add(u"Telefone"_s, edit(u"edttelefone"_s, u"CLI_TELEFONE"_s));
        edtfonecomer = fields.add(u"Telefone"_s, edit(u"edtfonecomer"_s, u"CLI_FONECOMER"_s));
        edtcelular = fields.add(u"Celular"_s, edit(u"edtcelular"_s, u"CLI_CELULAR"_s));
        edtfax = fields.add(u"Fax"_s, edit(u"edtfax"_s, u"CLI_FAX"_s));
        edtfantasia = fields.add(u"Fantasia"_s, edit(u"edtfantasia"_s, u"CLI_FANTASIA"_s), 2);
        edtemail = fields.add(u"e-mail"_s, edit(u"edtemail"_s, u"CLI_EMAIL"_s), 2);
        edtobsv = fields.add(u"Observações"_s, edit(u"edtobsv"_s, u"CLI_OBSV"_s), 3);

        auto* lower = new QHBoxLayout;
        page->addLayout(lower, 1);
        GroupBoxCobranca = make<QGroupBox>(Pincipal, u"GroupBoxCobranca"_s, u"Cobrança"_s);
        lower->addWidget(GroupBoxCobranca, 1);
        FieldGrid billing(new QGridLayout(GroupBoxCobranca), 1);
        const auto billingEdit = [this](const QString& name, const QString& column) {
            return make<DBEdit>(GroupBoxCobranca, name, source_, column);
        };
        edtcodend = billing.add(u"Endereço"_s, billingEdit(u"edtcodend"_s, u"CLI_CODEND"_s));
        edtcobcep = billing.add(u"CEP"_s, billingEdit(u"edtcobcep"_s, u"CLI_COBCEP"_s));
        edtcobbairro = billing.add(u"Bairro"_s, billingEdit(u"edtcobbairro"_s, u"CLI_COBBAIRRO"_s));
        cmbcobcid = billing.add(u"Cidade"_s, makeCityBox(GroupBoxCobranca, u"cmbcobcid"_s, source_, u"CLI_COBCID"_s));
        billing.keepRowsTogether();
        cmbcobcid->installEventFilter(this);
        buildContacts(Pincipal);
        lower->addWidget(GroupBoxContatos, 2);
    } else {
        edtnome = fields.add(u"Nome"_s, edit(u"edtnome"_s, u"CLI_NOME"_s), 2);
        edtfantasia = fields.add(u"Fantasia"_s, edit(u"edtfantasia"_s, u"CLI_FANTASIA"_s), 2);
        edtendereco = fields.add(u"Endereço"_s, edit(u"edtendereco"_s, u"CLI_ENDERECO"_s), 2);
        edtnumero = fields.add(u"Número"_s, edit(u"edtnumero"_s, u"CLI_ENDNUMERO"_s));
        edtbairro = fields.add(u"Bairro"_s, edit(u"edtbairro"_s, u"CLI_BAIRRO"_s));
        edtuf = fields.add(u"UF"_s, edit(u"edtuf"_s, u"CLI_ESTADO"_s));
        cmbcidade = fields.add(u"Cidade"_s, makeCityBox(GroupBox1, u"cmbcidade"_s, source_, u"CID_CODIGO"_s));
        edtcep = fields.add(u"CEP"_s, edit(u"edtcep"_s, u"CLI_CEP"_s));
        cmbresidencia = fields.add(u"Residência"_s, lookup(GroupBox1, u"cmbresidencia"_s, source_, u"CLI_RESIDENCIA"_s,
                                                           dmvend->tblresidencia, u"RES_CODIGO"_s, u"RES_DESCR"_s));
        cmbestciv = fields.add(u"Estado Civil"_s, lookup(GroupBox1, u"cmbestciv"_s, source_, u"CLI_ESTCIV"_s,
                                                         dmvend->tblestciv, u"EST_CODIGO"_s, u"EST_DESCRICAO"_s));
        edtcnpj = fields.add(u"CNPJ"_s, edit(u"edtcnpj"_s, u"CLI_CGC"_s));
        edtcpf = fields.add(u"CPF"_s, edit(u"edtcpf"_s, u"CLI_CPF"_s));
        edtinscrest = fields.add(u"Inscrição Estadual"_s, edit(u"edtinscrest"_s, u"CLI_INSCREST"_s));
        edttelefone = fields.add(u"Telefone"_s, edit(u"edttelefone"_s, u"CLI_TELEFONE"_s));
        edtcelular = fields.add(u"Celular"_s, edit(u"edtcelular"_s, u"CLI_CELULAR"_s));
        auto* juros = make<DBRadioGroup>(GroupBox1, u"rgjuros"_s, source_, u"CLI_COBRARJUROS"_s);
        juros->setItems({u"Sim"_s, u"Não"_s}, {u"S"_s, u"N"_s});
        juros->setColumns(2);
        fields.add(u"Cobrar Juros"_s, juros);
        edtfax = fields.add(u"Fax"_s, edit(u"edtfax"_s, u"CLI_FAX"_s));
        edtcontato = fields.add(u"Contato"_s, edit(u"edtcontato"_s, u"CLI_CONTATO"_s));
        edtemail = fields.add(u"e-mail"_s, edit(u"edtemail"_s, u"CLI_EMAIL"_s));
        edtdtatualiza = fields.add(u"Data Cadastro"_s,
                                   make<DBDateEdit>(GroupBox1, u"edtdtatualiza"_s, source_, u"CLI_DTATUALIZA"_s));
        edtnascimento =
            fields.add(u"Nascimento"_s, make<DBDateEdit>(GroupBox1, u"edtnascimento"_s, source_, u"CLI_NASCIMENTO"_s));
        cmbformapg =
            fields.add(u"Forma de Pagamento"_s, lookup(GroupBox1, u"cmbformapg"_s, source_, u"FPG_FORMAPG"_s,
                                                       dmvend->tblformas, u"FPG_CODIGO"_s, u"FPG_DESCRICAO"_s));
        cmbformapg->installEventFilter(this);
        edtconjuge = fields.add(u"Cônjuge"_s, edit(u"edtconjuge"_s, u"CLI_CONJUGE"_s));
        edtobsv = fields.add(u"Observações"_s, edit(u"edtobsv"_s, u"CLI_OBSV"_s), 2);
        edtdesconto = fields.add(u"Desconto %"_s, edit(u"edtdesconto"_s, u"CLI_DESCONTO"_s));
        edtlimite = fields.add(u"Limite de Compra"_s, edit(u"edtlimite"_s, u"CLI_LIMITE"_s));
        for (DBEdit* number : {edtdesconto, edtlimite}) setDecimalPoint(*number, DecimalPoint::Comma);
        edtvencimento = fields.add(u"Próximo Vencimento"_s,
                                   make<DBDateEdit>(GroupBox1, u"edtvencimento"_s, source_, u"CLI_VENCIMENTO"_s));

        const auto period = [&](const QString& title, const char* start, const char* end, const char* due) {
            auto* box = make<QGroupBox>(GroupBox1, QString(), title);
            auto* row = new QHBoxLayout(box);
            const std::pair<const char*, QString> columns[] = {
                {start, u"Dia Inicial"_s}, {end, u"Dia final"_s}, {due, u"Dia do Vencimento"_s}};
            for (const auto& [column, caption] : columns) {
                row->addWidget(new QLabel(caption, box));
                // The object name is the column in lower case, so CLI_INIFAT1 gives cli_inifat1.
                row->addWidget(make<DBEdit>(box, QLatin1String(column).toString().toLower(), source_,
                                            QLatin1String(column).toString()));
            }
            return box;
        };
        fields.add(u""_s, period(u"Primeiro período de faturamento"_s, "CLI_INIFAT1", "CLI_FIMFAT1", "CLI_DIAV1"), 2);
        auto* blocked = make<DBCheckBox>(GroupBox1, u"chkbloqueado"_s, source_, u"CLI_SITUACAO"_s);
        blocked->setText(u"Bloqueado"_s);
        fields.add(u""_s, blocked);
        fields.add(u""_s, period(u"Segundo período de faturamento"_s, "CLI_INIFAT2", "CLI_FIMFAT2", "CLI_DIAV2"), 2);
        auto* kinds = new QWidget(GroupBox1);
        auto* kindsRow = new QHBoxLayout(kinds);
        kindsRow->setContentsMargins(0, 0, 0, 0);
        const auto radio = [&](const QString& name, const QString& title, const char* column, const QStringList& items,
                               const QStringList& values) {
            auto* group = make<DBRadioGroup>(kinds, name, source_, QLatin1String(column).toString());
            group->setTitle(title);
            group->setItems(items, values);
            group->setColumns(int(items.size()));
            kindsRow->addWidget(group);
        };
        radio(u"rgtipovenda"_s, u"Tipo de Faturamento"_s, "CLI_TIPOVENDA", {u"NF-e"_s, u"SAT-CF-e"_s, u"Não Faturar"_s},
              {u"1"_s, u"2"_s, u"3"_s});
        radio(u"rgtipo"_s, u"Tipo de Cliente"_s, "CLI_TIPO", {u"Normal"_s, u"Revenda"_s}, {u"N"_s, u"R"_s});
        radio(u"rgconsufinal"_s, u"NF-e para não contribuinte"_s, "CLI_CONSUFINAL", {u"SIM"_s, u"NÃO"_s},
              {u"S"_s, u"N"_s});
        fields.add(u""_s, kinds, 3);
        page->addStretch();
    }
    // The city chosen gives its state as the UF, in both registers.
    const std::pair<DBLookupComboBox*, QString> cities[] = {{cmbcidade, u"CLI_ESTADO"_s},
                                                            {cmbcobcid, u"CLI_CODESTADO"_s}};
    for (const auto& [city, state] : cities) {
        // The billing city exists in RECO only.
        if (!city) continue;
        city->installEventFilter(this);
        // activated comes only from a choice by the operator, not from the dataset moving the box
        // to another customer, so browsing does not rewrite the UF.
        connect(city, &QComboBox::activated, this, [this, city, state] { cidadeExit(city, state); });
    }
    // eventFilter watches the two document boxes for being left and the two name boxes for being
    // entered.
    edtcpf->installEventFilter(this);
    edtcnpj->installEventFilter(this);
    edtnome->installEventFilter(this);
    edtfantasia->installEventFilter(this);
}

// Makes the group but leaves placing it to the caller. The boxes are bound to tblclicontatos, so a
// contact is typed, saved and cancelled apart from the customer.
void CustomerRegister::buildContacts(QWidget* page) {
    GroupBoxContatos = make<QGroupBox>(page, u"GroupBoxContatos"_s, u"Contatos"_s);
    auto* layout = new QHBoxLayout(GroupBoxContatos);
    dbgcontatos = make<DBGrid>(GroupBoxContatos, u"dbgcontatos"_s, contacts_);
    dbgcontatos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgcontatos->setColumns({{u"CLC_NOME"_s, u"Contato"_s, 180}, {u"CLC_SETOR"_s, u"Setor"_s, 120}});
    layout->addWidget(dbgcontatos, 1);
    auto* boxes = new QWidget(GroupBoxContatos);
    layout->addWidget(boxes, 1);
    auto* grid = new QGridLayout(boxes);
    FieldGrid fields(grid, 2);
    const auto edit = [&](const QString& name, const QString& column) {
        return make<DBEdit>(boxes, name, contacts_, column);
    };
    edtclcnome = fields.add(u"Nome"_s, edit(u"edtclcnome"_s, u"CLC_NOME"_s), 2);
    edtclcsetor = fields.add(u"Setor"_s, edit(u"edtclcsetor"_s, u"CLC_SETOR"_s));
    edtclctelefone = fields.add(u"Telefone"_s, edit(u"edtclctelefone"_s, u"CLC_TELEFONE"_s));
    edtclcramal = fields.add(u"Ramal"_s, edit(u"edtclcramal"_s, u"CLC_RAMAL"_s));
    edtclctelefone1 = fields.add(u"Telefone"_s, edit(u"edtclctelefone1"_s, u"CLC_TELEFONE1"_s));
    edtclccelular = fields.add(u"Celular"_s, edit(u"edtclccelular"_s, u"CLC_CELULAR"_s));
    edtclcemail = fields.add(u"e-mail"_s, edit(u"edtclcemail"_s, u"CLC_EMAIL"_s), 2);
    // The two narrow columns are as wide as a whole mobile number.
    for (DBEdit* phone : {edtclctelefone, edtclctelefone1, edtclccelular}) phone->setMinimumWidth(120);
    fields.add(u"Outras Informações"_s, edit(u"edtclcobsv"_s, u"CLC_OBSV"_s), 2);
    auto* buttons = new QHBoxLayout;
    grid->addLayout(buttons, grid->rowCount(), 0, 1, 4);
    btnincluircontato = make<QPushButton>(boxes, u"btnincluircontato"_s, u"Incluir"_s);
    btnalterarcontato = make<QPushButton>(boxes, u"btnalterarcontato"_s, u"Alterar"_s);
    btnexcluircontato = make<QPushButton>(boxes, u"btnexcluircontato"_s, u"Excluir"_s);
    for (QPushButton* button : {btnincluircontato, btnalterarcontato, btnexcluircontato}) buttons->addWidget(button);
    // Comes after the button row, so the stretch falls on the row below the buttons and not
    // between them and the boxes.
    fields.keepRowsTogether();
    connectHandler(btnincluircontato, &QPushButton::clicked, this, &CustomerRegister::btnincluircontatoClick);
    connectHandler(btnalterarcontato, &QPushButton::clicked, this, &CustomerRegister::btnalterarcontatoClick);
    connectHandler(btnexcluircontato, &QPushButton::clicked, this, &CustomerRegister::btnexcluircontatoClick);
    setContactBoxesEnabled(false);
}

// Only sets up the grids. The customer's movements are read by PageControl1Change when the tab is
// shown, so browsing through customers does not query them.
void CustomerRegister::buildMovimentacao() {
    auto* page = new QVBoxLayout(Movimentacao);
    dbgmovcli = make<DBGrid>(Movimentacao, u"dbgmovcli"_s, new DataSource(dmvend->tblmovcli, this));
    dbgmovcli->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgmovcli->setColumns(
        {{u"ORC_DATA"_s, u"Data"_s, 110}, {u"ORC_PEDIDO"_s, u"Pedido"_s, 90}, {u"ONF_TOTAL"_s, u"Total"_s, 110}});
    dbgmovitens = make<DBGrid>(Movimentacao, u"dbgmovitens"_s, new DataSource(dmvend->tblmovitens, this));
    dbgmovitens->setColumns({{u"PRO_CODIGO"_s, u"Código"_s, 80},
                             {u"PRO_DESCRICAO"_s, u"Descrição"_s, 320},
                             {u"ITE_QUANTIDADE"_s, u"Quantidade"_s, 90},
                             {u"ITE_UNITARIO"_s, u"Unitário"_s, 90},
                             {u"ITE_TOTAL"_s, u"Total"_s, 90}});
    auto* grids = new QHBoxLayout;
    grids->addWidget(dbgmovcli, 1);
    grids->addWidget(dbgmovitens, 2);
    page->addLayout(grids, 1);
    btnfinanceiro = make<QPushButton>(Movimentacao, u"btnfinanceiro"_s, u"Financeiro"_s);
    page->addWidget(btnfinanceiro, 0, Qt::AlignLeft);
    connectHandler(btnfinanceiro, &QPushButton::clicked, this, &CustomerRegister::btnfinanceiroClick);
}

void CustomerRegister::buildProdutos() {
    Produtos = make<QWidget>(this, u"Produtos"_s);
    PageControl1->addTab(Produtos, u"Produtos"_s);
    // Made without a connection; openCustomerProducts is handed one, with the customer's code,
    // when the tab is shown.
    tblprodcli = new Dataset(nullptr, this);
    tblprodcli->setObjectName(u"tblprodcli"_s);
    auto* page = new QVBoxLayout(Produtos);
    auto* search = new QHBoxLayout;
    page->addLayout(search);
    auto* label = new QLabel(u"Procurar"_s, Produtos);
    search->addWidget(label);
    edtprocurar = make<QLineEdit>(Produtos, u"edtprocurar"_s);
    label->setBuddy(edtprocurar);
    search->addWidget(edtprocurar, 1);
    // textEdited, unlike textChanged, is silent when code sets the text, so only typing moves the
    // list.
    connectHandler(edtprocurar, &QLineEdit::textEdited, this, &CustomerRegister::edtprocurarChange);
    dbgprodutos = make<DBGrid>(Produtos, u"dbgprodutos"_s, new DataSource(tblprodcli, this));
    dbgprodutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgprodutos->setReadOnly(true);
    dbgprodutos->setColumns({{u"PRO_CODIGO"_s, u"Código"_s, 90},
                             {u"DESCRICAO"_s, u"Descrição"_s, 520},
                             {u"PRECO"_s, u"Pr. Lista"_s, 110},
                             {u"TPR_PRECO"_s, u"Pr. Cliente"_s, 110}});
    connectHandler(dbgprodutos, &QAbstractItemView::doubleClicked, this, &CustomerRegister::openPriceForm);
    page->addWidget(dbgprodutos, 1);
    page->addWidget(
        new QLabel(u"Tecle Barra de Espaço ou Duplo Click no produto para alterar o preço do cliente"_s, Produtos));
}

// "&Sair" stays enabled: it leaves after asking whether to discard the entry.
void CustomerRegister::setButtonsEnabled(bool enabled) {
    for (QPushButton* button : {btnincluir, btnalterar, btnexcluir, btnprocurar}) button->setEnabled(enabled);
}

// A contact being typed is part of the entry: one question covers both.
bool CustomerRegister::FormCloseQuery() {
    Dataset& contacts = *dmvend->tblclicontatos;
    // Both datasets are asked, since a contact can be in editing while the customer is merely
    // browsed.
    const bool entering = inEntry(customer()) || inEntry(contacts);
    const bool changed = entryChanged(customer()) || entryChanged(contacts);
    return mayLeaveEntry(entering, changed, [this, &contacts] {
        // The contact is cancelled before the customer it belongs to. Clearing `offeredCode_`
        // afterwards keeps the number of the abandoned entry from being taken for an offered one
        // later.
        if (inEntry(contacts)) contacts.cancel();
        Dataset& photo = *dmvend->tblclifoto;
        if (photo.isActive() && photo.state() != Dataset::State::Browse) photo.cancel();
        customer().cancel();
        offeredCode_ = 0;
        browsing();
    });
}

// Switches the main data and, in RECO, the billing address. The contacts are left out because they
// are edited while the customer is not.
void CustomerRegister::setDataGroupEnabled(bool enabled) {
    GroupBox1->setEnabled(enabled);
    if (GroupBoxCobranca) GroupBoxCobranca->setEnabled(enabled);
}

void CustomerRegister::setContactBoxesEnabled(bool enabled) {
    if (!GroupBoxContatos) return;
    // The edits are found through the widget tree, so the notes box, which no member holds, is
    // switched too. The grid goes the opposite way, to keep the operator from moving to another
    // contact while one is being typed.
    for (QLineEdit* box : GroupBoxContatos->findChildren<DBEdit*>()) box->setEnabled(enabled);
    dbgcontatos->setEnabled(!enabled);
}

// Back to browsing: the group disabled, the five buttons enabled.
void CustomerRegister::browsing() {
    btnincluir->setText(IncludeCaption);
    setDataGroupEnabled(false);
    setButtonsEnabled(true);
    if (GroupBoxContatos) GroupBoxContatos->setEnabled(true);
}

void CustomerRegister::showFirstPage() { PageControl1->setCurrentIndex(0); }

// The photo sits in a dataset of its own, so code that moves to another customer calls this to
// bring it along. With no customer at all it asks for code 0. RECO does not use the photo.
void CustomerRegister::rereadPhoto() {
    if (reco() || !customer().isActive()) return;
    rereadForCustomer(*dmvend->tblclifoto,
                      customer().isEmpty() ? 0 : customer().fieldByName(u"CLI_CODIGO"_s).asInteger());
}

void CustomerRegister::FormShow() {
    Dataset& c = customer();
    // A dataset already open is kept as the opener left it. The full list replaces a single
    // customer only from browsing, so an entry under way survives the showing.
    if (!c.isActive()) c.open();
    // The opener's customer among all the others: the navigator steps through them.
    if (holdsSingleCustomer(c) && c.state() == Dataset::State::Browse)
        openEveryCustomerAt(c, c.isEmpty() ? 0 : c.fieldByName(u"CLI_CODIGO"_s).asInteger());
    rereadPhoto();
    // Both lists feed lookup boxes that only the complete register has.
    if (!reco())
        for (Dataset* list : {dmvend->tblresidencia, dmvend->tblestciv})
            if (!list->isActive()) list->open();
    showFirstPage();
}

void CustomerRegister::FormActivate() {
    // Read again, by name: cities registered since the list was read are picked too.
    Dataset& cities = *dmvend->tblcidade;
    if (!cities.isActive()) cities.open();
    cities.setOrder({u"CID_NOME"_s});
    // Tag 1 is set by btnprocurarClick and says that the picker's choice is to be taken from
    // CodigoSelecionado, where 0 means none was made. Other activations only lock the data and
    // rest on the include button.
    if (Tag != 1) {
        setDataGroupEnabled(false);
        btnincluir->setFocus();
        return;
    }
    if (CodigoSelecionado == 0) {
        btnincluir->setFocus();
        return;
    }
    // The chosen customer becomes current among all the others, so the navigator can go on from
    // it. It is not put in editing: "&Alterar" or a typed code does that.
    const bool found = openEveryCustomerAt(customer(), CodigoSelecionado);
    rereadPhoto();
    if (!found) {
        dialogs().message(u"Cliente inválido"_s);
        btnincluir->setFocus();
    } else if (reco()) {
        btnincluir->setFocus();
    } else {
        btnalterar->setFocus();
    }
}

void CustomerRegister::FormClose(CloseAction& action) {
    Q_UNUSED(action);
    // The shared dataset goes back to its one-customer query, on the
    // customer shown last.
    Dataset& c = customer();
    // Cancelled before the code is read, so a new customer never saved does not leave its number
    // as the one shown last.
    if (editing()) c.cancel();
    const int code = c.isActive() && !c.isEmpty() ? c.fieldByName(u"CLI_CODIGO"_s).asInteger() : 0;
    // After a lookup by code the one-customer query is already in place. Tfrmccli::BitBtn1Click
    // sets the `cli` parameter on this dataset, so that query has to be back by then.
    if (!holdsSingleCustomer(c)) openSingleCustomer(c, code);
}

void CustomerRegister::btnprocurarClick() {
    Tag = 1;
    // The choice will replace the current row, so an entry under way is cancelled first, without a
    // question.
    if (editing()) customer().cancel();
    // Modal over this register; its activation on coming back takes the choice.
    openScreen(u"Tfrmccli"_s, this);
}

// Puts tblcliente in insert under `code` and turns the include button into the save button. RECO
// stops after the code and the date. The complete register also gets city, UF and CEP, and with
// `presetTerms` the sale terms; only btnincluirClick asks for those, a code typed by the operator
// goes without them.
void CustomerRegister::startNewCustomer(int code, bool presetTerms) {
    Dataset& c = customer();
    if (editing()) c.cancel();
    c.insert();
    btnincluir->setText(SaveCaption);
    setDataGroupEnabled(true);
    c.fieldByName(u"CLI_CODIGO"_s).setValue(code);
    c.fieldByName(u"CLI_DTATUALIZA"_s).setValue(QDateTime(shopToday(), QTime()));
    if (reco()) return;
    c.fieldByName(u"CID_CODIGO"_s).setValue(presetCity(*c.connection(), gCidade));
    // The UF is derived from the city just set rather than preset on its own, so the two agree
    // when save compares them.
    takeStateOfCity(c, c.fieldByName(u"CID_CODIGO"_s).value(), u"CLI_ESTADO"_s);
    c.fieldByName(u"CLI_CEP"_s).setValue(presetCustomerCep());
    if (presetTerms) {
        // 3 is "Não Faturar" in the rgtipovenda group; a change to that group's values must be
        // followed here.
        c.fieldByName(u"CLI_TIPOVENDA"_s).setValue(3);
        c.fieldByName(u"CLI_COBRARJUROS"_s).setValue(u"S"_s);
    }
}

void CustomerRegister::btnincluirClick() {
    // The caption is the state: with SaveCaption an entry is open and the click saves it. Code
    // that begins or ends an entry must therefore set the caption too, as startNewCustomer,
    // editFound and browsing do.
    if (btnincluir->text() == SaveCaption) {
        save();
        return;
    }
    showFirstPage();
    // This turns off the include button as well. It comes back, by then as the save button, when
    // one of the name boxes gets the focus in eventFilter.
    setButtonsEnabled(false);
    Dataset& c = customer();
    // One above the highest code, and 1 in an empty table, where coalesce turns the null of max
    // into 0. The number is not reserved, so another entry may be saved under it first;
    // `offeredCode_` lets save recognise a code that was offered and not chosen.
    offeredCode_ = c.connection()->value(u"select coalesce(max(cli_codigo), 0) + 1 from cliente"_s).toInt();
    startNewCustomer(offeredCode_, true);
    if (GroupBoxContatos) GroupBoxContatos->setEnabled(false);
    // The complete register lets the operator replace the offered code, which edtcodigoExit then
    // looks up. In RECO it is fixed for a new customer.
    edtcodigo->setEnabled(!reco());
    if (reco()) edtcnpj->setFocus();
    else edtnome->setFocus();
}

// Checks name, documents, cities and amounts in that order, then asks for confirmation. A failed
// check or Cancel returns with the entry still open, except for a missing name, which gives the
// entry up. Yes posts and No cancels, and both return to browsing. As nothing is returned, a
// caller that depends on the outcome has to look at editing() afterwards, as btncontatosClick
// does.
void CustomerRegister::save() {
    Dataset& c = customer();
    // A name in either place will do, since the box may hold text that the field has not taken
    // yet.
    if (c.fieldByName(u"CLI_NOME"_s).asString().trimmed().isEmpty() && edtnome->text().trimmed().isEmpty()) {
        dialogs().message(u"O nome do Cliente deve ser digitado"_s);
        c.cancel();
        browsing();
        btnincluir->setFocus();
        return;
    }
    if (!acceptWrongDocuments(c, {{DocumentKind::Cpf, "CLI_CPF"}, {DocumentKind::Cnpj, "CLI_CGC"}})) {
        showFirstPage();
        edtnome->setFocus();
        return;
    }
    if (!cityAgrees(cmbcidade, u"CID_CODIGO"_s, u"CLI_ESTADO"_s) ||
        (cmbcobcid && !cityAgrees(cmbcobcid, u"CLI_COBCID"_s, u"CLI_CODESTADO"_s)))
        return;
    if (!amountsAccepted()) return;
    const Answer answer =
        dialogs().ask(u"Confirma a Gravação?"_s, u"Gravação"_s, DialogButtons::YesNoCancel, DialogIcon::Question);
    if (answer == Answer::Cancel) {
        edtnome->setFocus();
        return;
    }
    Dataset& photo = *dmvend->tblclifoto;
    // A photo still pending is dropped on Yes and on No alike; only Cancel, handled above, leaves
    // it alone.
    if (photo.state() != Dataset::State::Browse && photo.isActive()) photo.cancel();
    if (answer == Answer::Yes) {
        clearCepsWithoutDigits(c);
        // A row still under the offered number goes through postNewCustomer, and a code the
        // operator chose is posted as it stands. Offered 120 and saved as 120 takes the first way,
        // changed to 500 the second. For a chosen code edtcodigoExit has set `offeredCode_` to 0,
        // so the comparison fails for it.
        if (isInserting(c) && c.fieldByName(u"CLI_CODIGO"_s).asInteger() == offeredCode_) postNewCustomer(c);
        else c.post();
    } else {
        c.cancel();
    }
    offeredCode_ = 0;
    showFirstPage();
    browsing();
}

// The discount is a share of the sale and the credit limit is never below
// zero; the customer stays in editing to mend them.
bool CustomerRegister::amountsAccepted() {
    // Null in RECO, which has neither amount to check.
    if (!edtdesconto) return true;
    const Dataset& c = customer();
    return typedAmountsAccepted({{edtdesconto, c.fieldByName(u"CLI_DESCONTO"_s).asCurrency(), AmountRule::Percent},
                                 {edtlimite, c.fieldByName(u"CLI_LIMITE"_s).asCurrency()}});
}

// A city of another state than the UF is told, and the customer stays in
// editing with the city box at hand.
bool CustomerRegister::cityAgrees(DBLookupComboBox* box, const QString& cityColumn, const QString& stateColumn) {
    // An empty result means that city and UF go together; otherwise it carries the text to show.
    const std::optional<QString> refusal = checkRegisterCity(customer(), cityColumn, stateColumn);
    if (!refusal) return true;
    dialogs().warning(*refusal, u"Atenção"_s);
    showFirstPage();
    box->setFocus();
    return false;
}

// Opens the current customer for change. ClienteEditado is set here alone, and btnexcluirClick
// deletes only with it. Of the four buttons, include, now saving, and delete stay usable, while
// "&Alterar" and "&Procurar" wait for the entry to end.
void CustomerRegister::editFound() {
    customer().edit();
    ClienteEditado = true;
    setDataGroupEnabled(true);
    setButtonsEnabled(false);
    btnincluir->setEnabled(true);
    btnexcluir->setEnabled(true);
    btnincluir->setText(SaveCaption);
}

// In RECO this opens no customer: it frees the code box and waits for a code, which edtcodigoExit
// looks up once the focus goes on to the CNPJ. The complete register edits the current row at
// once, with its code locked.
void CustomerRegister::btnalterarClick() {
    showFirstPage();
    setDataGroupEnabled(true);
    if (reco()) {
        edtcodigo->setEnabled(true);
        if (GroupBoxContatos) GroupBoxContatos->setEnabled(false);
        edtcodigo->setFocus();
        return;
    }
    if (customer().isEmpty()) return;
    edtcodigo->setEnabled(false);
    edtnome->setEnabled(true);
    editFound();
    edtnome->setFocus();
}

// A code that exists opens that customer for change. For an unknown one RECO gives up with a
// message, while the complete register starts a new customer under it. An entry under way is
// cancelled first, so the row begun by btnincluirClick is replaced, not renumbered.
void CustomerRegister::edtcodigoExit() {
    bool whole = false;
    // toInt fails on an empty text, on letters and on numbers beyond the int range. These end in
    // the error message before the dataset is touched.
    const int code = edtcodigo->text().trimmed().toInt(&whole);
    if (!whole) {
        dialogs().error(u"'%1' não é um código válido"_s.arg(edtcodigo->text()));
        return;
    }
    CodigoSelecionado = code;
    if (editing()) customer().cancel();
    // Only this customer is loaded, so an empty dataset means that the code is unknown. The full
    // list is gone from here on until something loads it again, such as orderBy or a choice from
    // the picker.
    openSingleCustomer(customer(), code);
    rereadPhoto();
    if (!customer().isEmpty()) {
        editFound();
        if (reco()) edtcnpj->setFocus();
        else edtnome->setFocus();
        return;
    }
    if (reco()) {
        dialogs().message(u"Cliente inválido"_s);
        browsing();
        btnincluir->setFocus();
        return;
    }
    // A new customer under the code the operator chose.
    offeredCode_ = 0;
    startNewCustomer(code, false);
    edtcodigo->setEnabled(true);
    setButtonsEnabled(false);
    btnincluir->setEnabled(true);
    edtnome->setFocus();
}

void CustomerRegister::btnexcluirClick() {
    Dataset& c = customer();
    // Customer 1 is refused before the deletion is even asked about, and an entry open on it is
    // given up.
    if (!c.isEmpty() && c.fieldByName(u"CLI_CODIGO"_s).asInteger() == 1) {
        dialogs().message(u"O Cliente número 1 não pode ser excluído por ser tratado internamente pelo sistema!"_s);
        if (editing()) c.cancel();
        browsing();
        btnincluir->setFocus();
        return;
    }
    if (!dialogs().confirmDeletion(u"Confirma a Exclusão?"_s)) return;
    // Kept before the cancel, because leaving the edit state clears ClienteEditado through the
    // stateChanged connection.
    const bool edited = ClienteEditado;
    if (editing()) c.cancel();
    // Only a customer opened for change can be deleted. A new one still being typed is gone with
    // the cancel above and gets just this message.
    if (!edited) {
        dialogs().message(u"O cliente deve estar editado na tela"_s);
    } else if (c.isEmpty()) {
        dialogs().message(u"Banco de Dados Vazio"_s);
    } else if (customerInUse(*c.connection(), c.fieldByName(u"CLI_CODIGO"_s).asInteger())) {
        dialogs().warning(u"Este cliente não pode ser excluído: há documentos ou contas em seu nome."_s, u"Atenção"_s);
    } else {
        c.deleteRecord();
    }
    browsing();
    btnincluir->setFocus();
}

// Looks for another customer with the same CPF. It runs for new customers only, since one being
// edited would find its own row. A refusal goes back to the box and keeps the rest of the entry.
void CustomerRegister::edtcpfExit() {
    if (!isInserting(customer())) return;
    const QString cpf = edtcpf->text();
    if (!hasDocumentDigits(cpf)) return;
    if (countWithValue(*customer().connection(), u"CLIENTE"_s, u"CLI_CPF"_s, cpf) == 0) return;
    const Answer answer = dialogs().ask(u"Este CPF já consta no cadastro, deseja cadastrar mesmo assim?"_s,
                                        u"Atenção"_s, DialogButtons::YesNo, DialogIcon::Question, Answer::No);
    if (answer == Answer::Yes) edtinscrest->setFocus();
    else edtcpf->setFocus();
}

// Here a refused duplicate ends the whole entry, whereas edtcpfExit only returns to its box. A
// CNPJ without digits is not looked up, and the focus goes on to the name.
void CustomerRegister::edtcnpjExit() {
    Dataset& c = customer();
    if (!isInserting(c)) return;
    const QString cnpj = edtcnpj->text();
    if (!hasDocumentDigits(cnpj)) {
        edtnome->setFocus();
        return;
    }
    if (countWithValue(*c.connection(), u"CLIENTE"_s, u"CLI_CGC"_s, cnpj) > 0 &&
        dialogs().ask(u"Existe um cliente cadastrado com este CNPJ, deseja continuar mesmo assim?"_s, u"Atenção"_s,
                      DialogButtons::YesNo, DialogIcon::Question, Answer::No) != Answer::Yes) {
        c.cancel();
        showFirstPage();
        browsing();
        btnincluir->setFocus();
        return;
    }
    edtnome->setFocus();
}

// The billing address of a new customer starts as a copy of the main one. City and UF are copied
// as a pair, so they pass the city check in save if the main ones do. An existing customer keeps
// the billing address stored.
void CustomerRegister::cobrancaEnter() {
    Dataset& c = customer();
    if (!isInserting(c)) return;
    const std::pair<const char*, const char*> copies[] = {{"CLI_ENDERECO", "CLI_CODEND"},
                                                          {"CID_CODIGO", "CLI_COBCID"},
                                                          {"CLI_CEP", "CLI_COBCEP"},
                                                          {"CLI_ESTADO", "CLI_CODESTADO"},
                                                          {"CLI_BAIRRO", "CLI_COBBAIRRO"}};
    for (const auto& [from, to] : copies)
        c.fieldByName(QLatin1String(to)).setValue(c.fieldByName(QLatin1String(from)).value());
}

void CustomerRegister::cidadeExit(DBLookupComboBox* city, const QString& stateColumn) {
    Dataset& c = customer();
    // Passing through the city box outside an entry must not write to the customer.
    if (!editing()) return;
    takeStateOfCity(c, city->keyValue(), stateColumn);
}

// What happens to an open entry depends on the tab chosen: the movements tab saves it, with all
// the checks and the question of save, while the products tab drops it. Both then read their rows
// for the customer current at that moment.
void CustomerRegister::PageControl1Change(int page) {
    QWidget* shown = PageControl1->widget(page);
    Dataset& c = customer();
    if (shown == Pincipal) {
        setWindowTitle(u"Cadastro de Clientes"_s);
        if (reco()) btnincluir->setFocus();
        return;
    }
    if (shown == Movimentacao) {
        if (editing()) save();
        if (c.isEmpty()) return;
        setWindowTitle(c.fieldByName(u"CLI_NOME"_s).asString());
        rereadForCustomer(*dmvend->tblmovcli, c.fieldByName(u"CLI_CODIGO"_s).asInteger());
        return;
    }
    if (shown == Produtos) {
        if (editing()) {
            c.cancel();
            browsing();
        }
        openCustomerProducts(*tblprodcli, *dmvend->zcon, c.isEmpty() ? 0 : c.fieldByName(u"CLI_CODIGO"_s).asInteger());
        edtprocurar->setFocus();
    }
}

void CustomerRegister::btnfinanceiroClick() {
    Dataset& c = customer();
    if (c.isEmpty()) return;
    // The financial screen is handed its customer through these globals, so they are set before it
    // opens. OrigemChamada names the caller: CLI for RECO, BC for the complete register.
    EmpresaReceber = u"01"_s;
    CodigoSelecionado = c.fieldByName(u"CLI_CODIGO"_s).asInteger();
    DescricaoCliFor = c.fieldByName(u"CLI_NOME"_s).asString();
    OrigemChamada = reco() ? u"CLI"_s : u"BC"_s;
    if (!openScreen(u"Tfrmpgcli"_s, this)) dialogs().message(screenNotAvailableMessage(btnfinanceiro->text()));
}

void CustomerRegister::btncontatosClick() {
    Dataset& c = customer();
    if (editing()) save();
    // Still editing after save means that a check failed or the operator chose Cancel, so the
    // contacts screen is not opened over the unfinished entry.
    if (c.isEmpty() || editing()) return;
    rereadForCustomer(*dmvend->tblpropri, c.fieldByName(u"CLI_CODIGO"_s).asInteger());
    if (!openScreen(u"Tfrmpropri"_s, this)) dialogs().message(screenNotAvailableMessage(btncontatos->text()));
}

// Loads all customers again in the given order, which also ends a one-customer query left by a
// lookup by code. The photo is reread because another customer may be current afterwards.
void CustomerRegister::orderBy(const QString& column) {
    openEveryCustomer(customer(), column);
    rereadPhoto();
}

void CustomerRegister::navigatorClick() { rereadPhoto(); }

void CustomerRegister::edtprocurarChange(const QString& text) {
    if (!tblprodcli->isActive() || text.isEmpty()) return;
    tblprodcli->findNearest(text);
}

void CustomerRegister::openPriceForm() {
    if (!tblprodcli->isActive() || tblprodcli->isEmpty()) {
        dialogs().warning(u"Não existem produtos cadastrados"_s, u"Aviso"_s);
        return;
    }
    Dataset& c = customer();
    if (c.isEmpty()) return;
    // The price handed over is the list price in PRECO, not the customer's own in TPR_PRECO. The
    // callback passes the whole set to the form through prepare, and a form of another class is
    // left as it is.
    const CustomerPrice price{c.fieldByName(u"CLI_CODIGO"_s).asInteger(), c.fieldByName(u"CLI_NOME"_s).asString(),
                              tblprodcli->fieldByName(u"PRO_CODIGO"_s).asInteger(),
                              tblprodcli->fieldByName(u"DESCRICAO"_s).asString(),
                              tblprodcli->fieldByName(u"PRECO"_s).asCurrency()};
    openScreen(u"Tfrmprecos"_s, this, [&price](Form& form) {
        if (auto* prices = qobject_cast<Tfrmprecos*>(&form)) prices->prepare(price);
    });
    edtprocurar->setFocus();
}

void CustomerRegister::btnincluircontatoClick() {
    Dataset& contacts = *dmvend->tblclicontatos;
    // As with the customer's include button, the caption is the state. "Incluir" starts a contact;
    // "Gravar" ends one, whether it was begun here or by btnalterarcontatoClick.
    if (btnincluircontato->text() == u"Incluir") {
        if (customer().isEmpty()) return;
        contacts.append();
        // No box of the group shows the customer's code, so the link is set as soon as the row
        // exists.
        contacts.fieldByName(u"CLI_CODIGO"_s).setValue(customer().fieldByName(u"CLI_CODIGO"_s).value());
        btnincluircontato->setText(u"Gravar"_s);
        btnalterarcontato->setEnabled(false);
        btnexcluircontato->setEnabled(false);
        setContactBoxesEnabled(true);
        edtclcnome->setFocus();
        return;
    }
    if (dialogs().ask(u"Confirma a gravação deste contato?"_s, u"Contato"_s, DialogButtons::YesNo) == Answer::Yes) {
        // The caption is the same for a new contact and a changed one, so the dataset state
        // decides: a new one goes through postNewContact, a changed one is posted directly.
        if (contacts.state() == Dataset::State::Insert)
            postNewContact(contacts, contacts.fieldByName(u"CLI_CODIGO"_s).asInteger());
        else contacts.post();
    } else {
        contacts.cancel();
    }
    btnincluircontato->setText(u"Incluir"_s);
    // Cancelling the first contact of a customer leaves the list empty again, with nothing to
    // change.
    btnalterarcontato->setEnabled(!contacts.isEmpty());
    btnexcluircontato->setEnabled(true);
    setContactBoxesEnabled(false);
}

void CustomerRegister::btnalterarcontatoClick() {
    Dataset& contacts = *dmvend->tblclicontatos;
    if (contacts.isEmpty()) return;
    contacts.edit();
    // Hands the saving over to btnincluircontatoClick, which goes by this caption.
    btnincluircontato->setText(u"Gravar"_s);
    btnalterarcontato->setEnabled(false);
    btnexcluircontato->setEnabled(false);
    setContactBoxesEnabled(true);
    edtclcnome->setFocus();
}

void CustomerRegister::btnexcluircontatoClick() {
    Dataset& contacts = *dmvend->tblclicontatos;
    if (contacts.isEmpty()) return;
    if (dialogs().ask(u"Confirma a exclusão deste contato?"_s, u"Exclusão do Contato"_s, DialogButtons::YesNo,
                      DialogIcon::Question, Answer::No) == Answer::Yes)
        contacts.deleteRecord();
}

void CustomerRegister::focusChanged(QWidget* old, QWidget* now) {
    // Ignores the focus leaving the program or going to another window, so a message box that
    // opens does not count as leaving the code box.
    if (!now || !isAncestorOf(now)) return;
    dispatchReportingErrors([&] {
        // A code typed in the code box (while inserting, or after "&Alterar"
        // of the RECO register) is looked up on leaving it for the next box.
        QWidget* afterCode = reco() ? static_cast<QWidget*>(edtcnpj) : static_cast<QWidget*>(edtnome);
        if ((old == edtcodigo || old == edtnumero) && now == afterCode && GroupBox1->isEnabled() &&
            edtcodigo->isEnabled())
            edtcodigoExit();
        // Counts as entering only when the focus comes from outside the group; going from one
        // billing box to the next does not copy the address again.
        if (GroupBoxCobranca && GroupBoxCobranca->isAncestorOf(now) && !(old && GroupBoxCobranca->isAncestorOf(old)))
            cobrancaEnter();
        // The city table is shared and may have been put in another order since this window was
        // activated.
        if (now == cmbcidade) dmvend->tblcidade->setOrder({u"CID_NOME"_s});
        return true;
    });
}

bool CustomerRegister::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Each register has its own exits: the complete one checks the CPF, RECO the CNPJ and both
        // cities. Leaving a city box sets the UF even when no activated signal came. The event
        // itself is not consumed and still reaches the box.
        dispatchReportingErrors([&] {
            if (watched == edtcpf && !reco()) edtcpfExit();
            else if (watched == edtcnpj && reco()) edtcnpjExit();
            else if (reco() && watched == cmbcidade) cidadeExit(cmbcidade, u"CLI_ESTADO"_s);
            else if (reco() && watched == cmbcobcid) cidadeExit(cmbcobcid, u"CLI_CODESTADO"_s);
            return true;
        });
    } else if (event->type() == QEvent::FocusIn && (watched == edtnome || watched == edtfantasia)) {
        // A new RECO entry starts on the CNPJ, so its save button becomes usable only once the
        // operator reaches the name.
        btnincluir->setEnabled(true);
    } else if (event->type() == QEvent::KeyPress && watched == cmbformapg &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape empties the payment choice while editing. It is swallowed in either case, so that
        // it does not close the window as it does in other boxes.
        if (editing()) cmbformapg->clearKey();
        return true;
    }
    return Form::eventFilter(watched, event);
}

bool CustomerRegister::FormKeyDown(QKeyEvent& event) {
    bool handled = false;
    // RECO answers only to the space bar on the products tab, the complete register to F2, F3 and
    // F5. `handled` is set after the action, so a key whose action failed goes on to the base form
    // like one nobody wanted.
    dispatchReportingErrors([&] {
        const int key = event.key();
        if (reco()) {
            if (key == Qt::Key_Space && PageControl1->currentWidget() == Produtos) {
                openPriceForm();
                handled = true;
            }
        } else if (key == Qt::Key_F2 || key == Qt::Key_F3) {
            orderBy(key == Qt::Key_F2 ? u"CLI_NOME"_s : u"CLI_CODIGO"_s);
            handled = true;
        } else if (key == Qt::Key_F5) {
            btnprocurarClick();
            handled = true;
        }
        return true;
    });
    return handled || Form::FormKeyDown(event);
}

// Tfrmccli::BitBtn1Click opens this register unless gTipoLoja is RECO, and the one below when it
// is.
TFrmClientes1::TFrmClientes1(QWidget* parent) : CustomerRegister(Variant::Complete, parent) {}

TFrmClientes::TFrmClientes(QWidget* parent) : CustomerRegister(Variant::Reco, parent) {}
