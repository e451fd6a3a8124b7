/*
 * Collects the filters of the sales report and puts the result out in one of several ways.
 * btnimprimirClick turns the boxes into a SalesFilter, reads the rows in the background, wraps
 * them in data_ and calls the method for the chosen output: daily totals, receipt roll or laid-out
 * pages in a preview. data_ lives for one printing, and the three output methods need it set. They
 * also read the company from the current record of the shared tblempresa, so that record is placed
 * before they run. Tag is 1 between opening the client screen and taking over its selected code.
 */
#include "sales/reports/frmrelven.h"

#include "app/textreportoutput.h"
#include "app/datamodule.h"
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/backgroundreading.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/portmap.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportprogress.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screens.h"
#include "sales/reports/dailytotals.h"
#include "reportkit/filterboxes.h"
#include "sales/reports/frmven.h"
#include "sales/reports/frmvenmade.h"
#include "sales/reports/qrmdprvdia.h"
#include "reportkit/receiptroll.h"
#include "sales/reports/salesreportdata.h"
#include "sales/reports/salesroll.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLineEdit* numberEdit(QWidget* parent, const QString& name) {
    auto* edit = make<QLineEdit>(parent, name);
    // The upper bound stays below 2147483647, the largest 32-bit int, so an accepted number fits
    // when it is read.
    edit->setValidator(new QIntValidator(0, 999999999, edit));
    edit->setMaximumWidth(90);
    return edit;
}

// A lookup with the hint "ESC para todas" beside it while it has the focus.
QWidget* withHint(QWidget* parent, LookupBox* box, QLabel* hint) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box, 1);
    layout->addWidget(hint);
    hint->setStyleSheet(u"color: red"_s);
    // The width is measured while the caption is still there; cleared first, the hint would
    // measure as empty and the lookup would shrink when the hint appears.
    hint->setMinimumWidth(hint->sizeHint().width());
    hint->setText(QString());
    QObject::connect(box, &LookupBox::entered, hint, [hint] { hint->setText(u"ESC para todas"_s); });
    QObject::connect(box, &LookupBox::left, hint, [hint] { hint->clear(); });
    return row;
}

}  // namespace

Tfrmrelven::Tfrmrelven(QWidget* parent) : Form(parent) {
    setObjectName(u"frmrelven"_s);
    setWindowTitle(u"Relação de Vendas"_s);
    setKeyPreview(true);
    setEnterAsTab(true);

    JvDateEdit1 = makeDateEdit(this, u"JvDateEdit1"_s);
    JvDateEdit2 = makeDateEdit(this, u"JvDateEdit2"_s);
    Edit2 = numberEdit(this, u"Edit2"_s);
    dblcaixa = make<LookupBox>(this, u"dblcaixa"_s);
    dblempresa = make<LookupBox>(this, u"dblempresa"_s);
    dblformas = make<LookupBox>(this, u"dblformas"_s);
    dblvendedor = make<LookupBox>(this, u"dblvendedor"_s);
    Label11 = make<QLabel>(this, u"Label11"_s, u"ESC para todas"_s);
    Label12 = make<QLabel>(this, u"Label12"_s, u"ESC para todas"_s);
    Label13 = make<QLabel>(this, u"Label13"_s, u"ESC para todas"_s);
    Edit1 = numberEdit(this, u"Edit1"_s);
    BitBtn2 = make<QPushButton>(this, u"BitBtn2"_s, u"..."_s);
    BitBtn2->setFocusPolicy(Qt::NoFocus);
    BitBtn2->setFixedWidth(32);
    Label10 = make<QLabel>(this, u"Label10"_s);
    // The captions must stand in the order of the Situacao values, because filter() casts the
    // index to that type and the starting choice is cast the other way.
    radio1 = make<RadioGroup>(
        this, u"radio1"_s, u"Situação"_s,
        QStringList{u"NF emitidas"_s, u"NF a emitir"_s, u"Todas"_s, u"Orçamentos"_s, u"Cupons Fiscais"_s});
    radio1->setColumns(3);
    radio1->setItemIndex(int(Situacao::Todas));
    CheckBox1 = make<QCheckBox>(this, u"CheckBox1"_s, u"Somente com movimentação financeira"_s);
    CheckBox1->setChecked(true);
    CheckBox5 = make<QCheckBox>(this, u"CheckBox5"_s, u"Somente Notas Avulsas"_s);
    CheckBox2 = make<QCheckBox>(this, u"CheckBox2"_s, u"Imprimir em bobina"_s);
    CheckBox3 = make<QCheckBox>(this, u"CheckBox3"_s, u"Listar produtos"_s);
    CheckBox4 = make<QCheckBox>(this, u"CheckBox4"_s, u"Somente Resumo"_s);
    CheckBox10 = make<QCheckBox>(this, u"CheckBox10"_s, u"Ordenar por pedido"_s);
    CheckBox6 = make<QCheckBox>(this, u"CheckBox6"_s, u"Total dia-a-dia"_s);
    CheckBox8 = make<QCheckBox>(this, u"CheckBox8"_s, u"Exibir Custo"_s);
    CheckBox9 = make<QCheckBox>(this, u"CheckBox9"_s, u"Somente custo negativo"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    Gauge1 = make<QProgressBar>(this, u"Gauge1"_s);
    Gauge1->hide();
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Período de"_s, JvDateEdit1).beside(u"A"_s, JvDateEdit2);
    rows.row(u"Turno"_s, Edit2);
    rows.row(u"Caixa"_s, dblcaixa);
    rows.row(u"Empresa"_s, withHint(fields, dblempresa, Label11));
    rows.row(u"Forma de Pagamento"_s, withHint(fields, dblformas, Label12));
    rows.row(u"Vendedor"_s, withHint(fields, dblvendedor, Label13));
    auto* client = new QWidget(fields);
    auto* clientRow = new QHBoxLayout(client);
    clientRow->setContentsMargins(0, 0, 0, 0);
    clientRow->addWidget(Edit1);
    clientRow->addWidget(BitBtn2);
    clientRow->addWidget(Label10, 1);
    rows.row(u"Cliente"_s, client);
    rows.wide(radio1);
    auto* checks = new QWidget(fields);
    auto* columns = new QHBoxLayout(checks);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    for (QCheckBox* box : {CheckBox1, CheckBox5, CheckBox2, CheckBox3}) left->addWidget(box);
    auto* right = new QVBoxLayout;
    for (QCheckBox* box : {CheckBox4, CheckBox10, CheckBox6}) right->addWidget(box);
    auto* cost = new QGroupBox(checks);
    auto* costColumn = new QVBoxLayout(cost);
    costColumn->addWidget(CheckBox8);
    costColumn->addWidget(CheckBox9);
    right->addWidget(cost);
    columns->addLayout(left);
    columns->addLayout(right);
    rows.wide(checks);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnimprimir);
    buttons->addWidget(Gauge1, 1);
    buttons->addStretch();
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    setTabOrder(CheckBox9, btnimprimir);
    setTabOrder(btnimprimir, btnsair);

    connect(qApp, &QApplication::focusChanged, this, &Tfrmrelven::focusMoved);
    // clicked comes from the user's action and not from setChecked, so boxes changed by code do
    // not call the handler. The four share it, though it looks at CheckBox4 alone.
    for (QCheckBox* box : {CheckBox4, CheckBox6, CheckBox8, CheckBox9})
        connect(box, &QCheckBox::clicked, this, &Tfrmrelven::CheckBox4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrmrelven::BitBtn2Click);
    connect(btnimprimir, &QPushButton::clicked, this, &Tfrmrelven::btnimprimirClick);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
    connect(dblempresa, &QComboBox::activated, this, [this] {
        if (dblempresa->key()) dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, *dblempresa->key());
    });

    for (Dataset* list : {dmvend->tblempresa, dmvend->tblformas})
        if (!list->isActive()) list->open();
    dblcaixa->fill(*dmvend->tblvendedor, u"FUN_CODIGO"_s, u"FUN_NOME"_s);
    dblvendedor->fill(*dmvend->tblvendedor, u"FUN_CODIGO"_s, u"FUN_NOME"_s);
    dblempresa->fill(*dmvend->tblempresa, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    dblformas->fill(*dmvend->tblformas, u"FPG_CODIGO"_s, u"FPG_DESCRICAO"_s);
    resize(720, 600);
}

Tfrmrelven::~Tfrmrelven() = default;

// The hidden boxes are still read when printing; hiding them keeps the user from ticking them. For
// TECI and REST the roll is a preset that can be unticked.
void Tfrmrelven::FormShow() {
    if (gTipoTela == u"TOUCH") {
        CheckBox3->hide();
        CheckBox4->hide();
    }
    if (gTipoLoja == u"TECI" || gTipoLoja == u"REST") CheckBox2->setChecked(true);
    if (!dmvend->tblprecos->isActive()) dmvend->tblprecos->open();
    dmvend->tblempresa->first();
}

// Takes the client picked in Tfrmccli once: with Tag back at 0 the next activation leaves Edit1
// alone. The focus goes to Edit1 so that leaving it runs checkClient on the new code.
void Tfrmrelven::FormActivate() {
    if (Tag != 1) return;
    Edit1->setText(QString::number(CodigoSelecionado));
    Tag = 0;
    Edit1->setFocus();
}

// printReport leaves OrigemChamada set to "RELVEN" after the preview; it is cleared here, when the
// form closes.
void Tfrmrelven::FormClose(CloseAction& action) {
    OrigemChamada.clear();
    Form::FormClose(action);
}

bool Tfrmrelven::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_F5 && Edit1->hasFocus()) {
        BitBtn2Click();
        return true;
    }
    return Form::FormKeyDown(event);
}

// The target is not looked at, so these exits also run when the focus goes to another window.
void Tfrmrelven::focusMoved(QWidget* from, QWidget*) {
    if (from == JvDateEdit1) JvDateEdit1Exit();
    else if (from == Edit1) Edit1Exit();
    else if (from == Edit2) Edit2Exit();
}

void Tfrmrelven::JvDateEdit1Exit() {
    // With the end date disabled the report covers a single day, so the end follows the start.
    if (!JvDateEdit2->isEnabled()) JvDateEdit2->setStoredText(JvDateEdit1->storedText());
}

void Tfrmrelven::Edit1Exit() { checkClient(Edit1, Label10); }

// Shift 2 with 01/03 to 02/03 gives the warning, which does not hold the focus; an empty shift
// passes with whatever dates.
void Tfrmrelven::Edit2Exit() {
    if (!Edit2->text().trimmed().isEmpty() && typedDate(JvDateEdit1) != typedDate(JvDateEdit2))
        dialogs().warning(u"Para emitir apenas um turno as datas devem ser iguais!!"_s, u"Atenção"_s);
}

void Tfrmrelven::CheckBox4Click() {
    if (CheckBox4->isChecked()) CheckBox3->setChecked(false);
}

// Tag is set first, so that an activation coming before openScreen returns already finds it. On
// false it goes back to 0, and a later activation does not write an old code into Edit1.
void Tfrmrelven::BitBtn2Click() {
    Tag = 1;
    if (!openScreen(u"Tfrmccli"_s, this)) Tag = 0;
}

SalesFilter Tfrmrelven::filter() const {
    SalesFilter f;
    f.from = typedDate(JvDateEdit1);
    f.to = typedDate(JvDateEdit2);
    // An empty box leaves the shift unset, while typed text that does not convert falls back to 1.
    if (!Edit2->text().trimmed().isEmpty()) f.shift = typedNumber(Edit2).value_or(1);
    f.cashier = dblcaixa->key();
    f.salesperson = dblvendedor->key();
    f.company = dblempresa->key();
    f.paymentForm = dblformas->key();
    if (!Edit1->text().trimmed().isEmpty()) f.client = typedNumber(Edit1).value_or(0);
    // A negative index, as from a group with nothing chosen, is raised to 0, the first caption.
    f.situacao = Situacao(std::max(0, radio1->itemIndex()));
    f.financialOnly = CheckBox1->isChecked();
    f.looseInvoices = CheckBox5->isChecked();
    f.byOrder = CheckBox10->isChecked();
    f.skipWalkInReceipts = gGravaVendasAvulsas == u"S";
    f.withCost = CheckBox8->isChecked();
    // The first match wins: with both "Total dia-a-dia" and "Imprimir em bobina" ticked the daily
    // totals come out, and the store type "MADE" counts when neither is ticked.
    if (CheckBox6->isChecked()) f.output = SalesOutput::DailyTotals;
    else if (CheckBox2->isChecked()) f.output = SalesOutput::Roll;
    else f.output = gTipoLoja == u"MADE" ? SalesOutput::MadeReport : SalesOutput::Report;
    return f;
}

// A year of sales takes a while to read and lay out: a window says how far
// it got, keeps the program drawing and gives up on "Cancelar", leaving the
// screen as it was. The rows and pages go when the output is done.
void Tfrmrelven::btnimprimirClick() {
    if (!periodTyped(JvDateEdit1, JvDateEdit2)) return;
    // The outputs take the company name from the current record, which another screen may have
    // moved since the choice. With no company chosen the cursor stays where it is.
    if (dblempresa->key()) dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, *dblempresa->key());
    ReportProgress progress(u"Relação das Vendas"_s);
    try {
        const SalesFilter chosen = filter();
        // The readings fill this object while readInBackground runs, so it must outlive that call
        // and is moved into data_ after it.
        SalesReportRows rows;
        readInBackground(
            *dmvend->juxdados, salesReportReadings(*dmvend->juxdados, chosen, rows),
            [&progress](qsizetype read) { return progress.stepWhenLong(u"Lendo as vendas: %1 linhas"_s.arg(read)); });
        data_ = std::make_unique<SalesReportData>(*dmvend->juxdados, chosen, std::move(rows));
        if (chosen.output == SalesOutput::DailyTotals) printDailyTotals(progress);
        else if (chosen.output == SalesOutput::Roll) printRoll(progress);
        else printReport(progress, chosen.output);
    } catch (const ReadingStopped&) {
    } catch (const LayoutCancelled&) {
    } catch (const std::exception& e) {
        // A cancelled reading or layout ends without a message in the two handlers above, which
        // stand first because handlers are tried in order. Here the window is hidden so that it
        // does not lie over the error dialog.
        progress.hide();
        dialogs().error(QString::fromUtf8(e.what()));
    }
    // Reached after success, cancelling and reported errors alike, because the handlers above do
    // not return.
    data_.reset();
    JvDateEdit1->setFocus();
}

void Tfrmrelven::printDailyTotals(ReportProgress& progress) {
    progress.hide();
    const ResultSet& query1 = data_->query1();
    Gauge1->setRange(0, int(query1.rows.size()));
    Gauge1->show();
    // The callback counts rows from 0, so the gauge shows row + 1: with 200 rows it runs from 1 to
    // 200, the end of its range.
    tbltotal_ = dailyTotals(query1, gTipoTela, [this](int row) { Gauge1->setValue(row + 1); });
    Gauge1->setValue(0);
    Gauge1->hide();
    TQRMDprvdia report(dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString(), typedDate(JvDateEdit1),
                       typedDate(JvDateEdit2), shopNow(), tbltotal_);
    ReportPreview preview(report.pages());
    preview.showModal();
}

// The input holds pointers into data_ and a callback that uses it, so the roll has to be written
// before btnimprimirClick drops data_. An error from send goes up to the handler there.
void Tfrmrelven::printRoll(ReportProgress& progress) {
    progress.hide();
    SalesRollInput in;
    in.company = dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString();
    in.now = shopNow();
    in.from = typedDate(JvDateEdit1);
    in.to = typedDate(JvDateEdit2);
    in.orcamentos = radio1->itemIndex() == int(Situacao::Orcamentos);
    in.listProducts = CheckBox3->isChecked();
    in.documents = &data_->query1();
    in.receipts = &data_->tblreceber();
    // Moves the cursor of the shared tblformas; a code that is not found gives an empty name.
    in.formName = [](int form) {
        Dataset& forms = *dmvend->tblformas;
        return forms.locate(u"FPG_CODIGO"_s, form) ? forms.fieldByName(u"FPG_DESCRICAO"_s).asString() : QString();
    };
    in.items = [this](int company, int document) { return data_->items(company, document); };
    ReceiptRoll roll(rollStartByModel(gBobinaM));
    writeSalesRoll(roll, in);
    roll.send(programPorts(), gBobina);
}

void Tfrmrelven::printReport(ReportProgress& progress, SalesOutput output) {
    OrigemChamada = u"RELVEN"_s;
    SalesReportInput in =
        data_->layoutInput(dmvend->tblempresa->fieldByName(u"EMP_FANTASIA"_s).asString(), shopNow());
    in.listProducts = CheckBox3->isChecked();
    in.summaryOnly = CheckBox4->isChecked();
    in.showCost = CheckBox8->isChecked();
    in.negativeOnly = CheckBox9->isChecked();
    // Hands the window's answer back to the layout with each page reported, so the progress window
    // must stay up until pages() has returned.
    const auto onPage = [&progress](int page) { return progress.stepWhenLong(u"Preparando página %1"_s.arg(page)); };
    PageModel pages = output == SalesOutput::MadeReport ? Tfrmvenmade(in).pages(onPage) : Tfrmven(in).pages(onPage);
    progress.hide();
    ReportPreview preview(std::move(pages));
    // The local pages has been moved from by now, so the title is read from the preview's own
    // model.
    preview.setPdfInfo({preview.model().title, {}, {}});
    preview.setSendHandler([this](const PageModel& sent) { RLPreviewSetup1Send(sent); });
    preview.showModal();
}

// Called by the preview when its pages are to be sent. The global is set before the call, so the
// mail form finds the new value.
void Tfrmrelven::RLPreviewSetup1Send(const PageModel& pages) {
    EmpresaOrcamento = 1;
    Tfrmsendmail::EnviaRelatorio(pages);
}
