/*
 * Lists one supplier's entries in the shared payables dataset with their running balance, and lets
 * the operator add, change, pay or delete them. FormActivate loads the rows for CodigoSelecionado
 * and closes the form when the day's cash opening does not allow work. Typing starts with mode_
 * set, the dataset put into insert or edit, then startEditing; it ends through btngravarClick or
 * btncancelarClick, both of which return to endEditing. The fields and the grid sit on the same
 * dataset, so the grid's current row is the entry being edited, and mode_ decides what btnincluir
 * does.
 */
#include "finance/frmpgfor.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/receivedmoney.h"
#include "app/settings.h"
#include "finance/cashshift.h"
#include "finance/entryamounts.h"
#include "finance/payables.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/entryleaving.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The dataset belongs to the data module, not to this form: its SQL, order and pending edit
// outlive the window, so FormClose has to tidy them.
Dataset& payables() { return *dmvend->tblpagar; }

// True only when for_tipo is exactly "C"; another value, a lowercase "c" included, gives false.
// The answer feeds startPayable when a new entry begins.
bool currentAccountSupplier(int supplier) {
    return dmvend->juxdados
               ->value(u"select for_tipo from fornecedor where for_codigo = :forn"_s, {{u"forn"_s, supplier}})
               .toString() == u"C";
}

}  // namespace

// Builds the controls by hand and binds them to the payables dataset. It loads no rows; the
// supplier's query is set in FormActivate.
Tfrmpgfor::Tfrmpgfor(QWidget* parent) : Form(parent) {
    setObjectName(u"frmpgfor"_s);
    setWindowTitle(u"Lançamento de Pagamentos"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    dtsentry_ = new DataSource(dmvend->tblpagar, this);
    for (const char* money : {"CTP_DEBITO", "CTP_CREDITO", "CTP_SALDO"})
        payables().defineField(QLatin1String(money)).setDisplayFormat(u"#,##0.00"_s);
    // An imported invoice's emission carries its hour; the list shows the day.
    payables().defineField(u"CTP_DATA"_s).setDisplayFormat(u"dd/mm/yyyy"_s);

    // Two sources meet in this combo: the choice is written to the entry's EMP_CODIGO through
    // dtsentry_, while the rows offered come from tblempresa, matched by EMP_EMPRESA and shown by
    // EMP_DESCRICAO.
    cmbempresa = make<DBLookupComboBox>(this, u"cmbempresa"_s);
    cmbempresa->setDataSource(dtsentry_);
    cmbempresa->setDataField(u"EMP_CODIGO"_s);
    cmbempresa->setListSource(new DataSource(dmvend->tblempresa, this));
    cmbempresa->setKeyField(u"EMP_EMPRESA"_s);
    cmbempresa->setListField(u"EMP_DESCRICAO"_s);
    edtvencto = make<DBDateEdit>(this, u"edtvencto"_s, dtsentry_, u"CTP_VENCTO"_s);
    edtemissao = make<DBDateEdit>(this, u"edtemissao"_s, dtsentry_, u"CTP_DATA"_s);
    edtorigem = make<DBEdit>(this, u"edtorigem"_s, dtsentry_, u"CTP_BANCO"_s);
    edtdocumento = make<DBEdit>(this, u"edtdocumento"_s, dtsentry_, u"CTP_CHEQUE"_s);
    edtdebito = make<DBEdit>(this, u"edtdebito"_s, dtsentry_, u"CTP_DEBITO"_s);
    edtcredito = make<DBEdit>(this, u"edtcredito"_s, dtsentry_, u"CTP_CREDITO"_s);
    edtpagamento = make<DBDateEdit>(this, u"edtpagamento"_s, dtsentry_, u"CTP_DTPG"_s);
    edtnota = make<DBEdit>(this, u"edtnota"_s, dtsentry_, u"CTP_NOTA"_s);
    edtserie = make<DBEdit>(this, u"edtserie"_s, dtsentry_, u"CTP_SERIE"_s);
    edtobsv = make<DBEdit>(this, u"edtobsv"_s, dtsentry_, u"CTP_OBSV"_s);
    // The column holds text, not a boolean: ticked stores "S" and unticked stores "N" in
    // CTP_DOCAIXA.
    chkcaixa = make<DBCheckBox>(this, u"chkcaixa"_s);
    chkcaixa->setText(u"Pago com o caixa"_s);
    chkcaixa->setDataSource(dtsentry_);
    chkcaixa->setDataField(u"CTP_DOCAIXA"_s);
    chkcaixa->setValueChecked(u"S"_s);
    chkcaixa->setValueUnchecked(u"N"_s);
    payables().defineField(u"CTP_BANCO"_s).setCharCase(CharCase::Upper);
    payables().defineField(u"CTP_OBSV"_s).setCharCase(CharCase::Upper);
    setDecimalPoint(*edtdebito, DecimalPoint::Comma);
    setDecimalPoint(*edtcredito, DecimalPoint::Comma);
    // setEntryFieldsEnabled walks this list and nothing else, so a new entry control must be added
    // here or it stays editable while no entry is open.
    entryFields_ = {cmbempresa, edtvencto,    edtemissao, edtorigem, edtdocumento, edtdebito,
                    edtcredito, edtpagamento, edtnota,    edtserie,  edtobsv,      chkcaixa};

    // The grid has a data source of its own but over the same dataset as the fields, so moving in
    // the grid changes what the fields show.
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, new DataSource(dmvend->tblpagar, this));
    DBGrid1->setColumns({{u"CTP_VENCTO"_s, u"Vencimento"_s, 90},
                         {u"CTP_DATA"_s, u"Emissão"_s, 90},
                         {u"CTP_BANCO"_s, u"Origem"_s, 90},
                         {u"CTP_CHEQUE"_s, u"Documento"_s, 90},
                         {u"CTP_DEBITO"_s, u"Débito"_s, 100},
                         {u"CTP_CREDITO"_s, u"Crédito"_s, 100},
                         {u"CTP_SALDO"_s, u"Saldo"_s, 100},
                         {u"CTP_DTPG"_s, u"Pagto"_s, 90},
                         {u"CTP_NOTA"_s, u"Nota"_s, 80},
                         {u"CTP_SERIE"_s, u"Série"_s, 50}});

    btnincluir = make<QPushButton>(this, u"btnincluir"_s, u"&Incluir"_s);
    btnalterar = make<QPushButton>(this, u"btnalterar"_s, u"&Alterar"_s);
    btnexcluir = make<QPushButton>(this, u"btnexcluir"_s, u"&Excluir"_s);
    btncancelar = make<QPushButton>(this, u"btncancelar"_s, u"&Cancelar"_s);
    btnbaixar = make<QPushButton>(this, u"btnbaixar"_s, u"&Baixar Conta"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"Im&primir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair - F9"_s);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Empresa"_s, cmbempresa);
    rows.row(u"Vencimento"_s, edtvencto).beside(u"Emissão"_s, edtemissao);
    rows.row(u"Origem"_s, edtorigem).beside(u"Documento"_s, edtdocumento);
    rows.row(u"Débito"_s, edtdebito).beside(u"Crédito"_s, edtcredito);
    rows.row(u"Pagamento"_s, edtpagamento).beside(u"Nota Fiscal"_s, edtnota).beside(u"Série"_s, edtserie);
    rows.row(u"Observações"_s, edtobsv);
    rows.row({}, chkcaixa);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btnincluir, btnalterar, btnexcluir, btncancelar, btnbaixar, btnimprimir})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);
    // Each call places one widget directly after the previous one, so the chain must be built in
    // this order. It starts at chkcaixa, the last entry field, and runs through the buttons to the
    // grid.
    QWidget* previous = chkcaixa;
    for (QWidget* next : std::initializer_list<QWidget*>{btnincluir, btnalterar, btnexcluir, btncancelar, btnbaixar,
                                                         btnimprimir, btnsair, DBGrid1}) {
        setTabOrder(previous, next);
        previous = next;
    }

    connectHandler(btnincluir, &QPushButton::clicked, this, &Tfrmpgfor::btnincluirClick);
    connectHandler(btnalterar, &QPushButton::clicked, this, &Tfrmpgfor::btnalterarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmpgfor::btnexcluirClick);
    connectHandler(btncancelar, &QPushButton::clicked, this, &Tfrmpgfor::btncancelarClick);
    connectHandler(btnbaixar, &QPushButton::clicked, this, &Tfrmpgfor::btnbaixarClick);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmpgfor::btnimprimirClick);
    connectHandler(btnsair, &QPushButton::clicked, this, &Tfrmpgfor::btnsairClick);
    // The signal covers the whole application, hence the checks on both widgets. The company is
    // checked only when focus goes straight from it to the due date; leaving it for btncancelar,
    // for instance, raises no warning. The check runs inside dispatchReportingErrors because an
    // exception must not escape into Qt's signal delivery.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == cmbempresa && now == edtvencto)
            dispatchReportingErrors([this] {
                cmbempresaExit();
                return true;
            });
        // btnalterar is disabled while an entry is typed, so focus on it means that none is open
        // and the fields can be locked.
        if (now == btnalterar) setEntryFieldsEnabled(false);
    });
    resize(1000, 640);
}

// The children go in ~QWidget, after this class: no focus handler may run then.
Tfrmpgfor::~Tfrmpgfor() { disconnect(qApp, nullptr, this, nullptr); }

// Starts with the fields locked, since no entry is being typed yet. The cash shifts are opened
// only if nobody has done so, then placed on the last row, the one currentShift reads.
void Tfrmpgfor::FormShow() {
    setEntryFieldsEnabled(false);
    if (!dmvend->tblcaixa->isActive()) reopenCurrentShift(*dmvend->tblcaixa, gTerminal);
    dmvend->tblcaixa->last();
}

// Queries the supplier's entries again on every activation, so the list reflects what is stored,
// then checks the cash shift before giving the operator the buttons.
void Tfrmpgfor::FormActivate() {
    setWindowTitle(FornecedorPagamento);
    Dataset& p = payables();
    p.close();
    // In the order the balance runs (the procedure's), so that "Saldo" reads down the rows.
    p.setSql(u"select * from pagar where for_codigo = :for order by emp_codigo, ctp_vencto, ctp_lcto"_s);
    // The parameter belongs to the statement just set, so it is filled after setSql and before
    // open.
    p.setParam(u"for"_s, CodigoSelecionado);
    p.open();
    // std::exchange sets activated_ on the first run whatever OrigemChamada holds, so the chosen
    // entry is sought at most once. Called from "COM" with LancamentoSelecionado 57, the first
    // activation goes to entry 57, or to the last row if 57 is not in this account; later
    // activations go to the last row.
    const bool chosenEntry = !std::exchange(activated_, true) && OrigemChamada == u"COM";
    if (!chosenEntry || !p.locate(u"CTP_LCTO"_s, LancamentoSelecionado)) p.last();
    CodigoFornecedorExtrato = QString::number(CodigoSelecionado);
    Dataset& caixa = *dmvend->tblcaixa;
    if (!caixa.isActive()) reopenCurrentShift(caixa, gTerminal);
    caixa.last();
    // Without a shift that permits the work, the form warns and closes itself. The return keeps
    // the focus call below from running on a closed window.
    if (!mayWorkOnPayables(gTerminal, currentShift(caixa), shopToday())) {
        dialogs().warning(u"Não foi efetuada a abertura do dia em MOVIMENTO -> ABERTURA DO CAIXA"_s);
        close();
        return;
    }
    btnincluir->setFocus();
}

// "Sair", F9, Esc or the window's X while an entry is typed: nothing typed
// is dropped unasked.
bool Tfrmpgfor::FormCloseQuery() {
    // Giving the entry up goes through btncancelarClick rather than a bare cancel, so mode_, the
    // buttons and the grid are reset along with the dataset.
    return mayLeaveEntry(payables(), [this] { btncancelarClick(); });
}

// Leaves the shared dataset without a pending edit and without a custom order for whoever uses it
// next. A failure here is reported instead of leaving the close handler as an exception.
void Tfrmpgfor::FormClose(CloseAction&) {
    dispatchReportingErrors([] {
        payables().cancel();
        payables().setOrder({});
        return true;
    });
}

// F9 is taken before the base class sees it and acts as btnsair; the other keys keep the handling
// Form gives them.
bool Tfrmpgfor::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_F9) {
        btnsairClick();
        return true;
    }
    return Form::FormKeyDown(event);
}

void Tfrmpgfor::setEntryFieldsEnabled(bool enabled) {
    for (QWidget* field : entryFields_) field->setEnabled(enabled);
}

// Callers set mode_ and put the dataset into insert or edit first. The grid is locked so that the
// current row cannot move away from the entry being typed, and btnincluir turns into the save
// button.
void Tfrmpgfor::startEditing(QWidget* focus) {
    btnincluir->setText(u"&Gravar"_s);
    btnalterar->setEnabled(false);
    btnexcluir->setEnabled(false);
    DBGrid1->setEnabled(false);
    setEntryFieldsEnabled(true);
    // Must follow setEntryFieldsEnabled(true), which would otherwise unlock it again: the company
    // can be chosen for a new entry but not changed on a stored one.
    cmbempresa->setEnabled(mode_ == Mode::Insert);
    // Comes last because a disabled widget cannot take the focus.
    focus->setFocus();
}

// Resets only the controls and mode_; the caller has already posted or cancelled the row.
void Tfrmpgfor::endEditing() {
    // Cleared before the fields are disabled: disabling a focused company box can pass the focus
    // to the due date, and cmbempresaExit would then warn about an entry that is over.
    mode_ = Mode::None;
    btnincluir->setText(u"&Incluir"_s);
    setEntryFieldsEnabled(false);
    for (QWidget* control : std::initializer_list<QWidget*>{btnalterar, btnexcluir, DBGrid1}) control->setEnabled(true);
    btnincluir->setFocus();
}

// One button with two jobs: with no entry open it starts a new one, and in Insert or Edit mode it
// saves the open one.
void Tfrmpgfor::btnincluirClick() {
    if (mode_ != Mode::None) return btngravarClick();
    mode_ = Mode::Insert;
    Dataset& p = payables();
    // Pending changes on both datasets are dropped before the new row is appended, so that it
    // starts from a clean state.
    dmvend->tblempresa->cancel();
    p.cancel();
    p.append();
    startPayable(p, currentAccountSupplier(CodigoSelecionado), shopToday());
    startEditing(cmbempresa);
}

// Checks the required fields, then the amounts, then stamps and posts. A refusal at either check
// returns with the entry still open and mode_ unchanged, so the operator can correct it and save
// again.
void Tfrmpgfor::btngravarClick() {
    Dataset& p = payables();
    // Named before the database refuses the row, or before a debt no listing shows is stored.
    const std::pair<const char*, QWidget*> required[] = {{"EMP_CODIGO", cmbempresa}, {"CTP_VENCTO", edtvencto}};
    // Stops at the first empty column: with both company and due date missing, only the company is
    // asked for, and the due date is named on the next attempt.
    for (const auto& [column, control] : required) {
        if (!p.fieldByName(QLatin1String(column)).isNull()) continue;
        dialogs().warning(control == cmbempresa ? u"Informe a Empresa antes de gravar!"_s
                                                : u"Informe o Vencimento antes de gravar!"_s);
        control->setFocus();
        return;
    }
    if (!entryAmountsAccepted()) return;
    // mode_ tells a new entry from a changed one here, so it must keep its value until endEditing.
    stampPayable(p, *dmvend->juxdados, mode_ == Mode::Insert, CodigoSelecionado, gTerminal,
                 currentShift(*dmvend->tblcaixa), shopToday());
    try {
        // The check for a payment made meanwhile is handed to postPayable instead of being run
        // beforehand. Only PayablePaidElsewhere is caught; another error passes on before
        // endEditing, leaving the form in its editing state.
        dmvend->postPayable([&p] { refusePaidSinceRead(*dmvend->juxdados, p); });
    } catch (const PayablePaidElsewhere& refused) {
        // The entry is shown as the other terminal paid it, then the refusal told.
        const QVariant entry = p.fieldByName(u"CTP_LCTO"_s).oldValue();
        // The entry number was taken above, before the cancel and refresh, which may leave a
        // different row current. It is then used to find the entry again, falling back to the last
        // row if it has gone.
        p.cancel();
        p.refresh();
        if (!p.locate(u"CTP_LCTO"_s, entry)) p.last();
        // The form is back to browsing before the message appears, so the operator reads the
        // refusal over the stored values.
        endEditing();
        dialogs().warning(refused.message(), u"Atenção"_s);
        return;
    }
    payables().last();
    endEditing();
}

// An entry with a negative amount or none is refused and stays open as typed.
bool Tfrmpgfor::entryAmountsAccepted() {
    const Dataset& p = payables();
    // Both amounts are judged together; an empty result means they are acceptable. Otherwise the
    // refusal carries its text and says which amount is at fault, and the focus goes to that
    // field.
    const std::optional<EntryAmountRefusal> refusal =
        entryAmountRefusal(p.fieldByName(u"CTP_DEBITO"_s).asCurrency(), p.fieldByName(u"CTP_CREDITO"_s).asCurrency());
    if (!refusal) return true;
    dialogs().warning(refusal->text);
    (refusal->amount == EntryAmount::Credit ? edtcredito : edtdebito)->setFocus();
    return false;
}

// Edits the current row, starting at the due date. An empty account has no row to edit, so the
// click does nothing.
void Tfrmpgfor::btnalterarClick() {
    if (payables().isEmpty()) return;
    mode_ = Mode::Edit;
    payables().edit();
    startEditing(edtvencto);
}

// Opens the entry just as btnalterarClick does but starts at the credit. Nothing is paid by the
// click itself: the operator types the payment and saves it through btngravarClick.
void Tfrmpgfor::btnbaixarClick() {
    if (payables().isEmpty()) return;
    mode_ = Mode::Edit;
    payables().edit();
    startEditing(edtcredito);
}

void Tfrmpgfor::btnexcluirClick() {
    // One click never loses an entry.
    if (payables().isEmpty() ||
        !dialogs().confirmDeletion(
            deletionQuestion(u"Deseja realmente excluir este registro?"_s, currentEntry(payables(), Ledger::Payables))))
        return;
    // Reached only with a current row and a confirmed question; the emptiness test comes first so
    // that currentEntry is not asked about a row that does not exist.
    dmvend->deletePayable();
    payables().last();
    btnalterar->setFocus();
}

// The row is cancelled before the controls are reset, since endEditing does not touch the dataset.
// FormCloseQuery uses this path too.
void Tfrmpgfor::btncancelarClick() {
    payables().cancel();
    endEditing();
}

void Tfrmpgfor::btnimprimirClick() { openScreen(u"Tfrmpgrextrato"_s, this); }

void Tfrmpgfor::btnsairClick() { close(); }

// Applies only to a new entry without a company. The warning sends the focus back to the box;
// btngravarClick repeats the check for operators who leave the field another way.
void Tfrmpgfor::cmbempresaExit() {
    if (mode_ != Mode::Insert || !payables().fieldByName(u"EMP_CODIGO"_s).isNull()) return;
    dialogs().warning(u"Preenchimento Obrigatório"_s);
    cmbempresa->setFocus();
}
