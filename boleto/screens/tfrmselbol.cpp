/*
 * Loads the receivables of a company and period, lets the operator mark them, and issues, prints
 * or writes to a remittance file the boletos for the marked ones. Moving from Edit2 to the grid
 * fills model_ and keeps the search in criteria_; changing a box that took part in the search
 * drops both. Marks live in each row's CTR_ENVIAR and are changed by Space, F11 or BitBtn1.
 * btnimprimirClick makes all its checks, passes the rows to issueBoletos and then, if wanted, lets
 * runEmission emit the run under the same runMark. The configurations it chooses from are filled
 * when the focus leaves combo2.
 */
#include "boleto/screens/tfrmselbol.h"

#include "app/datamodule.h"
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "app/typedamountfield.h"
#include "app/settings.h"
#include "boleto/screens/boletoboxes.h"
#include "boleto/screens/boletodelivery.h"
#include "boleto/screens/boletoemission.h"
#include "boleto/screens/boletoissue.h"
#include "boleto/screens/boletonumbering.h"
#include "boleto/screens/boletowriteoffs.h"
#include "boleto/screens/worklistmodel.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/firebirdconnection.h"
#include "platform/settings/inifile.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// These captions also serve as state: BitBtn1Click compares the button's text with this one to
// know whether to mark or unmark. Set the caption only from these two constants.
const QString SelecionarTodos = u"Selecionar &Todos"_s;
const QString DeselecionarTodos = u"&Desselecionar Todos"_s;

QDateEdit* dateEdit(QWidget* parent, const QString& name) {
    auto* edit = make<QDateEdit>(parent, name, shopToday());
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    edit->setCalendarPopup(true);
    return edit;
}

// The text follows an emission failure and tells which boletos were printed before it: ids 12 and
// 15 give "Boletos impressos: 12, 15".
QString printedList(const QList<qint64>& printed) {
    if (printed.isEmpty()) return u"Nenhum boleto foi impresso."_s;
    QStringList numbers;
    for (qint64 id : printed) numbers << QString::number(id);
    return u"Boletos impressos: "_s + numbers.join(u", "_s);
}

}  // namespace

Tfrmselbol::Tfrmselbol(QWidget* parent)
    : Form(parent), model_(new WorkListModel(this)), engines_(std::make_unique<BoletoEngines>(gPastaSistema)) {
    setObjectName(u"frmselbol"_s);
    setWindowTitle(u"Emissão de boletos bancários"_s);
    setKeyPreview(true);
    setEnterAsTab(true);

    combo2 = make<QComboBox>(this, u"combo2"_s);
    DBLookupComboBox1 = make<QComboBox>(this, u"DBLookupComboBox1"_s);
    maskdatain = dateEdit(this, u"maskdatain"_s);
    maskdatafin = dateEdit(this, u"maskdatafin"_s);
    vencto = dateEdit(this, u"vencto"_s);
    juros = make<AmountEdit>(this, u"juros"_s);
    juros->setDecimals(3);
    setDecimalPoint(*juros, DecimalPoint::Comma);
    Edit3 = make<QLineEdit>(this, u"Edit3"_s);
    BitBtn2 = make<QPushButton>(this, u"BitBtn2"_s, u"..."_s);
    // Without focus of its own, a click on the button does not by itself take the focus from Edit3
    // and so run Edit3Exit on a half-typed code.
    BitBtn2->setFocusPolicy(Qt::NoFocus);
    BitBtn2->setFixedWidth(32);
    Label12 = make<QLabel>(this, u"Label12"_s);
    CheckBox1 = make<QCheckBox>(this, u"CheckBox1"_s, u"Selecionar p/ data de emissão"_s);
    CheckBox2 = make<QCheckBox>(this, u"CheckBox2"_s, u"Somar contas em um único boleto"_s);
    CheckBox5 = make<QCheckBox>(this, u"CheckBox5"_s, u"Arquivo de Remessa"_s);
    CheckBox6 = make<QCheckBox>(this, u"CheckBox6"_s, u"Remessa com Impressão"_s);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    Edit2 = make<QLineEdit>(this, u"Edit2"_s);
    Edit1->setMaxLength(80);
    Edit2->setMaxLength(80);
    wwDBGrid1 = make<QTableView>(this, u"wwDBGrid1"_s);
    wwDBGrid1->setModel(model_);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The filter sees the grid's keys before the grid does, which lets Space change a mark.
    wwDBGrid1->installEventFilter(this);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, SelecionarTodos);
    anda = make<QProgressBar>(this, u"anda"_s);
    anda->hide();
    Label6 = make<QLabel>(this, u"Label6"_s, u"ESC para limpar a empresa"_s);
    Label8 = make<QLabel>(this, u"Label8"_s, u"F11 - Seleciona todas as notas do cliente selecionado"_s);
    // Label6 shows while combo2 has the focus; Label8 appears at the first attempt to load and
    // then stays.
    Label6->hide();
    Label8->hide();
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Emitir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Em&presa"_s, combo2).beside(u"&Carteira"_s, DBLookupComboBox1);
    rows.row(u"Data &Inicial"_s, maskdatain).beside(u"Data &Final"_s, maskdatafin);
    rows.row(u"&Vencimento"_s, vencto).beside(u"&Juros ao dia %"_s, juros);
    rows.row(u"C&liente"_s, Edit3).beside(QString(), BitBtn2).beside(QString(), Label12);
    rows.wide(CheckBox1);
    rows.wide(CheckBox2);
    rows.row(QString(), CheckBox5).beside(QString(), CheckBox6);
    rows.row(u"&Mensagem"_s, Edit1);
    rows.row(QString(), Edit2);
    auto* hints = new QHBoxLayout;
    hints->addWidget(Label6);
    hints->addWidget(Label8);
    hints->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(btnimprimir);
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(hints);
    layout->addWidget(wwDBGrid1, 1);
    layout->addWidget(anda);
    layout->addLayout(buttons);
    // The grid must follow Edit2, since that move of the focus is what loads the list.
    setTabOrder(Edit2, wwDBGrid1);
    setTabOrder(wwDBGrid1, BitBtn1);
    setTabOrder(BitBtn1, btnimprimir);
    setTabOrder(btnimprimir, btnsair);
    resize(900, 680);

    connect(qApp, &QApplication::focusChanged, this, &Tfrmselbol::focusMoved);
    // The list shown is of the boxes as they were when it was loaded.
    for (QDateEdit* date : {maskdatain, maskdatafin})
        connect(date, &QDateEdit::dateChanged, this, &Tfrmselbol::dropList);
    for (QComboBox* box : {combo2, DBLookupComboBox1})
        connect(box, &QComboBox::currentIndexChanged, this, &Tfrmselbol::dropList);
    // Only boxes that decide which rows are loaded drop the list. The due date, the interest, the
    // messages and the other check boxes are read when the boletos are issued, so changing them
    // keeps the marks.
    connect(CheckBox1, &QCheckBox::toggled, this, &Tfrmselbol::dropList);
    // Each keystroke counts, and so does the code that BitBtn2Click writes into the box.
    connect(Edit3, &QLineEdit::textChanged, this, &Tfrmselbol::dropList);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrmselbol::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrmselbol::BitBtn2Click);
    connect(btnimprimir, &QPushButton::clicked, this, &Tfrmselbol::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
    engines_->setSend([this](const PageModel& pages) { sendPreview(pages); });
}

Tfrmselbol::~Tfrmselbol() {
    // The focus leaving the boxes of a screen being freed must not reach it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

QString Tfrmselbol::remittanceBase() {
    // The system folder stands in when the setting is absent. FormShow and runEmission both ask
    // here, so stopped files are looked for under the same base where new ones are written.
    return IniFile(settingsFilePath(gPastaSistema)).readString(u"BOLETO", u"PASTAREMESSA", gPastaSistema);
}

void Tfrmselbol::FormShow() {
    fillCompanies(combo2, *dmvend->zcon);
    combo2->setFocus();
    // A run that stopped before its file or its print left boletos that
    // read as issued: the operator is told here, where they are issued
    // again; and of the boletos the bank holds that no longer stand for a
    // debt, which the next file of their bank asks off.
    Connection& db = *dmvend->zcon;
    // Done before the notice is built, because its result is part of the text about unsent
    // boletos.
    const QStringList left = putStoppedRemittancesInPlace(db, remittanceBase());
    QStringList notice{unsentBoletosNotice(unsentBoletos(db), left), pendingWriteOffsNotice(pendingWriteOffs(db))};
    // A notice with nothing to tell is an empty string. Dropping those avoids a stray blank gap in
    // the joined text and shows no dialog when both are empty.
    notice.removeAll(QString());
    if (!notice.isEmpty()) dialogs().warning(notice.join(u"\n\n"_s));
}

void Tfrmselbol::focusMoved(QWidget* from, QWidget* to) {
    if (from == combo2) combo2Exit();
    if (to == combo2) combo2Enter();
    // Only the step from Edit2 to the grid loads; going back to Edit1 or straight to a button does
    // not.
    if (from == Edit2 && to == wwDBGrid1) Edit2Exit();
    // The customer code is checked wherever the focus goes, also when it leaves for another window
    // and the new widget is null.
    if (from == Edit3) Edit3Exit();
}

void Tfrmselbol::combo2Enter() { Label6->show(); }

void Tfrmselbol::combo2Exit() {
    Label6->hide();
    const std::optional<int> company = chosenCompany(combo2);
    // The configurations of the company chosen before stay in place; btnimprimirClick refuses an
    // empty company before it looks at them.
    if (!company) return;
    EmpresaOrcamento = *company;
    // One call fills both the box and configurations_, and chosenConfiguration later reads them
    // together, so neither may be changed without the other.
    configurations_ = showCompanyBoletoSettings(*dmvend->zcon, *company, Edit1, Edit2, DBLookupComboBox1);
}

void Tfrmselbol::Edit2Exit() { loadList(); }

// Returns true only when rows are on show. A missing company or a bad customer code leaves the
// model as it was, while a search without results empties it.
bool Tfrmselbol::loadList() {
    Label8->show();
    const std::optional<int> company = chosenCompany(combo2);
    if (!company) {
        dialogs().warning(u"A empresa não pode ficar em branco!"_s);
        combo2->setFocus();
        return false;
    }
    WorkListCriteria criteria{*company, maskdatain->date(), maskdatafin->date(), CheckBox1->isChecked(), {}};
    if (!Edit3->text().trimmed().isEmpty()) {
        // A blank Edit3 leaves cliente unset; a text that gives no code stops the load instead of
        // widening it to a search without a customer.
        criteria.cliente = wholeCode(Edit3->text());
        if (!criteria.cliente) {
            dialogs().warning(u"Cliente Inválido!"_s);
            Edit3->setFocus();
            return false;
        }
    }
    QList<WorkListRow> rows = loadWorkList(*dmvend->zcon, criteria);
    if (rows.isEmpty()) {
        model_->setRows({});
        dialogs().message(u"Não existe contas a receber no período informado"_s);
        combo2->setFocus();
        return false;
    }
    // Kept only once rows have come back. Later reloads use this copy, so they repeat the search
    // behind the list on show.
    criteria_ = criteria;
    model_->setRows(std::move(rows));
    BitBtn1->setText(SelecionarTodos);
    // A current row is set before the grid gets the focus, so Space has a row to act on at once.
    wwDBGrid1->selectRow(0);
    wwDBGrid1->setFocus();
    return true;
}

void Tfrmselbol::dropList() {
    // The box signals come often, and with no rows and no kept search there is nothing to drop.
    if (model_->rowCount() == 0 && !criteria_) return;
    // With the rows gone, no mark made under the old boxes can be issued under the new ones.
    model_->setRows({});
    criteria_.reset();
    BitBtn1->setText(SelecionarTodos);
}

void Tfrmselbol::Edit3Exit() {
    if (Edit3->text().trimmed().isEmpty()) {
        Label12->clear();
        return;
    }
    const std::optional<int> code = wholeCode(Edit3->text());
    // A text that gives no code and a code without a customer both end with no name, and so in the
    // same warning; the database is asked only when there is a code.
    const std::optional<QString> name = code ? customerName(*dmvend->zcon, *code) : std::nullopt;
    if (!name) {
        Label12->clear();
        dialogs().warning(u"Cliente Inválido!"_s);
        Edit3->setFocus();
        return;
    }
    Label12->setText(*name);
}

void Tfrmselbol::BitBtn2Click() {
    // The chosen code comes back through this global, so it is cleared first to keep an earlier
    // choice from being taken for a new one. If the screen does not open, Edit3 keeps its text.
    CodigoSelecionado = 0;
    if (!openScreen(u"Tfrmccli"_s, this)) return;
    Edit3->setText(QString::number(CodigoSelecionado));
    Edit3->setFocus();
}

bool Tfrmselbol::FormKeyDown(QKeyEvent& event) {
    // F11 works wherever the focus is in the form, while F5 needs it in Edit3. Returning true
    // reports the key as handled.
    if (event.key() == Qt::Key_F11) {
        flipCurrentCustomer();
        return true;
    }
    if (event.key() == Qt::Key_F5 && focusWidget() == Edit3) {
        BitBtn2Click();
        return true;
    }
    if (event.key() == Qt::Key_Escape && focusWidget() == combo2) {
        combo2Enter();
        return true;
    }
    return Form::FormKeyDown(event);
}

bool Tfrmselbol::eventFilter(QObject* watched, QEvent* event) {
    if (watched == wwDBGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        toggleCurrentRow();
        // Returning true stops the event here, so the grid does not act on Space as well.
        return true;
    }
    return Form::eventFilter(watched, event);
}

void Tfrmselbol::toggleCurrentRow() {
    const int row = wwDBGrid1->currentIndex().row();
    // Without a current row the index gives -1, which must not reach the row list.
    if (row < 0) return;
    model_->setMark(row, toggledMark(model_->rows().at(row).CTR_ENVIAR));
}

void Tfrmselbol::flipCurrentCustomer() {
    if (model_->rowCount() == 0) {
        dialogs().warning(u"Não existe nenhuma nota selecionada!"_s);
        return;
    }
    // With no current row the first one is used, as max(0, -1) is 0; the test above has made sure
    // that it exists.
    const int current = std::max(0, wwDBGrid1->currentIndex().row());
    const int customer = model_->rows().at(current).CLI_CODIGO;
    // Each row of the customer gets its new mark from its own old one, not from the mark of the
    // current row.
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->rows().at(row).CLI_CODIGO == customer)
            model_->setMark(row, customerFlippedMark(model_->rows().at(row).CTR_ENVIAR));
}

void Tfrmselbol::BitBtn1Click() {
    // Reached before the list was loaded (the messages not left for the
    // grid), the button loads it first.
    if (model_->rowCount() == 0 && !loadList()) return;
    // After a fresh load the caption is the select one, so a click that had to load the list goes
    // on to mark it.
    const bool select = BitBtn1->text() == SelecionarTodos;
    // A receivable issued before ("J") keeps its boleto: only a mark of its
    // own row (Space) issues it again.
    for (int row = 0; row < model_->rowCount(); ++row) {
        const QString mark = model_->rows().at(row).CTR_ENVIAR;
        // When selecting, rows marked J, F and T become J, T and T; the next click makes them J, F
        // and F.
        if (mark != u"J"_s) model_->setMark(row, select ? u"T"_s : u"F"_s);
    }
    BitBtn1->setText(select ? DeselecionarTodos : SelecionarTodos);
}

// The order matters: everything that can be refused here is refused first, then the operator is
// asked, then the boletos are issued, and only then emitted. A return before issueBoletos on a run
// with marked rows leaves them unissued.
void Tfrmselbol::btnimprimirClick() {
    const std::optional<int> company = chosenCompany(combo2);
    if (!company) {
        dialogs().warning(u"A empresa não pode ficar em branco!"_s);
        combo2->setFocus();
        return;
    }
    const std::optional<ConfBoleto> conf = chosenConfiguration(DBLookupComboBox1, configurations_);
    if (!conf) {
        dialogs().warning(u"A empresa não tem configuração de boletos."_s);
        combo2->setFocus();
        return;
    }
    // The interest has to pass the percent rule before it is copied into the options.
    if (!typedAmountsAccepted({{juros, juros->amount(), AmountRule::Percent}})) return;
    IssueOptions options;
    options.conf = *conf;
    // The clock is read once for the run. The day is taken from the same reading, so the two agree
    // even when the run starts at midnight, and runEmission receives this same mark.
    options.runMark = shopNow();
    options.today = options.runMark.date();
    options.somar = CheckBox2->isChecked();
    options.vencimento = vencto->date();
    options.jurosAoDia = juros->value();
    options.mensagem1 = Edit1->text();
    options.mensagem2 = Edit2->text();
    const QList<WorkListRow>& rows = model_->rows();
    // Only "T" asks for a boleto; rows reading "J", "N" or "F" do not count as marked.
    const bool marked =
        std::any_of(rows.begin(), rows.end(), [](const WorkListRow& r) { return r.CTR_ENVIAR == u"T"_s; });
    // A remittance the bank has no layout for is refused before any boleto is issued.
    if (CheckBox5->isChecked())
        if (const QString refused = remittanceRefusal(*conf); !refused.isEmpty()) {
            dialogs().warning(refused);
            combo2->setFocus();
            return;
        }
    // The write-offs the bank is owed go with the file, or alone when nothing is marked.
    const QList<StoredBoleto> writeOffs =
        CheckBox5->isChecked() ? pendingWriteOffs(*dmvend->zcon, *conf) : QList<StoredBoleto>();
    // Without a remittance the write-off list is empty, so at least one marked row is then
    // required.
    if (!marked && writeOffs.isEmpty()) {
        dialogs().warning(u"Não há contas marcadas para emitir."_s);
        wwDBGrid1->setFocus();
        return;
    }
    // Every boleto of the file needs its payer's CEP and UF: refused before anything is written.
    QList<int> customers;
    // Each customer is listed once: two marked rows and a write-off of customer 7 add a single 7.
    // The payer check below runs for printing without a file too.
    for (const WorkListRow& r : rows)
        if (r.CTR_ENVIAR == u"T"_s && !customers.contains(r.CLI_CODIGO)) customers << r.CLI_CODIGO;
    for (const StoredBoleto& b : writeOffs)
        if (!customers.contains(b.BOL_CODIGO)) customers << b.BOL_CODIGO;
    if (const QString refused = payerRefusal(*dmvend->zcon, customers); !refused.isEmpty()) {
        dialogs().error(refused);
        wwDBGrid1->setFocus();
        return;
    }
    // Reaching this with no marked row means that write-offs exist and so that a remittance was
    // asked for. Nothing is issued; runEmission is called directly, and only after a Yes.
    if (!marked) {
        if (dialogs().ask(u"Não há contas marcadas. Gravar o arquivo de remessa só com os pedidos de baixa de "
                          "%1 boleto(s) que não valem mais?"_s.arg(writeOffs.size()),
                          u"Remessa"_s, DialogButtons::YesNo) == Answer::Yes)
            runEmission(*conf, options);
        combo2->setFocus();
        return;
    }
    // Asked before anything is written, so that no half-made run waits on the
    // answer: No issues the boletos unprinted, Yes issues and emits them.
    const bool emitir =
        dialogs().ask(u"Deseja emitir os boletos?"_s, u"Impressão"_s, DialogButtons::YesNo) == Answer::Yes;
    anda->show();
    try {
        issueBoletos(*dmvend->zcon, rows, options);
    } catch (const DatabaseError& refused) {
        anda->hide();
        // Only a clash with another terminal is dealt with here. Any other database error goes on
        // to the caller, with the progress bar already hidden.
        if (!refused.byAnotherTerminal()) throw;
        // Nothing was issued; the list shows what the other terminal left.
        dialogs().error(refused.message());
        // The marks are carried over to the reloaded rows, so the operator need not begin again.
        showListAsStored();
        wwDBGrid1->setFocus();
        return;
    }
    anda->hide();

    if (emitir) runEmission(*conf, options);
    // The list as the run left it: what went out reads "J", what did not "N";
    // neither is issued again by another "&Emitir" unless marked again.
    const int current = wwDBGrid1->currentIndex().row();
    // Here the stored marks replace those on screen, unlike in showListAsStored: keeping a "T"
    // would let the next click issue the same receivable again.
    if (criteria_) model_->setRows(loadWorkList(*dmvend->zcon, *criteria_));
    // Loading new rows may lose the selection, so the old position is chosen again if it still
    // exists.
    if (current >= 0 && current < model_->rowCount()) wwDBGrid1->selectRow(current);
    combo2->setFocus();
}

// Reads the kept search again and lets withMarksKept join the marks on screen with the rows now
// stored. Without a kept search there is nothing to repeat.
void Tfrmselbol::showListAsStored() {
    if (!criteria_) return;
    const int current = wwDBGrid1->currentIndex().row();
    model_->setRows(withMarksKept(model_->rows(), loadWorkList(*dmvend->zcon, *criteria_)));
    // The old position is held within the new list: position 6 with four rows left becomes 3, and
    // -1 becomes 0. The list must not be empty, since clamp needs an upper bound no lower than 0.
    if (model_->rowCount() > 0) wwDBGrid1->selectRow(std::clamp(current, 0, model_->rowCount() - 1));
}

// Emits the boletos under the run mark in options and reports the outcome. It issues nothing
// itself, which is why it also serves a file made of write-offs alone.
void Tfrmselbol::runEmission(const ConfBoleto& conf, const IssueOptions& options) {
    EmissionRequest request;
    request.conf = conf;
    request.runMark = options.runMark;
    request.today = options.today;
    request.jurosAoDia = options.jurosAoDia;
    request.mensagem1 = options.mensagem1;
    request.mensagem2 = options.mensagem2;
    // These two choices are not part of IssueOptions and are read from the boxes at this point.
    request.remessa = CheckBox5->isChecked();
    request.imprimirAposRemessa = CheckBox6->isChecked();
    request.remittanceBase = remittanceBase();
    const EmissionResult result = emitRun(*dmvend->zcon, *engines_, request);
    // The parts of the result are tested one by one, without an early return, because a run may
    // write its file and still fail later; each part then gets its own message.
    if (!result.refused.isEmpty()) dialogs().warning(result.refused);
    if (!result.remittancePath.isEmpty()) {
        QString written = u"O arquivo foi gerado com sucesso.\r"_s + QDir::toNativeSeparators(result.remittancePath);
        // The line about write-offs is added only when there is a text for it.
        if (const QString asked = writeOffsAskedNotice(result.writeOffs); !asked.isEmpty()) written += u"\n"_s + asked;
        dialogs().info(written);
    }
    if (!result.remittanceFailure.isEmpty()) dialogs().error(result.remittanceFailure);
    // The printed boletos are named with the failure, so the operator can tell which ones are
    // already on paper.
    if (!result.failure.isEmpty()) dialogs().error(result.failure + u"\n"_s + printedList(result.printed));
}

void Tfrmselbol::sendPreview(const PageModel& pages) {
    // The period in the mail is read from the two date boxes at the moment of sending; presets not
    // named here keep their defaults.
    Tfrmsendmail::EnviaRelatorio(
        pages, {.text = u"Em anexo boleto referente ao período de "_s + maskdatain->date().toString(u"dd/MM/yyyy"_s) +
                        u" a "_s + maskdatafin->date().toString(u"dd/MM/yyyy"_s)});
}
