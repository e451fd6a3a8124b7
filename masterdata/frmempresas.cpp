/*
 * Maintains the companies together with their invoice, charge, message and certificate settings.
 * The operator types a code in edtempresa; moving on to the description opens that row of the
 * shared tblempresa for editing, or appends a new one when the code is not found. Bound controls
 * write to the row through source_, which has a dataset only while a company is open, whereas the
 * certificate password and the library boxes are carried over by hand on opening and saving.
 * Finishing a save or a deletion, or returning to the code, goes through setIdle, which cancels
 * whatever was not posted.
 */
#include "masterdata/frmempresas.h"

#include "app/cfops.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/typedamountfield.h"
#include "masterdata/citybox.h"
#include "masterdata/registercity.h"
#include "masterdata/companyrules.h"
#include "masterdata/documentcheck.h"
#include "masterdata/registerrules.h"
#include "nfe/transmission/dadoscertificado.h"
#include "nfe/transmission/dfessl.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/settings/inifile.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Dataset& companies() { return *dmvend->tblempresa; }

// The focus is in the box's own list, open over it (a window of its own).
bool insideOwnList(const QComboBox* box) {
    // Climbs from the focused widget through its parents. If the box itself has the focus, the
    // first step meets it and the answer is false; if a widget below the box has it, such as the
    // view of the open list, the climb reaches the box later and the answer is true. With no
    // focus, or focus elsewhere, the climb runs out and gives false.
    for (const QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (widget == box) return widget != QApplication::focusWidget();
    return false;
}

// The filter yields bare pointers while the list takes unique_ptr entries, so each certificate is
// copied. The new list owns its copies, and the entries of `all` stay where they are.
TListaCertificados withCnpj(const TListaCertificados& all) {
    TListaCertificados shown;
    for (const TDadosCertificado* certificate : CertificadosComCNPJ(all))
        shown.Add(std::make_unique<TDadosCertificado>(*certificate));
    return shown;
}

}  // namespace

TfrSelecionarCertificado::TfrSelecionarCertificado(const TListaCertificados& certificados, QWidget* parent)
    : TfrmSeletorCertificado(u"Seleção de Certificado"_s, QString(), withCnpj(certificados), parent) {
    int column = 0;
    // The widths go to the columns from left to right, 220 to column 0 and so on up to 150 for
    // column 4. Interactive mode lets the operator drag them afterwards.
    for (const int width : {220, 250, 120, 80, 150}) grade()->setColumnWidth(column++, width);
    grade()->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // With nothing listed (a token not plugged in) OK only closes: the
    // company keeps the serial number it has.
    connect(findChild<QDialogButtonBox*>(), &QDialogButtonBox::accepted, this, [this] {
        if (grade()->rowCount() == 0) setModalResult(mrCancel);
    });
    resize(860, 320);
}

// Builds the controls with source_ still lacking a dataset, so the bound ones have no row to work
// on until openCompany attaches the table.
Tfrmempresas::Tfrmempresas(QWidget* parent)
    : Form(parent), DFeSSL(std::make_unique<TDFeSSL>()), source_(new DataSource(nullptr, this)) {
    setWindowTitle(u"Cadastro de Empresas"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    DFeSSL->SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    resize(1100, 640);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    edtempresa = make<QLineEdit>(this, u"edtempresa"_s);
    edtempresa->setMaximumWidth(90);
    edtempresa->installEventFilter(this);
    top->addWidget(new QLabel(u"Empresa"_s, this));
    top->addWidget(edtempresa);
    edtdescricao = make<DBEdit>(this, u"edtdescricao"_s, source_, u"EMP_DESCRICAO"_s);
    top->addWidget(new QLabel(u"Descrição"_s, this));
    top->addWidget(edtdescricao, 1);

    auto* pages = make<QTabWidget>(this, u"PageControl1"_s);
    layout->addWidget(pages, 1);
    QWidget* page = nullptr;
    QFormLayout* fields = nullptr;
    // Starts a tab and replaces page and fields, which the edit and radio helpers capture by
    // reference. A control therefore lands on the tab whose newPage call came last before it, so
    // moving a line past such a call moves the control to another tab. The returned row already
    // has the form on its left and takes whatever else goes beside it.
    const auto newPage = [&](const QString& title) {
        page = new QWidget(pages);
        pages->addTab(page, title);
        auto* columns = new QHBoxLayout(page);
        fields = new QFormLayout;
        columns->addLayout(fields, 1);
        return columns;
    };
    const auto edit = [&](const QString& name, const QString& caption, const QString& column) {
        auto* box = make<DBEdit>(page, name, source_, column);
        fields->addRow(caption, box);
        return box;
    };
    // Captions and values pair up by position: in rgsimples "Normal" is third and goes with "0",
    // the third value. Adding or reordering one list means doing the same to the other. The group
    // is only created here; the loop over the radio groups further down places it.
    const auto radio = [&](const QString& name, const QString& title, const QString& column,
                           const QStringList& captions, const QStringList& values) {
        auto* group = make<DBRadioGroup>(page, name, source_, column);
        group->setTitle(title);
        group->setItems(captions, values);
        group->setColumns(int(captions.size()));
        return group;
    };

    // Name, address and tax numbers.
    QHBoxLayout* columns = newPage(u"Dados"_s);
    // Created ahead of the edits although its row comes after the district. Tab order follows
    // creation by default, which is why the setTabOrder calls at the end of the constructor place
    // it between edtbairro and edtuf.
    cmbcidade = makeCityBox(page, u"cmbcidade"_s, source_, u"CID_CODIGO"_s);
    cmbcidade->installEventFilter(this);
    edtendereco = edit(u"edtendereco"_s, u"Endereço"_s, u"EMP_ENDERECO"_s);
    edtnumero = edit(u"edtnumero"_s, u"Número"_s, u"EMP_NUMERO"_s);
    edtbairro = edit(u"edtbairro"_s, u"Bairro"_s, u"EMP_BAIRRO"_s);
    fields->addRow(u"Cidade"_s, cmbcidade);
    edtuf = edit(u"edtuf"_s, u"UF"_s, u"EMP_UF"_s);
    // The city chosen gives its state.
    connect(cmbcidade, &QComboBox::activated, this,
            [this] { takeStateOfCity(companies(), cmbcidade->keyValue(), u"EMP_UF"_s); });
    edtcep = edit(u"edtcep"_s, u"CEP"_s, u"EMP_CEP"_s);
    edttelefone = edit(u"edttelefone"_s, u"Telefone"_s, u"EMP_TELEFONE"_s);
    edtfax = edit(u"edtfax"_s, u"Fax"_s, u"EMP_FAX"_s);
    edtcgc = edit(u"edtcgc"_s, u"CNPJ"_s, u"EMP_CGC"_s);
    edtie = edit(u"edtie"_s, u"Inscr.Estadual"_s, u"EMP_IE"_s);
    edtramo = edit(u"edtramo"_s, u"Ramo de Atividade"_s, u"EMP_RAMO"_s);
    edtfantasia = edit(u"edtfantasia"_s, u"Nome Fantasia"_s, u"EMP_FANTASIA"_s);
    edtemail = edit(u"edtemail"_s, u"e-mail"_s, u"EMP_EMAIL"_s);
    edthp = make<DBEdit>(page, u"edthp"_s, source_, u"EMP_HP"_s);
    fields->addRow(new QLabel(u"e-mail do departamento fiscal para envio das notas a escriturar"_s, page));
    fields->addRow(edthp);

    // Certificate of the NF-e.
    auto* certificate = make<QGroupBox>(page, u"GroupBox1"_s, u"Configurações do Certificado Digital"_s);
    columns->addWidget(certificate, 1);
    auto* certificateFields = new QFormLayout(certificate);
    // Collects the boxes in the order of libraryLists, and the members below take them by index.
    // That list must have at least five entries in the order SSL, crypt, HTTP, XML signature and
    // SSL type, or a member would point at the wrong box.
    QList<QComboBox*> boxes;
    for (const LibraryList& list : libraryLists()) {
        auto* box = make<QComboBox>(certificate, u"cb"_s + list.caption);
        box->addItems(list.names);
        box->setCurrentIndex(0);
        certificateFields->addRow(list.caption, box);
        boxes << box;
    }
    cbSSLLib = boxes[0];
    cbCryptLib = boxes[1];
    cbHttpLib = boxes[2];
    cbXmlSignLib = boxes[3];
    cbSSLType = boxes[4];
    cbSSLType->setToolTip(u"Depende de configuração de  SSL.HttpLib"_s);
    const auto withButton = [&](QWidget* field, QPushButton* button) {
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(button);
        return row;
    };
    edtcaminhossl = make<DBEdit>(certificate, u"edtcaminhossl"_s, source_, u"CAMINOSSL"_s);
    btnarquivo = make<QPushButton>(certificate, u"btnarquivo"_s, u"..."_s);
    certificateFields->addRow(u"Arquivo"_s, withButton(edtcaminhossl, btnarquivo));
    // Not bound to the dataset, because SENHASSL holds the password in a converted form.
    // openCompany fills this edit and btngravarClick writes it back, each through its own
    // conversion function.
    edtsenhassl = make<QLineEdit>(certificate, u"edtsenhassl"_s);
    edtsenhassl->setEchoMode(QLineEdit::Password);
    certificateFields->addRow(u"Senha"_s, edtsenhassl);
    edtseriecert = make<DBEdit>(certificate, u"edtseriecert"_s, source_, u"SERIECERT"_s);
    btnseriecert = make<QPushButton>(certificate, u"btnseriecert"_s, u"..."_s);
    certificateFields->addRow(u"Num. Série"_s, withButton(edtseriecert, btnseriecert));
    for (QPushButton* button : {btnarquivo, btnseriecert}) button->setFixedWidth(32);

    // Invoices, taxes and receivables.
    columns = newPage(u"Notas e Financeiro"_s);
    edtcfop = edit(u"edtcfop"_s, u"CFOP"_s, u"CFOP"_s);
    edtmodelonota = edit(u"edtmodelonota"_s, u"Mod. NF"_s, u"EMP_MODELONOTA"_s);
    fields->addRow(QString(), new QLabel(u"1: nota modelo 1/1A (papel) · 55: NF-e (de 4 em diante)"_s, page));
    edtserienf = edit(u"edtserienf"_s, u"Série"_s, u"EMP_SERIENF"_s);
    edtmulta = edit(u"edtmulta"_s, u"Multa Mensal"_s, u"EMP_MULTA"_s);
    edtjuros = edit(u"edtjuros"_s, u"Juros Diários"_s, u"EMP_JUROS"_s);
    edtcarencia = edit(u"edtcarencia"_s, u"Carência"_s, u"EMP_CARENCIA"_s);
    edtpis = edit(u"edtpis"_s, u"Alíquota do PIS"_s, u"EMP_PIS"_s);
    edtcofins = edit(u"edtcofins"_s, u"Alíq. COFINS"_s, u"EMP_COFINS"_s);
    edtbaseir = edit(u"edtbaseir"_s, u"Base I.R."_s, u"EMP_BASEIR"_s);
    edtaliir = edit(u"edtaliir"_s, u"Alíq. I.R."_s, u"EMP_ALIIR"_s);
    edtbasecsl = edit(u"edtbasecsl"_s, u"Base CSSL"_s, u"EMP_BASECSL"_s);
    edtalicsl = edit(u"edtalicsl"_s, u"Alíq. CSSL"_s, u"EMP_ALICSL"_s);
    edtalsimples = edit(u"edtalsimples"_s, u"Alíq. Simples"_s, u"EMP_ALSIMPLES"_s);
    auto* afterSale = new QHBoxLayout;
    edtpos1 = make<DBEdit>(page, u"edtpos1"_s, source_, u"EMP_POS1"_s);
    edtpos2 = make<DBEdit>(page, u"edtpos2"_s, source_, u"EMP_POS2"_s);
    edtpos3 = make<DBEdit>(page, u"edtpos3"_s, source_, u"EMP_POS3"_s);
    for (DBEdit* days : {edtpos1, edtpos2, edtpos3}) {
        afterSale->addWidget(days);
        afterSale->addWidget(new QLabel(u"Dias"_s, page));
    }
    fields->addRow(new QLabel(u"Intervalo para contato de pós-venda para serviços"_s, page));
    fields->addRow(afterSale);
    auto* choices = new QVBoxLayout;
    columns->addLayout(choices, 1);
    const QStringList simNao{u"Sim"_s, u"Não"_s};
    const QStringList sn{u"S"_s, u"N"_s};
    rgjurlocal = radio(u"rgjurlocal"_s, u"Local dos Juros"_s, u"EMP_JURLOCAL"_s, {u"No Saldo"_s, u"Na Parcela"_s},
                       {u"S"_s, u"P"_s});
    rgsimples = radio(u"rgsimples"_s, u"Regime Tributário"_s, u"EMP_SIMPLES"_s,
                      {u"Simples Nacional"_s, u"Exc.Receita"_s, u"Normal"_s}, {u"1"_s, u"2"_s, u"0"_s});
    rgtipoorca = radio(u"rgtipoorca"_s, u"Orçamento"_s, u"EMP_TIPOORCA"_s, {u"A4"_s, u"Bobina"_s, u"Nenhum"_s},
                       {u"2"_s, u"3"_s, u"4"_s});
    rgtipopedido =
        radio(u"rgtipopedido"_s, u"Tipo de Pedido"_s, u"EMP_TIPOPEDIDO"_s, {u"A4"_s, u"Bobina"_s}, {u"2"_s, u"3"_s});
    rgvendezero = radio(u"rgvendezero"_s, u"Venda sem estoque"_s, u"EMP_VENDEZERO"_s, simNao, sn);
    rgcarne = radio(u"rgcarne"_s, u"Parcelas na impressão do pedido"_s, u"EMP_CARNE"_s,
                    {u"Duas Colunas"_s, u"Uma Coluna"_s}, {u"D"_s, u"U"_s});
    rglotes = radio(u"rglotes"_s, u"Envio da NF-e (XML)"_s, u"EMP_LOTES"_s, {u"Padrão do Windows"_s, u"Programa"_s},
                    {u"O"_s, u"N"_s});
    rgnfe = radio(u"rgnfe"_s, u"Nota fiscal eletrônica"_s, u"EMP_NFE"_s, simNao, sn);
    // "S" and "N" ask for the invoice on saving a document; "N" and "P" offer the order's print.
    rgsonota = radio(u"rgsonota"_s, u"Ao salvar o documento"_s, u"SONOTA"_s,
                     {u"Pergunta a nota"_s, u"Pergunta a nota e o pedido"_s, u"Só pedido"_s}, {u"S"_s, u"N"_s, u"P"_s});
    // The order of this list is the order of the groups from top to bottom.
    for (DBRadioGroup* group :
         {rgjurlocal, rgsimples, rgtipoorca, rgtipopedido, rgvendezero, rgcarne, rglotes, rgnfe, rgsonota})
        choices->addWidget(group);
    choices->addStretch();

    // Standard messages.
    newPage(u"Mensagens"_s);
    memmsgnota = make<DBMemo>(page, u"memmsgnota"_s, source_, u"MSGNOTA"_s);
    fields->addRow(new QLabel(u"Mensagem padrão da nota fiscal"_s, page));
    fields->addRow(memmsgnota);
    edtmensbol1 = make<DBEdit>(page, u"edtmensbol1"_s, source_, u"EMP_MENSBOL1"_s);
    edtmensbol2 = make<DBEdit>(page, u"edtmensbol2"_s, source_, u"EMP_MENSBOL2"_s);
    fields->addRow(new QLabel(u"Mensagem padrão para o boleto"_s, page));
    fields->addRow(edtmensbol1);
    fields->addRow(edtmensbol2);
    edtmensagem = make<DBEdit>(page, u"edtmensagem"_s, source_, u"EMP_MENSAGEM"_s);
    edtmensagem1 = make<DBEdit>(page, u"edtmensagem1"_s, source_, u"EMP_MENSAGEM1"_s);
    fields->addRow(new QLabel(u"1) Mensagem para o ECF - 2) Msg para o recibo (PRAZO)"_s, page));
    fields->addRow(edtmensagem);
    fields->addRow(edtmensagem1);

    for (DBEdit* upper : {edtdescricao, edtuf, edtendereco, edtbairro, edtramo}) setUpperCase(upper);
    // textEdited is emitted for the operator's typing and not for setText, so the correction does
    // not trigger itself. Text already in lower case is left alone, which keeps the cursor where
    // it is, as setText would send it to the end.
    for (DBEdit* lower : {edtemail, edthp})
        connect(lower, &QLineEdit::textEdited, lower, [lower](const QString& text) {
            if (text != text.toLower()) lower->setText(text.toLower());
        });
    for (DBEdit* number : {edtmulta, edtjuros, edtcarencia}) setDecimalPoint(*number, DecimalPoint::Comma);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btngravar = make<QPushButton>(this, u"btngravar"_s, u"&Gravar"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"&Excluir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    for (QPushButton* button : {btngravar, btnexcluir, btnsair}) buttons->addWidget(button);
    connectHandler(btngravar, &QPushButton::clicked, this, &Tfrmempresas::btngravarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmempresas::btnexcluirClick);
    connectHandler(btnarquivo, &QPushButton::clicked, this, &Tfrmempresas::btnarquivoClick);
    connectHandler(btnseriecert, &QPushButton::clicked, this, &Tfrmempresas::btnseriecertClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    setCloseOnEscape(*this);
    // Enter from the name goes on to the address, not to the page tabs, and the city in its row's place.
    setTabOrder(edtempresa, edtdescricao);
    setTabOrder(edtdescricao, edtendereco);
    setTabOrder(edtbairro, cmbcidade);
    setTabOrder(cmbcidade, edtuf);
    // No company is open yet. openCompany enables saving in either case, and deletion only for a
    // company that already exists.
    btngravar->setEnabled(false);
    btnexcluir->setEnabled(false);
}

Tfrmempresas::~Tfrmempresas() {
    // Detaches the source's signals from this window first, so the cancel below cannot call into a
    // form being destroyed. The table belongs to the data module and outlives the window, so a row
    // left in edit or insert would stay pending there; the check covers a data module that is
    // already gone.
    source_->disconnect(this);
    if (dmvend) companies().cancel();
}

QList<QComboBox*> Tfrmempresas::libraryBoxes() const {
    // Must keep the order of libraryLists: openCompany and btngravarClick pair box i with the
    // column of list i.
    return {cbSSLLib, cbCryptLib, cbHttpLib, cbXmlSignLib, cbSSLType};
}

void Tfrmempresas::FormShow() {
    // Read again at each show, so a changed settings file is taken up here; without the key the
    // global becomes 1.
    gViasBobina = IniFile(settingsFilePath(gPastaSistema)).readInteger(u"BANCO", u"VIASBOBINA", 1);
}

void Tfrmempresas::FormActivate() {
    // The tables are shared, so one already open is left as it is and keeps its current row.
    for (Dataset* table : {dmvend->tblempresa, dmvend->tblcidade})
        if (!table->isActive()) table->open();
    Dataset& table = companies();
    // Back from the certificate dialog a company is still open: it stays as it is.
    if (table.state() == Dataset::State::Browse) table.setOrder({u"EMP_EMPRESA"_s});
    table.fieldByName(u"EMP_CEP"_s).setEditMask(u"99999-999;1;_"_s);
    table.fieldByName(u"EMP_CGC"_s).setEditMask(u"99.999.999/9999-99;1;_"_s);
    table.fieldByName(u"EMP_FAX"_s).setEditMask(u"(99)9999-9999;1;_"_s);
    for (const QString& rate : {u"EMP_MULTA"_s, u"EMP_JUROS"_s})
        table.fieldByName(rate).setDisplayFormat(u"###0.000"_s);
    table.fieldByName(u"EMP_ALSIMPLES"_s).setDisplayFormat(u"####0.0000"_s);
    edtempresa->setEnabled(true);
}

bool Tfrmempresas::FormCloseQuery() {
    // The callback is how an unfinished entry is dropped: the same idle state as on returning to
    // the code, with the code emptied too. The result decides whether the window may close.
    return mayLeaveEntry(companies(), [this] {
        setIdle();
        edtempresa->clear();
    });
}

// Returns the screen to having no company open. The pending row is cancelled before the source
// lets go of the table, and the password is cleared by hand as it is not bound. The code edit is
// left to the callers.
void Tfrmempresas::setIdle() {
    companies().cancel();
    source_->setDataset(nullptr);
    edtsenhassl->clear();
    btngravar->setEnabled(false);
    btnexcluir->setEnabled(false);
}

// Runs whenever the code edit gains the focus, so going back to it abandons the open company and
// its unsaved changes. Code that moves the focus, or opens a dialog that gives it back, must take
// care not to land here with an entry in progress.
void Tfrmempresas::edtempresaEnter() {
    setIdle();
    edtempresa->clear();
}

void Tfrmempresas::edtempresaExit(QWidget* next) {
    // Only moving on to the description opens a company. Leaving for a button, another window or
    // nothing at all does not, so clicking Sair with a half-typed code creates no row.
    if (next != edtdescricao) return;
    int code = typedCompanyCode(edtempresa->text());
    // A code that reads as 0 asks for a new company: the next free code is fetched and shown. If
    // the next code is 8, the edit shows 8 and openCompany, not finding it, appends it.
    if (code == 0) {
        code = nextCompanyCode(*dmvend->juxdados);
        edtempresa->setText(QString::number(code));
    }
    openCompany(code);
}

void Tfrmempresas::openCompany(int code) {
    Dataset& table = companies();
    source_->setDataset(&table);
    if (!table.locate(u"EMP_EMPRESA"_s, code)) {
        // An unknown code becomes a new row with a few starting values, written before the
        // operator sees it. Deletion stays disabled, as setIdle left it, because nothing is stored
        // yet.
        table.append();
        table.fieldByName(u"EMP_EMPRESA"_s).setValue(code);
        table.fieldByName(u"EMP_BOTAO"_s).setValue(u"P"_s);
        table.fieldByName(u"EMP_VENDEZERO"_s).setValue(u"S"_s);
        table.fieldByName(u"SONOTA"_s).setValue(u"S"_s);
        edtsenhassl->clear();
        btngravar->setEnabled(true);
        return;
    }
    // The row goes into edit at once and not at the first keystroke. From here on a state other
    // than Browse means that a company is open, which is what the checks in btngravarClick test.
    table.edit();
    const QList<LibraryList>& lists = libraryLists();
    const QList<QComboBox*> boxes = libraryBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        // The columns hold list positions, not names. With five names in a box, 0 to 4 are
        // accepted, while 7 or a negative number falls back to 0, the first entry. Reordering the
        // names would change what stored rows mean.
        const int position = table.fieldByName(lists[i].column).asInteger();
        boxes[i]->setCurrentIndex(position >= 0 && position < boxes[i]->count() ? position : 0);
    }
    edtsenhassl->setText(certificatePassword(gPastaSistema, table.fieldByName(u"SENHASSL"_s).value()));
    btngravar->setEnabled(true);
    btnexcluir->setEnabled(true);
}

void Tfrmempresas::btngravarClick() {
    // The checks run in turn: CNPJ, city and state, charges and rates, then CFOP. The first that
    // fails ends the method before anything is written, leaving the company open for correction,
    // and only after them is the operator asked to confirm.
    Dataset& table = companies();
    // Boletos and NF-e are refused for a wrong CNPJ only after rows are stored: refuse it here.
    if (table.state() != Dataset::State::Browse &&
        documentIsWrong(DocumentKind::Cnpj, table.fieldByName(u"EMP_CGC"_s).asString())) {
        dialogs().error(u"CNPJ inválido! Verifique os dígitos."_s, u"Atenção"_s);
        edtcgc->setFocus();
        return;
    }
    if (const std::optional<QString> refusal = checkRegisterCity(table, u"CID_CODIGO"_s, u"EMP_UF"_s)) {
        dialogs().warning(*refusal, u"Atenção"_s);
        // The city box may be on a tab that is not showing, where it could not take the focus
        // visibly. Its parent is the tab page itself, so that page is brought forward first.
        if (auto* pages = findChild<QTabWidget*>(u"PageControl1"_s)) pages->setCurrentWidget(cmbcidade->parentWidget());
        cmbcidade->setFocus();
        return;
    }
    if (table.state() != Dataset::State::Browse && !chargesAndRatesAccepted()) return;
    // Transfers and losses go out under the company's CFOP: its nature and
    // way come from the CFOP table.
    if (const QString cfop = table.fieldByName(u"CFOP"_s).asString().trimmed();
        table.state() != Dataset::State::Browse && !cfop.isEmpty() &&
        registeredCfop(*table.connection(), cfop).isEmpty()) {
        // Reached only for a CFOP that is filled in and not registered; a blank one passes, as the
        // field is optional here.
        dialogs().warning(u"O CFOP %1 não está no cadastro de CFOP. Cadastre-o antes ou informe um CFOP "
                          "cadastrado."_s.arg(cfop),
                          u"Atenção"_s);
        if (auto* pages = findChild<QTabWidget*>(u"PageControl1"_s)) pages->setCurrentWidget(edtcfop->parentWidget());
        edtcfop->setFocus();
        return;
    }
    if (dialogs().confirm(u"Confirma a Gravação?"_s)) {
        // Settings no control of this screen shows keep what they hold; a new company starts with "N".
        for (const QString& column : {u"EMP_DIGITO"_s, u"EMP_BOLNANOTA"_s})
            if (table.state() == Dataset::State::Insert || table.fieldByName(column).isNull())
                table.fieldByName(column).setValue(u"N"_s);
        // The library boxes are not bound either, so their positions go into the row by hand, as
        // the counterpart of the loop in openCompany. This has to come before post, or the choices
        // would be lost.
        const QList<LibraryList>& lists = libraryLists();
        const QList<QComboBox*> boxes = libraryBoxes();
        for (int i = 0; i < boxes.size(); ++i) table.fieldByName(lists[i].column).setValue(boxes[i]->currentIndex());
        table.fieldByName(u"SENHASSL"_s).setValue(storedCertificatePassword(gPastaSistema, edtsenhassl->text()));
        table.post();
    }
    // Also reached when the confirmation is declined: setIdle then cancels the edit, so answering
    // no discards the entry and does not return to it.
    setIdle();
    edtempresa->clear();
    edtempresa->setFocus();
}

// The late charges and the tax rates are shares, the grace a number of days:
// none below zero, no share above 100.
bool Tfrmempresas::chargesAndRatesAccepted() {
    // Takes each value from the column its edit is bound to, so a new rate only needs adding to
    // the list. The grace is the one exception to the percent rule: 120 days are judged as merely
    // not negative, while a fine of 120 is judged as a percentage.
    const Dataset& table = companies();
    QList<TypedAmountField> typed;
    for (DBEdit* edit : {edtmulta, edtjuros, edtcarencia, edtpis, edtcofins, edtbaseir, edtaliir, edtbasecsl, edtalicsl,
                         edtalsimples})
        typed.append({edit, table.fieldByName(edit->dataField()).asCurrency(),
                      edit == edtcarencia ? AmountRule::NotNegative : AmountRule::Percent});
    return typedAmountsAccepted(typed);
}

void Tfrmempresas::btnexcluirClick() {
    if (!dialogs().confirmDeletion(u"Confirma a Exclusão?"_s)) return;
    Dataset& table = companies();
    // openCompany left the row in edit, so the changes are dropped before the row is judged and
    // deleted. The code passed to companyInUse is therefore the stored one. An empty table is
    // tested first, as it has no row to read a code from.
    table.cancel();
    if (table.isEmpty()) dialogs().message(u"Banco de Dados Vazio"_s);
    else if (companyInUse(*table.connection(), table.fieldByName(u"EMP_EMPRESA"_s).asInteger()))
        dialogs().warning(u"Esta empresa não pode ser excluída: há vendas, contas ou compras em seu nome."_s,
                          u"Atenção"_s);
    else table.deleteRecord();
    setIdle();
    edtempresa->clear();
    // Gaining the focus runs edtempresaEnter through the event filter, so the screen is ready for
    // the next code.
    edtempresa->setFocus();
}

void Tfrmempresas::btnarquivoClick() {
    const std::optional<QString> file = dialogs().openFile(
        u"Selecione o Certificado"_s, u"Arquivos PFX (*.pfx);;Todos os Arquivos (*.*)"_s, gPastaSistema);
    Dataset& table = companies();
    // A cancelled dialog gives no file, and without a dataset on the source no company is open and
    // no row is there to take the path. In both cases nothing is written.
    if (file && source_->dataset()) table.fieldByName(u"CAMINOSSL"_s).setValue(*file);
}

void Tfrmempresas::btnseriecertClick() {
    // The PFX chosen in "Arquivo" is listed with the store's certificates.
    DFeSSL->SetArquivoPFX(edtcaminhossl->text().trimmed());
    // Password and file come from the edits and not from the stored row, so a certificate can be
    // listed before the company is saved. Both must be set before the certificates are read.
    DFeSSL->SetSenha(edtsenhassl->text());
    DFeSSL->LerCertificadosStore();
    // A window of its own over this one: closing it gives the focus back to
    // the button, not to the code edit (entering the code abandons the company).
    TfrSelecionarCertificado dialog(DFeSSL->GetListaCertificados());
    // The company may have been closed or never opened, so the serial number is written only while
    // the source has a dataset. A blank choice also leaves the existing number alone.
    if (dialog.showModal(this) != mrOk || !source_->dataset()) return;
    if (const QString chosen = dialog.NumeroSerieEscolhido(); !chosen.isEmpty())
        companies().fieldByName(u"SERIECERT"_s).setValue(chosen);
}

bool Tfrmempresas::eventFilter(QObject* watched, QEvent* event) {
    // The handlers reach the database from inside an event filter, so they go through
    // dispatchReportingErrors and not straight from Qt's event delivery. The true returned there
    // is not the filter's answer, which still comes from the base class below.
    const auto run = [](const std::function<void()>& handler) {
        dispatchReportingErrors([&] {
            handler();
            return true;
        });
    };
    if (watched == edtempresa && event->type() == QEvent::FocusIn) run([this] { edtempresaEnter(); });
    else if (watched == edtempresa && event->type() == QEvent::FocusOut)
        run([this] { edtempresaExit(QApplication::focusWidget()); });
    // Opening the city list and closing it is no move in or out of the box:
    // the list keeps its order under the operator's click.
    else if (watched == cmbcidade && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
             static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !insideOwnList(cmbcidade))
        dmvend->tblcidade->setOrder({event->type() == QEvent::FocusIn ? u"CID_NOME"_s : u"CID_CODIGO"_s});
    // Passed on in every case: the branches above only react to the focus change, and the edit and
    // the box must still receive it themselves.
    return Form::eventFilter(watched, event);
}
