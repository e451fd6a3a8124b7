/*
 * Enters purchase orders whose header and lines are posted to the database while they are typed,
 * long before the operator confirms. The entry_ object makes that reversible: openOrder creates
 * it, mayGiveUpOrder asks it for changes and undoes them, and a confirmed save drops it. The work
 * is driven by focus: leaving the company box proposes a number, leaving Edit1 opens the order,
 * leaving EditBar finds the product, and going from the price to the total posts the line and
 * returns to EditBar. Search screens answer through shared variables, which FormActivate picks up
 * according to Tag.
 */
#include "purchasing/frmpedcompra.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/typedamountfield.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/numberformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "platform/ui/selectonentry.h"
#include "purchasing/frmcompra1.h"
#include "purchasing/frmrpedcompra.h"
#include "purchasing/productresolution.h"
#include "purchasing/purchaseorders.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The order functions here work on zcon, while product lookup and the making of receipts are given
// juxdados.
Connection& orderDatabase() { return *dmvend->zcon; }

// Leaves the header open but without a row, so the bound boxes keep their fields while orderOpen()
// is false.
const QString NoOrder = u"select * from pedcompra where pco_numero is null"_s;
const QString OrderByKey = u"select * from pedcompra where emp_codigo = :emp and pco_numero = :num"_s;
// btngravarClick compares the button's text with this caption to tell a new order from a
// confirmation, so whoever changes the mode must set one of these two.
const QString NewOrder = u"&Novo Pedido"_s;
const QString ConfirmCaption = u"&Confirmar"_s;

// The last order opened by its number: removed on closing when it has no
// line, even from a later instance of the screen.
std::optional<OrderKey> lastTypedOrder;

QLabel* orderCaption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// "12a", a blank or a number too large for an int gives the fallback, and " 42 " gives 42. A minus
// sign is accepted, so callers that need a positive number test for it themselves.
int wholeNumber(const QString& text, int otherwise) {
    bool whole = false;
    const int value = text.trimmed().toInt(&whole);
    return whole ? value : otherwise;
}

}  // namespace

// Takes over the shared frmpedcompra pointer and binds to the datasets of dmvend, which must
// already exist. The screen starts empty and locked, with btngravar as the way in.
Tfrmpedcompra::Tfrmpedcompra(QWidget* parent) : Form(parent) {
    frmpedcompra = this;
    setWindowTitle(u"Pedido de Compra"_s);
    resize(1000, 640);
    setKeyPreview(true);
    setEnterAsTab(true);
    dtspedcompra = new DataSource(dmvend->tblpedcompra, this);
    dtsitpedcompra = new DataSource(dmvend->tblitpedcompra, this);
    dtsempresa = new DataSource(dmvend->tblempresa, this);
    // Runs after each opening of the lines, so the formats are set again whenever the dataset is
    // reopened.
    lineFormats_ = dmvend->tblitpedcompra->afterOpen.add([](Dataset& lines) {
        lines.fieldByName(u"IPC_QUANTIDADE"_s).setDisplayFormat(u"#####0.000"_s);
        lines.fieldByName(u"IPC_UNITARIO"_s).setDisplayFormat(u"0.00"_s);
        lines.fieldByName(u"IPC_TOTAL"_s).setDisplayFormat(u"#####0.00"_s);
        lines.fieldByName(u"IPC_ATENDIDO"_s).setDisplayFormat(u"#####0.000"_s);
    });

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    dblock1 = make<DBLookupComboBox>(this, u"dblock1"_s);
    dblock1->setListSource(dtsempresa);
    dblock1->setKeyField(u"EMP_EMPRESA"_s);
    dblock1->setListField(u"EMP_DESCRICAO"_s);
    dblock1->setToolTip(u"Empresa Receptora"_s);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    Edit1->setMaximumWidth(90);
    JvDBDateEdit3 = make<DBDateEdit>(this, u"JvDBDateEdit3"_s, dtspedcompra, u"PCO_VENCTO"_s);
    JvDBDateEdit2 = make<DBDateEdit>(this, u"JvDBDateEdit2"_s, dtspedcompra, u"PCO_DATA"_s);
    JvDBDateEdit1 = make<DBDateEdit>(this, u"JvDBDateEdit1"_s, dtspedcompra, u"PCO_DATAENTR"_s);
    DBEdit14 = make<DBEdit>(this, u"DBEdit14"_s, dtspedcompra, u"FOR_CODIGO"_s);
    DBEdit14->setMaximumWidth(90);
    bitbtn1 = make<QPushButton>(this, u"bitbtn1"_s, u"..."_s);
    bitbtn1->setFixedWidth(30);
    bitbtn1->setFocusPolicy(Qt::ClickFocus);
    lblfornecedor = make<QLabel>(this, u"lblfornecedor"_s);
    grid->addWidget(orderCaption(u"Empresa"_s, dblock1, this), 0, 0);
    grid->addWidget(dblock1, 0, 1, 1, 3);
    grid->addWidget(orderCaption(u"Pedido"_s, Edit1, this), 0, 4);
    grid->addWidget(Edit1, 0, 5);
    grid->addWidget(orderCaption(u"Vencimento"_s, JvDBDateEdit3, this), 0, 6);
    grid->addWidget(JvDBDateEdit3, 0, 7);
    grid->addWidget(orderCaption(u"Data do Pedido"_s, JvDBDateEdit2, this), 1, 0);
    grid->addWidget(JvDBDateEdit2, 1, 1);
    grid->addWidget(orderCaption(u"Previsão de Entrega"_s, JvDBDateEdit1, this), 1, 2);
    grid->addWidget(JvDBDateEdit1, 1, 3);
    auto* supplier = new QHBoxLayout;
    supplier->addWidget(DBEdit14);
    supplier->addWidget(bitbtn1);
    supplier->addWidget(lblfornecedor, 1);
    grid->addWidget(orderCaption(u"Fornecedor"_s, DBEdit14, this), 2, 0);
    grid->addLayout(supplier, 2, 1, 1, 7);

    EditBar = make<QLineEdit>(this, u"EditBar"_s);
    EditBar->setToolTip(u"Código do produto"_s);
    RzBitBtn1 = make<QPushButton>(this, u"RzBitBtn1"_s, u"..."_s);
    RzBitBtn1->setToolTip(u"Procura os produtos pelo nome"_s);
    RzBitBtn1->setFixedWidth(30);
    RzBitBtn1->setFocusPolicy(Qt::ClickFocus);
    DBEdit2 = make<DBEdit>(this, u"DBEdit2"_s, dtsitpedcompra, u"IPC_QUANTIDADE"_s);
    DBEdit2->setToolTip(u"Quantidade recebida"_s);
    dbedit10 = make<DBEdit>(this, u"dbedit10"_s, dtsitpedcompra, u"IPC_UNITARIO"_s);
    DBEdit3 = make<DBEdit>(this, u"DBEdit3"_s, dtsitpedcompra, u"IPC_TOTAL"_s);
    DBEdit3->setToolTip(u"Valor total do item"_s);
    // The total is worked out in dbedit10Exit, never typed, but the box still takes the focus:
    // arriving here is what posts the line.
    DBEdit3->setDataReadOnly(true);
    // The screen brings the focus back to boxes that still show the last line.
    for (QLineEdit* edit : {EditBar, static_cast<QLineEdit*>(DBEdit2), static_cast<QLineEdit*>(dbedit10)})
        selectTextOnEntry(edit);
    auto* line = new QGridLayout;
    line->addWidget(orderCaption(u"Código do Produto"_s, EditBar, this), 0, 0);
    line->addWidget(orderCaption(u"Quantidade"_s, DBEdit2, this), 0, 2);
    line->addWidget(orderCaption(u"Unitário"_s, dbedit10, this), 0, 3);
    line->addWidget(orderCaption(u"Total"_s, DBEdit3, this), 0, 4);
    line->addWidget(EditBar, 1, 0);
    line->addWidget(RzBitBtn1, 1, 1);
    line->addWidget(DBEdit2, 1, 2);
    line->addWidget(dbedit10, 1, 3);
    line->addWidget(DBEdit3, 1, 4);
    lbldescricao = make<QLabel>(this, u"lbldescricao"_s);
    lbldescricao->setStyleSheet(u"background: black; color: lime; font-weight: bold; padding: 3px"_s);
    line->addWidget(lbldescricao, 2, 0, 1, 5);
    layout->addLayout(line);

    dbgitens = make<DBGrid>(this, u"dbgitens"_s, dtsitpedcompra);
    dbgitens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgitens->setColumns({{u"PRO_CODIGO"_s, u"Produto"_s, 80},
                          {u"PRO_DESCRICAO"_s, u"Descrição"_s, 380},
                          {u"IPC_QUANTIDADE"_s, u"Quantidade"_s, 110},
                          {u"IPC_UNITARIO"_s, u"Unitário"_s, 110},
                          {u"IPC_TOTAL"_s, u"Total"_s, 110},
                          // What the order's receipts brought of the line.
                          {u"IPC_ATENDIDO"_s, u"Atendido"_s, 110}});
    layout->addWidget(dbgitens, 1);

    auto* totals = new QHBoxLayout;
    lblbar =
        make<QLabel>(this, u"lblbar"_s, u"F2 - Cadastrar Produto   F5 - Consultar Produto   F11 - Finaliza o Pedido"_s);
    lblbar->setStyleSheet(u"color: red"_s);
    lbltot = make<QLabel>(this, u"lbltot"_s);
    lbltot->setMinimumWidth(120);
    lbltot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbltot->setStyleSheet(u"font-weight: bold; font-size: 14pt"_s);
    totals->addWidget(lblbar, 1);
    totals->addWidget(new QLabel(u"Total"_s, this));
    totals->addWidget(lbltot);
    layout->addLayout(totals);

    auto* buttons = new QHBoxLayout;
    btngravar = make<QPushButton>(this, u"btngravar"_s, NewOrder);
    btncancelar = make<QPushButton>(this, u"btncancelar"_s, u"&Desistir"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"&Excluir "_s);
    RzBitBtn4 = make<QPushButton>(this, u"RzBitBtn4"_s, u"&Procurar"_s);
    RzBitBtn5 = make<QPushButton>(this, u"RzBitBtn5"_s, u"&Atender"_s);
    RzBitBtn2 = make<QPushButton>(this, u"RzBitBtn2"_s, u"Excluir &Item"_s);
    RzBitBtn3 = make<QPushButton>(this, u"RzBitBtn3"_s, u"&Sair"_s);
    for (QPushButton* b : {btngravar, btncancelar, btnexcluir, RzBitBtn4, RzBitBtn5, RzBitBtn2, RzBitBtn3})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // There is nothing to delete until openOrder has shown an order.
    btnexcluir->setEnabled(false);

    // This order is part of the logic. DBEdit14Exit acts only when EditBar comes next and
    // dbedit10Exit posts only when DBEdit3 comes next, so a control put between either pair would
    // stop the supplier or the line from being saved.
    setTabOrder(dblock1, Edit1);
    setTabOrder(Edit1, JvDBDateEdit3);
    setTabOrder(JvDBDateEdit3, JvDBDateEdit2);
    setTabOrder(JvDBDateEdit2, JvDBDateEdit1);
    setTabOrder(JvDBDateEdit1, DBEdit14);
    setTabOrder(DBEdit14, EditBar);
    setTabOrder(EditBar, DBEdit2);
    setTabOrder(DBEdit2, dbedit10);
    setTabOrder(dbedit10, DBEdit3);
    setTabOrder(DBEdit3, dbgitens);
    setTabOrder(dbgitens, btngravar);

    connectHandler(btngravar, &QPushButton::clicked, this, [this] { btngravarClick(); });
    connectHandler(btncancelar, &QPushButton::clicked, this, [this] { btncancelarClick(); });
    connectHandler(btnexcluir, &QPushButton::clicked, this, [this] { btnexcluirClick(); });
    connectHandler(RzBitBtn4, &QPushButton::clicked, this, [this] { RzBitBtn4Click(); });
    connectHandler(RzBitBtn5, &QPushButton::clicked, this, [this] { RzBitBtn5Click(); });
    connectHandler(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });
    connectHandler(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    connectHandler(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connectHandler(bitbtn1, &QPushButton::clicked, this, [this] { bitbtn1Click(); });
    connectHandler(dbgitens, &QAbstractItemView::doubleClicked, this, [this] { dbgitensDblClick(); });
    // The name bar shows the line in hand: the one chosen, the one being
    // typed once its product is found, and nothing while a code is typed.
    const auto showLineName = [this] {
        lbldescricao->setText(
            lines().isActive() && !lines().isEmpty() ? lines().fieldByName(u"PRO_DESCRICAO"_s).asString() : QString());
    };
    // Both signals are needed: a new line gets its description after it has been appended, when
    // the row change has already been announced.
    connectHandler(dmvend->tblitpedcompra, &Dataset::currentRowChanged, this, showLineName);
    connectHandler(dmvend->tblitpedcompra, &Dataset::fieldChanged, this, showLineName);
    connect(EditBar, &QLineEdit::textEdited, lbldescricao, &QLabel::clear);
    for (QWidget* w :
         {static_cast<QWidget*>(dblock1), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(DBEdit14),
          static_cast<QWidget*>(EditBar), static_cast<QWidget*>(dbedit10), static_cast<QWidget*>(dbgitens)})
        w->installEventFilter(this);
    // These boxes need the filter for the decimal comma. A widget named twice is no problem, as Qt
    // keeps one entry for each filter object and the event still arrives once.
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(DBEdit2), static_cast<QLineEdit*>(dbedit10), static_cast<QLineEdit*>(DBEdit3)})
        edit->installEventFilter(this);
    EditBar->installEventFilter(this);
    clearFields();
    DesabilitarCampos();
}

Tfrmpedcompra::~Tfrmpedcompra() {
    // A newer instance may have taken the pointer over, and it must not lose it when this one
    // goes.
    if (frmpedcompra == this) frmpedcompra = nullptr;
}

Dataset& Tfrmpedcompra::header() { return *dmvend->tblpedcompra; }
Dataset& Tfrmpedcompra::lines() { return *dmvend->tblitpedcompra; }

// An active dataset is not enough, because the idle screen keeps the header open on a query
// without rows.
bool Tfrmpedcompra::orderOpen() { return header().isActive() && !header().isEmpty(); }

// Exits and entries are focus events: each runs whenever its control is left.
bool Tfrmpedcompra::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason) return false;
        // Qt has already moved the focus when it sends FocusOut, so this is the control being
        // entered, or null when there is none.
        QWidget* next = QApplication::focusWidget();
        // Focus taken by "&Desistir" or "&Sair", by another window or by the
        // screen closing moves the entry nowhere: no exit runs, nothing is written.
        if (!isVisible() || reason == Qt::ActiveWindowFocusReason || next == btncancelar || next == RzBitBtn3)
            return false;
        // The supplier and price exits are told where the focus goes, since they save only on the
        // way forward.
        if (watched == dblock1) lock1Exit();
        else if (watched == Edit1) Edit1Exit();
        else if (watched == DBEdit14) DBEdit14Exit(next == EditBar);
        else if (watched == EditBar) EditBarExit();
        else if (watched == dbedit10) dbedit10Exit(next == DBEdit3);
    } else if (event->type() == QEvent::FocusIn) {
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
        if (watched == EditBar) EditBarEnter();
        else if (watched == dbgitens) dbgitensEnter();
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A typed "." is the decimal comma.
        if (key->text() == u"."_s && (watched == DBEdit2 || watched == dbedit10 || watched == DBEdit3)) {
            // insert replaces a selection just as typing would, and returning true keeps the point
            // itself out: "12.5" arrives as "12,5".
            static_cast<QLineEdit*>(watched)->insert(u","_s);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == EditBar) {
        // Tag must be set before the dialog runs, because FormActivate reads it when the dialog
        // has ended.
        Tag = TagProduto;
        openDialog(u"Tfrmcpro"_s);
        return true;
    }
    return Form::eventFilter(watched, event);
}

bool Tfrmpedcompra::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    QWidget* focused = QApplication::focusWidget();
    if (focused == EditBar && (key == Qt::Key_F2 || key == Qt::Key_F5 || key == Qt::Key_F11)) {
        EditBarKeyDown(key);
        return true;
    }
    if (focused == DBEdit14 && key == Qt::Key_F5) {
        bitbtn1Click();
        return true;
    }
    // Enter on a line opens it for editing; without this it would act as Tab, as set in the
    // constructor.
    if (focused == dbgitens && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        dbgitensDblClick();
        return true;
    }
    return Form::FormKeyDown(event);
}

// Opens a screen and takes over its answer once. The flag holds FormActivate back while windows
// change, when Tag is already set but the choice has not been made, and the explicit call at the
// end then handles it.
void Tfrmpedcompra::openDialog(const QString& className, const std::function<void(Form&)>& setUp) {
    inDialog_ = true;
    try {
        openScreen(className, this, setUp);
    } catch (...) {
        // Left set, the flag would make FormActivate return at once from then on. After an error
        // no answer is taken.
        inDialog_ = false;
        throw;
    }
    inDialog_ = false;
    FormActivate();
}

void Tfrmpedcompra::FormShow() {
    // A caller that sets this origin has already named the order in EmpresaPagar and NumeroOrdem,
    // so it is opened without a search.
    if (OrigemChamada == u"PEDCOMPRA") RzBitBtn4Click();
    else btngravar->setFocus();
}

void Tfrmpedcompra::FormActivate() {
    if (inDialog_) return;
    // Tag is cleared before the answer is used, so a choice is applied once. With no answer
    // waiting the boxes are locked and the focus goes to btngravar.
    switch (Tag) {
    case TagProduto:
        Tag = 0;
        EditBar->setText(TextoSelecionado);
        EditBar->setFocus();
        return;
    case TagCodigoAuxiliar:
        Tag = 0;
        if (orderOpen()) {
            // The header may be back in browse after a post, and a field can only be set while the
            // row is being edited.
            if (header().state() == Dataset::State::Browse) header().edit();
            header().fieldByName(u"FOR_CODIGO"_s).setValue(CodigoSelecionado);
        }
        // The code is only placed here. Leaving the box towards EditBar lets DBEdit14Exit check it
        // and save it with the name.
        DBEdit14->setFocus();
        return;
    default:
        DesabilitarCampos();
        btngravar->setFocus();
    }
}

// Asks first, and a refusal returns before anything has been touched. After that the pending rows
// are dropped and the shared header is left open on no order.
bool Tfrmpedcompra::FormCloseQuery() {
    if (!mayGiveUpOrder()) return false;
    // Only orders opened through Edit1 are remembered there; one opened by the search is not
    // removed for having no lines.
    if (lastTypedOrder) removeOrderWithoutLines(orderDatabase(), *lastTypedOrder);
    cancelUnpostedLine();
    if (dmvend->tblcompra->isActive() && dmvend->tblcompra->state() != Dataset::State::Browse)
        dmvend->tblcompra->cancel();
    header().close();
    header().setSql(NoOrder);
    header().open();
    return true;
}

// Called again after an order opens and each time EditBar is entered, because the line boxes
// depend on orderOpen() and may still be locked from an earlier call.
void Tfrmpedcompra::HabilitarCampos() {
    for (QWidget* w :
         {static_cast<QWidget*>(dblock1), static_cast<QWidget*>(DBEdit14), static_cast<QWidget*>(JvDBDateEdit1),
          static_cast<QWidget*>(RzBitBtn2), static_cast<QWidget*>(dbgitens), static_cast<QWidget*>(bitbtn1)})
        w->setEnabled(true);
    // The line boxes wait for an open order: a line needs its key.
    const bool open = orderOpen();
    for (QWidget* w : {static_cast<QWidget*>(EditBar), static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(dbedit10),
                       static_cast<QWidget*>(DBEdit3), static_cast<QWidget*>(RzBitBtn1)})
        w->setEnabled(open);
}

// Leaves Edit1, the grid and most buttons as they are, so a double click on a line can still bring
// the entry back through dbgitensDblClick.
void Tfrmpedcompra::DesabilitarCampos() {
    for (QWidget* w :
         {static_cast<QWidget*>(dblock1), static_cast<QWidget*>(DBEdit14), static_cast<QWidget*>(JvDBDateEdit1),
          static_cast<QWidget*>(EditBar), static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(dbedit10),
          static_cast<QWidget*>(DBEdit3), static_cast<QWidget*>(RzBitBtn1), static_cast<QWidget*>(RzBitBtn2),
          static_cast<QWidget*>(bitbtn1)})
        w->setEnabled(false);
}

// Empties what the screen shows and the total held in total_; it neither closes nor cancels the
// order itself.
void Tfrmpedcompra::clearFields() {
    for (QLineEdit* edit : {EditBar, static_cast<QLineEdit*>(DBEdit2), static_cast<QLineEdit*>(DBEdit3),
                            static_cast<QLineEdit*>(dbedit10), static_cast<QLineEdit*>(DBEdit14)})
        edit->clear();
    lblfornecedor->clear();
    lbltot->clear();
    total_ = 0;
}

// Drops only the row still being typed; lines already posted stay. It is called before steps that
// move through the lines or reopen the header.
void Tfrmpedcompra::cancelUnpostedLine() {
    if (inEntry(lines())) lines().cancel();
}

// Decides whether the order on screen may be left and, when it is given up, takes its changes
// back. On false the caller must stop and leave the screen as it is. Closing, cancelling and
// opening another order all pass through here.
bool Tfrmpedcompra::mayGiveUpOrder() {
    const bool lineTyped = entryChanged(lines());
    // Without an entry there is no order to undo, and at most a line in typing has to be dropped.
    if (!entry_) return mayLeaveEntry(inEntry(lines()), lineTyped, [this] { cancelUnpostedLine(); });
    // Three places can hold a change: the line in typing, the header in typing, and what has
    // already been posted. A fourth line added to an order of three is in neither dataset's
    // pending row, so only entry_ can report it.
    const bool changed = lineTyped || entryChanged(header()) || entry_->changed(orderDatabase());
    return mayLeaveEntry(true, changed, [this] {
        // The pending rows are cancelled before undo changes the database beneath them, and entry_
        // is dropped last because undo needs it.
        cancelUnpostedLine();
        if (orderOpen() && header().state() != Dataset::State::Browse) header().cancel();
        entry_->undo(orderDatabase());
        entry_.reset();
    });
}

bool Tfrmpedcompra::orderComplete() {
    // Returns false so that each check can warn, move the focus and leave in one statement.
    const auto missing = [](const QString& what, QWidget* box) {
        dialogs().warning(what, u"Gravação"_s);
        if (box->isEnabled()) box->setFocus();
        return false;
    };
    if (!orderOpen()) return missing(u"Informe o número do pedido antes de gravar!"_s, Edit1);
    if (header().fieldByName(u"FOR_CODIGO"_s).isNull())
        return missing(u"Informe o fornecedor do pedido antes de gravar!"_s, DBEdit14);
    // Asks the database and not the grid, so a line still being typed does not count.
    if (!orderHasLines(orderDatabase(), {header().fieldByName(u"EMP_CODIGO"_s).asInteger(),
                                         header().fieldByName(u"PCO_NUMERO"_s).asInteger()}))
        return missing(u"Inclua os itens do pedido antes de gravar!"_s, EditBar);
    return true;
}

// Starts a new order or confirms the open one, depending on the button's caption. Confirming drops
// an unposted line, stores the total of the posted ones and ends the possibility of undoing.
void Tfrmpedcompra::btngravarClick() {
    if (btngravar->text() == NewOrder) {
        clearFields();
        btngravar->setText(ConfirmCaption);
        // No order is open yet, so this unlocks the header boxes but not the line boxes; those
        // wait for the number.
        HabilitarCampos();
        dmvend->tblempresa->first();
        // Moved together with the dataset's first(), so that the company shown and the current
        // company row agree.
        dblock1->setCurrentIndex(0);
        dblock1->setFocus();
        return;
    }
    if (!orderComplete()) return;
    // No keeps the order on screen as typed: "&Desistir" gives it up.
    if (dialogs().ask(u"Confirma a gravação deste pedido?"_s, u"Gravação"_s, DialogButtons::YesNo, DialogIcon::Question,
                      Answer::Yes) != Answer::Yes)
        return;
    // Comes before the total, so that what is stored agrees with the lines that remain.
    cancelUnpostedLine();
    refreshTotal();
    if (header().state() == Dataset::State::Browse) header().edit();
    header().fieldByName(u"PCO_TOTAL"_s).setValue(total_);
    header().post();
    // From here the order is saved: the print question and the return to idle have nothing left to
    // undo.
    entry_.reset();
    if (dialogs().ask(u"Deseja imprimir o pedido?"_s, u"Impressão"_s, DialogButtons::YesNo) == Answer::Yes)
        Tfrmrpedcompra(orderDatabase(),
                       {header().fieldByName(u"EMP_CODIGO"_s).asInteger(),
                        header().fieldByName(u"PCO_NUMERO"_s).asInteger()},
                       gCompraRef == u"S")
            .preview(this);
    backToIdle();
}

// Brings the screen back to its starting state. It drops entry_ without undoing anything, so
// callers must first have saved, deleted or given up the order.
void Tfrmpedcompra::backToIdle() {
    entry_.reset();
    cancelUnpostedLine();
    btnexcluir->setEnabled(false);
    header().close();
    header().setSql(NoOrder);
    header().open();
    btngravar->setText(NewOrder);
    lbldescricao->clear();
    lbltot->clear();
    total_ = 0;
    Edit1->clear();
    // A proposal belongs to the entry it was made for and must not be matched against the next
    // number typed.
    proposed_.reset();
    btngravar->setFocus();
}

void Tfrmpedcompra::btncancelarClick() {
    if (!mayGiveUpOrder()) return;
    // openOrder leaves the header in edit even when nothing is typed, so this state has to be
    // ended although nothing changed.
    if (orderOpen() && header().state() != Dataset::State::Browse) header().cancel();
    backToIdle();
}

void Tfrmpedcompra::btnexcluirClick() {
    if (!orderOpen()) return;
    if (dialogs().ask(u"Tem certeza de que deseja excluir o pedido todo?"_s, u"Atenção!!!"_s, DialogButtons::YesNo,
                      DialogIcon::Warning, Answer::No) != Answer::Yes)
        return;
    // Copied now, because the header is cancelled and closed further down and its fields can no
    // longer name the order.
    const OrderKey key{header().fieldByName(u"EMP_CODIGO"_s).asInteger(),
                       header().fieldByName(u"PCO_NUMERO"_s).asInteger()};
    cancelUnpostedLine();
    // The pending edit ends before deleteOrder removes the row it belongs to.
    header().cancel();
    deleteOrder(orderDatabase(), key);
    backToIdle();
}

// Each exit asks for a proposal again and puts it in Edit1. An empty company box falls back to the
// first company.
void Tfrmpedcompra::lock1Exit() {
    if (dblock1->currentIndex() < 0) {
        dmvend->tblempresa->first();
        dblock1->setCurrentIndex(0);
    }
    proposed_ = proposedOrderNumber(orderDatabase());
    Edit1->setText(QString::number(*proposed_));
}

void Tfrmpedcompra::Edit1Exit() {
    const QString typed = Edit1->text().trimmed();
    if (typed.isEmpty()) return;
    // The fallback 0 lets one test refuse text, zero and negative numbers alike.
    const int number = wholeNumber(typed, 0);
    if (number <= 0) {
        dialogs().message(u"Número de pedido inválido!"_s);
        Edit1->setFocus();
        return;
    }
    // The company this screen shows, never a value another screen left.
    const int company = dblock1->keyValue().isValid() ? dblock1->keyValue().toInt()
                                                      : dmvend->tblempresa->fieldByName(u"EMP_EMPRESA"_s).asInteger();
    // Already open under that number: leaving the box again changes nothing.
    if (orderOpen() && header().fieldByName(u"EMP_CODIGO"_s).asInteger() == company &&
        header().fieldByName(u"PCO_NUMERO"_s).asInteger() == number)
        return;
    // Another number leaves the order on screen.
    if (!mayGiveUpOrder()) {
        // The operator chose to stay, so the box must again show the number of the order that is
        // open, or nothing when there is none.
        Edit1->setText(orderOpen() ? header().fieldByName(u"PCO_NUMERO"_s).asString() : QString());
        Edit1->setFocus();
        return;
    }
    bool created = false;
    // The key that comes back decides, not the text typed, which is why Edit1 is filled from it.
    // The flag tells openOrder whether the order was made by this call.
    const OrderKey key = openOrderByNumber(orderDatabase(), company, number, proposed_, &created);
    proposed_.reset();
    Edit1->setText(QString::number(key.number));
    openOrder(key, created);
    lastTypedOrder = key;
    // Has to follow openOrder: the line boxes are unlocked only once an order is open.
    HabilitarCampos();
}

// Puts one order on the screen, ready for typing. It replaces entry_ without undoing the former
// one, so both callers go through mayGiveUpOrder first.
void Tfrmpedcompra::openOrder(const OrderKey& key, bool created) {
    cancelUnpostedLine();
    // Built before the header is opened for typing, so that the entry begins ahead of the first
    // change it may have to undo.
    entry_ = std::make_unique<OrderEntry>(orderDatabase(), key, created);
    Dataset& order = header();
    order.close();
    order.setSql(OrderByKey);
    order.setParam(u"emp"_s, key.company);
    order.setParam(u"num"_s, key.number);
    order.open();
    if (order.isEmpty()) return;
    order.edit();
    showSupplier();
    btnexcluir->setEnabled(true);
    refreshTotal();
}

void Tfrmpedcompra::showSupplier() {
    lblfornecedor->clear();
    const int code = header().fieldByName(u"FOR_CODIGO"_s).asInteger();
    Dataset& suppliers = *dmvend->tblfornec;
    if (!suppliers.isActive()) suppliers.open();
    // A supplier registered after the list was opened is not in it yet, so a miss reads the list
    // again before the second search settles it.
    if (!suppliers.locate(u"FOR_CODIGO"_s, code)) suppliers.refresh();
    if (header().fieldByName(u"FOR_CODIGO"_s).isNull() || !suppliers.locate(u"FOR_CODIGO"_s, code)) return;
    lblfornecedor->setText(suppliers.fieldByName(u"FOR_NOME"_s).asString());
}

void Tfrmpedcompra::DBEdit14Exit(bool towardsProduct) {
    // Any other way out leaves the code unchecked and the header unposted.
    if (!towardsProduct) return;
    // Unreadable or blank text becomes 0 and is then looked up like any other code.
    const int code = wholeNumber(DBEdit14->text(), 0);
    Dataset& suppliers = *dmvend->tblfornec;
    if (!suppliers.isActive()) suppliers.open();
    if (!suppliers.locate(u"FOR_CODIGO"_s, code)) suppliers.refresh();
    if (!suppliers.locate(u"FOR_CODIGO"_s, code)) {
        dialogs().message(u"Fornecedor Inválido!"_s);
        DBEdit14->setFocus();
        return;
    }
    const QString name = suppliers.fieldByName(u"FOR_NOME"_s).asString();
    lblfornecedor->setText(name);
    if (!orderOpen()) return;
    if (header().state() == Dataset::State::Browse) header().edit();
    header().fieldByName(u"FOR_CODIGO"_s).setValue(code);
    // At most 35 characters of the name are stored; a name of 40 loses its last five, while the
    // label shows it whole.
    header().fieldByName(u"PCO_NOME"_s).setValue(name.left(35));
    // The order is the supplier's from here: one given up is still found
    // among the supplier's pending orders.
    header().post();
    // Posting ends the edit, and the dates and other header boxes must stay open to typing.
    header().edit();
}

void Tfrmpedcompra::bitbtn1Click() {
    Tag = TagCodigoAuxiliar;
    // Cleared so that a code chosen earlier on another screen cannot pass for the answer to this
    // search.
    CodigoSelecionado = 0;
    openDialog(u"Tfrmcfor"_s);
}

// The search only fills EditBar, through FormActivate; the product itself is looked up when that
// box is left.
void Tfrmpedcompra::RzBitBtn1Click() {
    Tag = TagProduto;
    ModoConsulta = 2;
    openDialog(u"Tfrmcpro"_s);
}

// Turns the text of EditBar into a product and leaves tblproduto holding that product alone, where
// EditBarExit reads it. A line in typing is dropped first, so callers must begin or edit their
// line after this call.
bool Tfrmpedcompra::LocalizaProduto() {
    cancelUnpostedLine();
    const std::optional<int> found =
        resolveReceiptProduct(*dmvend->juxdados, EditBar->text(), gCompraRef == u"S", ExtraBarcodes::Ignored);
    Dataset& products = *dmvend->tblproduto;
    products.close();
    products.setSql(u"select * from produtos where pro_codigo = :pro"_s);
    // With no match the query still runs, for code 0, so the former product does not stay loaded.
    products.setParam(u"pro"_s, found.value_or(0));
    products.open();
    // Both tests count: a row for code 0 would not be a match, and a resolved code may have no
    // row.
    return found.has_value() && !products.isEmpty();
}

// Each line starts here: whatever the last one left unposted goes, and the boxes are unlocked.
void Tfrmpedcompra::EditBarEnter() {
    cancelUnpostedLine();
    HabilitarCampos();
}

void Tfrmpedcompra::EditBarExit() {
    // An empty box is the normal way past the lines, for instance to the buttons, and asks
    // nothing.
    if (EditBar->text().isEmpty() || !orderOpen()) return;
    if (!LocalizaProduto()) {
        if (mayOfferRegistration(u"Tfrmprodrap"_s, ProductNotRegistered) &&
            dialogs().ask(u"Produto não cadastrado, deseja cadastrar?"_s, u"Produto"_s, DialogButtons::YesNo,
                          DialogIcon::Question, Answer::No) == Answer::Yes) {
            Dataset& products = *dmvend->tblproduto;
            // The product query is replaced by one without rows and a new row is appended, so the
            // registration screen starts on a blank product.
            products.close();
            products.setSql(u"select * from produtos where pro_codigo is null"_s);
            products.open();
            products.append();
            // Cleared first, so that a registration given up without an answer empties EditBar
            // instead of bringing back an older code.
            TextoSelecionado.clear();
            openDialog(u"Tfrmprodrap"_s);
            EditBar->setText(TextoSelecionado);
        }
        EditBar->setFocus();
        return;
    }
    const Dataset& product = *dmvend->tblproduto;
    const int code = product.fieldByName(u"PRO_CODIGO"_s).asInteger();
    Dataset& orderLines = lines();
    // A product typed again edits its line: an order holds one line per product.
    if (orderLines.locate(u"PRO_CODIGO"_s, code)) {
        // LocalizaProduto has already cancelled any pending line, so moving to this one posts
        // nothing half typed.
        orderLines.edit();
        return;
    }
    orderLines.append();
    // The key is copied from the open header, which is why the exit returns early when there is no
    // order.
    orderLines.fieldByName(u"EMP_CODIGO"_s).setValue(header().fieldByName(u"EMP_CODIGO"_s).value());
    orderLines.fieldByName(u"PCO_NUMERO"_s).setValue(header().fieldByName(u"PCO_NUMERO"_s).value());
    orderLines.fieldByName(u"PRO_CODIGO"_s).setValue(code);
    orderLines.fieldByName(u"PRO_DESCRICAO"_s).setValue(product.fieldByName(u"DESCRICAO"_s).asString().left(35));
}

void Tfrmpedcompra::EditBarKeyDown(int key) {
    if (key == Qt::Key_F2) {
        // Tested before OrigemChamada changes, so a refusal leaves the shared value as it was.
        if (!screenMayOpen(u"TFrmproduto"_s)) return;
        OrigemChamada = u"COMPRAX"_s;
        // Here Tag is set on the product screen and not on this one, and the call does not wait
        // for that screen to finish.
        openScreenModeless(u"TFrmproduto"_s, [](Form& product) { product.Tag = TagProduto; });
    } else if (key == Qt::Key_F5) {
        RzBitBtn1Click();
    } else if (key == Qt::Key_F11) {
        refreshTotal();
        Tag = TagNenhum;
        btngravar->setFocus();
    }
}

// Posts the line only when the focus moves on to the total. Any other way out returns to EditBar,
// and the line is discarded there.
void Tfrmpedcompra::dbedit10Exit(bool towardsTotal) {
    Dataset& orderLines = lines();
    if (towardsTotal && orderLines.isActive() && orderLines.state() != Dataset::State::Browse) {
        // A line of nothing, or at a price below zero, is no order: mended where it was typed.
        if (!typedAmountsAccepted(
                {{DBEdit2, orderLines.fieldByName(u"IPC_QUANTIDADE"_s).asCurrency(), AmountRule::Positive},
                 {dbedit10, orderLines.fieldByName(u"IPC_UNITARIO"_s).asCurrency()}}))
            return;
        // Set just before the post, from the two amounts typed: 3 at 2,50 gives 7,50. The product
        // is not rounded here; 1,333 at 2,99 gives 3,98567 and the display format shows 3,99.
        orderLines.fieldByName(u"IPC_TOTAL"_s)
            .setValue(orderLines.fieldByName(u"IPC_QUANTIDADE"_s).asDouble() *
                      orderLines.fieldByName(u"IPC_UNITARIO"_s).asDouble());
        orderLines.post();
        refreshTotal();
    }
    // Back to the code box, whose entry discards a line left unposted.
    EditBar->setFocus();
    // When the focus could not land on EditBar its entry event does not come, so the entry is run
    // by hand to drop the unposted line all the same.
    if (QApplication::focusWidget() != EditBar) EditBarEnter();
}

// Adds up the lines in the database, so a line counts only once it is posted. The number is kept
// in total_ for PCO_TOTAL, apart from the formatted text, and is zero without an order.
void Tfrmpedcompra::refreshTotal() {
    total_ = orderOpen() ? orderLinesTotal(orderDatabase(), {header().fieldByName(u"EMP_CODIGO"_s).asInteger(),
                                                             header().fieldByName(u"PCO_NUMERO"_s).asInteger()})
                         : 0.0;
    lbltot->setText(formatFloat(u"#####0.00", Currency::fromDouble(total_)));
}

// The unposted line goes before the operator can move to another row of the grid.
void Tfrmpedcompra::dbgitensEnter() { cancelUnpostedLine(); }

void Tfrmpedcompra::dbgitensDblClick() {
    Dataset& orderLines = lines();
    if (!orderLines.isActive() || orderLines.isEmpty()) {
        dialogs().message(u"Não existem registros a serem editados"_s);
        return;
    }
    // Before the focus is moved: a locked quantity box could not take it.
    HabilitarCampos();
    EditBar->setText(orderLines.fieldByName(u"PRO_CODIGO"_s).asString());
    // The result is not used: the line can be edited even when its product is no longer found.
    LocalizaProduto();
    orderLines.edit();
    DBEdit2->setFocus();
}

void Tfrmpedcompra::RzBitBtn2Click() {
    // Nothing to delete, nothing asked.
    if (!lines().isActive() || (!inEntry(lines()) && lines().isEmpty())) {
        dialogs().info(u"O pedido não tem itens a excluir."_s, u"Exclusão"_s);
        // The button works while no order is open, and EditBar is locked then.
        if (EditBar->isEnabled()) EditBar->setFocus();
        return;
    }
    if (dialogs().ask(u"Deseja excluir o item selecionado?"_s, u"Exclusão"_s, DialogButtons::YesNo,
                      DialogIcon::Question, Answer::No) == Answer::Yes) {
        // A line still being typed is only dropped, never the line before it.
        if (lines().isActive() && (inEntry(lines()) || !lines().isEmpty())) lines().deleteRecord();
        // The deleted line no longer counts, so the sum is read again.
        refreshTotal();
    }
    EditBar->setFocus();
}

void Tfrmpedcompra::RzBitBtn3Click() { close(); }

void Tfrmpedcompra::RzBitBtn4Click() {
    // The order comes from the search or from the supplier register that
    // opened this screen, and is taken once: a number left behind is never
    // another screen's order (the sale screens read NumeroOrdem as a service
    // order's).
    if (!mayGiveUpOrder()) return;
    if (OrigemChamada != u"PEDCOMPRA") {
        // Emptied before the search, so that leaving it without a choice gives number 0 and ends
        // below with no order opened.
        NumeroOrdem = 0;
        EmpresaPagar.clear();
        openDialog(u"Tfrmpesqped"_s);
    }
    // exchange reads the number and zeroes it in one step. A blank company counts as 1, so an
    // empty EmpresaPagar with number 57 means order 57 of company 1.
    const OrderKey key{wholeNumber(EmpresaPagar, 1), std::exchange(NumeroOrdem, 0)};
    EmpresaPagar.clear();
    if (key.number <= 0 || !orderExists(orderDatabase(), key)) return;
    openOrder(key, false);
    Edit1->setText(QString::number(key.number));
    // With an order open the button must confirm it; under the other caption a click would clear
    // the boxes for a new one.
    btngravar->setText(ConfirmCaption);
    HabilitarCampos();
    // The company row is located first, because the box is set by the name read from that row.
    if (dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, key.company))
        dblock1->setCurrentIndex(dblock1->findText(dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString()));
    JvDBDateEdit1->setFocus();
}

// Turns the open order into a goods receipt and opens the receipt screen on it. The order is
// posted before it is checked or copied, since those steps read it from the database by its key.
void Tfrmpedcompra::RzBitBtn5Click() {
    if (!orderOpen() || header().fieldByName(u"FOR_CODIGO"_s).isNull()) {
        dialogs().warning(u"Abra um pedido com fornecedor para dar entrada nas mercadorias."_s, u"Compra"_s);
        return;
    }
    // Refused before the receipt is written from the order.
    if (!screenMayOpen(u"TFrmcompra3"_s)) return;
    cancelUnpostedLine();
    // The order goes to its receipt as it stands, with the total of its lines.
    refreshTotal();
    if (header().state() == Dataset::State::Browse) header().edit();
    header().fieldByName(u"PCO_TOTAL"_s).setValue(total_);
    header().post();
    // Copied here because backToIdle closes the header, while the key is still needed after the
    // receipt screen.
    const OrderKey order{header().fieldByName(u"EMP_CODIGO"_s).asInteger(),
                         header().fieldByName(u"PCO_NUMERO"_s).asInteger()};
    // What came in is never received again.
    if (orderAttended(*dmvend->juxdados, order)) {
        dialogs().warning(u"Este pedido já foi atendido: todas as suas mercadorias foram recebidas."_s, u"Compra"_s);
        backToIdle();
        return;
    }
    // A refusal leaves the order on screen with its header posted. entry_ is still held, so the
    // order can still be given up.
    if (dialogs().ask(u"Deseja efetuar a entrada nas mercadorias deste pedido?"_s, u"Compra"_s, DialogButtons::YesNo,
                      DialogIcon::Question, Answer::No) != Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on each return below and on an exception, so no path has to remember it.
    struct CursorRestore {
        ~CursorRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const std::optional<QString> number = dialogs().input(u"Digite o número da nota fiscal "_s, u"Nota"_s);
    const std::optional<QString> series = dialogs().input(u"Digite a série da nota fiscal "_s, u"Série"_s);
    // A blank or missing answer gets a substitute: order 57 with both questions left empty becomes
    // invoice "57", series "PED".
    const ReceiptKey receipt{order.company, header().fieldByName(u"FOR_CODIGO"_s).asInteger(),
                             number && !number->trimmed().isEmpty() ? number->trimmed() : QString::number(order.number),
                             series && !series->trimmed().isEmpty() ? series->trimmed() : u"PED"_s};
    const OrderReceipt prepared = receiptFromOrder(*dmvend->juxdados, order, receipt);
    // Nothing was left to receive, so the operator is told which receipts are waiting and no
    // receipt screen is opened.
    if (prepared == OrderReceipt::NothingLeft) {
        dialogs().warning(nothingLeftMessage(waitingReceiptsOfOrder(*dmvend->juxdados, order)), u"Compra"_s);
        backToIdle();
        return;
    }
    Dataset& receiptHeader = *dmvend->tblcompra;
    // The receipt header is moved to the key just prepared before the screen opens, so that the
    // screen finds this receipt in the shared dataset.
    receiptHeader.reopen({{u"emp"_s, receipt.company},
                          {u"for"_s, receipt.supplier},
                          {u"nota"_s, receipt.number},
                          {u"serie"_s, receipt.series}});
    ModoCadastro = 9;
    // A receipt made now goes again if the operator gives it up there.
    openDialog(u"TFrmcompra3"_s, [prepared](Form& screen) {
        // The cast gives null for a screen of another class, and the mark is then skipped.
        if (auto* receiptScreen = qobject_cast<TFrmcompra1*>(&screen))
            receiptScreen->receiptPreparedNow = prepared == OrderReceipt::Created;
    });
    // The receipt's save has already said what each line received.
    refreshOrderAttendance(orderDatabase(), order);
    // The order was posted before the receipt was made, so dropping the entry here loses nothing.
    backToIdle();
}
