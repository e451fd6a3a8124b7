/*
 * Lists the documents found by a search, shows the items, instalments and totals of the selected
 * one, and starts what can be done with it: accept, delete, duplicate, reprint, return an item or
 * act on its NF-e. Query1 holds the list, and each change of its row leads to Query1AfterScroll,
 * which reloads query2 and the instalments in the data module's shared tables. Actions take the
 * document from the current row, pass the work to acoes_, eventos_ or free functions, and usually
 * end in reabreLista so that the screen shows the new state. An accepted document goes back to the
 * caller through NumeroOrcamento, EmpresaOrcamento and a modal result of mrOk. Handlers of
 * buttons, menu entries and keys run inside executa, which logs and shows what they throw.
 */
#include "nfe/screens/pesqorca.h"

#include "app/datamodule.h"
#include "app/documenthold.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/receivedmoney.h"
#include "app/settings.h"
#include "app/stockmovement.h"
#include "nfe/screens/acoesdocumento.h"
#include "nfe/screens/acoesnfe.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/eventosnfe.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/screens/pesqorcaselecao.h"
#include "nfe/screens/reabrepedido.h"
#include "nfe/screens/reprintactions.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/datasource.h"
#include "platform/text/dates.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The left join keeps an item whose product no longer exists in produtos; its descricao is then
// null. Query1AfterScroll binds :emp and :orca each time the selected document changes.
const QString ItensDoDocumento =
    u"select i.*, p.descricao from itensorca i left join produtos p on p.pro_codigo = i.pro_codigo "
    "where i.emp_codigo = :emp and i.orc_numero = :orca order by p.descricao"_s;
// Given to Query1 as its fetch size, so a long list is not wholly in memory after opening. This is
// why the code that looks for one document calls fetchAll before locate.
const int LinhasPorLeitura = 100;

// The comparison is exact: a status of "C" paints the row yellow, and another value, or none,
// leaves the grid's own colours.
RowColors contingenciaEmAmarelo(const DatasetRow& row) {
    if (row.value(u"NFE_STATUS"_s).toString() == u"C") return {QColor(Qt::yellow), {}};
    return {};
}

// With no main menu or no UserControl2 the answer is false, so a password is refused when there is
// nobody to check it.
bool raizValida(const QString& senha) {
    return frmmenu && frmmenu->UserControl2 &&
           frmmenu->UserControl2->supervisorAccepts(senha);
}

// As the date boxes take it: "16/01/2027", "16012027" or "16/1/27".
QDate dataDigitada(const QLineEdit* campo) { return typedDate(campo->text().trimmed()).value_or(QDate()); }

}  // namespace

// acoes_ and eventos_ keep working on *emissao_, and members are initialised in the order of their
// declaration, so emissao_ has to stay declared before both. In the body, buildLayout and
// buildPanels must come before wire, which connects the widgets and the menu they create.
Tfrmedorca::Tfrmedorca(QWidget* parent)
    : Form(parent), senhaDoSupervisor(raizValida),
      emissao_(std::make_unique<NFeEmissao>(*dmvend->juxdados, dmvend->zsqlite.get(), dmvend->zvask.get())),
      acoes_(std::make_unique<AcoesNFe>(*emissao_, *dmvend->juxdados)),
      eventos_(std::make_unique<EventosNFe>(*emissao_, *dmvend->juxdados)) {
    setObjectName(u"frmedorca"_s);
    setWindowTitle(u"Pesquisa Orçamentos"_s);
    // The title bar offers no way out, which leaves Sair, with NumeroOrcamento set to 0, and an
    // accept, with the chosen document in it.
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    setKeyPreview(true);
    setEnterAsTab(true);
    Query1 = make<Dataset>(this, u"Query1"_s, dmvend->juxdados.get());
    Query1->setFetchSize(LinhasPorLeitura);
    query2 = make<Dataset>(this, u"query2"_s, dmvend->juxdados.get());
    query2->setSql(ItensDoDocumento);
    for (const QString& data : {u"ORC_DATA"_s, u"ORC_DATACANCEL"_s})
        Query1->defineField(data).setDisplayFormat(u"dd/mm/yyyy"_s);
    const std::pair<const char*, const char*> formatos[] = {{"ITE_QUANTIDADE", "#####0.000"},
                                                            {"ITE_UNITARIO", "#####0.0000"},
                                                            {"ITE_DESCONTO", "###0.00"},
                                                            {"ITE_TOTAL", "#####0.00"}};
    for (const auto& [campo, formato] : formatos)
        query2->defineField(QLatin1String(campo)).setDisplayFormat(QLatin1String(formato));
    // Stays open for the life of the screen as a lookup by FPG_CODIGO, for the payment label and
    // for the reprints. The left join keeps payment forms that have no category; their BAN_CODIGO
    // is null.
    tblformas = make<Dataset>(this, u"tblformas"_s, dmvend->juxdados.get());
    tblformas->setSql(
        u"select FORMAPG.*, C.BAN_CODIGO from FORMAPG left join CATEGORIA C on C.CODIGO = FORMAPG.FPG_CATEG"_s);
    DataSource1 = new DataSource(Query1, this);
    DataSource2 = new DataSource(query2, this);
    // This table belongs to the data module, not to the screen: whatever reopens or moves it
    // elsewhere also changes what DBGrid3 shows.
    dtspagamento = new DataSource(dmvend->tblpagamento, this);
    buildLayout();
    buildPanels();
    wire();
    resize(1200, 728);
}

// Defined here and not in the header because deleting the unique_ptr members needs the complete
// types of NFeEmissao, AcoesNFe and EventosNFe, which this file includes.
Tfrmedorca::~Tfrmedorca() = default;

// The guard for nearly all actions: fieldByName is only meaningful with the list open and on a
// row. empresa() and numero() build on it and give 0 when there is no document.
bool Tfrmedorca::temLinha() const { return Query1->isActive() && !Query1->isEmpty(); }
int Tfrmedorca::empresa() const { return temLinha() ? Query1->fieldByName(u"EMP_CODIGO"_s).asInteger() : 0; }
int Tfrmedorca::numero() const { return temLinha() ? Query1->fieldByName(u"ORC_NUMERO"_s).asInteger() : 0; }

// Now on the clock of the selected document's company's state, as its notes are dated.
QDateTime Tfrmedorca::agoraDaEmpresa() const {
    const QString uf =
        dmvend->juxdados->value(u"select emp_uf from empresa where emp_empresa = :emp"_s, {{u"emp"_s, empresa()}})
            .toString()
            .trimmed();
    return AgoraNoEstado(uf);
}

// The document's stock back, over its items as they stand.
void Tfrmedorca::estornaEstoque(int emp, int orc) {
    // EstornaEstoque takes no arguments and works on the shared item table, so the table must be
    // reopened on this document first. Without the reopen it would reverse the items of whatever
    // document was loaded before. The table stays on this document afterwards.
    Dataset& itens = *dmvend->tblitensorca;
    itens.reopen({{u"emp"_s, emp}, {u"orca"_s, orc}});
    EstornaEstoque();
}

void Tfrmedorca::buildLayout() {
    auto* raiz = new QVBoxLayout(this);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, DataSource1);
    DBGrid1->setColumns({{u"ONF_NOTA"_s, u"Nota"_s, 80},
                         {u"ONF_CUPOM"_s, u"Cupom"_s, 70},
                         {u"ORC_DATACANCEL"_s, u"Cancelada"_s, 85},
                         {u"ORC_PEDIDO"_s, u"Pedido"_s, 80},
                         {u"ORC_NUMERO"_s, u"Orçamento"_s, 85},
                         {u"ORC_DATA"_s, u"Emissão"_s, 85},
                         {u"CLI_CODIGO"_s, u"Cliente"_s, 65},
                         {u"ORC_NOME"_s, u"Nome"_s, 330},
                         {u"ORC_TELEFONE"_s, u"Telefone"_s, 110},
                         {u"NFE_PROTOCOLO"_s, u"Protocolo"_s, 150}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setRowColoring(contingenciaEmAmarelo);
    // Without this policy Qt does not emit customContextMenuRequested, and the menu connected in
    // wire would not open on a right click.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    raiz->addWidget(DBGrid1, 5);

    auto* meio = new QHBoxLayout;
    auto* itens = new QVBoxLayout;
    DBGrid2 = make<DBGrid>(this, u"DBGrid2"_s, DataSource2);
    DBGrid2->setColumns({{u"PRO_CODIGO"_s, u"Produto"_s, 70},
                         {u"PRO_DESCRICAO"_s, u"Produto"_s, 300},
                         {u"ITE_QUANTIDADE"_s, u"Quantidade"_s, 85},
                         {u"ITE_UNITARIO"_s, u"Valor Unitário"_s, 95},
                         {u"ITE_DESCONTO"_s, u"Desconto"_s, 80},
                         {u"ITE_TOTAL"_s, u"Total"_s, 85}});
    DBGrid2->setReadOnly(true);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    itens->addWidget(DBGrid2);
    auto* aviso = new QLabel(u"Selecione o produto e pressione DEL para excluir"_s, this);
    aviso->setStyleSheet(u"color: red;"_s);
    itens->addWidget(aviso);
    meio->addLayout(itens, 3);
    auto* lado = new QVBoxLayout;
    DBGrid3 = make<DBGrid>(this, u"DBGrid3"_s, dtspagamento);
    DBGrid3->setColumns({{u"PAG_VENCIMENTO"_s, u"Vencimento"_s, 90}, {u"PAG_VALOR"_s, u"Valor"_s, 90}});
    DBGrid3->setReadOnly(true);
    lado->addWidget(DBGrid3);
    DBMemo1 = make<DBMemo>(this, u"DBMemo1"_s, DataSource1, u"ORC_PEDOBS"_s);
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(70);
    lado->addWidget(DBMemo1);
    meio->addLayout(lado, 1);
    raiz->addLayout(meio, 3);

    auto* caixas = new QHBoxLayout;
    // Makes a titled box, adds it to the row with the given stretch, and returns its layout for
    // the caller to fill. The layout belongs to the box.
    auto caixa = [this, caixas](const QString& titulo, int peso) {
        auto* grupo = new QGroupBox(titulo, this);
        caixas->addWidget(grupo, peso);
        return new QVBoxLayout(grupo);
    };
    stforma = make<QLabel>(this, u"stforma"_s);
    caixa(u"Forma de Pagamento"_s, 2)->addWidget(stforma);
    sttotal = make<QLabel>(this, u"sttotal"_s);
    sttotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sttotal->setStyleSheet(u"background: black; color: lime; font-size: 20pt; font-weight: bold; padding: 2px 6px;"_s);
    caixa(u"Total da Venda"_s, 2)->addWidget(sttotal);
    auto* protocolo = caixa(u"Protocolo NF-e"_s, 2);
    stprotocolo = make<QLabel>(this, u"stprotocolo"_s);
    sttipo = make<QLabel>(this, u"sttipo"_s);
    protocolo->addWidget(stprotocolo);
    protocolo->addWidget(sttipo);
    raiz->addLayout(caixas);
    auto* teclas = new QLabel(u"F4 - Gerar Orçamento Paralelo         F9 - imprimir o pedido sem desconto"_s, this);
    teclas->setStyleSheet(u"color: red; font-weight: bold;"_s);
    raiz->addWidget(teclas);

    auto* botoes = new QHBoxLayout;
    btnselecao = make<QPushButton>(this, u"btnselecao"_s, u"Se&leção"_s);
    btnaceitar = make<QPushButton>(this, u"btnaceitar"_s, u"&Aceitar"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"&Excluir"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnimprimirA4 = make<QPushButton>(this, u"btnimprimirA4"_s, u"Imprimir A&4"_s);
    BitBtn6 = make<QPushButton>(this, u"BitBtn6"_s, u"&Cancelar NF-e"_s);
    btnduplicar = make<QPushButton>(this, u"btnduplicar"_s, u"&Duplicar Nota"_s);
    btninutilizar = make<QPushButton>(this, u"btninutilizar"_s, u"Inu&tilizar Num."_s);
    // The note's actions of the list's menu, within reach without a right click.
    btnacoesnfe = make<QPushButton>(this, u"btnacoesnfe"_s, u"Ações da N&F-e"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    for (QPushButton* b : {btnselecao, btnaceitar, btnexcluir, btnimprimir, btnimprimirA4, BitBtn6, btnduplicar,
                           btninutilizar, btnacoesnfe, btnsair})
        botoes->addWidget(b);
    raiz->addLayout(botoes);

    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    // This label is shared: Query1AfterScroll writes the seller's name here, and the NF-e actions
    // overwrite it with their progress through OnStatus until the row changes or the list is
    // reloaded.
    stpainel0 = make<QLabel>(StatusBar1, u"stpainel0"_s);
    stpainel1 = make<QLabel>(StatusBar1, u"stpainel1"_s,
                             u"tecle F2 para acrescentar o número da nota para resolver o LOTE EM PROCESSAMENTO"_s);
    StatusBar1->addWidget(stpainel0, 1);
    StatusBar1->addWidget(stpainel1, 2);
    raiz->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    // The order matters: wire pairs these entries with its handlers by position, not by text. An
    // entry added, removed or moved here needs the same change in the list there, or a click runs
    // the wrong action.
    const QStringList entradas{u"Buscar Protocolo (Nota em duplicidade)"_s,
                               u"Enviar para o SEFAZ (Nota em contingência)"_s,
                               u"Imprimir"_s,
                               u"Consultar"_s,
                               u"Reenviar Nota para o SEFAZ"_s,
                               u"Enviar e-mail"_s,
                               u"Emitir Carta de Correção"_s,
                               u"Reemitir Carta de Correção"_s};
    for (const QString& entrada : entradas) {
        // A separator goes in before each entry but the first, so eight entries make fifteen
        // actions. wire has to skip the separators when it counts.
        if (!PopupMenu1->isEmpty()) PopupMenu1->addSeparator();
        PopupMenu1->addAction(entrada);
    }
    // The same QMenu object serves the button and the right click, so both run the same connected
    // actions.
    btnacoesnfe->setMenu(PopupMenu1);
}

// The three panels are children placed by fixed geometry, outside the main layout, so they float
// over the grids. That is why they fill their own background and why the code that shows one also
// calls raise().
void Tfrmedorca::buildPanels() {
    Panel1 = make<QGroupBox>(this, u"Panel1"_s, u"Seleção"_s);
    Panel1->setAutoFillBackground(true);
    auto* campos = new QFormLayout(Panel1);
    auto campo = [this, campos](const QString& nome, const QString& rotulo) {
        auto* edit = make<QLineEdit>(Panel1, nome);
        campos->addRow(rotulo, edit);
        return edit;
    };
    edempresa = campo(u"edempresa"_s, u"Empresa"_s);
    edorcamento = campo(u"edorcamento"_s, u"Orçamento"_s);
    edcliente = campo(u"edcliente"_s, u"Cliente"_s);
    edpedido = campo(u"edpedido"_s, u"Pedido"_s);
    ednota = campo(u"ednota"_s, u"Nota Fiscal"_s);
    ednome = campo(u"ednome"_s, u"Nome"_s);
    eddata1 = campo(u"eddata1"_s, u"Data inicial"_s);
    eddata2 = campo(u"eddata2"_s, u"Data final"_s);
    for (QLineEdit* d : {eddata1, eddata2}) d->setPlaceholderText(u"dd/mm/aaaa"_s);
    // "0" is the resting value of the numeric criteria; btnconfirmaClick puts it back in the
    // company and document boxes after a selection.
    for (QLineEdit* e : {edempresa, edorcamento, edcliente, edpedido, ednota}) e->setText(u"0"_s);
    btnconfirma = make<QPushButton>(Panel1, u"btnconfirma"_s, u"C&onfirma"_s);
    btncancela = make<QPushButton>(Panel1, u"btncancela"_s, u"Ca&ncela"_s);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnconfirma);
    botoes->addWidget(btncancela);
    campos->addRow(botoes);
    Panel1->setGeometry(300, 60, 420, 330);
    Panel1->hide();

    Panel3 = make<QGroupBox>(this, u"Panel3"_s, u"Digite a senha para continuar"_s);
    Panel3->setAutoFillBackground(true);
    Edit1 = make<QLineEdit>(Panel3, u"Edit1"_s);
    // Edit1 serves two requests, accepting and deleting. Tag says which one the typed password is
    // for.
    Edit1->setEchoMode(QLineEdit::Password);
    (new QFormLayout(Panel3))->addRow(u"Senha"_s, Edit1);
    Panel3->setGeometry(400, 220, 320, 90);
    Panel3->hide();

    Panel2 = make<QGroupBox>(this, u"Panel2"_s, u"Dados a serem corrigidos na nota fiscal"_s);
    Panel2->setAutoFillBackground(true);
    auto* carta = new QVBoxLayout(Panel2);
    Memo1 = make<QPlainTextEdit>(Panel2, u"Memo1"_s);
    carta->addWidget(Memo1);
    btnconfcarta = make<QPushButton>(Panel2, u"btnconfcarta"_s, u"C&onfirma"_s);
    btndesistir = make<QPushButton>(Panel2, u"btndesistir"_s, u"Desisti&r"_s);
    auto* botoesCarta = new QHBoxLayout;
    botoesCarta->addStretch();
    botoesCarta->addWidget(btnconfcarta);
    botoesCarta->addWidget(btndesistir);
    carta->addLayout(botoesCarta);
    Panel2->setGeometry(250, 80, 640, 300);
    Panel2->hide();
}

void Tfrmedorca::wire() {
    // Connects a button to a member function through executa. An exception must not leave a slot,
    // since Qt does not support one passing through its signal delivery, so new buttons should be
    // wired this way too.
    auto liga = [this](QPushButton* botao, void (Tfrmedorca::*handler)()) {
        connect(botao, &QPushButton::clicked, this,
                [this, handler] { executa([this, handler] { (this->*handler)(); }); });
    };
    liga(btnselecao, &Tfrmedorca::btnselecaoClick);
    liga(btnconfirma, &Tfrmedorca::btnconfirmaClick);
    liga(btncancela, &Tfrmedorca::btncancelaClick);
    liga(btnaceitar, &Tfrmedorca::btnaceitarClick);
    liga(btnsair, &Tfrmedorca::btnsairClick);
    liga(btnexcluir, &Tfrmedorca::btnexcluirClick);
    liga(btnimprimir, &Tfrmedorca::btnimprimirClick);
    liga(btnimprimirA4, &Tfrmedorca::btnimprimirA4Click);
    liga(BitBtn6, &Tfrmedorca::BitBtn6Click);
    liga(btnduplicar, &Tfrmedorca::btnduplicarClick);
    liga(btninutilizar, &Tfrmedorca::btninutilizarClick);
    liga(btnconfcarta, &Tfrmedorca::btnconfcartaClick);
    liga(btndesistir, &Tfrmedorca::btndesistirClick);
    const QList<void (Tfrmedorca::*)()> menu{&Tfrmedorca::BuscarProtocolo1Click, &Tfrmedorca::EnviarSefaz1Click,
                                             &Tfrmedorca::Imprimir1Click,        &Tfrmedorca::Consultar1Click,
                                             &Tfrmedorca::Reenviar1Click,        &Tfrmedorca::Enviaremail1Click,
                                             &Tfrmedorca::EmitirCarta1Click,     &Tfrmedorca::ReemitirCarta1Click};
    // Counts entries, not actions, since separators take up places in actions(). "Imprimir" is at
    // index 4 of that list but is the third entry, so entrada is 2 and picks Imprimir1Click.
    int entrada = 0;
    for (QAction* acao : PopupMenu1->actions()) {
        if (acao->isSeparator()) continue;
        const auto handler = menu.at(entrada++);
        connect(acao, &QAction::triggered, this, [this, handler] { executa([this, handler] { (this->*handler)(); }); });
    }
    acoes_->OnStatus = [this](const QString& texto) { stpainel0->setText(texto); };
    acoes_->OnServico = [this](const QString& texto) { stpainel1->setText(texto); };
    eventos_->OnStatus = acoes_->OnStatus;
    // Read once, when the screen is built. Deleting a document and returning an item read
    // gTrgEstoque again at the moment they run.
    eventos_->ProgramaMoveEstoque = gTrgEstoque == u"N";
    // Lets eventos_ ask for a stock reversal without knowing the data module's tables; it supplies
    // the company and the document itself.
    eventos_->EstornaEstoque = [this](int emp, int orc) { estornaEstoque(emp, orc); };
    // What a note sent again from here says of its failure, which the
    // emission screen shows in its error panel.
    emissao_->OnErro = [](const QString& texto) { dialogs().warning(texto, u"ATENÇÃO"_s); };
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { executa([this] { btnaceitarClick(); }); });
    // The path by which details follow the list. abreLista and reabreLista also call
    // Query1AfterScroll directly, so the details are refreshed after a reload whatever signals the
    // dataset raises.
    connect(Query1, &Dataset::currentRowChanged, this, [this] { executa([this] { Query1AfterScroll(); }); });
    // Keeps the payment label on the selected instalment, as each one carries its own FPG_CODIGO.
    // The table can outlive the screen; having `this` as the context object makes Qt drop the
    // connection when the form is destroyed.
    connect(dmvend->tblpagamento, &Dataset::currentRowChanged, this, [this] {
        const Dataset& parcelas = *dmvend->tblpagamento;
        const bool achou = parcelas.isActive() && !parcelas.isEmpty() &&
                           tblformas->locate(u"FPG_CODIGO"_s, parcelas.fieldByName(u"FPG_CODIGO"_s).value());
        stforma->setText(achou ? tblformas->fieldByName(u"FPG_DESCRICAO"_s).asString() : QString());
    });
    // For a scroll area Qt gives this position in viewport coordinates, so it is mapped from the
    // viewport. Mapped from the grid, the menu would be off by the size of the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& onde) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(onde)); });
    // This signal covers the whole application, other windows included, so focusMoved has to sort
    // out the changes that concern this form.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmedorca::focusMoved);
}

// The last stop for exceptions derived from std::exception; other types pass through. The message
// goes to a log in the working directory, then to the common error log, then to the user. A log
// that cannot be opened is skipped, so the dialog still appears. Nothing is undone here: work a
// handler finished before throwing stays done.
void Tfrmedorca::executa(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& erro) {
        const QString mensagem = QString::fromUtf8(erro.what());
        QFile log(u"LogPesqOrca.log"_s);
        if (log.open(QIODevice::Append | QIODevice::Text))
            log.write((errorLogLine(shopNow(), mensagem) + u"\n"_s).toUtf8());
        appendErrorLog(mensagem);
        // Shown too: a failed action must not look like a success.
        dialogs().error(mensagem);
    }
}

void Tfrmedorca::focusMoved(QWidget* from, QWidget* to) {
    // `to` is null when focus leaves the application, and belongs to another window when a dialog
    // opens. Both are ignored, so switching windows does not submit a half-typed password.
    if (!to || !isAncestorOf(to)) return;
    // Leaving the password box for another control of the form counts as confirming it, just as
    // Enter does.
    if (from == Edit1) executa([this] { Edit1Exit(); });
    if (to == DBGrid1) Panel1->hide();
    if (to == edempresa) edempresa->selectAll();
}

// --- opening ---------------------------------------------------------------

void Tfrmedorca::abreLista(const QString& sql, const QVariantMap& params) {
    // The old result is closed before its SQL is replaced, and the parameters are set after the
    // SQL they belong to. The details are then loaded for the first row, or cleared when nothing
    // was found.
    Query1->close();
    Query1->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) Query1->setParam(it.key(), it.value());
    Query1->open();
    Query1->first();
    Query1AfterScroll();
}

void Tfrmedorca::FormShow() {
    executa([this] {
        // Must be open before abreLista, whose Query1AfterScroll looks up the payment form in it.
        tblformas->open();
        // These tables are shared with other screens and may arrive with an unfinished edit or
        // insert. It is cancelled here, before actions of this screen such as estornaEstoque
        // reopen them.
        for (Dataset* pendente : {dmvend->tblorca, dmvend->tblitensorca})
            if (pendente->state() == Dataset::State::Edit || pendente->state() == Dataset::State::Insert)
                pendente->cancel();
        const ConsultaDocumentos lista = ListaInicial(gTipoLoja, gTerminal, shopToday());
        abreLista(lista.sql, lista.params);
    });
}

void Tfrmedorca::FormActivate() {
    executa([this] {
        if (Query1->isActive()) Query1->first();
    });
}

void Tfrmedorca::FormClose(CloseAction& action) {
    // The table outlives this form, so a filter left on would hide rows from the next screen that
    // uses it. With CloseAction::Free the form itself goes away, so results have to travel outside
    // it.
    dmvend->tblorca->setFiltered(false);
    action = CloseAction::Free;
}

// Brings everything around the list into line with the current row. With no row, empresa() and
// numero() are 0 and the details are still reopened with them, so the items and instalments of the
// previous document do not stay on screen.
void Tfrmedorca::Query1AfterScroll() {
    const bool linha = temLinha();
    sttipo->setText(linha && Query1->fieldByName(u"ORC_TIPO"_s).asString() == u"A" ? u"AVULSA"_s : u"NORMAL"_s);
    // More than a lookup: btninutilizarClick takes its company from the row this leaves current.
    // With an empty list the table stays where it was.
    if (linha) dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, empresa());
    const bool vendedor = linha && dmvend->tblvendedor->isActive() &&
                          dmvend->tblvendedor->locate(u"FUN_CODIGO"_s, Query1->fieldByName(u"FUN_CODIGO"_s).value());
    stpainel0->setText(u"Vendedor: "_s +
                       (vendedor ? dmvend->tblvendedor->fieldByName(u"FUN_NOME"_s).asString() : QString()));
    query2->reopen({{u"emp"_s, empresa()}, {u"orca"_s, numero()}});
    // Loads the shared instalment table for this document. It then goes to the first instalment,
    // whose payment form is the one shown until the user selects another.
    openDocumentInstalments(empresa(), numero());
    Dataset& parcelas = *dmvend->tblpagamento;
    parcelas.first();
    const bool forma =
        !parcelas.isEmpty() && tblformas->locate(u"FPG_CODIGO"_s, parcelas.fieldByName(u"FPG_CODIGO"_s).value());
    stforma->setText(forma ? tblformas->fieldByName(u"FPG_DESCRICAO"_s).asString() : QString());
    sttotal->setText(linha ? Query1->fieldByName(u"ONF_TOTAL"_s).asCurrency().format(2) : QString());
    stprotocolo->setText(linha ? Query1->fieldByName(u"NFE_PROTOCOLO"_s).asString() : QString());
}

// --- selection ---------------------------------------------------------------

void Tfrmedorca::btnselecaoClick() {
    Panel1->show();
    Panel1->raise();
    edempresa->setFocus();
    edempresa->selectAll();
}

void Tfrmedorca::btncancelaClick() {
    Panel1->hide();
    DBGrid1->setFocus();
}

void Tfrmedorca::btnconfirmaClick() {
    // PassoDe turns the typed criteria into a single step. They are passed by position, so their
    // order must match the fields of its parameter. A date box that is empty or cannot be read
    // arrives as a null QDate.
    const PassoDaSelecao passo =
        PassoDe({edempresa->text(), edorcamento->text(), edcliente->text(), edpedido->text(), ednota->text(),
                 ednome->text(), dataDigitada(eddata1), dataDigitada(eddata2)});
    switch (passo.tipo) {
    case PassoDaSelecao::Tipo::Consulta:
        abreLista(passo.consulta.sql, passo.consulta.params);
        break;
    // Narrows the list already loaded instead of running a new query. The company is captured by
    // value because the filter keeps being called after this method has returned.
    case PassoDaSelecao::Tipo::FiltraEmpresa: {
        const int escolhida = passo.valor;
        Query1->setFilter(
            [escolhida](const Dataset& d) { return d.fieldByName(u"EMP_CODIGO"_s).asInteger() == escolhida; });
        Query1->setFiltered(true);
        Query1->first();
        Query1AfterScroll();
        break;
    }
    case PassoDaSelecao::Tipo::PosicionaDocumento:
        // locate can only be relied on for rows already read: with 100 rows a read, a document in
        // position 180 needs the rest of the list fetched first. Query1AfterScroll then follows
        // from the row change.
        Query1->fetchAll();
        Query1->locate(u"ORC_NUMERO"_s, passo.valor);
        break;
    }
    Panel1->hide();
    edempresa->setText(u"0"_s);
    edorcamento->setText(u"0"_s);
    ednome->clear();
    if (btnaceitar->isEnabled()) btnaceitar->setFocus();
}

// --- accepting ---------------------------------------------------------------

void Tfrmedorca::devolveDocumento() {
    // The number and company are read from the current row, so they are stored before close().
    // mrOk is what sets this exit apart from Sair.
    NumeroOrcamento = numero();
    EmpresaOrcamento = empresa();
    setModalResult(mrOk);
    close();
}

void Tfrmedorca::btnaceitarClick() {
    // Enter and a double click in the list press it too.
    if (!mayPress(btnaceitar)) return;
    // 0 tells Edit1Exit that a password typed from here on authorises accepting; btnexcluirClick
    // sets 1 for deleting.
    Tag = 0;
    // A sale a counter of another terminal has on its screen is that
    // terminal's until it lets go of it.
    if (temLinha()) {
        if (const std::optional<int> terminal = documentHeldElsewhere(*dmvend->juxdados, empresa(), numero())) {
            dialogs().warning(DocumentInUse(numero(), *terminal).message(), u"Atenção"_s);
            return;
        }
    }
    const int pedido = temLinha() ? Query1->fieldByName(u"ORC_PEDIDO"_s).asInteger() : 0;
    // Brought to the invoice screen, an order holding money received is
    // invoiced as it was closed: nothing of it is reversed, nothing to authorise.
    const bool nadaEstornado =
        pedido > 0 && OrigemChamada == u"NF" && PedidoComRecebimento(*dmvend->juxdados, empresa(), numero());
    // Asked only of a document that already has an order number, since accepting it means
    // reversing that order. The default answer is No, so a stray Enter reverses nothing.
    if (pedido > 0 && !nadaEstornado &&
        dialogs().ask(u"Deseja estornar este pedido?"_s, u"Atenção!!"_s, DialogButtons::YesNo, DialogIcon::Question,
                      Answer::No) != Answer::Yes)
        return;
    if (temLinha()) {
        const QDate hoje = shopToday();
        // Counts amounts received on another day than today, or with no date. On 16/01/2027, a
        // receipt of 15/01 at 23:59 counts, one of 16/01 at 14:00 does not, and one of 17/01 at
        // 00:00 does. The invalid QTime() makes both limits midnight, and the half-open range
        // covers all hours of today.
        const int recebidos =
            dmvend->juxdados
                ->value(
                    u"select count(*) from receber where emp_codigo = :emp and orc_numero = :orc and "
                    "(ctr_data < :hoje or ctr_data >= :amanha or ctr_data is null) and ctr_credito > 0"_s,
                    {{u"emp"_s, empresa()},
                     {u"orc"_s, numero()},
                     {u"hoje"_s, QDateTime(hoje, QTime())},
                     {u"amanha"_s, QDateTime(hoje.addDays(1), QTime())}})
                .toInt();
        if (recebidos > 0 && !nadaEstornado &&
            dialogs().ask(u"Existem recebimentos para esta venda que serão perdidos ao estornar!\r\nDeseja estornar "
                          "mesmo assim?"_s,
                          u"A T E N Ç Ã O ! ! !"_s, DialogButtons::YesNo, DialogIcon::Warning,
                          Answer::No) != Answer::Yes)
            return;
        // A document tied to a service order is refused whatever was answered above; those
        // questions change nothing by themselves, so leaving here has nothing to undo.
        if (Query1->fieldByName(u"ORD_NUMERO"_s).asInteger() > 0) {
            dialogs().error(u"Você não pode alterar uma O.S. na tela de venda!"_s, u"ORDEM DE SERVIÇO"_s);
            DBGrid1->setFocus();
            return;
        }
        // Both conditions are needed: a document with note 1234 but a blank protocol can still be
        // accepted and changed, while one that also has a protocol is closed to changes.
        if (Query1->fieldByName(u"ONF_NOTA"_s).asInteger() > 0 &&
            !Query1->fieldByName(u"NFE_PROTOCOLO"_s).asString().trimmed().isEmpty()) {
            dialogs().message(u"Esta nota já foi emitida e não pode ser mais alterada!"_s);
            return;
        }
        // A reversal needs the supervisor's password unless FPG_CREDITO is "C". The method ends
        // here with the panel open, and the acceptance goes on in Edit1Exit when the password is
        // confirmed.
        if (pedido > 0 && !nadaEstornado && Query1->fieldByName(u"FPG_CREDITO"_s).asString() != u"C") {
            Panel3->show();
            Panel3->raise();
            Edit1->clear();
            Edit1->setFocus();
            return;
        }
    }
    devolveDocumento();
}

void Tfrmedorca::Edit1Exit() {
    // One entry can lead here twice, by Enter and then by the focus leaving Edit1. Once the panel
    // is hidden, this check turns the later call away.
    if (!Panel3->isVisible()) return;
    const QString senha = Edit1->text();
    // The password is copied and the box cleared before it is checked, so it does not remain in
    // the hidden panel whether it is accepted or refused.
    Edit1->clear();
    Panel3->hide();
    // A refused password closes the panel and does nothing else. Tag may keep its value, which
    // does no harm because both ways of opening the panel set it first.
    if (!senhaDoSupervisor || !senhaDoSupervisor(senha)) return;
    if (Tag == 0) {
        devolveDocumento();
        return;
    }
    // Reset before the deletion, so that an exception or a No inside it cannot leave the next
    // password authorising a deletion.
    Tag = 0;
    ExcluiDocumento();
    DBGrid1->setFocus();
}

void Tfrmedorca::btnsairClick() {
    dmvend->tblorca->close();
    dmvend->tblitensorca->close();
    // 0 tells the caller that no document was chosen; the modal result is not set to mrOk here.
    NumeroOrcamento = 0;
    close();
}

bool Tfrmedorca::FormKeyDown(QKeyEvent& event) {
    // The form's own focus: the control that has it while the form is active.
    QWidget* foco = focusWidget();
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (enter && foco == DBGrid1) {
        executa([this] { btnaceitarClick(); });
        return true;
    }
    if (enter && foco == Edit1) {
        executa([this] { Edit1Exit(); });
        return true;
    }
    // These three keys act only while the list has the focus; F9 further down works from any
    // control of the form. Delete is tied to the items grid so that it still edits text in the
    // input boxes.
    if (foco == DBGrid1 && (event.key() == Qt::Key_F2 || event.key() == Qt::Key_F4 || event.key() == Qt::Key_F7)) {
        const auto handler = event.key() == Qt::Key_F2   ? &Tfrmedorca::NumeroDaNota
                             : event.key() == Qt::Key_F4 ? &Tfrmedorca::GeraOrcamentoParalelo
                                                         : &Tfrmedorca::MarcaCancelamento;
        executa([this, handler] { (this->*handler)(); });
        return true;
    }
    if (event.key() == Qt::Key_F9) {
        executa([this] { ImprimePedidoCheio(); });
        return true;
    }
    if (foco == DBGrid2 && event.key() == Qt::Key_Delete) {
        executa([this] { DevolveItem(); });
        return true;
    }
    return Form::FormKeyDown(event);
}

// --- reprints ------------------------------------------------------------------

void Tfrmedorca::btnimprimirClick() {
    if (temLinha()) reprintDocument(Reprint::OrderLayout, empresa(), numero(), *tblformas, this);
}

void Tfrmedorca::btnimprimirA4Click() {
    if (temLinha()) reprintDocument(Reprint::A4, empresa(), numero(), *tblformas, this);
}

void Tfrmedorca::ImprimePedidoCheio() {
    if (temLinha()) reprintDocument(Reprint::FullPrice, empresa(), numero(), *tblformas, this);
}

// --- NF-e actions ------------------------------------------------------------

void Tfrmedorca::reabreLista(int empresaDoc, int numeroDoc) {
    // Closing and opening runs the same SQL with the same parameters again, so changes an action
    // made in the database show up. A numeroDoc of 0 leaves the list on its first row, which suits
    // a document that was just deleted.
    Query1->close();
    Query1->open();
    Query1->first();
    if (numeroDoc > 0) {
        Query1->fetchAll();
        Query1->locate(u"ORC_NUMERO"_s, numeroDoc);
    }
    Q_UNUSED(empresaDoc);
    Query1AfterScroll();
}

void Tfrmedorca::BuscarProtocolo1Click() {
    if (!temLinha()) return;
    // Copied before the action because empresa() and numero() follow the current row, and
    // reabreLista replaces that row. The other actions that come back to their document do the
    // same.
    const int emp = empresa(), orc = numero();
    NumeroOrcamento = orc;
    EmpresaOrcamento = emp;
    acoes_->BuscaProtocolo(emp, orc);
    reabreLista(emp, orc);
}

void Tfrmedorca::EnviarSefaz1Click() {
    if (!temLinha()) return;
    const int emp = empresa(), orc = numero();
    acoes_->EnviaContingencia(emp, orc);
    reabreLista(emp, orc);
}

void Tfrmedorca::Reenviar1Click() {
    if (!temLinha()) return;
    const int emp = empresa(), orc = numero();
    acoes_->Reenvia(emp, orc);
    reabreLista(emp, orc);
}

void Tfrmedorca::Imprimir1Click() {
    if (temLinha()) acoes_->ImprimeDanfe(empresa(), numero());
}

void Tfrmedorca::Consultar1Click() {
    if (!temLinha()) return;
    const int emp = empresa(), orc = numero();
    acoes_->Consulta(emp, orc, shopNow());
    reabreLista(emp, orc);
}

void Tfrmedorca::Enviaremail1Click() {
    if (!temLinha()) return;
    acoes_->EnviaEmail(empresa(), numero());
    DBGrid1->setFocus();
}

// Only opens the panel with an empty text; nothing is sent until btnconfcartaClick.
void Tfrmedorca::EmitirCarta1Click() {
    if (!temLinha()) return;
    Memo1->clear();
    Panel2->show();
    Panel2->raise();
    Memo1->setFocus();
}

void Tfrmedorca::btnconfcartaClick() {
    // A local guard whose destructor clears and hides the panel on each way out: sent, not sent,
    // answered No, or an exception. The text is read with toPlainText() before that, so clearing
    // does not affect what is sent.
    struct FechaPainel {
        Tfrmedorca& tela;
        ~FechaPainel() {
            tela.Memo1->clear();
            tela.Panel2->hide();
        }
    } fecha{*this};
    if (!temLinha() || dialogs().ask(u"Confirma a emissão desta carta de correção?"_s, u"confirmação"_s,
                                     DialogButtons::YesNo) != Answer::Yes)
        return;
    if (eventos_->EnviaCartaCorrecao(empresa(), numero(), Memo1->toPlainText())) imprimeCarta();
}

void Tfrmedorca::btndesistirClick() {
    if (dialogs().ask(u"Deseja realmente desistir desta carta de correção?"_s, u"Atenção"_s, DialogButtons::YesNo,
                      DialogIcon::Question, Answer::No) != Answer::Yes)
        return;
    Memo1->clear();
    Panel2->hide();
}

void Tfrmedorca::ReemitirCarta1Click() {
    if (!temLinha()) return;
    // max() over no rows is null, which toInt() turns into 0, so a note without a correction
    // letter prints nothing. Letters are found by company, note and series, since a note number
    // alone can repeat between series.
    const int ultima = dmvend->juxdados
                           ->value(
                               u"select max(cce_seq) from carta where emp_codigo = :emp and onf_nota = :nota and "
                               "onf_serie = :serie"_s,
                               {{u"emp"_s, empresa()},
                                {u"nota"_s, Query1->fieldByName(u"ONF_NOTA"_s).value()},
                                {u"serie"_s, Query1->fieldByName(u"ONF_SERIE"_s).asString().trimmed()}})
                           .toInt();
    if (ultima > 0) imprimeCarta();
}

void Tfrmedorca::imprimeCarta() {
    // The letter's screen learns its document through these two shared variables. They are
    // restored afterwards so that printing does not change what was stored there for the rest of
    // the program.
    const int numeroAntes = NumeroOrcamento, empresaAntes = EmpresaOrcamento;
    NumeroOrcamento = numero();
    EmpresaOrcamento = empresa();
    openScreen(u"Tfrmcarta"_s, this);
    NumeroOrcamento = numeroAntes;
    EmpresaOrcamento = empresaAntes;
}

void Tfrmedorca::BitBtn6Click() {
    if (!temLinha() || Query1->fieldByName(u"ONF_NOTA"_s).asInteger() <= 0) return;
    const int emp = empresa(), orc = numero();
    NumeroOrcamento = orc;
    EmpresaOrcamento = emp;
    // A note cancelled to be issued again: the list goes to the document
    // that carries its sale now.
    if (const int novo = eventos_->CancelaNFe(emp, orc); novo > 0) NumeroOrcamento = novo;
    // If document 500 is cancelled and its sale passes to 512, the list reopens on 512; if
    // CancelaNFe returns 0, NumeroOrcamento is still 500 and the selection stays there.
    reabreLista(emp, NumeroOrcamento);
}

// The current company: the one of the selected row.
void Tfrmedorca::btninutilizarClick() {
    eventos_->Inutiliza(dmvend->tblempresa->fieldByName(u"EMP_EMPRESA"_s).asInteger(), inutilizacao);
}

// --- document actions -----------------------------------------------------------

void Tfrmedorca::btnexcluirClick() {
    if (!temLinha()) return;
    // Stricter than accepting: a note number alone blocks the deletion, even with no protocol.
    if (Query1->fieldByName(u"ONF_NOTA"_s).asInteger() > 0) {
        dialogs().message(u"Não é possível excluir uma nota fiscal!"_s);
        return;
    }
    if (dialogs().ask(u"Cuidado, isso fará com que o pedido todo seja excluído! \r\nDeseja realmente fazer isso?"_s,
                      u"ATENÇÃO!!!"_s, DialogButtons::YesNo, DialogIcon::Error, Answer::No) != Answer::Yes)
        return;
    // Only the request is recorded here. The deletion runs from Edit1Exit once the password is
    // accepted, and Tag is what leads it there.
    Tag = 1;
    Panel3->show();
    Panel3->raise();
    Edit1->clear();
    Edit1->setFocus();
}

void Tfrmedorca::ExcluiDocumento() {
    // Applies to the row current at this moment, not to one saved by btnexcluirClick, so the
    // presence of a row is checked again. The user confirms once more, after the password.
    if (!temLinha() || !dialogs().confirmDeletion(u"Deseja excluir este Pedido?"_s)) return;
    const int emp = empresa(), orc = numero();
    // Deleted, a sale never comes back: any money received on it keeps it,
    // its own down payment too, as the reversal counts it.
    if (!receivablesMayGo(*dmvend->juxdados, emp, orc, ReceivedScope::AnyPayment)) return;
    ExclusaoDocumento opcoes;
    opcoes.hoje = shopToday();
    opcoes.programaMoveEstoque = gTrgEstoque == u"N";
    opcoes.excluirTudo = gExcluirTudo == u"S";
    // Captures the document by value, so the reversal does not depend on the list's current row.
    // The :: in the call below is needed because this method hides the free function of the same
    // name.
    opcoes.estornaEstoque = [this, emp, orc] { estornaEstoque(emp, orc); };
    ::ExcluiDocumento(*dmvend->juxdados, emp, orc, opcoes);
    reabreLista(0, 0);
}

void Tfrmedorca::btnduplicarClick() {
    if (!temLinha() ||
        dialogs().ask(u"Deseja duplicar esta nota fiscal?"_s, u"Atenção!"_s, DialogButtons::YesNo) != Answer::Yes)
        return;
    // A note cancelled to be issued again handed its sale to a document
    // already: that one is emitted, and no second copy of the sale is made.
    if (const int venda = DocumentoDaReemissao(*dmvend->juxdados, empresa(), numero()); venda > 0) {
        dialogs().message(MensagemDaReemissao(*dmvend->juxdados, empresa(), venda));
        NumeroOrcamento = venda;
        reabreLista(empresa(), venda);
        return;
    }
    // Dated by the clock of the company's state. The new number is kept in NumeroOrcamento, while
    // the list goes back to its first row.
    NumeroOrcamento = DuplicaDocumento(*dmvend->juxdados, empresa(), numero(), agoraDaEmpresa());
    reabreLista(0, 0);
}

void Tfrmedorca::GeraOrcamentoParalelo() {
    if (!temLinha() || dialogs().ask(u"Deseja gerar um novo orçamento com produtos paralelos aos deste?"_s,
                                     u"Novo Orçamento"_s, DialogButtons::YesNo) != Answer::Yes)
        return;
    // The final `true` is the whole difference from the call in btnduplicarClick: it asks for
    // equivalent products instead of the same ones.
    NumeroOrcamento = DuplicaDocumento(*dmvend->juxdados, empresa(), numero(), agoraDaEmpresa(), true);
    reabreLista(0, 0);
    DBGrid1->setFocus();
}

void Tfrmedorca::MarcaCancelamento() {
    if (!temLinha()) return;
    const int emp = empresa(), orc = numero();
    // The date comes from the state's clock and can differ from the shop's near midnight: at 00:30
    // on the 16th, a state one hour behind still gives the 15th.
    AlternaCancelamento(*dmvend->juxdados, emp, orc, agoraDaEmpresa().date());
    reabreLista(emp, orc);
}

void Tfrmedorca::NumeroDaNota() {
    if (!temLinha()) return;
    const int emp = empresa(), orc = numero();
    const std::optional<QString> resposta = dialogs().input(u"Nota fiscal"_s, u"Digite o número da nota fiscal"_s,
                                                            Query1->fieldByName(u"ORC_MANUPED"_s).asString());
    if (!resposta) return;
    bool numerica = false;
    // An empty answer, "12a" or a number above 2147483647 leaves numerica false and is refused
    // before anything is written.
    const int nota = resposta->trimmed().toUpper().toInt(&numerica);
    if (!numerica) {
        dialogs().warning(u"O número da nota fiscal deve ter somente números!"_s, u"Atenção"_s);
        return;
    }
    // A result other than 0 is the document that already holds this note number. The check must
    // come before GravaNumeroNota, or two documents could end up with the same note.
    if (const int outro = DocumentoComANota(*dmvend->juxdados, emp, orc, nota)) {
        dialogs().warning(u"A nota fiscal %1 já pertence ao documento %2!"_s.arg(nota).arg(outro), u"Atenção"_s);
        return;
    }
    NumeroOrcamento = orc;
    EmpresaOrcamento = emp;
    GravaNumeroNota(*dmvend->juxdados, emp, orc, nota);
    reabreLista(emp, orc);
}

void Tfrmedorca::DevolveItem() {
    if (!temLinha() || !query2->isActive() || query2->isEmpty()) return;
    const int emp = empresa(), orc = numero();
    // Permission is settled before the user is asked, so nobody confirms a return that cannot be
    // made. NaoPermitida ends without a message from this method.
    switch (PodeDevolverItem(*dmvend->juxdados, emp, orc)) {
    case DevolucaoItem::DocumentoFiscal:
        dialogs().error(u"Não é possível excluir um produto de DOCUMENTO FISCAL!"_s, u"Atenção"_s);
        return;
    case DevolucaoItem::NaoPermitida:
        return;
    case DevolucaoItem::Permitida:
        break;
    }
    if (dialogs().ask(u"Deseja devolver este produto da venda selecionada?\r\n\r\nATENÇÃO! OPERAÇÃO IRREVERSÍVEL! "_s,
                      u"ATENÇÃO"_s, DialogButtons::YesNo, DialogIcon::Question, Answer::No) != Answer::Yes)
        return;
    // The product code goes with ITE_ITEM so that the right line is returned when a product
    // appears more than once. Both are read from query2 before reabreLista reloads it.
    const Currency restante =
        ::DevolveItem(*dmvend->juxdados, emp, orc, query2->fieldByName(u"PRO_CODIGO"_s).asInteger(),
                      query2->fieldByName(u"ITE_ITEM"_s).asInteger(), gTrgEstoque == u"N");
    reabreLista(emp, orc);
    // What is left is the part of the returned value that open receivables could not absorb. If an
    // item of 80.00 comes back and only 50.00 is still open, 30.00 remains and the user is told to
    // settle it with the customer.
    if (restante > Currency())
        dialogs().warning(u"R$ %1 do produto devolvido não puderam ser abatidos das contas a receber em aberto "
                          "desta venda: acerte esse valor com o cliente."_s.arg(restante.format(2)),
                          u"ATENÇÃO"_s);
}
