/*
 * Lists the counter's sale documents and keeps items, item details, instalments and total in step
 * with the selected row. From that row a document can be handed back to the caller, reprinted,
 * given an invoice number or deleted, and single items can be removed. A caller gets its answer
 * through NumeroOrcamento and EmpresaOrcamento together with mrOk. Most work runs on datasets of
 * dmvend that outlive this window, so they are reopened for the chosen document before they are
 * read. Actions that need a supervisor stop at the password panel and are finished by Edit1Exit.
 */
#include "sales/counter/frmedorcafarma.h"

#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/receivedmoney.h"
#include "app/invoicenfe.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/text/numberformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterprints.h"
#include "sales/counter/orderticket.h"
#include "sales/counter/pharmacydocuments.h"
#include "sales/counter/pharmacyreceipt.h"
#include "sales/counter/receipttext.h"
#include "sales/orders/browserpanels.h"
#include "sales/orders/conditionalsales.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The left join keeps an item in the list when its product no longer exists; only its description
// is then empty. Both parameters are filled again whenever the selected document changes.
const QString itemsSql =
    u"select i.*, p.descricao from itensorca i left join produtos p on p.pro_codigo = i.pro_codigo "
    "where i.emp_codigo = :emp and i.orc_numero = :orca order by p.descricao"_s;
const QString NoReceiptPrint = u"Não existe implementação deste recurso para bobina."_s;

// The first colour of the pair is set and the second left at its default. Rows with any other
// status, or with none, get the default pair.
RowColors cancelledInYellow(const DatasetRow& row) {
    if (row.value(u"NFE_STATUS"_s).toString() == u"C") return {QColor(Qt::yellow), {}};
    return {};
}

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The new layout takes the content in, which makes the group box its parent. A label created on
// the form therefore moves into the box and is destroyed with it.
QGroupBox* box(QWidget* parent, const QString& title, QWidget* content) {
    auto* group = new QGroupBox(title, parent);
    (new QHBoxLayout(group))->addWidget(content);
    return group;
}

}  // namespace

// Builds the window without opening the document list, which FormShow does. The widgets and
// datasets must exist before the connections at the end, since the handlers use them without null
// checks.
Tfrmedorcafarma::Tfrmedorcafarma(QWidget* parent) : Form(parent) {
    setObjectName(u"frmedorcafarma"_s);
    setWindowTitle(u"Pesquisa Orçamentos"_s);
    // Left only through its own buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(1180, 728);
    setKeyPreview(true);
    setEnterAsTab(true);
    // Without a main menu this pointer is not set here, so the code that uses it tests it first:
    // no user control means not privileged, and no password is accepted.
    if (frmmenu) controleDeUsuarios = frmmenu->UserControl2;

    Query1 = make<Dataset>(this, u"Query1"_s, dmvend->juxdados.get());
    Query1->setSql(pharmacyOpeningListSql());
    query2 = make<Dataset>(this, u"query2"_s, dmvend->juxdados.get());
    query2->setSql(itemsSql);
    // Display formats only: a quantity of 1.5 shows three decimals and a price two, while the
    // stored values stay as they are.
    const std::pair<const char*, const char*> formats[] = {{"ITE_QUANTIDADE", "#####0.000"},
                                                           {"ITE_UNITARIO", "#####0.00"},
                                                           {"ITE_DESCONTO", "###0.00"},
                                                           {"ITE_TOTAL", "#####0.00"}};
    for (const auto& [name, format] : formats)
        query2->defineField(QLatin1String(name)).setDisplayFormat(QLatin1String(format));
    dtsquery1 = new DataSource(Query1, this);
    dtsquery2 = new DataSource(query2, this);
    // These two sources stand on datasets of the data module, so the grids below follow whatever
    // itemMoved and instalmentMoved load there. The format set on PAG_VALOR also stays on the
    // shared dataset after this window is gone.
    dtsitensform = new DataSource(dmvend->tblitensform, this);
    dtspagamento = new DataSource(dmvend->tblpagamento, this);
    dmvend->tblpagamento->defineField(u"PAG_VALOR"_s).setDisplayFormat(u"###,##0.00"_s);

    auto* layout = new QVBoxLayout(this);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, dtsquery1);
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The colouring reads NFE_STATUS from each row, so the list query has to keep returning that
    // column.
    DBGrid1->setRowColoring(cancelledInYellow);
    layout->addWidget(DBGrid1, 3);
    // Bound to the document list itself, so the note follows the selected row without any code in
    // Query1AfterScroll.
    DBMemo1 = make<DBMemo>(this, u"DBMemo1"_s, dtsquery1, u"ORC_PEDOBS"_s);
    DBMemo1->setReadOnly(true);
    DBMemo1->setFixedHeight(44);
    layout->addWidget(DBMemo1);

    auto* detail = new QHBoxLayout;
    auto* itemsColumn = new QVBoxLayout;
    DBGrid2 = make<DBGrid>(this, u"DBGrid2"_s, dtsquery2);
    DBGrid2->setColumns({{u"PRO_CODIGO"_s, u"Produto"_s, 70},
                         {u"DESCRICAO"_s, u"Descrição"_s, 290},
                         {u"ITE_QUANTIDADE"_s, u"Quantidade"_s, 85},
                         {u"ITE_UNITARIO"_s, u"Valor Unitário"_s, 100},
                         {u"ITE_DESCONTO"_s, u"Desconto"_s, 75},
                         {u"ITE_TOTAL"_s, u"Total"_s, 85}});
    DBGrid2->setReadOnly(true);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setToolTip(u"Selecione o produto e pressione DEL para excluir"_s);
    itemsColumn->addWidget(DBGrid2, 1);
    itemsColumn->addWidget(new QLabel(u"Selecione o produto e pressione DEL para excluir"_s, this));
    DBMemo2 = make<DBMemo>(this, u"DBMemo2"_s, dtsquery2, u"ITE_COMPLEMENTO"_s);
    DBMemo2->setReadOnly(true);
    DBMemo2->setFixedHeight(44);
    itemsColumn->addWidget(DBMemo2);
    detail->addLayout(itemsColumn, 3);

    auto* sideColumn = new QVBoxLayout;
    DBGrid3 = make<DBGrid>(this, u"DBGrid3"_s, dtsitensform);
    DBGrid3->setColumns({{u"ITF_DESCRICAO"_s, u"Descrição"_s, 170}, {u"ITF_COMPL"_s, u"Potência"_s, 80}});
    DBGrid3->setReadOnly(true);
    sideColumn->addWidget(DBGrid3, 1);
    DBGrid4 = make<DBGrid>(this, u"DBGrid4"_s, dtspagamento);
    DBGrid4->setColumns({{u"PAG_VENCIMENTO"_s, u"Vencimento"_s, 100}, {u"PAG_VALOR"_s, u"Valor"_s, 90}});
    DBGrid4->setReadOnly(true);
    sideColumn->addWidget(DBGrid4, 1);
    detail->addLayout(sideColumn, 1);
    layout->addLayout(detail, 2);

    auto* bottom = new QHBoxLayout;
    stforma = make<QLabel>(this, u"stforma"_s);
    stforma->setMinimumWidth(220);
    sttotal = make<QLabel>(this, u"sttotal"_s);
    sttotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sttotal->setMinimumWidth(120);
    bottom->addWidget(box(this, u"Forma de Pagamento"_s, stforma));
    bottom->addWidget(box(this, u"Total da Venda"_s, sttotal));
    bottom->addStretch();
    btnselecao = make<QPushButton>(this, u"btnselecao"_s, u"Se&leção"_s);
    btnaceitar = make<QPushButton>(this, u"btnaceitar"_s, u"&Aceitar"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"&Excluir"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    for (QPushButton* b : {btnselecao, btnaceitar, btnexcluir, btnimprimir, btnsair}) bottom->addWidget(b);
    layout->addLayout(bottom);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    // The call creates the edits and buttons and stores them through the addresses given, so the
    // members can be used only after it. The code field also hands out its label, which FormShow
    // renames.
    Panel1 = makeSelectionPanel(this,
                                {{&edorcamento, u"edorcamento"_s, u"Orçamento"_s},
                                 {&edempresa, u"edempresa"_s, u"Empresa"_s},
                                 {&edcodigo, u"edcodigo"_s, u"Código"_s, &lbcodigo},
                                 {&ednota, u"ednota"_s, u"Nota"_s},
                                 {&edpedido, u"edpedido"_s, u"Pedido"_s},
                                 {&edcliente, u"edcliente"_s, u"Cliente"_s},
                                 {&edmanuped, u"edmanuped"_s, u"Pedido Manual"_s}},
                                &btnconfirma, &btncancela);
    // Number fields start at 0, while the manual order and the customer name start blank.
    for (QLineEdit* edit : {edorcamento, edempresa, edcodigo, ednota, edpedido}) edit->setText(u"0"_s);
    // Neither this panel nor the password panel joins the layout. They float over the grids at
    // fixed places, which is why they are raised each time they are shown.
    Panel1->setGeometry(160, 60, 420, 256);
    Panel3 = makePasswordPanel(this, &Edit1);
    Panel3->setGeometry(420, 240, 320, 90);

    // Each move in the list reloads the details from the database, so an error there is reported
    // by the dispatcher instead of leaving the signal handler.
    connect(Query1, &Dataset::currentRowChanged, this, [this] {
        dispatchReportingErrors([this] {
            Query1AfterScroll();
            return true;
        });
    });
    connect(query2, &Dataset::currentRowChanged, this, [this] { itemMoved(); });
    connect(dmvend->tblpagamento, &Dataset::currentRowChanged, this, [this] { instalmentMoved(); });
    // The signal is application-wide and also fires for widgets of other windows; focusMoved
    // filters those out.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmedorcafarma::focusMoved);
    connectHandler(btnselecao, &QPushButton::clicked, this, &Tfrmedorcafarma::btnselecaoClick);
    connectHandler(btnconfirma, &QPushButton::clicked, this, &Tfrmedorcafarma::btnconfirmaClick);
    connectHandler(btncancela, &QPushButton::clicked, this, &Tfrmedorcafarma::btncancelaClick);
    connectHandler(btnaceitar, &QPushButton::clicked, this, &Tfrmedorcafarma::btnaceitarClick);
    // A double click takes the same path as the accept button, with all its questions and
    // refusals.
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, &Tfrmedorcafarma::btnaceitarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmedorcafarma::btnexcluirClick);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmedorcafarma::btnimprimirClick);
    connectHandler(btnsair, &QPushButton::clicked, this, &Tfrmedorcafarma::btnsairClick);
}

Tfrmedorcafarma::~Tfrmedorcafarma() = default;

// The guard for everything that reads the selected document: the list must be open and hold at
// least one row.
bool Tfrmedorcafarma::onDocument() const { return Query1->isActive() && !Query1->isEmpty(); }
// With no document selected the result is 0, so tests such as "invoice number above 0" simply fail
// and callers need no check of their own.
int Tfrmedorcafarma::integer(const QString& column) const {
    return onDocument() ? Query1->fieldByName(column).asInteger() : 0;
}
int Tfrmedorcafarma::company() const { return integer(u"EMP_CODIGO"_s); }
int Tfrmedorcafarma::number() const { return integer(u"ORC_NUMERO"_s); }

// Prepares the shared datasets before the list opens. The payment forms must be open because
// instalmentMoved looks up the description in them.
void Tfrmedorcafarma::FormShow() {
    if (!dmvend->tblformas->isActive()) dmvend->tblformas->open();
    // An edit or insert left pending in the shared sale datasets is dropped, because this window
    // reopens or closes them later.
    for (Dataset* pending : {dmvend->tblorca, dmvend->tblitensorca})
        if (pending->state() == Dataset::State::Edit || pending->state() == Dataset::State::Insert) pending->cancel();
    // In a restaurant the customer code holds the table, so both the grid column and the selection
    // field are titled accordingly.
    const bool restaurant = gTipoLoja == u"REST";
    DBGrid1->setColumns({{u"ONF_NOTA"_s, u"Nota"_s, 70},
                         {u"ORD_NUMERO"_s, u"O.S."_s, 60},
                         {u"ORC_DATACANCEL"_s, u"Cancelada"_s, 90},
                         {u"ORC_PEDIDO"_s, u"Pedido"_s, 75},
                         {u"ORC_NUMERO"_s, u"Orçamento"_s, 80},
                         {u"ORC_DATA"_s, u"Emissão"_s, 90},
                         {u"CLI_CODIGO"_s, restaurant ? u"Mesa"_s : u"Cliente"_s, 65},
                         {u"ORC_NOME"_s, u"Nome"_s, 330},
                         {u"ORC_TELEFONE"_s, u"Telefone"_s, 120},
                         {u"NFE_PROTOCOLO"_s, u"Protocolo"_s, 140}});
    lbcodigo->setText(restaurant ? u"Mesa"_s : u"Código"_s);
    // The first rows show at once; the rest come as the grid scrolls.
    Query1->setFetchSize(50);
    Query1->open();
    Query1->first();
    // Called directly so that the details and the total are filled, or emptied for an empty list,
    // without relying on a row change being signalled.
    Query1AfterScroll();
}

void Tfrmedorcafarma::FormActivate() {
    if (Query1->isActive()) Query1->first();
}

// The filter belongs to the shared sale dataset and would otherwise still hide rows from the next
// window that uses it.
void Tfrmedorcafarma::FormClose(CloseAction& action) {
    Q_UNUSED(action);
    dmvend->tblorca->setFiltered(false);
}

// Refreshes everything that hangs on the selected document. It also runs for an empty list, where
// it clears the status bar, the details and the total. Code that changes the list calls it
// afterwards.
void Tfrmedorcafarma::Query1AfterScroll() {
    const bool onRow = onDocument();
    StatusBar1->showMessage(onRow ? Query1->fieldByName(u"FOR_NOME"_s).asString() : QString());
    Dataset& empresa = *dmvend->tblempresa;
    if (onRow) {
        if (!empresa.isActive()) empresa.open();
        // The invoice is set up for the document's own company, never another.
        if (empresa.locate(u"EMP_EMPRESA"_s, company())) configureInvoiceNFe();
    }
    // Null parameters stand for "no document": in SQL a comparison with null matches no row, so
    // the detail queries come back empty instead of keeping the previous document's rows.
    const QVariant emp = onRow ? QVariant(company()) : QVariant(), orc = onRow ? QVariant(number()) : QVariant();
    query2->reopen({{u"emp"_s, emp}, {u"orca"_s, orc}});
    query2->fetchAll();
    // Must come after query2 is reopened, because it reads the item query2 now stands on. The same
    // holds for instalmentMoved and the instalments.
    itemMoved();
    dmvend->tblpagamento->reopen({{u"emp"_s, emp}, {u"orc"_s, orc}});
    instalmentMoved();
    sttotal->setText(onRow ? formatFloat(u"###,##0.00", Query1->fieldByName(u"ONF_TOTAL"_s).asCurrency()) : QString());
}

// Loads the detail lines of the current item. Company and document number come from the list and
// the item number from query2, so both must already stand on the same document.
void Tfrmedorcafarma::itemMoved() {
    const bool onItem = query2->isActive() && !query2->isEmpty();
    dmvend->tblitensform->reopen({{u"emp"_s, onItem ? QVariant(company()) : QVariant()},
                                  {u"orca"_s, onItem ? QVariant(number()) : QVariant()},
                                  {u"item"_s, onItem ? query2->fieldByName(u"ITE_ITEM"_s).value() : QVariant()}});
}

// Shows the payment form of the current instalment. The lookup moves the current row of the shared
// payment forms. With no instalment, or an unknown code, the label is emptied.
void Tfrmedorcafarma::instalmentMoved() {
    const Dataset& instalments = *dmvend->tblpagamento;
    const bool found = instalments.isActive() && !instalments.isEmpty() &&
                       dmvend->tblformas->locate(u"FPG_CODIGO"_s, instalments.fieldByName(u"FPG_CODIGO"_s).value());
    stforma->setText(found ? dmvend->tblformas->fieldByName(u"FPG_DESCRICAO"_s).asString() : QString());
}

// Passes the settings of the company that dmvend->tblempresa stands on, so the caller must have
// located it first. Nothing happens when no function is installed in ConfiguraNFeDaNota or the
// company has no settings row.
void Tfrmedorcafarma::configureInvoiceNFe() {
    if (!ConfiguraNFeDaNota) return;
    Dataset& settings = *dmvend->tblconfnfe;
    if (!settings.isActive()) settings.open();
    const Dataset& empresa = *dmvend->tblempresa;
    if (!settings.locate(u"EMP_CODIGO"_s, empresa.fieldByName(u"EMP_EMPRESA"_s).value())) return;
    const auto text = [&settings](const QString& column) { return settings.fieldByName(column).asString(); };
    // The two middle tests turn one-letter codes into flags: only an exact "P" and an exact "R"
    // give true, so an empty column counts as false.
    ConfiguraNFeDaNota({text(u"CFG_CERTIFICADO"_s), empresa.fieldByName(u"EMP_UF"_s).asString(),
                        text(u"CFG_AMBIENTE"_s) == u"P", text(u"CFG_DANFE"_s) == u"R", text(u"CFG_LOGO"_s)});
}

void Tfrmedorcafarma::btnselecaoClick() {
    Panel1->show();
    Panel1->raise();
    edempresa->setFocus();
    edempresa->selectAll();
}

void Tfrmedorcafarma::btncancelaClick() {
    Panel1->hide();
    DBGrid1->setFocus();
}

// Turns the typed fields into a selection step and applies it to the open list. The details are
// refreshed afterwards, also when nothing was found.
void Tfrmedorcafarma::btnconfirmaClick() {
    const SelectionStep step = selectionFor({edempresa->text(), edorcamento->text(), edcodigo->text(), edpedido->text(),
                                             ednota->text(), edmanuped->text(), edcliente->text()},
                                            pharmacyDocumentList());
    applySelection(*Query1, step);
    Query1AfterScroll();
    Panel1->hide();
    edempresa->setText(u"0"_s);
    edorcamento->setText(u"0"_s);
    edcliente->clear();
    if (btnaceitar->isEnabled()) btnaceitar->setFocus();
}

// Gives the selected document to the caller. The globals are filled first, while the list still
// stands on the row, and mrOk tells this way out from btnsairClick, which sets no result.
void Tfrmedorcafarma::handBack() {
    NumeroOrcamento = number();
    EmpresaOrcamento = company();
    setModalResult(mrOk);
    close();
}

// The checks run in order: confirm reversing a document that already has an order number, refuse a
// service order, then let choiceFor decide by user, invoice, order and credit form. For example, a
// document with ORC_PEDIDO 0 and ORD_NUMERO 12 skips the first question and is refused by the
// second check.
void Tfrmedorcafarma::btnaceitarClick() {
    if (!onDocument()) return;
    const int pedido = integer(u"ORC_PEDIDO"_s);
    if (pedido > 0 && dialogs().ask(u"Deseja estornar este pedido?"_s, u"Atenção!!"_s, DialogButtons::YesNo,
                                    DialogIcon::Question, Answer::No) != Answer::Yes)
        return;
    if (integer(u"ORD_NUMERO"_s) > 0) {
        dialogs().error(u"Você não pode alterar uma O.S. na tela de venda!"_s, u"ORDEM DE SERVIÇO"_s);
        DBGrid1->setFocus();
        return;
    }
    const bool privileged = controleDeUsuarios && controleDeUsuarios->currentUser().privileged;
    switch (choiceFor(privileged, integer(u"ONF_NOTA"_s), pedido, Query1->fieldByName(u"FPG_CREDITO"_s).asString())) {
    case ChoiceRule::Choose:
        handBack();
        return;
    case ChoiceRule::AskAgreement: {
        dialogs().warning(InvoiceWarning, u"Atenção"_s);
        // A cancelled dialog returns no answer at all, so the word is compared only when there is
        // one. In either case the document stays unselected unless the word matches.
        const auto answer = dialogs().input(
            u"Entrada de dados"_s, u"Digite a palavra KIEQHVIK para continuar ou deixe em branco para desistir"_s);
        if (answer && reopeningWordGiven(*answer)) handBack();
        return;
    }
    case ChoiceRule::Refuse:
        dialogs().message(InvoiceRefused);
        return;
    case ChoiceRule::AskSupervisor:
        // This only opens the panel and returns; the document is handed back later, from
        // Edit1Exit, if the password is accepted.
        askPassword(PasswordPurpose::Accept);
        return;
    }
}

// Does not wait for the password. The purpose is stored because Edit1Exit has no other way to know
// what the user was asking for, and old text is cleared before the panel shows.
void Tfrmedorcafarma::askPassword(PasswordPurpose purpose) {
    passwordPurpose_ = purpose;
    Edit1->clear();
    Panel3->show();
    Panel3->raise();
    Edit1->setFocus();
}

// Ends the password request, reached by Enter or by the focus leaving the field. Once the panel is
// hidden a further call returns at once, so one request is not carried out twice.
void Tfrmedorcafarma::Edit1Exit() {
    if (!Panel3->isVisible()) return;
    // The text is copied before the field is cleared, so the password does not remain in the panel
    // whatever the outcome.
    const QString password = Edit1->text();
    Edit1->clear();
    Panel3->hide();
    // The current user stays logged in.
    if (!controleDeUsuarios || !controleDeUsuarios->supervisorAccepts(password)) return;
    if (passwordPurpose_ == PasswordPurpose::Accept) {
        handBack();
        return;
    }
    deleteDocument();
    DBGrid1->setFocus();
}

// An issued invoice is refused before any question is asked. "No" is the default answer, and even
// "Yes" only leads to the password panel, from which deleteDocument is called.
void Tfrmedorcafarma::btnexcluirClick() {
    if (!onDocument()) return;
    if (integer(u"ONF_NOTA"_s) > 0) {
        dialogs().message(u"Não é possível excluir uma nota fiscal!"_s);
        return;
    }
    if (dialogs().ask(u"Cuidado, isso fará com que o pedido todo seja excluído! \r\nDeseja realmente fazer isso?"_s,
                      u"ATENÇÃO!!!"_s, DialogButtons::YesNo, DialogIcon::Error, Answer::No) == Answer::Yes)
        askPassword(PasswordPurpose::Delete);
}

// Runs after the password, so it checks the selection again and asks a last time. The receivables
// are checked before anything is removed, and a refusal there leaves the document untouched.
void Tfrmedorcafarma::deleteDocument() {
    if (!onDocument() || !dialogs().confirmDeletion(u"Deseja excluir este Pedido?"_s)) return;
    // Deleted, a sale never comes back: any money received on it keeps it.
    if (!receivablesMayGo(*dmvend->juxdados, company(), number(), ReceivedScope::AnyPayment)) return;
    // The position is kept as an index because the deleted row cannot be found again. Counting
    // from 0, deleting row 4 of 10 selects the document that moved up into 4; deleting row 9
    // leaves 9 rows, 9 < 9 fails, and the row is left where the refresh put it.
    const int row = Query1->currentRow();
    deletePharmacyDocument(company(), number());
    Query1->refresh();
    if (row < Query1->recordCount()) Query1->setCurrentRow(row);
    Query1AfterScroll();
}

// Removes one item and nothing else: as the question warns, commission and receivables are not
// recalculated. The list is not refreshed either, so the total shown stays that of the document
// row.
void Tfrmedorcafarma::ExcluiItem() {
    if (!onDocument() || !query2->isActive() || query2->isEmpty()) return;
    if (dialogs().ask(u"Deseja excluir este produto da venda selecionada?\r\n\r\nATENÇÃO, essa operação deve ser "
                      "feita apenas \r\npara vendas não  efetivadas, pois apenas o produto\r\nserá  excluído,  nenhum "
                      "cálculo como  comissão ou \r\ncontas a receber serão refeitos."_s,
                      u"ATENÇÃO"_s, DialogButtons::YesNo, DialogIcon::Question, Answer::No) != Answer::Yes)
        return;
    if (integer(u"ONF_NOTA"_s) > 0) {
        dialogs().error(u"Não é possível excluir um produto de NOTA FISCAL EMITIDA!"_s, u"Atenção"_s);
        return;
    }
    // The item number goes along with the product code, since the same product can stand in a
    // document more than once.
    deletePharmacyItem(*dmvend->juxdados, company(), number(), query2->fieldByName(u"PRO_CODIGO"_s).asInteger(),
                       query2->fieldByName(u"ITE_ITEM"_s).asInteger());
    // No new parameters are given because the document has not changed; only its items are read
    // again.
    query2->reopen({});
    query2->fetchAll();
    itemMoved();
}

// Writes an invoice number into the selected document. Cancelling the dialog changes nothing.
void Tfrmedorcafarma::NumeroDaNota() {
    if (!onDocument()) return;
    Dataset& orca = *dmvend->tblorca;
    const QString proposal =
        orca.isActive() && !orca.isEmpty() ? orca.fieldByName(u"ORC_MANUPED"_s).asString() : QString();
    const auto answer = dialogs().input(u"Nota fiscal"_s, u"Digite o número da nota fiscal"_s, proposal);
    if (!answer) return;
    NumeroOrcamento = number();
    EmpresaOrcamento = company();
    // The shared dataset may stand on another document, so it is reopened for this one before the
    // edit.
    orca.reopen({{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}});
    if (!orca.isEmpty()) {
        orca.edit();
        // Text that is not a whole number converts to 0, which the other handlers treat as a
        // document without an invoice, as they test for a number above 0.
        orca.fieldByName(u"ONF_NOTA"_s).setValue(answer->trimmed().toUpper().toInt());
        orca.post();
    }
    // The refresh brings the new number into the list, and the index returns the user to the same
    // place if it still exists.
    const int row = Query1->currentRow();
    Query1->refresh();
    if (row < Query1->recordCount()) Query1->setCurrentRow(row);
    Query1AfterScroll();
}

void Tfrmedorcafarma::btnimprimirClick() { reprint(ReprintKind::Receipt); }
void Tfrmedorcafarma::ImprimePedidoCheio() { reprint(ReprintKind::FullPage); }

// Prints the selected document again as a receipt or a page. The globals name the document while
// printing lasts and are set back to 0 at the end, also when the question is answered "No".
void Tfrmedorcafarma::reprint(ReprintKind kind) {
    if (!onDocument()) return;
    Dataset& empresa = *dmvend->tblempresa;
    if (!empresa.isActive()) empresa.open();
    // The printer type is read from the row this finds, so it has to be the document's company and
    // not the one used last.
    empresa.locate(u"EMP_EMPRESA"_s, company());
    NumeroOrcamento = number();
    EmpresaOrcamento = company();
    Dataset& orca = *dmvend->tblorca;
    orca.reopen({{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}});
    if (orca.isEmpty()) {
        dialogs().message(u"Este pedido não foi encontrado na base de dados!"_s);
    } else {
        // Header and items are loaded before openPrintDatasets, so the print data is prepared with
        // this document in place.
        dmvend->tblitensorca->reopen({{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}});
        openPrintDatasets();
        if (dialogs().ask(u"Deseja reemitir este pedido?"_s, u"Pedido/Orçamento"_s, DialogButtons::YesNo) ==
            Answer::Yes) {
            // Type 3 in either column sends a normal reprint to the receipt printer. With
            // EMP_TIPOORCA 1 and EMP_TIPOPEDIDO 3, the print button gives a receipt while F9 still
            // opens the full page; with EMP_TIPOORCA 3, F9 only shows the message.
            const bool receiptPrinter = empresa.fieldByName(u"EMP_TIPOORCA"_s).asInteger() == 3;
            if (kind == ReprintKind::Receipt &&
                (receiptPrinter || empresa.fieldByName(u"EMP_TIPOPEDIDO"_s).asInteger() == 3)) {
                printReceipt();
            } else if (kind == ReprintKind::FullPage && receiptPrinter) {
                dialogs().message(NoReceiptPrint);
            } else {
                // The page prints read the current customer besides the document.
                dmvend->tblcliente->reopen({{u"cli"_s, orca.fieldByName(u"CLI_CODIGO"_s).value()}});
                // The full page comes first, so the shop type matters only for the normal print.
                const QString form = kind == ReprintKind::FullPage ? u"Tfrmpedidocheio"_s
                                     : gTipoLoja == u"MADE"        ? u"Tfrmpedido1"_s
                                                                   : u"Tfrmpedido"_s;
                openScreen(form, this);
            }
        }
    }
    NumeroOrcamento = 0;
    EmpresaOrcamento = 0;
}

// Expects dmvend->tblorca to stand on the document, as reprint leaves it. Any gCompacta other than
// 0 has no receipt layout here and ends with the message.
void Tfrmedorcafarma::printReceipt() {
    if (gCompacta != 0) {
        dialogs().message(NoReceiptPrint);
        return;
    }
    // The second value, which the counter form fills with Troco, is left empty for a reprint.
    const OrderPrintData document =
        readOrderPrintData(*dmvend->tblformas, {dmvend->tblorca->fieldByName(u"ORC_PEDIDO"_s).asInteger(), {}});
    writeToPort(gBobina, receiptBytes(pharmacyReceiptLines(document, shopToday())));
}

// Leaves without a choice: the number is set to 0 and no modal result is given, so the caller does
// not take an earlier document for a new one.
void Tfrmedorcafarma::btnsairClick() {
    dmvend->tblorca->close();
    dmvend->tblitensorca->close();
    NumeroOrcamento = 0;
    close();
}

// Reacts only to moves that end inside this visible window. Switching to another program gives no
// target widget, and a dialog is a window of its own, so neither of them submits a half-typed
// password.
void Tfrmedorcafarma::focusMoved(QWidget* from, QWidget* to) {
    if (!isVisible() || !to || !isAncestorOf(to)) return;
    if (to == edempresa) edempresa->selectAll();
    // Going back to the list dismisses the selection panel without applying it.
    if (to == DBGrid1) Panel1->hide();
    // "Sair" taking the focus gives the password up: nothing is accepted or deleted.
    if (from == Edit1)
        dispatchReportingErrors([this, to] {
            if (to != btnsair) {
                Edit1Exit();
            } else {
                Edit1->clear();
                Panel3->hide();
            }
            return true;
        });
}

// F9 works wherever the focus is, while the other keys depend on the focused control: Delete
// removes an item only from the item grid and keeps its usual meaning in text fields. Keys not
// taken here go to the base form.
bool Tfrmedorcafarma::FormKeyDown(QKeyEvent& event) {
    QWidget* focus = QApplication::focusWidget();
    const int key = event.key();
    // Returns true for each key it handles, even after a reported error, so the key is not
    // processed a second time by the base form.
    const auto run = [](const std::function<void()>& handler) {
        dispatchReportingErrors([&] {
            handler();
            return true;
        });
        return true;
    };
    if (key == Qt::Key_F9) return run([this] { ImprimePedidoCheio(); });
    if (focus == DBGrid1 && key == Qt::Key_F2) return run([this] { NumeroDaNota(); });
    if (focus == DBGrid1 && isEnterKey(key)) return run([this] { btnaceitarClick(); });
    if (focus == DBGrid2 && key == Qt::Key_Delete) return run([this] { ExcluiItem(); });
    // Enter submits the password here directly, before the form can treat it as a Tab.
    if (focus == Edit1 && isEnterKey(key)) return run([this] { Edit1Exit(); });
    return Form::FormKeyDown(event);
}
