/*
 * Enters, changes, deletes and browses suppliers in the data module's tblfornec dataset, through
 * boxes bound to its current row by source_. The caption of btnincluir tells the mode: with
 * IncludeCaption a click starts a new row, with SaveCaption it calls save(). An entry begins in
 * btnincluirClick, with a new code, or in openByCode, with a code typed here or brought back from
 * the search screen; save() checks it, asks, and posts or cancels. focusChanged acts as the exit
 * event of the code, CNPJ and CPF boxes. The second tab lists the current supplier's pending
 * purchase orders, read anew when it is chosen.
 */
#include "masterdata/frmfornec.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menurules.h"
#include "app/nextcode.h"
#include "app/settings.h"
#include "masterdata/citybox.h"
#include "masterdata/registercity.h"
#include "masterdata/documentcheck.h"
#include "masterdata/registercaptions.h"
#include "masterdata/registerrules.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/escapekey.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The masks fix how many digits each column takes: 14 for FOR_CGC (2+3+3+4+2), 11 for FOR_CPF
// (3+3+3+2), 8 for FOR_CEP (5+3) and 10 for a phone (2+4+4). They are set on the fields of the
// dataset, which belongs to the data module and not to this form.
void applySupplierFieldFormats(Dataset& suppliers) {
    const QString phone = u"(99)9999-9999;1;_"_s;
    suppliers.defineField(u"FOR_CEP"_s).setEditMask(u"99999-999;1;_"_s);
    suppliers.defineField(u"FOR_CGC"_s).setEditMask(u"99.999.999/9999-99;1;_"_s);
    suppliers.defineField(u"FOR_CPF"_s).setEditMask(u"999.999.999-99;1;_"_s);
    for (const char* column : {"FOR_TELEFONE", "FOR_FAX", "FOR_REPRFONE", "FOR_REPRCEL"})
        suppliers.defineField(QLatin1String(column)).setEditMask(phone);
    for (const char* column : {"FOR_NOME", "FOR_ENDERECO", "FOR_ENDNUMERO", "FOR_BAIRRO", "FOR_ESTADO"})
        suppliers.defineField(QLatin1String(column)).setCharCase(CharCase::Upper);
}

}  // namespace

// The data module, with its connection and tblfornec, must exist before the form is built, as the
// initialisers already use both. tblpendentes is a child of the form and is destroyed with it;
// tblfornec is not, so it keeps its row, order and state when the form goes.
TFrmFornec::TFrmFornec(QWidget* parent)
    : Form(parent), tblpendentes(new Dataset(dmvend->zcon.get(), this)),
      source_(new DataSource(dmvend->tblfornec, this)) {
    setWindowTitle(u"Cadastro de Fornecedores"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    applySupplierFieldFormats(suppliers());
    resize(980, 640);

    auto* layout = new QVBoxLayout(this);
    PageControl1 = make<QTabWidget>(this, u"PageControl1"_s);
    layout->addWidget(PageControl1, 1);
    TabSheet1 = make<QWidget>(this, u"TabSheet1"_s);
    TabSheet2 = make<QWidget>(this, u"TabSheet2"_s);
    PageControl1->addTab(TabSheet1, u"Cadastro"_s);
    PageControl1->addTab(TabSheet2, u"Pedidos Pendentes"_s);

    auto* grid = new QGridLayout(TabSheet1);
    int row = 0, column = 0;
    // Sets two caption-and-box pairs to a row, so the grid has four columns. A span of 2 gives the
    // box 2*2-1 = 3 of them: edtnome has its caption in column 0 and its box in columns 1 to 3. A
    // pair that no longer fits starts a new row, and row is left on the last one used.
    const auto place = [&](const QString& caption, QWidget* box, int span = 1) {
        if (column + span > 2) {
            ++row;
            column = 0;
        }
        auto* label = new QLabel(caption, TabSheet1);
        label->setBuddy(box);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(box, row, column * 2 + 1, 1, span * 2 - 1);
        column += span;
    };
    const auto edit = [&](const QString& name, const QString& caption, const QString& field, int span = 1) {
        auto* box = make<DBEdit>(TabSheet1, name, source_, field);
        place(caption, box, span);
        return box;
    };
    edtcodigo = edit(u"edtcodigo"_s, u"Código"_s, u"FOR_CODIGO"_s);
    column = 2;
    edtnome = edit(u"edtnome"_s, u"Nome"_s, u"FOR_NOME"_s, 2);
    edtendereco = edit(u"edtendereco"_s, u"Endereço"_s, u"FOR_ENDERECO"_s);
    edtnumero = edit(u"edtnumero"_s, u"Número"_s, u"FOR_ENDNUMERO"_s);
    edtbairro = edit(u"edtbairro"_s, u"Bairro"_s, u"FOR_BAIRRO"_s);
    cmbcidade = makeCityBox(TabSheet1, u"cmbcidade"_s, source_, u"CID_CODIGO"_s);
    place(u"Cidade"_s, cmbcidade);
    edtuf = edit(u"edtuf"_s, u"UF"_s, u"FOR_ESTADO"_s);
    // The city chosen gives its state.
    connect(cmbcidade, &QComboBox::activated, this,
            [this] { takeStateOfCity(suppliers(), cmbcidade->keyValue(), u"FOR_ESTADO"_s); });
    edtcep = edit(u"edtcep"_s, u"CEP"_s, u"FOR_CEP"_s);
    edtcnpj = edit(u"edtcnpj"_s, u"CNPJ"_s, u"FOR_CGC"_s);
    edtcpf = edit(u"edtcpf"_s, u"CPF"_s, u"FOR_CPF"_s);
    edtinscrest = edit(u"edtinscrest"_s, u"Inscrição Estadual"_s, u"FOR_INSCREST"_s);
    edttelefone = edit(u"edttelefone"_s, u"Telefone"_s, u"FOR_TELEFONE"_s);
    edtfax = edit(u"edtfax"_s, u"Fax"_s, u"FOR_FAX"_s);
    edtemail = edit(u"edtemail"_s, u"e-mail"_s, u"EMAIL"_s);
    edtsite = edit(u"edtsite"_s, u"Home Page"_s, u"SITE"_s);
    edtsite->setMaxLength(22);

    auto* representative = make<QGroupBox>(TabSheet1, u"GroupBox1"_s, u"Representante"_s);
    auto* reprForm = new QHBoxLayout(representative);
    const auto reprEdit = [&](const QString& name, const QString& caption, const QString& field) {
        auto* label = new QLabel(caption, representative);
        auto* box = make<DBEdit>(representative, name, source_, field);
        label->setBuddy(box);
        reprForm->addWidget(label);
        reprForm->addWidget(box, 1);
        return box;
    };
    edtrepresentante = reprEdit(u"edtrepresentante"_s, u"Nome"_s, u"FOR_REPRESENTANTE"_s);
    edtrepresentante->setMaxLength(22);
    edtreprfone = reprEdit(u"edtreprfone"_s, u"Telefone"_s, u"FOR_REPRFONE"_s);
    edtreprcel = reprEdit(u"edtreprcel"_s, u"Celular"_s, u"FOR_REPRCEL"_s);
    // The lambda has left row at 8, that of edtsite, so each ++row from here opens a fresh one:
    // the representative box gets row 9, the radio group 10, the memo's caption 11 and the memo
    // 12. The memo's row also takes the spare height.
    grid->addWidget(representative, ++row, 0, 1, 4);
    rgconsufinal = make<DBRadioGroup>(TabSheet1, u"rgconsufinal"_s, source_, u"FOR_CONSUFINAL"_s);
    rgconsufinal->setTitle(u"NF-e para não contribuinte"_s);
    // Captions and stored values pair by position: SIM stands for S, NÃO for N. Reordering one
    // list means reordering the other.
    rgconsufinal->setItems({u"SIM"_s, u"NÃO"_s}, {u"S"_s, u"N"_s});
    rgconsufinal->setColumns(2);
    grid->addWidget(rgconsufinal, ++row, 0, 1, 2);
    grid->addWidget(new QLabel(u"Informações Complementares"_s, TabSheet1), ++row, 0, 1, 4);
    memobsv = make<DBMemo>(TabSheet1, u"memobsv"_s, source_, u"FOR_OBSV"_s);
    grid->addWidget(memobsv, ++row, 0, 1, 4);
    grid->setRowStretch(row, 1);

    auto* pending = new QVBoxLayout(TabSheet2);
    tblpendentes->setObjectName(u"tblpendentes"_s);
    // An order counts as pending while its pco_pedido is null or 0. The grid does not show
    // emp_codigo and pco_numero, but dbgpedidosDblClick needs them to open the order.
    // PageControl1Change supplies :for.
    tblpendentes->setSql(
        u"select emp_codigo, pco_numero, pco_data, pco_total, pco_vencto, pco_dataentr from pedcompra "
        "where for_codigo = :for and (pco_pedido is null or pco_pedido = 0) order by pco_data"_s);
    tblpendentes->defineField(u"PCO_TOTAL"_s).setDisplayFormat(u"###,##0.00"_s);
    dbgpedidos = make<DBGrid>(TabSheet2, u"dbgpedidos"_s, new DataSource(tblpendentes, this));
    dbgpedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgpedidos->setReadOnly(true);
    dbgpedidos->setColumns({{u"PCO_DATA"_s, u"Data"_s, 110},
                            {u"PCO_TOTAL"_s, u"Total"_s, 110},
                            {u"PCO_VENCTO"_s, u"Vencimento"_s, 110},
                            {u"PCO_DATAENTR"_s, u"Entrega"_s, 110}});
    pending->addWidget(dbgpedidos);
    connectHandler(dbgpedidos, &QAbstractItemView::doubleClicked, this, &TFrmFornec::dbgpedidosDblClick);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    btnincluir = make<QPushButton>(this, u"btnincluir"_s, IncludeCaption);
    btnalterar = make<QPushButton>(this, u"btnalterar"_s, u"&Alterar"_s);
    btnprocurar = make<QPushButton>(this, u"btnprocurar"_s, u"&Procurar"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"&Excluir"_s);
    btncodigo = make<QPushButton>(this, u"btncodigo"_s, u"&Código"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    for (QPushButton* button : {btnincluir, btnalterar, btnprocurar, btnexcluir, btncodigo, btnsair})
        buttons->addWidget(button);
    buttons->addStretch();
    DBNavigator1 = make<DBNavigator>(this, u"DBNavigator1"_s, source_);
    buttons->addWidget(DBNavigator1);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->addWidget(new QLabel(u"Tecle F2 para organizar em ordem alfabética ou F3 para ordem numérica"_s, this));
    layout->addWidget(StatusBar1);

    connectHandler(btnincluir, &QPushButton::clicked, this, &TFrmFornec::btnincluirClick);
    connectHandler(btnalterar, &QPushButton::clicked, this, &TFrmFornec::btnalterarClick);
    connectHandler(btnprocurar, &QPushButton::clicked, this, &TFrmFornec::btnprocurarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &TFrmFornec::btnexcluirClick);
    connectHandler(btncodigo, &QPushButton::clicked, this, &TFrmFornec::btncodigoClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    setCloseOnEscape(*this);
    connectHandler(DBNavigator1, &DBNavigator::clicked, this, &TFrmFornec::navigatorClick);
    connectHandler(PageControl1, &QTabWidget::currentChanged, this, &TFrmFornec::PageControl1Change);
    // The application's signal names both the box left and the one entered. A box's own focus-out
    // event does not tell where the focus goes, and focusChanged decides by the pair.
    connect(qApp, &QApplication::focusChanged, this, &TFrmFornec::focusChanged);
    cmbcidade->installEventFilter(this);
    edtnome->installEventFilter(this);
    memobsv->installEventFilter(this);
    // Comes after all the boxes are made: their pointers have no initial value, so edits() must
    // not be used earlier.
    setEditsEnabled(false);
}

Dataset& TFrmFornec::suppliers() const { return *dmvend->tblfornec; }

// A new row counts as well as a changed one: both are pending until posted or cancelled.
bool TFrmFornec::editing() const {
    return suppliers().state() == Dataset::State::Edit || suppliers().state() == Dataset::State::Insert;
}

// The one list behind setEditsEnabled and clearEdits. A box added to the form but not here would
// stay enabled while browsing.
QList<QWidget*> TFrmFornec::edits() const {
    return {edtcodigo, edtnome, edtendereco,  edtnumero,        edtbairro,   cmbcidade, edtuf,
            edtcep,    edtcnpj, edtcpf,       edtinscrest,      edttelefone, edtfax,    edtemail,
            edtsite,   memobsv, rgconsufinal, edtrepresentante, edtreprfone, edtreprcel};
}

void TFrmFornec::setEditsEnabled(bool enabled) {
    for (QWidget* edit : edits()) edit->setEnabled(enabled);
}

// Blanks only what is a QLineEdit; the city box, a QComboBox, is passed over. browsing() and
// save() call this after the row has been posted or cancelled, so no pending row is blanked there.
void TFrmFornec::clearEdits() {
    for (QWidget* edit : edits())
        if (auto* line = qobject_cast<QLineEdit*>(edit)) line->clear();
}

// "&Sair" stays enabled: it leaves after asking whether to discard the entry.
void TFrmFornec::setButtonsEnabled(bool enabled) {
    for (QPushButton* button : {btnincluir, btnalterar, btnprocurar, btnexcluir, btncodigo})
        button->setEnabled(enabled);
    // Mode 9 keeps the search off, here as in FormShow, when the other buttons come back. This
    // also preserves the mode, since btnprocurarClick would overwrite it with 8.
    if (enabled && ModoCadastro == 9) btnprocurar->setEnabled(false);
}

// Drops a pending row without asking and puts buttons, caption and edits back to rest. The cancel
// goes first, so that the boxes are cleared with no row in entry.
void TFrmFornec::browsing() {
    if (editing()) suppliers().cancel();
    setButtonsEnabled(true);
    btnincluir->setText(IncludeCaption);
    clearEdits();
    setEditsEnabled(false);
}

void TFrmFornec::FormShow() {
    if (!suppliers().isActive()) suppliers().open();
    // On a later showing the tab is already gone: indexOf gives -1 and removeTab does nothing.
    // Removing a tab does not delete its page, so TabSheet2 and the grid on it remain valid.
    if (gTipoLoja != u"RECO") PageControl1->removeTab(PageControl1->indexOf(TabSheet2));
    PageControl1->setCurrentIndex(0);
    btnprocurar->setEnabled(ModoCadastro != 9);
}

void TFrmFornec::FormActivate() {
    if (!editing()) suppliers().setOrder({u"FOR_CODIGO"_s});
    if (Tag == 1) {
        // Acted on once: a later activation neither repeats the choice nor
        // drops changes made since.
        Tag = 0;
        // A CodigoSelecionado of 0 counts as nothing chosen and just clears the boxes. Any other
        // value goes through the same path as a typed code.
        if (CodigoSelecionado != 0) openByCode(QString::number(CodigoSelecionado));
        else clearEdits();
        // openByCode has put the focus in edtnome if it found the supplier, and the line at the
        // end would take it away to btnincluir. After a failed search there is no entry and the
        // focus does go to the button.
        if (editing()) return;
    } else {
        setEditsEnabled(false);
    }
    btnincluir->setFocus();
}

bool TFrmFornec::FormCloseQuery() {
    // browsing() is handed over as the way to discard, so that the cancel and the reset of
    // buttons, caption and edits happen together.
    return mayLeaveEntry(suppliers(), [this] { browsing(); });
}

// tblfornec outlives the form, so a row left in entry would stay pending there. ModoCadastro is a
// global too, and returns to 0 so that the 8 or 9 of this showing does not reach the next one.
void TFrmFornec::FormClose(CloseAction& action) {
    Q_UNUSED(action);
    if (editing()) suppliers().cancel();
    ModoCadastro = 0;
}

void TFrmFornec::btnincluirClick() {
    if (btnincluir->text() == SaveCaption) {
        save();
        return;
    }
    Dataset& s = suppliers();
    // Code order makes last() land on the highest code: a register ending at 57 proposes 58, an
    // empty one 1. save() leaves the register in name order, where the last row could have any
    // code.
    s.setOrder({u"FOR_CODIGO"_s});
    setButtonsEnabled(false);
    s.last();
    if (editing()) s.cancel();
    const int code = s.isEmpty() ? 1 : s.fieldByName(u"FOR_CODIGO"_s).asInteger() + 1;
    s.append();
    s.fieldByName(u"FOR_CODIGO"_s).setValue(code);
    // The caption changes before edtnome gets the focus. btnincluir was switched off above with
    // the other buttons, and eventFilter switches it on again at that focus only if it already
    // reads SaveCaption.
    btnincluir->setText(SaveCaption);
    setEditsEnabled(true);
    // Must follow setEditsEnabled, which has just opened this box with the rest. The code of a new
    // supplier is not typed.
    edtcodigo->setEnabled(false);
    edtnome->setFocus();
}

// A row without a name ends up cancelled, so the document and city checks, which keep the user in
// the entry, count only for a named one. A failed check returns before buttons or caption are
// touched, leaving the entry as it was. After the checks the row is posted or cancelled.
void TFrmFornec::save() {
    Dataset& s = suppliers();
    const bool named = !s.fieldByName(u"FOR_NOME"_s).asString().trimmed().isEmpty();
    // A document whose digits do not check, not confirmed: the row stays in
    // edit, "&Gravar" at hand.
    if (named && !acceptWrongDocuments(s, {{DocumentKind::Cnpj, "FOR_CGC"}, {DocumentKind::Cpf, "FOR_CPF"}})) {
        edtcnpj->setFocus();
        return;
    }
    if (const std::optional<QString> refusal = checkRegisterCity(s, u"CID_CODIGO"_s, u"FOR_ESTADO"_s);
        named && refusal) {
        dialogs().warning(*refusal, u"Atenção"_s);
        cmbcidade->setFocus();
        return;
    }
    setButtonsEnabled(true);
    btnincluir->setText(IncludeCaption);
    if (!named) {
        dialogs().message(u"O nome do Fornecedor deve ser digitado"_s);
        s.cancel();
    } else if (dialogs().ask(u"Confirma a Gravação?"_s, u"Confirmação"_s, DialogButtons::YesNo, DialogIcon::Question) ==
               Answer::Yes) {
        // A current-account supplier ("C") keeps its handling: no control here sets it.
        if (s.state() == Dataset::State::Insert || s.fieldByName(u"FOR_TIPO"_s).isNull())
            s.fieldByName(u"FOR_TIPO"_s).setValue(u"N"_s);
        // The code in the row was worked out when the entry began, and another session may have
        // used it since. A new row therefore goes through postWithNextCode, while a changed one
        // keeps its code and is simply posted.
        if (s.state() == Dataset::State::Insert) postWithNextCode(s, {u"FORNECEDOR"_s, u"FOR_CODIGO"_s, {}, {}});
        else s.post();
    } else {
        s.cancel();
    }
    clearEdits();
    setEditsEnabled(false);
    // The register stays in name order from here on. Methods that depend on codes, such as
    // btnincluirClick and openByCode, set code order themselves.
    s.setOrder({u"FOR_NOME"_s});
    btnincluir->setFocus();
}

// Opens only the code and name boxes and does not put a row in edit yet. The user types a code and
// moves on to the name; focusChanged sees that move and calls edtcodigoExit, which opens the
// supplier.
void TFrmFornec::btnalterarClick() {
    edtcodigo->setEnabled(true);
    edtnome->setEnabled(true);
    edtcodigo->setFocus();
}

void TFrmFornec::openByCode(const QString& typed) {
    Dataset& s = suppliers();
    bool whole = false;
    // Only a whole number passes: " 57 " gives 57, while "57a" or a blank box sets whole to false.
    // CodigoSelecionado then becomes 0 and the code is refused without a search.
    const int code = typed.trimmed().toInt(&whole);
    CodigoSelecionado = whole ? code : 0;
    if (editing()) s.cancel();
    s.setOrder({u"FOR_CODIGO"_s});
    if (!whole || !s.locate(u"FOR_CODIGO"_s, code)) {
        dialogs().message(u"Fornecedor inválido"_s);
        setEditsEnabled(false);
        btnincluir->setFocus();
        return;
    }
    // The city box puts the cities in name order when it gets the focus, as eventFilter shows;
    // here they return to code order for the supplier being opened.
    dmvend->tblcidade->setOrder({u"CID_CODIGO"_s});
    s.edit();
    setEditsEnabled(true);
    setButtonsEnabled(false);
    btnincluir->setText(SaveCaption);
    // Saving and deleting were switched off with the others just above, but an opened supplier
    // allows both. eventFilter cannot be relied on for btnincluir here: when focusChanged led to
    // this call, edtnome already has the focus and gets no new focus event.
    btnincluir->setEnabled(true);
    btnexcluir->setEnabled(true);
    edtnome->setFocus();
}

void TFrmFornec::edtcodigoExit() { openByCode(edtcodigo->text()); }

void TFrmFornec::btnprocurarClick() {
    // Set before the other screen opens, because FormActivate reads it when this form becomes
    // active again. Without it the choice would be passed over and the boxes locked.
    Tag = 1;
    ModoCadastro = 8;
    // Its activation on coming back takes the choice.
    openScreen(u"Tfrmcfor"_s, this);
}

void TFrmFornec::btncodigoClick() {
    const std::optional<QString> typed = dialogs().input(u"Entrada de dados"_s, u"Digite o Código do Fornecedor"_s);
    if (!typed) return;
    Dataset& s = suppliers();
    s.setOrder({u"FOR_CODIGO"_s});
    // Moves to a row without opening it for editing. The value is given without a column, so the
    // order set just before decides what is searched. Text that is not a number becomes 0.
    s.findNearest(typed->trimmed().toInt());
}

void TFrmFornec::btnexcluirClick() {
    Dataset& s = suppliers();
    if (!dialogs().confirmDeletion(u"Confirma a Exclusão?"_s)) return;
    // The button is enabled while an opened supplier is being edited, so pending changes are
    // dropped before the row is tested and deleted.
    if (editing()) s.cancel();
    if (s.isEmpty()) dialogs().message(u"Banco de Dados Vazio"_s);
    else if (supplierInUse(*s.connection(), s.fieldByName(u"FOR_CODIGO"_s).asInteger()))
        dialogs().warning(u"Este fornecedor não pode ser excluído: há contas a pagar ou compras em seu nome."_s,
                          u"Atenção"_s);
    else s.deleteRecord();
    browsing();
    btnincluir->setFocus();
}

// Looks only at new rows, since a stored supplier would be found as its own duplicate. A match
// warns and returns the user to the box, but does not itself prevent saving. The return, say from
// edtcpf to edtcnpj, is not a pair that focusChanged acts on, so it does not set off the warning
// again.
void TFrmFornec::warnOfDuplicate(DBEdit* box, const QString& column) {
    Dataset& s = suppliers();
    if (s.state() != Dataset::State::Insert) return;
    const QString typed = box->text();
    if (!hasDocumentDigits(typed)) return;
    const std::optional<SupplierMatch> match = supplierWithDocument(*s.connection(), column, typed);
    if (!match) return;
    dialogs().message(existingSupplierWarning(*match));
    box->setFocus();
}

void TFrmFornec::edtcnpjExit() { warnOfDuplicate(edtcnpj, u"FOR_CGC"_s); }

void TFrmFornec::edtcpfExit() { warnOfDuplicate(edtcpf, u"FOR_CPF"_s); }

void TFrmFornec::navigatorClick() { browsing(); }

void TFrmFornec::PageControl1Change(int page) {
    if (PageControl1->widget(page) != TabSheet2) return;
    // The entry is dropped before FOR_CODIGO is read below, so the orders listed belong to a row
    // of the register and not to an unsaved one. An empty register passes 0 for the supplier.
    if (editing()) {
        browsing();
        suppliers().setOrder({u"FOR_NOME"_s});
    }
    tblpendentes->reopen(
        {{u"for"_s, suppliers().isEmpty() ? 0 : suppliers().fieldByName(u"FOR_CODIGO"_s).asInteger()}});
}

void TFrmFornec::dbgpedidosDblClick() {
    if (!tblpendentes->isActive() || tblpendentes->isEmpty() || !screenMayOpen(u"Tfrmpedcompra"_s)) return;
    // The order is handed over in globals, so they are filled before openScreen, and only after
    // screenMayOpen has agreed. OrigemChamada is emptied when the call returns, opened or not, so
    // that it does not mark a later opening; the other two keep their values.
    EmpresaPagar = tblpendentes->fieldByName(u"EMP_CODIGO"_s).asString();
    NumeroOrdem = tblpendentes->fieldByName(u"PCO_NUMERO"_s).asInteger();
    OrigemChamada = u"PEDCOMPRA"_s;
    if (!openScreen(u"Tfrmpedcompra"_s, this)) dialogs().message(screenNotAvailableMessage(u"Pedido de Compra"_s));
    OrigemChamada.clear();
}

void TFrmFornec::focusChanged(QWidget* old, QWidget* now) {
    // The signal comes for focus moves anywhere in the application. now is null when the
    // application loses the focus, and a widget of another window is not inside this form: neither
    // counts as leaving a box.
    if (!now || !isAncestorOf(now)) return;
    dispatchReportingErrors([&] {
        // The caption test protects an entry under way. An opened supplier has its code box
        // enabled too, and moving from it to the name would make openByCode cancel the changes
        // made so far.
        if (old == edtcodigo && now == edtnome && btnincluir->text() == IncludeCaption) edtcodigoExit();
        else if ((old == edtcnpj || old == edtrepresentante) && now == edtcpf) edtcnpjExit();
        else if (old == edtcpf && now == edtinscrest) edtcpfExit();
        return true;
    });
}

bool TFrmFornec::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmbcidade && event->type() == QEvent::FocusIn) dmvend->tblcidade->setOrder({u"CID_NOME"_s});
    if (watched == edtnome && event->type() == QEvent::FocusIn && btnincluir->text() == SaveCaption)
        btnincluir->setEnabled(true);
    // The memo keeps its keys: Enter makes a new line there.
    if (watched == memobsv)
        setKeyPreview(event->type() == QEvent::FocusOut  ? true
                      : event->type() == QEvent::FocusIn ? false
                                                         : keyPreview());
    // The filter only watches: whether an event is held back is left to the base class, so the
    // boxes still react to their focus events.
    return Form::eventFilter(watched, event);
}

bool TFrmFornec::FormKeyDown(QKeyEvent& event) {
    bool handled = false;
    dispatchReportingErrors([&] {
        if (event.key() == Qt::Key_F2 || event.key() == Qt::Key_F3) {
            // F2 sorts by name, F3 by code. handled is set after the sort, so if that fails the
            // key still goes on to the base class.
            suppliers().setOrder({event.key() == Qt::Key_F2 ? u"FOR_NOME"_s : u"FOR_CODIGO"_s});
            handled = true;
        }
        return true;
    });
    return handled || Form::FormKeyDown(event);
}
