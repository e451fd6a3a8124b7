/*
 * Drives the entry of an invoice: leaving the company field creates a stored header, and
 * recipient, CFOP, payment form, transport and references are then filled into it through datasets
 * shared with the data module. EmpresaOrcamento and NumeroOrcamento identify the document, and
 * CabecalhoNovo marks a header to be discarded if it is given up. Control follows the focus: enter
 * and exit handlers propose, check and load values, mostly while the header is in edit or insert
 * state. Searches report back through CodigoSelecionado or TextoSelecionado, and Tag tells
 * FormActivate which of them was under way.
 */
#include "nfe/screens/tfrmorca.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/invoicenfe.h"
#include "app/settings.h"
#include "nfe/screens/cabecalhonota.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/impostositem.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/transmission/certificadosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"
#include "nfe/screens/parcelas.h"
#include "nfe/screens/transportenota.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QPushButton>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace {
// Puts 0 back in the rows that hold 999999 in onf_cupom. It runs when the screen is shown, cleared
// and closed, and having no key in its condition it acts on every such row, whichever document is
// open.
const QString ZeraCupom = u"update orcamento set onf_cupom = 0 where onf_cupom = 999999"_s;
}  // namespace

// emissao_ is built from the data module's connections, so dmvend must exist before this screen
// does. The last two go in as plain pointers, and their ownership stays with the module.
Tfrmorca::Tfrmorca(QWidget* parent)
    : Form(parent),
      emissao_(std::make_unique<NFeEmissao>(*dmvend->juxdados, dmvend->zsqlite.get(), dmvend->zvask.get())) {
    frmorca = this;
    // The hook captures `this`, so it is valid just as long as the screen lives; the destructor
    // takes it away again.
    ConfiguraNFeDaNota = [this](const InvoiceNFeSettings& settings) { configuraComponentes(settings); };
    setObjectName(u"frmorca"_s);
    setWindowTitle(u"Emissão de Notas Fiscais"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    tblformas = new Dataset(dmvend->juxdados.get(), this);
    tblformas->setObjectName(u"tblformas"_s);
    // FORMAPG carries two category columns, FPG_CATEG and FOR_CATEG, so CATEGORIA is joined twice
    // and the second bank code is renamed FOR_BANCO. The left joins keep forms that have no
    // category.
    tblformas->setSql(
        u"select C.BAN_CODIGO, O.BAN_CODIGO AS FOR_BANCO, f.* from FORMAPG f "
        "LEFT JOIN CATEGORIA C ON C.CODIGO = F.FPG_CATEG "
        "LEFT JOIN CATEGORIA O ON O.CODIGO = F.FOR_CATEG order by f.fpg_descricao"_s);
    dtsorca = new DataSource(dmvend->tblorca, this);
    dtsitensorca = new DataSource(dmvend->tblitensorca, this);
    dtspagamento = new DataSource(dmvend->tblpagamento, this);
    dtsempresa = new DataSource(dmvend->tblempresa, this);
    dtsformas = new DataSource(tblformas, this);
    dtsvendedor = new DataSource(dmvend->tblvendedor, this);
    dtsnfref = new DataSource(dmvend->tblnfref, this);
    buildLayout();
    buildPanels();
    wire();
    resize(1270, 728);
}

Tfrmorca::~Tfrmorca() {
    // Another instance may have taken over the globals by now. They are cleared only while they
    // still point here, so that destroying an old screen does not unhook a newer one.
    if (frmorca == this) {
        frmorca = nullptr;
        ConfiguraNFeDaNota = nullptr;
    }
}

// Issue type, saving and suppressed viewing are fixed here; certificate, state, environment, page
// orientation and logo come from `settings`. With producao false the component works against the
// homologation environment.
void Tfrmorca::configuraComponentes(const InvoiceNFeSettings& settings) {
    TZEDuNFe& nfe = emissao_->ZEDuNFe1();
    TZEDuNFeDANFeRL& danfe = emissao_->danfe();
    nfe.SetDANFE(&danfe);
    TConfiguracoesNFe& conf = nfe.Configuracoes();
    conf.Certificados().SetNumeroSerie(settings.numeroSerie);
    conf.Geral().FormaEmissao = TdfTipoEmissao::teNormal;
    conf.Geral().Salvar = true;
    conf.WebServices().SetUF(settings.uf);
    conf.WebServices().Ambiente = settings.producao ? TdfTipoAmbiente::taProducao : TdfTipoAmbiente::taHomologacao;
    conf.WebServices().Visualizar = false;
    danfe.SetTipoDANFE(settings.retrato ? TdfTipoImpressao::tiRetrato : TdfTipoImpressao::tiPaisagem);
    danfe.Logo = settings.logo;
}

Dataset& Tfrmorca::orca() const { return *dmvend->tblorca; }
Dataset& Tfrmorca::itens() const { return *dmvend->tblitensorca; }
Dataset& Tfrmorca::pagamento() const { return *dmvend->tblpagamento; }
int Tfrmorca::empresa() const { return EmpresaOrcamento; }
int Tfrmorca::documento() const { return NumeroOrcamento; }

// Insert counts as editing too, so a header just being inserted is posted or cancelled by the same
// helpers as one being changed.
bool Tfrmorca::cabecalhoEmEdicao() const {
    const auto state = orca().state();
    return state == Dataset::State::Edit || state == Dataset::State::Insert;
}

// Does nothing on a closed or empty dataset, or on one already being edited, so a handler can call
// it before setting a field without losing what was typed.
void Tfrmorca::editaCabecalho() {
    if (orca().isActive() && !orca().isEmpty() && !cabecalhoEmEdicao()) orca().edit();
}

void Tfrmorca::gravaCabecalho() {
    if (cabecalhoEmEdicao()) orca().post();
}

// No item to work on: none stored and none being entered (the first item of
// a new note is only being inserted).
bool Tfrmorca::semItem() const {
    const Dataset& i = itens();
    return !i.isActive() || (i.isEmpty() && i.state() != Dataset::State::Insert);
}

void Tfrmorca::editaItem() {
    const auto state = itens().state();
    if (state == Dataset::State::Browse && !itens().isEmpty()) itens().edit();
}

// The pending item is dropped before the header it belongs to. Both states are tested first, so
// this can be called when nothing is being edited.
void Tfrmorca::cancelaEdicoes() {
    if (itens().isActive() && itens().state() != Dataset::State::Browse) itens().cancel();
    if (cabecalhoEmEdicao()) orca().cancel();
}

// Each key names the column that receives its value. The dataset must already be in edit state,
// which is not checked here. A QVariantMap is walked in key order, so the order in which a caller
// lists the columns has no effect.
void Tfrmorca::aplica(Dataset& dataset, const QVariantMap& colunas) {
    for (auto it = colunas.begin(); it != colunas.end(); ++it) dataset.fieldByName(it.key()).setValue(it.value());
}

void Tfrmorca::mostraSaida(const QString& texto) { StatusBar1->showMessage(texto); }

// Reads the state from the current row of tblempresa, so the company must have been located
// before; dblempresaExit does that first.
QDateTime Tfrmorca::agoraNoEstado() const {
    return AgoraNoEstado(dmvend->tblempresa->fieldByName(u"EMP_UF"_s).asString().trimmed());
}

// The error panel, read-only, until Esc.
void Tfrmorca::mostraErros(const QString& texto) {
    Memo5->setPlainText(texto);
    Panel7->move(8, 128);
    Panel7->show();
    Panel7->raise();
}

// The emission's failures, shown in the error panel, are kept in the log too.
void Tfrmorca::falhaDaEmissao(const QString& texto) {
    registraErro(texto);
    mostraErros(texto);
}

void Tfrmorca::registraErro(const QString& mensagem) {
    // The name is relative, so the log is written in the process's current directory. A file that
    // cannot be opened is passed over silently, because this runs while another error is being
    // reported.
    QFile log(u"LogNota.log"_s);
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write((errorLogLine(shopNow(), mensagem) + u"\n"_s).toUtf8());
}

// Turns a std::exception from the handler into a log entry and a dialog, so it does not escape
// into Qt's event loop. What the handler did before throwing stays done, and exceptions of other
// types still pass through.
void Tfrmorca::executa(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& erro) {
        const QString mensagem = QString::fromUtf8(erro.what());
        registraErro(mensagem);
        dialogs().error(mensagem);
    }
}

// --- life cycle ----------------------------------------------------------

void Tfrmorca::FormShow() {
    executa([this] {
        dmvend->juxdados->execute(ZeraCupom);
        // No header has been created by this screen yet, so closing it at once has nothing to
        // discard.
        CabecalhoNovo = 0;
        // With gPesqProd "R" the first column shows ITE_PRODUTO, otherwise PRO_CODIGO; its title
        // and width are the same in both cases.
        dbgitens->setColumns({{gPesqProd == u"R" ? u"ITE_PRODUTO"_s : u"PRO_CODIGO"_s, u"Produto"_s, 70},
                              {u"PRO_DESCRICAO"_s, u"Descrição"_s, 330},
                              {u"ITE_STRIB"_s, u"Sit. Trib"_s, 60},
                              {u"ITE_QUANTIDADE"_s, u"Quantidade"_s, 90},
                              {u"ITE_UNITARIO"_s, u"Unitário"_s, 90},
                              {u"ITE_TOTAL"_s, u"Total"_s, 90},
                              {u"CFO_CODIGO"_s, u"CFOP"_s, 60},
                              {u"ITE_ALICMS"_s, u"Alíq. ICMS"_s, 85},
                              {u"ITE_ICMS"_s, u"Valor do ICMS"_s, 110},
                              {u"ITE_IPI"_s, u"Vlr. IPI"_s, 80}});
        // The module's datasets may be open already from another screen. Those are refreshed to
        // pick up changed rows, and the others are opened.
        for (Dataset* lista : {dmvend->tblempresa, dmvend->tblcfo, tblformas, dmvend->tblvendedor})
            if (lista->isActive()) lista->refresh();
            else lista->open();
        Dataset& caixa = *dmvend->tblcaixa;
        // The terminal is bound before opening, because the query is filtered by it. A dataset
        // found open keeps the terminal it was opened with, and just its position moves to the
        // last row.
        if (!caixa.isActive()) {
            caixa.setParam(u"term"_s, gTerminal);
            caixa.open();
        }
        caixa.last();
        CheckBox2->setVisible(gTela == u"PGM");
        CheckBox2->setChecked(gTela == u"PGM");
    });
}

void Tfrmorca::FormActivate() {
    executa([this] {
        // The product, customer and carrier branches reset Tag once the choice is taken. Without
        // that, a later activation, such as switching back from another window, would apply the
        // same choice again over whatever was typed since.
        switch (Tag) {
        case TagProduto:
            editbar->setText(TextoSelecionado);
            Tag = 0;
            editbar->setFocus();
            break;
        case TagCliente:
            editaCabecalho();
            orca().fieldByName(u"CLI_CODIGO"_s).setValue(CodigoSelecionado);
            Tag = 0;
            dbecliente->setFocus();
            break;
        case TagDocumento:
        case TagNenhum:
            break;
        case TagClienteCompleto: {
            // Reset before the recipient is read, so a code that is not found ends the branch with
            // nothing left pending.
            Tag = 0;
            const Destinatario d = LeDestinatario(*dmvend->juxdados, CodigoSelecionado, true);
            if (!d.encontrado) break;
            editaCabecalho();
            QVariantMap colunas = d.cabecalho;
            // These three columns are taken out of the recipient's values, so the header keeps
            // what it already holds in them.
            colunas.remove(u"ORC_CONSUFINAL"_s);
            colunas.remove(u"ONF_CLICNPJ"_s);
            colunas.remove(u"ONF_CLIINSCR"_s);
            aplica(orca(), colunas);
            // Set before the product search opens, since the activation that follows it reads Tag
            // to know that a product is expected.
            Tag = TagProdutoConsulta;
            if (itens().isActive() && itens().state() != Dataset::State::Browse) itens().cancel();
            openScreen(u"Tfrmcpro"_s, this);
            break;
        }
        case TagCFOP:
            // The search is modal: its choice is taken when it returns, not
            // on an activation the window system may send while it is open.
            break;
        case TagProdutoConsulta:
            // Without a chosen product the code field just takes the focus, and nothing is
            // processed.
            if (TextoSelecionado.isEmpty()) {
                editbar->setFocus();
                break;
            }
            editbar->setText(TextoSelecionado);
            // From here the chosen product follows the path of a typed code: the leaving handler
            // of editbar is called directly, and the focus goes on to the quantity.
            ProcessaCodigo = u"S"_s;
            editbarExit(dbedescr);
            dbeqtd->setFocus();
            break;
        case TagTransportador:
            editaCabecalho();
            orca().fieldByName(u"ONF_TRANSP"_s).setValue(QString::number(CodigoSelecionado));
            Tag = 0;
            DBEdit3->setFocus();
            break;
        default:
            // Back from a picker or a quick registration with a document in
            // entry: the document stays as it is. Only a screen without one
            // starts over at the company.
            if (emEntrada_) break;
            GroupBox3->setEnabled(false);
            btnpedido->setEnabled(false);
            dblempresa->setFocus();
        }
    });
}

// Returns true even after executa has reported an error, so a failed cleanup does not keep the
// window open. The document is given up here, before FormClose closes the payment forms and frees
// the screen.
bool Tfrmorca::FormCloseQuery() {
    executa([this] {
        dmvend->juxdados->execute(ZeraCupom);
        largaDocumento();
        emEntrada_ = false;
    });
    return true;
}

void Tfrmorca::FormClose(CloseAction& action) {
    tblformas->close();
    cancelaEdicoes();
    action = CloseAction::Free;
}

// Brings the screen back to the state before a company is chosen. The note is given up before
// LimpaCampos empties the editors, so the blanks do not land in a header that is still being
// edited.
void Tfrmorca::dblempresaEnter() {
    mostraSaida({});
    Panel2->hide();
    Panel4->hide();
    dmvend->tblempresa->setFiltered(false);
    // Starting over gives up the note on the screen.
    largaDocumento();
    DocumentoNovo = 0;
    emEntrada_ = false;
    LimpaCampos();
    if (!dmvend->tblempresa->isEmpty()) {
        dmvend->tblempresa->first();
        dblempresa->setCurrentIndex(0);
        // EMP_DIGITO "S" makes the caption of DBEdit18 "% ICMS", any other value "ICMS". The label
        // is found by its buddy, as it has no member of its own here.
        const bool percentual = dmvend->tblempresa->fieldByName(u"EMP_DIGITO"_s).asString() == u"S";
        for (QLabel* rotulo : findChildren<QLabel*>())
            if (rotulo->buddy() == DBEdit18) rotulo->setText(percentual ? u"% ICMS"_s : u"ICMS"_s);
    }
    for (QLineEdit* e : {Edit1, Edit2, Edit3, editpar}) e->clear();
    // Nothing of the previous note's instalments stays on the screen.
    TotalParcelas = totalParcelado_ = Currency();
    Label40->clear();
    dbgitens->setEnabled(false);
    TotalDigitado = Currency();
    orca().setFiltered(false);
    for (Dataset* d : {&pagamento(), &itens(), dmvend->tblcondic}) d->close();
    btnpedido->setEnabled(false);
    Label6->clear();
}

// Leaving the company field is what creates the document. The early returns all come before
// CriaCabecalho, so going to the exit or search button, having no company chosen or lacking its
// configuration stores no header.
void Tfrmorca::dblempresaExit(QWidget* destino) {
    if (destino == btnsair || destino == btnprocurar) return;
    const QVariant escolhida = dblempresa->keyValue();
    if (escolhida.isNull()) return;
    ItemAtual = 1;
    GroupBox3->setEnabled(true);
    dbgitens->setEnabled(true);
    EmpresaOrcamento = escolhida.toInt();
    if (!dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, escolhida)) return;
    const DocumentRow empresaRow = DocumentRow::first(
        *dmvend->juxdados, u"select * from empresa where emp_empresa = :emp"_s, {{u"emp"_s, EmpresaOrcamento}});
    if (!empresaConfigurada()) return;
    // Emission and exit on the state's clock, as the note declares them.
    const QDate hoje = agoraNoEstado().date();
    NumeroOrcamento = CriaCabecalho(*dmvend->juxdados, empresaRow, hoje, hoje);
    DocumentoNovo = 1;
    // The new header is read back by its key and put in edit state at once, because the field
    // handlers ignore a header that is not being edited.
    orca().reopen({{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}});
    if (!orca().isEmpty()) orca().edit();
    // From here on, and for as long as the flag stays 1, largaDocumento will discard this header.
    CabecalhoNovo = 1;
    emEntrada_ = true;
    totalParcelado_ = Currency();
    abreItens();
    abreParcelas();
    condicoesDaForma();
    btnpedido->setEnabled(true);
    // Set at the end, when the header is ready, so that the next activation loads the customer in
    // CodigoSelecionado into it.
    Tag = TagClienteCompleto;
}

void Tfrmorca::abreItens() { itens().reopen({{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}}); }

// The statement is replaced while the dataset is closed, and the parameters are bound after it
// because they belong to it. Instalments come in order of due date.
void Tfrmorca::abreParcelas() {
    pagamento().close();
    pagamento().setSql(
        u"SELECT * FROM pagamento WHERE emp_numero = :emp and orc_numero= :orc order by pag_vencimento"_s);
    pagamento().setParam(u"emp"_s, EmpresaOrcamento);
    pagamento().setParam(u"orc"_s, NumeroOrcamento);
    pagamento().open();
}

void Tfrmorca::BitBtn3Click() {
    LimpaEmissao();
    // The company field starts over as it is entered; one that has the focus
    // already (or a window not active) is not entered again.
    const bool entra = isActiveWindow() && focusWidget() != dblempresa;
    dblempresa->setFocus();
    if (!entra) dblempresaEnter();
}

void Tfrmorca::btnsairClick() { close(); }

// Does nothing when no order is held, so each path that leaves the note can call it without asking
// first.
void Tfrmorca::largaRetido() {
    if (retido()) retido_.drop(db());
}

// Whatever leaves the note on the screen unsaved gives it up: an order held
// as it was closed goes back to its rows as it was brought back, and a note
// this screen created and never saved is not kept.
void Tfrmorca::largaDocumento() {
    // Pending edits are cancelled before the stored rows are touched. The discard needs both the
    // flag at 1 and a positive number, so a document not created here is kept. Clearing the flag
    // at the end keeps a second call, for instance on closing after starting over, from discarding
    // again.
    cancelaEdicoes();
    largaRetido();
    if (CabecalhoNovo == 1 && NumeroOrcamento > 0) DescartaDocumentoNaoSalvo(db(), EmpresaOrcamento, NumeroOrcamento);
    CabecalhoNovo = 0;
}

void Tfrmorca::LimpaCampos() {
    // The line edit inside an editable combo box is left out, as it belongs to the combo. Lookup
    // combos are reset through index -1, which means no choice.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parentWidget())) e->clear();
    for (DBLookupComboBox* c : findChildren<DBLookupComboBox*>()) c->setCurrentIndex(-1);
    DBMemo2->clear();
}

// Unlike largaDocumento, this does not discard a header created here. BitBtn3Click leaves that to
// dblempresaEnter, which follows it. Restoring the cursor undoes one override and has no effect
// when there is none.
void Tfrmorca::LimpaEmissao() {
    dmvend->juxdados->execute(ZeraCupom);
    mostraSaida({});
    cancelaEdicoes();
    largaRetido();
    emEntrada_ = false;
    btnpedido->setEnabled(false);
    Panel8->hide();
    BitBtn7->setEnabled(false);
    QApplication::restoreOverrideCursor();
}

// --- header ---------------------------------------------------------------

void Tfrmorca::localizaCfop(const QString& codigo) { dmvend->tblcfo->locate(u"CFO_CODIGO"_s, codigo); }

// Answers from the register's current row, so the CFOP in question must have been located before
// the call. An empty register counts as no.
bool Tfrmorca::cfopImposto() const {
    return !dmvend->tblcfo->isEmpty() && dmvend->tblcfo->fieldByName(u"CFO_IMPOSTO"_s).asString() == u"S";
}

// By the document's own CFOP: the register's current row may have been
// moved by another screen.
bool Tfrmorca::cfopCliente() const {
    // The answer chooses the register: customers when true, suppliers when false, both for the
    // search button and for a typed code.
    const QString cfop = orca().isActive() && !orca().isEmpty() ? texto("CFO_CODIGO").trimmed() : QString();
    const QVariant tipo =
        dmvend->juxdados->value(u"select cfo_tipo from cfo where cfo_codigo = :cfo"_s, {{u"cfo"_s, cfop}});
    return DestinatarioCliente(tipo.toString().trimmed());
}

// The code is selected whenever the field is entered, so a code typed replaces
// the one shown, proposed or chosen, also when a click placed the cursor.
void Tfrmorca::DBEdit19Enter() {
    if (!cabecalhoEmEdicao()) return;
    propoeCfop();
    selecionaPreenchido(DBEdit19);
}

void Tfrmorca::propoeCfop() {
    Field& cfop = orca().fieldByName(u"CFO_CODIGO"_s);
    // The company's CFOP is proposed just for a blank field, so a code already typed or chosen is
    // not overwritten.
    if (cfop.asString().trimmed().isEmpty()) cfop.setValue(dmvend->tblempresa->fieldByName(u"CFOP"_s).value());
}

// A field filled as it takes the focus is selected, so typing replaces it,
// also once the click that gave the focus has placed the cursor.
void Tfrmorca::selecionaPreenchido(QLineEdit* campo) {
    campo->selectAll();
    // The field is also the timer's context, so the queued call is dropped if the field is
    // destroyed first. The focus is tested again because it may have moved on by the time the call
    // runs.
    QTimer::singleShot(0, campo, [campo] {
        if (campo->hasFocus()) campo->selectAll();
    });
}

// Rates registered for the CFOP and the recipient's state come first; without them the product's
// own are used, but only with `copiaItem`. The three are zeroed at the start, so a CFOP with no
// row for the state does not keep the rates of the one before it.
void Tfrmorca::estadoDoCfop(const QString& cfop, bool copiaItem) {
    MvaEstado = AliqInternaEstado = AliqSubstEstado = Currency();
    const DocumentRow estado =
        DocumentRow::first(*dmvend->juxdados, u"select * from cfoestado where cfo_codigo = :cfo and cfe_estado = :uf"_s,
                           {{u"cfo"_s, cfop}, {u"uf"_s, orca().fieldByName(u"ORC_UF"_s).asString()}});
    if (estado.found()) {
        MvaEstado = estado.money(u"CFE_MVA"_s);
        AliqInternaEstado = estado.money(u"CFE_ALINTERNA"_s);
        AliqSubstEstado = estado.money(u"CFE_ALIQ"_s);
        // These columns go into the current item, so a caller passing `copiaItem` must have the
        // item in edit state.
        if (copiaItem)
            aplica(itens(), {{u"ITE_INTERNA"_s, estado.value(u"CFE_PARTINTERNA"_s)},
                             {u"ITE_DESTINO"_s, estado.value(u"CFE_PARTDEST"_s)},
                             {u"ITE_FUNPOBR"_s, estado.value(u"CFE_FUNDOPBR"_s)}});
    } else if (copiaItem) {
        // Taken from the current row of tblproduto, which must therefore be the item's product.
        const Dataset& produto = *dmvend->tblproduto;
        MvaEstado = produto.fieldByName(u"PRO_IVA"_s).asCurrency();
        AliqInternaEstado = produto.fieldByName(u"ALIQUOTA"_s).asCurrency();
        AliqSubstEstado = produto.fieldByName(u"PRO_ALISUB"_s).asCurrency();
    }
}

void Tfrmorca::DBEdit19Exit() {
    if (!cabecalhoEmEdicao()) return;
    const QString cfop = DBEdit19->text().trimmed();
    if (cfop.isEmpty()) return;
    // The locate also moves the register to the typed code, and the type and description read
    // below depend on that. An unknown code returns the focus and ends here, leaving the rates and
    // the description as they were.
    if (!dmvend->tblcfo->locate(u"CFO_CODIGO"_s, cfop)) {
        dialogs().message(u"CFOP Inválido"_s);
        DBEdit19->setFocus();
        return;
    }
    const QString tipo = dmvend->tblcfo->fieldByName(u"CFO_TIPO"_s).asString();
    // Any type other than "S" and "D" counts as a stock entry, a blank one included.
    EntradaEstoque = tipo != u"S" && tipo != u"D";
    if (cfop == u"5929") orca().fieldByName(u"ORC_TIPO"_s).setValue(u"A"_s);
    estadoDoCfop(cfop, false);
    Label6->setText(dmvend->tblcfo->fieldByName(u"CFO_DESCRICAO"_s).asString());
}

void Tfrmorca::BitBtn5Click() {
    // Emptied before the search, so that closing it without a choice cannot be mistaken for
    // choosing the text left by an earlier one.
    TextoSelecionado.clear();
    Tag = TagCFOP;
    // Modal over this screen, which is modal itself; the choice comes back on return.
    openScreen(u"TFRMCFO"_s, this);
    Tag = 0;
    executa([this] {
        DBEdit19->setFocus();
        // A search closed without a choice leaves the CFOP as it was.
        if (TextoSelecionado.isEmpty()) return;
        editaCabecalho();
        orca().fieldByName(u"CFO_CODIGO"_s).setValue(TextoSelecionado);
        // As leaving the field: the CFOP checked and its description shown.
        DBEdit19Exit();
        if (focusWidget() == DBEdit19) focusNextChild();
    });
}

void Tfrmorca::DBRadioGroup3Click() {
    if (!cabecalhoEmEdicao()) return;
    const int tipo = orca().fieldByName(u"ORC_TIPONOTA"_s).asInteger();
    // Types 4 and 2 open the reference panel, with this document's references read again by its
    // key. Any other type clears ORC_MANUPED instead.
    if (tipo == 4 || tipo == 2) {
        dmvend->tblnfref->reopen({{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}});
        Panel8->move(635, 32);
        Panel8->show();
        Panel8->raise();
        Edit5->setFocus();
    } else {
        orca().fieldByName(u"ORC_MANUPED"_s).clear();
    }
}

// Drops a choice still pending from a search, so the next activation does not replace the code
// about to be typed.
void Tfrmorca::dbeclienteEnter() { Tag = 0; }

// FormActivate takes the chosen code under TagCliente, whichever register was opened. The supplier
// screen is modeless, so this handler returns before a choice is made and must not expect one.
void Tfrmorca::BitBtn2Click() {
    Tag = TagCliente;
    if (cfopCliente()) openScreen(u"Tfrmccli"_s, this);
    else openScreenModeless(u"Tfrmcfor"_s);
}

void Tfrmorca::dbenomeF5() {
    Tag = 0;
    // Text that is blank or not a number gives 0. The quick screen is told its mode before it is
    // shown: 2 from here, 3 when dbeclienteExit offers to register someone.
    CodigoSelecionado = dbecliente->text().trimmed().toInt();
    openScreen(u"Tfrmclirapido"_s, this, [](Form& rapido) { rapido.Tag = 2; });
    dbecliente->setFocus();
}

// Works in a fixed order: the CFOP decides which register is read, the recipient found there fills
// the header, items already entered are taxed again, and at the end the CFOP is matched to the
// recipient's state. Each step uses what the one before it wrote.
void Tfrmorca::dbeclienteExit() {
    if (!cabecalhoEmEdicao()) return;
    QString texto = dbecliente->text().trimmed();
    // A blank field is looked up as code 0, while text that is not an integer leaves the handler
    // as an exception.
    if (texto.isEmpty()) texto = u"0"_s;
    bool numero = false;
    const int codigo = texto.toInt(&numero);
    if (!numero) throw std::invalid_argument(u"'%1' is not a valid integer value"_s.arg(texto).toStdString());
    CodigoSelecionado = codigo;
    // A recipient typed before the CFOP is judged by the CFOP the field proposes.
    if (Field& cfop = orca().fieldByName(u"CFO_CODIGO"_s); cfop.asString().trimmed().isEmpty()) {
        propoeCfop();
        if (dmvend->tblcfo->locate(u"CFO_CODIGO"_s, cfop.asString().trimmed()))
            Label6->setText(dmvend->tblcfo->fieldByName(u"CFO_DESCRICAO"_s).asString());
    }
    const bool cliente = cfopCliente();
    const Destinatario d = LeDestinatario(*dmvend->juxdados, codigo, cliente);
    const bool digito = dmvend->tblempresa->fieldByName(u"EMP_DIGITO"_s).asString() == u"S";
    if (!d.encontrado) {
        // A missing supplier just gets a message. A missing customer may be registered on the
        // spot, and the question is not put when mayOfferRegistration refuses.
        if (!cliente) {
            dialogs().message(u"Fornecedor Inválido!"_s);
            dbecliente->setFocus();
            return;
        }
        if (mayOfferRegistration(u"Tfrmclirapido"_s, CustomerNotRegistered) &&
            dialogs().ask(u"Destinatário Inválido, deseja cadastrar?"_s, u"Cadastro"_s, DialogButtons::YesNo) ==
                Answer::Yes) {
            // Only a customer saved is taken: given up, the customer row
            // stays on whichever customer was read last.
            if (openScreen(u"Tfrmclirapido"_s, this, [](Form& rapido) { rapido.Tag = 3; }) == mrOk) {
                Dataset& registrado = *dmvend->tblcliente;
                orca().fieldByName(u"CLI_CODIGO"_s).setValue(registrado.fieldByName(u"CLI_CODIGO"_s).value());
            }
            // The register may have been moved while the quick screen was open, so it is put back
            // on the header's CFOP.
            localizaCfop(orca().fieldByName(u"CFO_CODIGO"_s).asString());
        }
        // The focus goes back even after a registration: leaving the field again runs this handler
        // with the new code, and that pass fills the header.
        dbecliente->setFocus();
        return;
    }
    // Chosen now but focused only after the checks below. With EMP_DIGITO "S" it is the product
    // code; otherwise the name for a customer and the payment form for a supplier.
    QWidget* seguinte = digito ? static_cast<QWidget*>(editbar) : dbenome;
    if (cliente) {
        // The customer's form is taken when it has a code, saldoAberto is set and the register
        // knows it. The locate comes last, so a true result also leaves tblformas on that form,
        // which the days of grace below rely on.
        const bool formaDoCliente =
            d.formaPagamento >= 1 && d.saldoAberto && tblformas->locate(u"FPG_CODIGO"_s, d.formaPagamento);
        if (formaDoCliente) orca().fieldByName(u"ORC_FORMAPG"_s).setValue(d.formaPagamento);
        else dblfin->setCurrentIndex(-1);
        dblfin->setEnabled(true);
        if (d.vendedor >= 1) orca().fieldByName(u"FUN_CODIGO"_s).setValue(d.vendedor);
        else dblvendedor->setCurrentIndex(-1);
        // A seller tied to the customer is fixed: with vendedor 7 the field is filled and
        // disabled, with 0 it is left empty and open to choice.
        dblvendedor->setEnabled(d.vendedor < 1);
        Edit1->setText(u"1"_s);
        // The grace of the customer's own form; none chosen yet, none.
        Edit2->setText(formaDoCliente ? carenciaDaForma(tblformas->fieldByName(u"FPG_DIA"_s).asString()) : u"0"_s);
        Edit3->setText(u"0"_s);
    } else {
        seguinte = digito ? static_cast<QWidget*>(editbar) : dblfin;
    }
    // Written before the taxes are redone, because the recalculation works from the stored header
    // and must find the new recipient there.
    aplica(orca(), d.cabecalho);
    impostosDoDestinatario();
    // At most one warning is shown, the missing IBGE code ahead of the credit limit, which applies
    // to customers alone. Neither undoes the header or skips the steps below; they just keep the
    // focus on the recipient.
    if (d.ibge.isEmpty()) {
        dialogs().warning(u"Falta código do IBGE na cidade!"_s, u"Aviso"_s);
        dbecliente->setFocus();
    } else if (cliente && SaldoInsuficiente(d.limite, d.saldo)) {
        dialogs().warning(u"Saldo insuficiente, procurar a administração!"_s, u"Aviso"_s);
        dbecliente->setFocus();
    } else {
        seguinte->setFocus();
    }
    // Falls back on the state of the recipient's city. This has to come before the comparison with
    // the company's state, which a blank would turn into an interstate sale.
    if (orca().fieldByName(u"ORC_UF"_s).asString().trimmed().isEmpty())
        orca().fieldByName(u"ORC_UF"_s).setValue(d.estadoCidade);

    const QString uf = orca().fieldByName(u"ORC_UF"_s).asString();
    // A company in SP with a recipient in RJ gives "S", and with both in SP it gives "N".
    Interestadual = uf != dmvend->tblempresa->fieldByName(u"EMP_UF"_s).asString() ? u"S"_s : u"N"_s;
    const QString atual = orca().fieldByName(u"CFO_CODIGO"_s).asString();
    if (!dmvend->tblcfo->locate(u"CFO_CODIGO"_s, atual)) return;
    // CFO_CONTRAUF comes from the row just located, so a CFOP missing from the register has
    // already ended the method. A result equal to the current code means it already suits the
    // recipient.
    const QString contraparte =
        CfopDoDestinatario(atual, dmvend->tblcfo->fieldByName(u"CFO_CONTRAUF"_s).asString(), Interestadual == u"S");
    if (contraparte == atual) return;
    orca().fieldByName(u"CFO_CODIGO"_s).setValue(contraparte);
    if (dmvend->tblcfo->locate(u"CFO_CODIGO"_s, contraparte)) {
        Label6->setText(dmvend->tblcfo->fieldByName(u"CFO_DESCRICAO"_s).asString());
    } else {
        dialogs().message(u"CFOP Inválido"_s);
        DBEdit19->setFocus();
    }
}

// Items already on the note are taxed again for the recipient: a final
// consumer pays ICMS on the IPI, a contributor does not.
void Tfrmorca::impostosDoDestinatario() {
    if (!itens().isActive() || itens().isEmpty()) return;
    // The recalculation runs on the database, so a half-entered item is dropped and the header
    // posted first. Afterwards both datasets are refreshed to show the results, and the header
    // returns to edit state because the caller goes on setting fields.
    if (itens().state() != Dataset::State::Browse) itens().cancel();
    orca().post();
    RecalculaImpostos(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento, FonteDasAliquotas::Item);
    orca().refresh();
    orca().edit();
    itens().refresh();
    atualizaTotais();
}

void Tfrmorca::dblfinEnter() {
    // The first form is proposed just for a new document without a choice yet; a form already
    // selected stays.
    if (DocumentoNovo == 1 && dblfin->currentIndex() < 0 && dblfin->count() > 0) dblfin->setCurrentIndex(0);
}

// A form with a CLI_CODIGO lists all the conditions of that code and records it in the header: 12
// gives every row with cli_codigo 12. With 0 the form's own CON_CODIGO is looked up among
// conditions tied to no one. An empty register of forms searches for code 0.
void Tfrmorca::condicoesDaForma() {
    Dataset& condicoes = *dmvend->tblcondic;
    condicoes.close();
    const int financeira = tblformas->isEmpty() ? 0 : tblformas->fieldByName(u"CLI_CODIGO"_s).asInteger();
    if (financeira != 0) {
        if (cabecalhoEmEdicao()) orca().fieldByName(u"ORC_FINANCEIRA"_s).setValue(financeira);
        condicoes.setSql(u"select * from condicaopgto where cli_codigo = :fin"_s);
        condicoes.setParam(u"fin"_s, financeira);
    } else {
        condicoes.setSql(
            u"select * from condicaopgto where (cli_codigo is null or cli_codigo = 0) and con_codigo = :con"_s);
        condicoes.setParam(u"con"_s, tblformas->isEmpty() ? 0 : tblformas->fieldByName(u"CON_CODIGO"_s).asInteger());
    }
    condicoes.open();
}

void Tfrmorca::dblfinExit() {
    if (!cabecalhoEmEdicao() || dblfin->keyValue().isNull()) return;
    // mostraCondicao works from the current row of tblformas, so the chosen form has to be located
    // first.
    tblformas->locate(u"FPG_CODIGO"_s, dblfin->keyValue());
    mostraCondicao(true);
}

// The current payment form's conditions, the first shown in "N.Parcelas",
// "Carência" and, `comIntervalo`, "Intervalo".
void Tfrmorca::mostraCondicao(bool comIntervalo) {
    condicoesDaForma();
    Dataset& condicoes = *dmvend->tblcondic;
    // A form without a condition of its own is paid in one instalment at
    // least, after its own days of grace, not those of the form shown before it.
    if (condicoes.isEmpty()) {
        // A blank or 0 becomes 1, while a 3 already typed stays 3.
        if (Edit1->text().trimmed().toInt() < 1) Edit1->setText(u"1"_s);
        if (!tblformas->isEmpty()) Edit2->setText(carenciaDaForma(tblformas->fieldByName(u"FPG_DIA"_s).asString()));
        return;
    }
    condicoes.first();
    // The first condition replaces whatever was typed for instalments and grace. Without
    // `comIntervalo` the interval on the screen is kept.
    Edit1->setText(condicoes.fieldByName(u"CON_PARCELAS"_s).asString());
    Edit2->setText(carenciaDaForma(condicoes.fieldByName(u"CON_DIA"_s).asString()));
    if (comIntervalo) Edit3->setText(condicoes.fieldByName(u"CON_DIFDIA"_s).asString());
}

// Money taken at once is due the day it is taken: a form that settles at
// once ("Gera Crédito" Sim) has no grace, whatever days it carries.
QString Tfrmorca::carenciaDaForma(const QString& dias) const {
    // Judged by the current row of tblformas, which must be the form the days belong to. "30"
    // stays "30" for a form that does not settle at once and becomes "0" for one that does; blank
    // days also give "0".
    const bool aVista = !tblformas->isEmpty() && tblformas->fieldByName(u"FPG_CREDITO"_s).asString().trimmed() == u"S";
    return aVista || dias.trimmed().isEmpty() ? u"0"_s : dias.trimmed();
}

// --- transport and references ----------------------------------------------

void Tfrmorca::DBRadioGroup1Exit(QWidget* destino) {
    Q_UNUSED(destino);
    // Freight code 9 means no transport, so the columns set by SemTransporte are applied and the
    // focus goes straight to DBEdit16. Other codes leave the normal field order.
    if (!cabecalhoEmEdicao() || orca().fieldByName(u"ONF_FRETEPOR"_s).asString() != u"9") return;
    aplica(orca(), SemTransporte());
    DBEdit16->setFocus();
}

void Tfrmorca::BitBtn6Click() {
    Tag = TagTransportador;
    openScreenModeless(u"TFRMCTRA"_s);
}

void Tfrmorca::DBEdit3Exit() {
    if (!cabecalhoEmEdicao()) return;
    // Posted first because the header is read again from the table just below, and values still
    // being typed would be missing from it. It goes back to edit state so the carrier's columns
    // can be applied.
    orca().post();
    orca().edit();
    const DocumentRow cabecalho = DocumentRow::first(
        *dmvend->juxdados, u"select * from orcamento where emp_codigo = :emp and orc_numero = :orc"_s,
        {{u"emp"_s, EmpresaOrcamento}, {u"orc"_s, NumeroOrcamento}});
    aplica(orca(), Transportador(*dmvend->juxdados, DBEdit3->text(), cabecalho));
}

void Tfrmorca::DBEdit5Exit() {
    // The state in ONF_UFV is not kept on its own once DBEdit5 is blank.
    if (cabecalhoEmEdicao() && DBEdit5->text().trimmed().isEmpty()) orca().fieldByName(u"ONF_UFV"_s).clear();
}

void Tfrmorca::Edit5Exit() {
    const QString texto = Edit5->text().trimmed();
    // The stored references are read on each exit, so a repeat is noticed whatever was added
    // before. A complete key is saved at once and the field is cleared for the next; a plain
    // number needs the remaining fields, which btnsalvarrefClick saves.
    switch (ClassificaReferencia(texto, ReferenciasDoDocumento(*dmvend->juxdados, EmpresaOrcamento, NumeroOrcamento))) {
    case Referencia::Fechar:
        Panel8->hide();
        dbecliente->setFocus();
        return;
    case Referencia::Repetida:
        dialogs().message(u"Esta nota já foi referenciada!"_s);
        Edit5->setFocus();
        return;
    case Referencia::Invalida:
        dialogs().message(u"Chave inválida, confira e digite novamente!"_s);
        Edit5->setFocus();
        return;
    case Referencia::Chave:
        GravaReferencia(*dmvend->juxdados, {EmpresaOrcamento, NumeroOrcamento, texto});
        dmvend->tblnfref->refresh();
        Edit5->clear();
        Edit5->setFocus();
        return;
    case Referencia::Numero:
        // For these two CFOPs the second entry of ComboBox2 and a "1" in Edit7 are filled in as a
        // proposal; the combo is enabled afterwards, so it can still be changed.
        if (const QString cfop = orca().fieldByName(u"CFO_CODIGO"_s).asString(); cfop == u"5929" || cfop == u"6929") {
            ComboBox2->setCurrentIndex(1);
            Edit7->setText(u"1"_s);
        }
        ComboBox2->setEnabled(true);
        ComboBox2->setFocus();
        return;
    }
}

void Tfrmorca::btnsalvarrefClick() {
    // ComboBox2 is stored by its index and ComboBox1 by its text, so reordering the entries of
    // ComboBox2 would change the meaning of references already saved.
    GravaReferencia(*dmvend->juxdados,
                    {EmpresaOrcamento, NumeroOrcamento, Edit5->text(), QString::number(ComboBox2->currentIndex()),
                     ComboBox1->currentText(), MaskEdit1->text(), Edit7->text(), Edit6->text(), Edit8->text(),
                     Edit9->text(), Edit11->text(), Edit10->text()});
    dmvend->tblnfref->refresh();
    Edit5->clear();
    Edit5->setFocus();
}

void Tfrmorca::btndesistirrefClick() {
    Panel8->hide();
    dbecliente->setFocus();
}

void Tfrmorca::referenciaExclui() {
    // Tested first because the references are opened only when the panel is, and the list may be
    // empty.
    if (dmvend->tblnfref->isActive() && !dmvend->tblnfref->isEmpty()) dmvend->tblnfref->deleteRecord();
}

// The configuration is kept in the SQLite database. One that is absent or not open gives the same
// answer as a company without a row, and the tests run in that order so the query is made on an
// open connection. EmpresaOrcamento must be set before the call.
bool Tfrmorca::empresaConfigurada() {
    const bool configurada =
        dmvend->zsqlite && dmvend->zsqlite->isOpen() &&
        !dmvend->zsqlite
             ->value(u"select emp_codigo from confnfe where emp_codigo = :emp"_s, {{u"emp"_s, EmpresaOrcamento}})
             .isNull();
    if (configurada) return true;
    dialogs().ask(u"Falta configuração da nota fiscal eletrônica!"_s, u"Atenção"_s, DialogButtons::Ok,
                  DialogIcon::Error);
    dblempresa->setFocus();
    return false;
}
