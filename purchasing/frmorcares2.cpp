/*
 * Runs the entry of transfers and losses: a document is started in the database as soon as the
 * company box is left, filled with a recipient and items, and then confirmed or given up. Focus
 * handlers drive the steps, and Tag tells FormActivate what a search screen was opened for.
 * EmpresaOrcamento and NumeroOrcamento identify the current document in nearly every database
 * call, while DocumentoNovo marks one that may still be dropped. Confirming takes the items out of
 * stock and then writes the transfer file; loading a confirmed document reverses the stock first.
 */
#include "purchasing/frmorcares2.h"

#include "app/datamodule.h"
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/stockmovement.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/charcase.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "platform/ui/selectonentry.h"
#include "purchasing/focustransitions.h"
#include "purchasing/frmorcares2line.h"
#include "purchasing/transferitems.h"
#include "purchasing/transferxml.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

Connection& database() { return *dmvend->juxdados; }

// Extra data kept on each payment form entry. They start at UserRole + 1 because UserRole itself
// holds the code that currentData() and findData() work with.
constexpr int PricingRole = Qt::UserRole + 1;
constexpr int CommissionRole = Qt::UserRole + 2;

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

Tfrmorcares2::Tfrmorcares2(QWidget* parent)
    : Form(parent), ZEDuNFe1(std::make_unique<TZEDuNFe>()), line_(std::make_unique<PendingLine>()) {
    setWindowTitle(u"Transferências e Perdas"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    build();
    wireKeysAndFocus();
}

Tfrmorcares2::~Tfrmorcares2() = default;

void Tfrmorcares2::build() {
    auto* layout = new QVBoxLayout(this);
    auto* header = new QGridLayout;
    dblempresa = make<QComboBox>(this, u"dblempresa"_s);
    dbecliente = make<QLineEdit>(this, u"dbecliente"_s);
    dbecliente->setMaximumWidth(90);
    BitBtn2 = make<QPushButton>(this, u"BitBtn2"_s, u"..."_s);
    BitBtn2->setFixedWidth(30);
    // The button takes the focus on a click but not on Tab. The click focus matters:
    // dbeclienteExit recognises the button as the destination and skips the check of a half-typed
    // code.
    BitBtn2->setFocusPolicy(Qt::ClickFocus);
    dbenome = make<QLineEdit>(this, u"dbenome"_s);
    dbenome->setMaxLength(80);
    setUpperCase(dbenome);
    dbedata = make<QDateEdit>(this, u"dbedata"_s, shopToday());
    dbedata->setCalendarPopup(true);
    dbedata->setDisplayFormat(u"dd/MM/yyyy"_s);
    dblvendedor = make<QComboBox>(this, u"dblvendedor"_s);
    dblfin = make<QComboBox>(this, u"dblfin"_s);
    auto* client = new QHBoxLayout;
    client->addWidget(dbecliente);
    client->addWidget(BitBtn2);
    header->addWidget(caption(u"Empresa"_s, dblempresa, this), 0, 0);
    header->addWidget(dblempresa, 1, 0);
    header->addWidget(caption(u"Cliente"_s, dbecliente, this), 0, 1);
    header->addLayout(client, 1, 1);
    header->addWidget(caption(u"Nome"_s, dbenome, this), 0, 2);
    header->addWidget(dbenome, 1, 2);
    header->addWidget(caption(u"Data"_s, dbedata, this), 0, 3);
    header->addWidget(dbedata, 1, 3);
    header->addWidget(caption(u"Responsável"_s, dblvendedor, this), 2, 0);
    header->addWidget(dblvendedor, 3, 0);
    header->addWidget(caption(u"Forma de Pagamento"_s, dblfin, this), 2, 1, 1, 2);
    header->addWidget(dblfin, 3, 1, 1, 2);
    header->setColumnStretch(0, 2);
    header->setColumnStretch(2, 3);
    layout->addLayout(header);

    auto* item = new QGridLayout;
    editbar = make<QLineEdit>(this, u"editbar"_s);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"..."_s);
    BitBtn1->setFixedWidth(30);
    BitBtn1->setFocusPolicy(Qt::ClickFocus);
    dbeqtd = make<AmountEdit>(this, u"dbeqtd"_s);
    dbeqtd->setDecimals(3);
    dbeunit = make<AmountEdit>(this, u"dbeunit"_s);
    dbeunit->setDecimals(2);
    dbetot = make<AmountEdit>(this, u"dbetot"_s);
    dbetot->setReadOnly(true);
    for (AmountEdit* edit : {dbeqtd, dbeunit, dbetot}) setDecimalPoint(*edit, DecimalPoint::Comma);
    // The screen brings the focus back to boxes that still show the last item.
    for (QLineEdit* edit : {editbar, static_cast<QLineEdit*>(dbeqtd), static_cast<QLineEdit*>(dbeunit)})
        selectTextOnEntry(edit);
    auto* product = new QHBoxLayout;
    product->addWidget(editbar);
    product->addWidget(BitBtn1);
    item->addWidget(caption(u"Produto"_s, editbar, this), 0, 0);
    item->addLayout(product, 1, 0);
    item->addWidget(caption(u"Quantidade"_s, dbeqtd, this), 0, 1);
    item->addWidget(dbeqtd, 1, 1);
    item->addWidget(caption(u"Unitário"_s, dbeunit, this), 0, 2);
    item->addWidget(dbeunit, 1, 2);
    item->addWidget(caption(u"Total"_s, dbetot, this), 0, 3);
    item->addWidget(dbetot, 1, 3);
    item->setColumnStretch(0, 2);
    layout->addLayout(item);

    DBMemo2 = make<QPlainTextEdit>(this, u"DBMemo2"_s);
    DBMemo2->setMaximumHeight(70);
    // Without this, Tab would type a tab character and keep the focus in the notes.
    DBMemo2->setTabChangesFocus(true);
    lblobs = caption(u"Observações para o pedido"_s, DBMemo2, this);
    layout->addWidget(lblobs);
    layout->addWidget(DBMemo2);

    auto* confirm = new QHBoxLayout;
    btnpedido = make<QPushButton>(this, u"btnpedido"_s, u"&Confirmar"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    lbltotal = make<QLabel>(this, u"lbltotal"_s, u"0.00"_s);
    lbltotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbltotal->setMinimumWidth(160);
    lbltotal->setStyleSheet(u"background: black; color: lime; font-weight: bold; font-size: 16px; padding: 3px"_s);
    confirm->addWidget(btnpedido);
    confirm->addWidget(btnsair);
    confirm->addStretch();
    confirm->addWidget(new QLabel(u"Total"_s, this));
    confirm->addWidget(lbltotal);
    layout->addLayout(confirm);

    dbgitens = make<QTableWidget>(this, u"dbgitens"_s);
    dbgitens->setColumnCount(5);
    dbgitens->setHorizontalHeaderLabels({u"Produto"_s, u"Descrição"_s, u"Quant."_s, u"Unitário"_s, u"Total"_s});
    dbgitens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgitens->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgitens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgitens->verticalHeader()->hide();
    dbgitens->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgitens->setStyleSheet(u"selection-background-color: navy; selection-color: white"_s);
    layout->addWidget(dbgitens, 1);

    auto* bottom = new QHBoxLayout;
    btnexcluit = make<QPushButton>(this, u"btnexcluit"_s, u"&Excluir"_s);
    btnprocurar = make<QPushButton>(this, u"btnprocurar"_s, u"&Procurar"_s);
    BitBtn3 = make<QPushButton>(this, u"BitBtn3"_s, u"&Desistir"_s);
    bottom->addWidget(btnexcluit);
    bottom->addWidget(btnprocurar);
    bottom->addWidget(BitBtn3);
    bottom->addStretch();
    layout->addLayout(bottom);
    lblhint = make<QLabel>(this, u"lblhint"_s, u"F5 - Procura Produto     F11- Finalização"_s);
    lblhint->setStyleSheet(u"color: navy; font-weight: bold"_s);
    layout->addWidget(lblhint);

    // The chain is made pair by pair from the array, so a new field just has to be put at its
    // place in it. The two "..." buttons are left out, as they do not take Tab focus.
    QWidget* order[] = {dblempresa, dbecliente, dbenome,    dbedata,     dblvendedor, dblfin,
                        editbar,    dbeqtd,     dbeunit,    dbetot,      DBMemo2,     btnpedido,
                        btnsair,    dbgitens,   btnexcluit, btnprocurar, BitBtn3};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    resize(1000, 640);
}

// Exit handlers receive the widget the focus is going to. Several of them use it to skip their
// checks when the operator is heading for a search, cancel or exit button.
void Tfrmorcares2::wireKeysAndFocus() {
    focus_ = new FocusTransitions(this);
    focus_->onEnter(dblempresa, [this] { dblempresaEnter(); });
    focus_->onExit(dblempresa, [this](QWidget* to) { dblempresaExit(to); });
    focus_->onEnter(dbecliente, [this] { dbeclienteEnter(); });
    focus_->onExit(dbecliente, [this](QWidget* to) { dbeclienteExit(to); });
    focus_->onExit(dbenome, [this](QWidget* to) { dbenomeExit(to); });
    focus_->onEnter(dblfin, [this] { dblfinEnter(); });
    focus_->onEnter(editbar, [this] { editbarEnter(); });
    focus_->onExit(editbar, [this](QWidget* to) { editbarExit(to); });
    focus_->onEnter(dbeqtd, [this] { dbeqtdEnter(); });
    focus_->onEnter(dbeunit, [this] { dbeunitEnter(); });
    focus_->onExit(dbeunit, [this](QWidget* to) { dbeunitExit(to); });
    focus_->onExit(dbetot, [this](QWidget*) { dbetotExit(); });
    connectHandler(BitBtn2, &QPushButton::clicked, this, &Tfrmorcares2::BitBtn2Click);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmorcares2::BitBtn1Click);
    connectHandler(btnpedido, &QPushButton::clicked, this, &Tfrmorcares2::btnpedidoClick);
    connectHandler(btnsair, &QPushButton::clicked, this, &Tfrmorcares2::btnsairClick);
    connectHandler(btnexcluit, &QPushButton::clicked, this, &Tfrmorcares2::btnexcluitClick);
    connectHandler(btnprocurar, &QPushButton::clicked, this, &Tfrmorcares2::btnprocurarClick);
    connectHandler(BitBtn3, &QPushButton::clicked, this, &Tfrmorcares2::BitBtn3Click);
    connectHandler(dbgitens, &QTableWidget::cellDoubleClicked, this, &Tfrmorcares2::dbgitensDblClick);
}

// Seller and payment form get a blank first entry, so index 0 means none chosen; LimpaCampos,
// dblfinEnter and loadDocument count on that. The company list has no blank entry.
void Tfrmorcares2::loadLists() {
    dblempresa->clear();
    for (const QVariantList& row :
         database().query(u"select emp_empresa, emp_descricao from empresa order by emp_empresa"_s).rows)
        dblempresa->addItem(toText(row[1]), row[0]);
    dblvendedor->clear();
    dblvendedor->addItem(QString(), QVariant());
    for (const QVariantList& row :
         database().query(u"select fun_codigo, fun_nome from funcionario order by fun_nome"_s).rows)
        dblvendedor->addItem(toText(row[1]), row[0]);
    dblfin->clear();
    dblfin->addItem(QString(), QVariant());
    for (const QVariantList& row : database()
                                       .query(u"select fpg_codigo, fpg_descricao, fpg_preco, fpg_comissao from formapg "
                                              "where fpg_tipo is not null and fpg_tipo <> '' and fpg_tipo <> 'N' "
                                              "order by fpg_codigo"_s)
                                       .rows) {
        dblfin->addItem(toText(row[1]), row[0]);
        // The entry just added is the last one, so its extra data goes to count() - 1.
        dblfin->setItemData(dblfin->count() - 1, toText(row[2]), PricingRole);
        dblfin->setItemData(dblfin->count() - 1, QVariant::fromValue(toCurrency(row[3])), CommissionRole);
    }
}

void Tfrmorcares2::FormShow() {
    OrigemChamada.clear();
    loadLists();
    Dataset& caixa = *dmvend->tblcaixa;
    caixa.close();
    // Descending order puts this terminal's newest caixa row first.
    caixa.setSql(u"select * from caixa where cax_terminal = :term order by cax_id desc"_s);
    caixa.setParam(u"term"_s, gTerminal);
    caixa.open();
    writeOwedTransferFiles();
}

// Tag says what the form was waiting for when it lost the activation. While modalOpen_ is set, a
// screen opened from here is still running, and the method that opened it deals with the result
// itself, so activations in between are ignored.
void Tfrmorcares2::FormActivate() {
    if (modalOpen_) return;
    switch (Tag) {
    case TagProduto:
        editbar->setText(TextoSelecionado);
        // Tag is cleared before the focus moves, so the focus handlers and a later activation do
        // not treat the same selection as pending.
        Tag = 0;
        editbar->setFocus();
        break;
    case TagCliente:
        dbecliente->setText(QString::number(CodigoSelecionado));
        Tag = 0;
        dbecliente->setFocus();
        break;
    case TagDocumento:
        // Nothing to do here: btnprocurarClick loads the chosen document itself once the search
        // returns.
        break;
    // Armed by dblempresaExit after a new document is started. With a recipient found, the product
    // search follows at once; without one, Tag stays 0 and the screen is left as it is.
    case TagClienteCompleto:
        Tag = 0;
        if (const auto found = findRecipient(database(), CodigoSelecionado)) {
            dbecliente->setText(QString::number(found->code));
            takeRecipient(*found);
            Tag = TagProdutoConsulta;
            line_->editingItem.reset();
            modalOpen_ = true;
            openScreen(gTela == u"PGM" ? u"Tfrmcpro_m"_s : u"Tfrmcpro"_s, this);
            modalOpen_ = false;
            // The activation caused by the closing search was ignored because of modalOpen_, so it
            // is replayed by hand. Tag is TagProdutoConsulta unless a handler changed it
            // meanwhile, which leads to the case that takes the product.
            FormActivate();
        }
        break;
    case TagProdutoConsulta:
        if (TextoSelecionado.isEmpty()) {
            editbar->setFocus();
            break;
        }
        editbar->setText(TextoSelecionado);
        ItemPendente = true;
        // The exit handler is called directly, as if the operator had typed the product and moved
        // on to the quantity.
        editbarExit(dbeqtd);
        dbeqtd->setFocus();
        break;
    default:
        // With no selection pending, the form goes back to its start: moving the focus to the
        // company box runs dblempresaEnter, which clears the fields.
        btnpedido->setEnabled(false);
        dblempresa->setFocus();
        break;
    }
}

void Tfrmorcares2::FormClose(CloseAction& action) {
    Q_UNUSED(action);
    line_->editingItem.reset();
}

// Handles the keys that have a meaning in one particular control. Returning true marks the key as
// used, so it does not reach Form::FormKeyDown; keys without a match go on to it.
bool Tfrmorcares2::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    QWidget* focused = focusWidget();
    if (focused == editbar &&
        (key == Qt::Key_F2 || key == Qt::Key_F5 || key == Qt::Key_F11 || key == Qt::Key_Up || key == Qt::Key_Down)) {
        editbarKeyDown(key);
        return true;
    }
    if (focused == dbecliente && key == Qt::Key_F5) {
        BitBtn2Click();
        return true;
    }
    if (focused == DBMemo2 && key == Qt::Key_F5) {
        DBMemo2KeyDown(key);
        return true;
    }
    if (focused == dbgitens && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete)) {
        dbgitensKeyDown(key);
        return true;
    }
    return Form::FormKeyDown(event);
}

int Tfrmorcares2::currentCompany() const { return dblempresa->currentData().toInt(); }

// The blank entry carries an invalid QVariant and gives nullopt, which keeps "none chosen" apart
// from a form whose code is 0.
std::optional<int> Tfrmorcares2::paymentForm() const {
    const QVariant code = dblfin->currentData();
    if (code.isNull() || !code.isValid()) return std::nullopt;
    return code.toInt();
}

QString Tfrmorcares2::paymentFormPricing() const { return dblfin->currentData(PricingRole).toString(); }

Currency Tfrmorcares2::paymentFormCommission() const { return dblfin->currentData(CommissionRole).value<Currency>(); }

// A code that is not in the list leaves the present choice alone. That can happen, since the list
// is limited to forms with a fpg_tipo other than "N".
void Tfrmorcares2::selectPaymentForm(int code) {
    const int index = dblfin->findData(code);
    if (index >= 0) dblfin->setCurrentIndex(index);
}

void Tfrmorcares2::selectCompany(int code) {
    const int index = dblempresa->findData(code);
    if (index >= 0) dblempresa->setCurrentIndex(index);
}

// Empties the controls but not the document behind them: the number, the recipient and the address
// are reset by the callers that need it.
void Tfrmorcares2::LimpaCampos() {
    for (QLineEdit* edit : {dbecliente, dbenome, editbar}) edit->clear();
    for (AmountEdit* edit : {dbeqtd, dbeunit, dbetot}) edit->setValue(std::nullopt);
    dblfin->setCurrentIndex(0);
    dblvendedor->setCurrentIndex(0);
    dbgitens->setRowCount(0);
}

void Tfrmorcares2::HabilitaItens() {
    for (QWidget* control :
         {static_cast<QWidget*>(editbar), static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(dbgitens)})
        control->setEnabled(true);
}

void Tfrmorcares2::DesabilitaItens() {
    for (QWidget* control :
         {static_cast<QWidget*>(editbar), static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(dbgitens)})
        control->setEnabled(false);
}

// Keeps the stored total and the one displayed in step, so the total should be changed through
// here.
void Tfrmorcares2::showTotal(Currency total) {
    TotalItens = total;
    lbltotal->setText(total.format(2));
}

// Returning to the company box means starting over. The abandoned document has to be dropped
// before anything else changes its company and number, and DocumentoNovo is cleared at once so
// that it is not dropped a second time.
void Tfrmorcares2::dblempresaEnter() {
    LimpaCampos();
    DBMemo2->clear();
    line_->editingItem.reset();
    // Only a document this screen started and left without a name goes.
    if (DocumentoNovo && NumeroOrcamento > 0) dropAbandonedHeader(database(), EmpresaOrcamento, NumeroOrcamento);
    DocumentoNovo = false;
    if (dblempresa->count() > 0) dblempresa->setCurrentIndex(0);
    dbgitens->setEnabled(false);
    showTotal({});
    btnpedido->setEnabled(false);
    recipient_.reset();
    address_ = {};
}

// Leaving the company box is what creates the document. Going to exit, cancel or search creates
// none, and neither does a focus move while Tag is TagDocumento, when an existing document is
// being loaded.
void Tfrmorcares2::dblempresaExit(QWidget* towards) {
    if (towards == btnsair || towards == BitBtn3 || towards == btnprocurar || Tag == TagDocumento) return;
    Reaberto = false;
    ProximoItem = 1;
    dbgitens->setEnabled(true);
    EmpresaOrcamento = currentCompany();
    const auto number = startTransfer(database(), EmpresaOrcamento);
    // Without a number there is no document: the confirm button stays disabled as dblempresaEnter
    // left it, and DocumentoNovo stays false, so nothing is dropped later.
    if (!number) return;
    NumeroOrcamento = *number;
    DocumentoNovo = true;
    dbedata->setDate(shopToday());
    showItems();
    btnpedido->setEnabled(true);
    // Set last, for the next activation of the form; entering the recipient box sets Tag back to
    // 0.
    Tag = TagClienteCompleto;
}

void Tfrmorcares2::dbeclienteEnter() { Tag = 0; }

void Tfrmorcares2::dbeclienteExit(QWidget* towards) {
    const int code = recipientCode(dbecliente->text());
    // The shared selection is updated even when the check below is skipped. A negative code
    // becomes 0 here, so -1 selects 0, and further down it counts as not found without a query.
    CodigoSelecionado = std::max(code, 0);
    if (towards == btnsair || towards == BitBtn3 || towards == BitBtn2) return;
    const auto found = code < 0 ? std::nullopt : findRecipient(database(), code);
    if (!found) {
        recipient_.reset();
        if (mayOfferRegistration(u"Tfrmclirapido"_s, CustomerNotRegistered) &&
            dialogs().ask(u"Cliente Inválido, deseja cadastrar?"_s, u"Verificação de Cliente"_s,
                          DialogButtons::YesNo) == Answer::Yes) {
            modalOpen_ = true;
            openScreen(u"Tfrmclirapido"_s, this, [](Form& registration) { registration.Tag = 1; });
            modalOpen_ = false;
            // The registration's result is read from the row on which tblcliente stands after the
            // screen closes.
            const int registered = dmvend->tblcliente->fieldByName(u"CLI_CODIGO"_s).asInteger();
            if (registered > 0) dbecliente->setText(QString::number(registered));
        }
        // The focus returns here whether or not a customer was registered, so a new code goes
        // through this same check when the box is left again.
        dbecliente->setFocus();
        return;
    }
    Tag = 0;
    takeRecipient(*found);
    switch (recipientStanding(*found)) {
    case RecipientStanding::LowBalance:
        dialogs().warning(u"Saldo insuficiente, procurar a administração!"_s, u"Aviso"_s);
        dbecliente->setFocus();
        break;
    case RecipientStanding::Blocked:
        dialogs().warning(u"Procurar a Administração!"_s, u"Aviso"_s);
        dbecliente->setFocus();
        break;
    case RecipientStanding::AcceptedByDefault:
        dbenome->setFocus();
        break;
    // An accepted recipient leaves the focus where the operator sent it.
    case RecipientStanding::Accepted:
        break;
    }
}

// Copies the customer into the document's fields. The payment form changes just when the customer
// has one, and the name is put in capitals because setText is not typing and the box holds
// capitals. The rest of address_ is filled in by headerFields.
void Tfrmorcares2::takeRecipient(const Recipient& found) {
    recipient_ = found;
    if (found.formaPagamento > 0) selectPaymentForm(found.formaPagamento);
    dbenome->setText(found.nome.toUpper());
    address_.endereco = found.endereco;
    address_.bairro = found.bairro;
    address_.cidade = found.cidade;
    address_.telefone = found.telefone;
}

void Tfrmorcares2::BitBtn2Click() {
    // Set before the search opens, so that the activation on return puts the selected code in the
    // recipient box.
    Tag = TagCliente;
    openScreen(u"Tfrmccli"_s, this);
}

// An emptied name gets the registered one back, except on the way to the recipient box, where the
// customer may be about to change.
void Tfrmorcares2::dbenomeExit(QWidget* towards) {
    if (towards == dbecliente) return;
    if (dbenome->text().trimmed().isEmpty() && recipient_) dbenome->setText(recipient_->nome.toUpper());
}

void Tfrmorcares2::dblfinEnter() {
    editbar->setEnabled(true);
    // Only the forms typed for transfers and losses are offered here.
    if (dblfin->count() <= 1)
        dialogs().warning(u"Nenhuma forma de pagamento de transferência ou de perda está cadastrada. Em Formas de "
                          "Pagamento, dê a uma forma o Tipo \"Transf.\" ou \"Perdas\"."_s,
                          u"Aviso"_s);
    // A new document gets the first real form, at index 1. An existing one keeps what it was saved
    // with, even when that is blank.
    if (DocumentoNovo && dblfin->currentIndex() <= 0 && dblfin->count() > 1) dblfin->setCurrentIndex(1);
}

// Starts from the address kept when the recipient or document was loaded and lays the current
// controls over it. Without a recipient the customer is a null value, not 0.
TransferHeaderFields Tfrmorcares2::headerFields() const {
    TransferHeaderFields fields = address_;
    fields.cliente = recipient_ ? QVariant(recipient_->code) : QVariant();
    fields.nome = dbenome->text();
    fields.data = dbedata->date();
    fields.vendedor = dblvendedor->currentData();
    fields.observacoes = DBMemo2->toPlainText();
    return fields;
}

void Tfrmorcares2::btnpedidoClick() {
    // The company is taken from the box again, so the box has to show the document's own company;
    // btnprocurarClick sees to that for loaded documents.
    EmpresaOrcamento = currentCompany();
    ProximoItem = 0;
    line_->editingItem.reset();
    const auto form = paymentForm();
    TransferConfirmation request{EmpresaOrcamento, NumeroOrcamento, form,          Reaberto,
                                 gTrgEstoque,      gTerminal,       headerFields()};
    // The stock step is passed in as a callback, so confirmTransfer decides whether and when it
    // runs. The items are reopened for this document first, because tblitensorca may still stand
    // on another one.
    const ConfirmOutcome outcome = confirmTransfer(database(), request, [] {
        Dataset& items = *dmvend->tblitensorca;
        items.reopen({{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}});
        BaixaEstoque();
    });
    for (const QString& refusal : outcome.refusals) dialogs().message(refusal);
    // The refusals have been shown by now. The document stays on screen for correction, with the
    // focus on the payment form when that was what was missing.
    if (!outcome.confirmed()) {
        if (!form) dblfin->setFocus();
        return;
    }
    printAndWriteFile();
    DocumentoNovo = false;  // confirmed: no longer a document to give up
    // Has to follow the clearing of DocumentoNovo: the focus move runs dblempresaEnter, which
    // would otherwise treat the confirmed document as abandoned.
    backToIdle();
}

// Reopens the header and the items of the confirmed document, so that both datasets stand on it
// when the print screen opens.
void Tfrmorcares2::printAndWriteFile() {
    Dataset& orca = *dmvend->tblorca;
    orca.reopen({{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}});
    Dataset& items = *dmvend->tblitensorca;
    items.reopen({{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}});
    // The file goes with the confirmed document before any question, so a
    // terminal that dies at the print question leaves no transfer without it.
    writeTransferFile(EmpresaOrcamento, NumeroOrcamento);
    const QString sonota = toText(
        database().value(u"select sonota from empresa where emp_empresa = :emp"_s, {{u"emp"_s, EmpresaOrcamento}}));
    // The print question is asked for the values "N" and "P" alone; with any other value the
    // method ends with the file written.
    if ((sonota == u"N" || sonota == u"P") &&
        dialogs().ask(u"Deseja imprimir o pedido?"_s, u"Confirmação"_s, DialogButtons::YesNo) == Answer::Yes) {
        modalOpen_ = true;
        openScreen(u"Tfrmimptransf"_s, this, [](Form& print) {
            // The preview's e-mail button: the print form's send action.
            const std::function<void(const PageModel&)> send = [](const PageModel& pages) {
                Tfrmsendmail::EnviaRelatorio(pages,
                                             {.text = u"Prezado Cliente, em anexo orçamento conforme solicitação!"_s});
            };
            print.setProperty("enviar", QVariant::fromValue(send));
        });
        modalOpen_ = false;
    }
}

// The document is confirmed whatever happens to its file: the operator is
// told, and the file stays owed until written. Answers the file written.
QString Tfrmorcares2::writeTransferFile(int company, int number) {
    Dataset& conf = *dmvend->tblconfnfe;
    if (!conf.isActive()) conf.open();
    // A company without a configuration row gives an empty ambiente, and the file is still
    // attempted.
    const QString ambiente =
        conf.locate(u"EMP_CODIGO"_s, company) ? conf.fieldByName(u"CFG_AMBIENTE"_s).asString() : QString();
    try {
        const QString file = GeraXMLTransferencia(database(), *ZEDuNFe1, {company, number, gPastaSistema, ambiente});
        // Marked as written only after the generator has returned. If it throws, this is skipped
        // and the transfer is found again by writeOwedTransferFiles.
        transferFileWritten(database(), company, number);
        return file;
    } catch (const std::exception& error) {
        dialogs().error(QString::fromUtf8(error.what()));
        return {};
    }
}

// Transfers confirmed on this terminal by a run that died before their file
// get it now, named on screen.
void Tfrmorcares2::writeOwedTransferFiles() {
    QStringList written;
    // A failed file comes back as an empty name and is left out of the message, and the loop goes
    // on with the next transfer.
    for (const auto& [company, number] : transfersWithoutFile(database(), gTerminal))
        if (const QString file = writeTransferFile(company, number); !file.isEmpty())
            written << QDir::toNativeSeparators(file);
    if (!written.isEmpty())
        dialogs().info(u"Faltava o arquivo de transferências confirmadas; agora gravado:\n"_s + written.join(u'\n'));
}

void Tfrmorcares2::BitBtn3Click() {
    if (giveUpDocument()) backToIdle();
}

bool Tfrmorcares2::FormCloseQuery() { return giveUpDocument(); }

// The document started here and not confirmed goes with its items, after one
// question when something typed would be lost; false when the operator keeps it.
bool Tfrmorcares2::giveUpDocument() {
    // Loaded and confirmed documents have DocumentoNovo false, so leaving them removes nothing and
    // asks nothing.
    if (!DocumentoNovo || NumeroOrcamento <= 0) return true;
    // Items are counted in the database, the recipient and the name on screen. A document with
    // none of these goes without a question.
    const bool typed = transferItemCount(database(), EmpresaOrcamento, NumeroOrcamento) > 0 ||
                       !dbecliente->text().trimmed().isEmpty() || !dbenome->text().trimmed().isEmpty();
    // "No" is the default answer, so a stray Enter keeps the document.
    if (typed && dialogs().ask(u"Deseja desistir deste documento? O que foi digitado será descartado."_s,
                               u"Desistir"_s, DialogButtons::YesNo, DialogIcon::Question,
                               Answer::No) != Answer::Yes)
        return false;
    // Dropped before the flag is cleared; from then on neither a close nor dblempresaEnter tries
    // it again.
    dropAbandonedHeader(database(), EmpresaOrcamento, NumeroOrcamento);
    DocumentoNovo = false;
    return true;
}

void Tfrmorcares2::backToIdle() {
    line_->editingItem.reset();
    btnpedido->setEnabled(false);
    dblempresa->setFocus();
}

void Tfrmorcares2::btnprocurarClick() {
    // Refused before the document on screen is given up.
    if (!screenMayOpen(u"Tfrmedorca"_s) || !giveUpDocument()) return;
    Reaberto = false;
    // Stays set while the search is open and the document loads, so a focus move out of the
    // company box does not start a new transfer.
    Tag = TagDocumento;
    line_->editingItem.reset();
    OrigemChamada = u"TRANSF"_s;
    modalOpen_ = true;
    openScreen(u"Tfrmedorca"_s, this);
    modalOpen_ = false;
    OrigemChamada.clear();
    // The search leaves its choice in EmpresaOrcamento and NumeroOrcamento. The box has to follow,
    // because confirming reads the company back from it.
    selectCompany(EmpresaOrcamento);
    loadDocument();
}

// Fills the screen from the saved header. If the document is confirmed, its stock movement is then
// reversed so that it can be edited and confirmed anew. A header that is not found sends the
// screen back to its starting state.
void Tfrmorcares2::loadDocument() {
    const ResultSet header = database().query(
        u"select orc_formapg, cfo_codigo, orc_pedido, cli_codigo, orc_nome, orc_data, fun_codigo, orc_pedobs, "
        "orc_endereco, orc_bairro, cid_codigo, orc_telefone from orcamento where emp_codigo = :emp and "
        "orc_numero = :orca"_s,
        {{u"emp"_s, EmpresaOrcamento}, {u"orca"_s, NumeroOrcamento}});
    if (header.rows.isEmpty()) {
        btnpedido->setEnabled(false);
        dblempresa->setFocus();
        return;
    }
    const QVariantList& h = header.rows[0];
    selectPaymentForm(int(toInt64(h[0])));
    dbgitens->setEnabled(true);
    btnpedido->setEnabled(true);
    // The items are renumbered before showItems displays them further down, so the grid shows the
    // new numbers.
    renumberTransferItems(database(), EmpresaOrcamento, NumeroOrcamento, toText(h[1]));
    recipient_ = findRecipient(database(), int(toInt64(h[3])));
    dbecliente->setText(h[3].isNull() ? QString() : QString::number(toInt64(h[3])));
    dbenome->setText(toText(h[4]));
    dbedata->setDate(toDate(h[5]));
    const int seller = dblvendedor->findData(h[6]);
    // findData answers -1 for a seller who is no longer listed, and max turns that into 0, the
    // blank entry.
    dblvendedor->setCurrentIndex(std::max(seller, 0));
    DBMemo2->setPlainText(toText(h[7]));
    // The values go in by position: city, street, district and phone come from h[10], h[8], h[9]
    // and h[11]. The order has to match the struct's declaration, and the customer, name, date,
    // seller and notes are supplied by headerFields.
    address_ = {QVariant(), QVariant(), h[10], QString(), toText(h[8]), toText(h[9]), toText(h[11]), QString(), {}};
    showItems();
    // A non-zero orc_pedido means the document was confirmed. One with 0 is simply open for
    // editing, and no stock moves.
    if (toInt64(h[2]) != 0) {
        // EstornaEstoque runs as a callback here, like BaixaEstoque on confirmation, with
        // tblitensorca pointed at this document first.
        const bool takenBack = reopenTransfer(database(), EmpresaOrcamento, NumeroOrcamento, gTrgEstoque, [] {
            Dataset& items = *dmvend->tblitensorca;
            items.close();
            items.setParam(u"emp"_s, EmpresaOrcamento);
            items.setParam(u"orca"_s, NumeroOrcamento);
            EstornaEstoque();
        });
        if (takenBack) {
            try {
                // The old file is marked just when the transfer was really taken back. A failure
                // is reported without stopping the load, since the stock has already been
                // returned.
                markTransferFileTakenBack(gPastaSistema, NumeroOrcamento, QDateTime::currentDateTime());
            } catch (const std::exception& error) {
                dialogs().error(QString::fromUtf8(error.what()));
            }
        }
        // Passed on in the next confirmation request, so that confirmTransfer can tell a reopened
        // document from a new one.
        Reaberto = true;
        dbecliente->setFocus();
    }
}

// Asks nothing itself; the question about an unconfirmed document belongs to FormCloseQuery.
void Tfrmorcares2::btnsairClick() { close(); }
