/*
 * Runs the products-sold screen: it collects filters, turns them into a query and sends the rows
 * to one of several outputs. Both print paths refuse to go on without a period, then take
 * heading() and filter(), build a Statement with productsSoldSelection and run it through
 * juxdados. The chosen report type then leads to a preview, a text report or a mailed workbook,
 * while the receipt roll has its own button. Two pieces of shared state matter: Tag, which tells
 * FormActivate whether a picker is open, and the current row of tblempresa, which heading() sets
 * and sendWorkbook reads afterwards.
 */
#include "sales/reports/frmrprv.h"

#include "app/companymail.h"
#include "app/textreportoutput.h"
#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/portmap.h"
#include "platform/mail/mailclient.h"
#include "platform/mail/mailmessage.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/security/usercontrol.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screens.h"
#include "platform/ui/waitcursor.h"
#include "reportkit/filterboxes.h"
#include "reportkit/printout.h"
#include "sales/reports/productsworkbook.h"
#include "sales/reports/qrmdprv.h"
#include "reportkit/receiptroll.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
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

// Shown in StatusPanel2 while the salesperson, brand, group or company box has the focus. The
// payment form box is not among them.
const QString allHint = u"ESC para emitir todos"_s;
// The lines are broken by hand, including the hyphen in "divi-didos", so a change of wording means
// breaking them again.
const QString hintText =
    u"Ao colocar uma forma de pagamento, o  relatório  ficará\n"
    u"impreciso, pois, caso a venda tenha sido feita com mais\n"
    u"de uma forma, os valores dos  produtos não serão  divi-\n"
    u"didos proporcionalmente, de acordo com a venda."_s;

// The upper limit of 999999999 stays below the largest 32-bit int, 2147483647, so a typed code
// fits an int. The validator governs typing only; setText from the pickers bypasses it. It is a
// child of the edit and dies with it.
QLineEdit* codeEdit(QWidget* parent, const QString& name) {
    auto* edit = make<QLineEdit>(parent, name);
    edit->setValidator(new QIntValidator(0, 999999999, edit));
    edit->setMaximumWidth(90);
    return edit;
}

// A code with its picker button and the name it stands for.
QWidget* pickerRow(QWidget* parent, QLineEdit* code, QPushButton* button, QLabel* name) {
    // Adding the widgets to this layout makes them children of the row, although they were created
    // on the form. The name has the stretch, so it takes the width the code and button leave.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(code);
    layout->addWidget(button);
    layout->addWidget(name, 1);
    return row;
}

}  // namespace

// Builds the widgets first, then the layout, the connections and the lookup lists. The closing
// radio1Click brings the visibility of the profit fields in line with the initial report type.
Tfrmrprv::Tfrmrprv(QWidget* parent) : Form(parent) {
    setObjectName(u"frmrprv"_s);
    setWindowTitle(u"Relação de Produtos Vendidos"_s);
    setKeyPreview(true);
    setEnterAsTab(true);

    maskdatain = makeDateEdit(this, u"maskdatain"_s);
    maskdatafin = makeDateEdit(this, u"maskdatafin"_s);
    Edit3 = codeEdit(this, u"Edit3"_s);
    CheckBox2 = make<QCheckBox>(this, u"CheckBox2"_s, u"Respeitar a data do turno"_s);
    Edit1 = codeEdit(this, u"Edit1"_s);
    BitBtn2 = make<QPushButton>(this, u"BitBtn2"_s, u"..."_s);
    Label10 = make<QLabel>(this, u"Label10"_s);
    Label15 = make<QLabel>(this, u"Label15"_s, u"Deixe o cliente em branco para emitir todos"_s);
    Label15->setStyleSheet(u"color: red"_s);
    dblvendedor = make<LookupBox>(this, u"dblvendedor"_s);
    combo2 = make<LookupBox>(this, u"combo2"_s);
    dblmarca = make<LookupBox>(this, u"dblmarca"_s);
    Edit2 = codeEdit(this, u"Edit2"_s);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"..."_s);
    Label14 = make<QLabel>(this, u"Label14"_s);
    dblgrupo = make<LookupBox>(this, u"dblgrupo"_s);
    dblformas = make<LookupBox>(this, u"dblformas"_s);
    Label16 = make<QLabel>(this, u"Label16"_s, u" ? "_s);
    Label16->setCursor(Qt::WhatsThisCursor);
    Label16->installEventFilter(this);
    // Without a focus policy, a click on a picker does not by itself take the focus out of the
    // code box, so the exit checks in focusMoved are not set off by the click.
    for (QPushButton* picker : {BitBtn1, BitBtn2}) {
        picker->setFocusPolicy(Qt::NoFocus);
        picker->setFixedWidth(32);
    }

    // The captions must stay in the order of the Tipo enum, because btnimprimirClick casts the
    // item index straight to Tipo.
    radio1 = make<RadioGroup>(this, u"radio1"_s, u"Tipo de Relatório"_s,
                              QStringList{u"Analítico"_s, u"Sintético"_s, u"Extrato"_s});
    radio1->setColumns(3);
    radio1->setItemIndex(Sintetico);
    lucroabaixo = make<AmountEdit>(this, u"lucroabaixo"_s);
    lucroabaixo->setDecimals(2);
    lucroabaixo->setMaximumWidth(90);
    setDecimalPoint(*lucroabaixo, DecimalPoint::Comma);
    Label17 = make<QLabel>(this, u"Label17"_s, u"Lucro Abaixo de"_s);
    Label18 = make<QLabel>(this, u"Label18"_s, u"%"_s);
    // Index 0, "Exibir", is what btnimprimirClick tests for when it passes the flag to the
    // analytic report, so the order of the two captions matters.
    radio2 = make<RadioGroup>(this, u"radio2"_s, QString(), QStringList{u"Exibir"_s, u"Não exibir"_s});
    radio2->setColumns(2);
    radio2->setItemIndex(0);

    CheckBox1 = make<QCheckBox>(this, u"CheckBox1"_s, u"Somente com movimentação financeira"_s);
    CheckBox3 = make<QCheckBox>(this, u"CheckBox3"_s, u"Classificar por quantidade vendida"_s);
    CheckBox6 = make<QCheckBox>(this, u"CheckBox6"_s, u"Somente com estoque"_s);
    CheckBox8 = make<QCheckBox>(this, u"CheckBox8"_s, u"Enviar e-mail em Excel"_s);
    CheckBox4 = make<QCheckBox>(this, u"CheckBox4"_s, u"Escrituração"_s);
    CheckBox5 = make<QCheckBox>(this, u"CheckBox5"_s, u"Inclusive Notas Avulsas"_s);
    CheckBox7 = make<QCheckBox>(this, u"CheckBox7"_s, u"Grupos que pagam comissão"_s);

    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    BitBtn3 = make<QPushButton>(this, u"BitBtn3"_s, u"&Bobina"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    Gauge1 = make<QProgressBar>(this, u"Gauge1"_s);
    Gauge1->hide();
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel2 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel1, 1);
    StatusBar1->addWidget(StatusPanel2, 1);
    StatusBar1->setSizeGripEnabled(false);

    // Panel2 belongs to no layout, as it floats over the fields. It therefore needs adjustSize for
    // its size here, a fixed position in eventFilter, and raise to lie above widgets created after
    // it.
    Panel2 = make<QLabel>(this, u"Panel2"_s, hintText);
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setAutoFillBackground(true);
    Panel2->setStyleSheet(u"background: #ffffe1; padding: 6px"_s);
    Panel2->adjustSize();
    Panel2->hide();

    auto* fields = new QWidget(this);
    FieldRows rows(fields);
    rows.row(u"Período de"_s, maskdatain).beside(u"A"_s, maskdatafin);
    rows.row(u"Turno"_s, Edit3).beside({}, CheckBox2);
    rows.row(u"Cliente"_s, pickerRow(fields, Edit1, BitBtn2, Label10));
    rows.row({}, Label15);
    rows.row(u"Vendedor"_s, dblvendedor);
    rows.row(u"Empresa"_s, combo2);
    rows.row(u"Marca"_s, dblmarca);
    rows.row(u"Produto"_s, pickerRow(fields, Edit2, BitBtn1, Label14));
    rows.row(u"Grupo"_s, dblgrupo);
    rows.row(u"Forma Pag."_s, dblformas).beside({}, Label16);
    rows.wide(radio1);
    auto* threshold = new QWidget(fields);
    auto* thresholdRow = new QHBoxLayout(threshold);
    thresholdRow->setContentsMargins(0, 0, 0, 0);
    thresholdRow->addWidget(Label17);
    thresholdRow->addWidget(lucroabaixo);
    thresholdRow->addWidget(Label18);
    thresholdRow->addWidget(radio2);
    thresholdRow->addStretch();
    rows.wide(threshold);
    auto* checks = new QWidget(fields);
    auto* checkColumns = new QHBoxLayout(checks);
    checkColumns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QCheckBox* box : {CheckBox1, CheckBox3, CheckBox6, CheckBox8}) left->addWidget(box);
    for (QCheckBox* box : {CheckBox4, CheckBox5, CheckBox7}) right->addWidget(box);
    right->addStretch();
    checkColumns->addLayout(left);
    checkColumns->addLayout(right);
    rows.wide(checks);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnimprimir);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(Gauge1, 1);
    buttons->addStretch();
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    setTabOrder(CheckBox7, btnimprimir);
    setTabOrder(btnimprimir, BitBtn3);
    setTabOrder(BitBtn3, btnsair);
    Panel2->raise();

    // focusChanged reports focus moves in the whole application, so focusMoved has to compare the
    // widgets with its own before acting.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmrprv::focusMoved);
    connect(radio1, &RadioGroup::itemChosen, this, &Tfrmrprv::radio1Click);
    connect(CheckBox8, &QCheckBox::clicked, this, &Tfrmrprv::CheckBox8Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Tfrmrprv::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tfrmrprv::BitBtn2Click);
    connect(btnimprimir, &QPushButton::clicked, this, &Tfrmrprv::btnimprimirClick);
    connect(BitBtn3, &QPushButton::clicked, this, &Tfrmrprv::BitBtn3Click);
    connect(btnsair, &QPushButton::clicked, this, &Form::close);
    for (LookupBox* box : {dblvendedor, dblmarca, dblgrupo, combo2}) {
        connect(box, &LookupBox::entered, this, [this] { StatusPanel2->setText(allHint); });
        connect(box, &LookupBox::left, this, [this] { StatusPanel2->clear(); });
    }
    // Entering the company box drops the earlier choice, so a company has to be picked again on
    // each visit. Without one, heading() names the first company and adds " - Todas".
    connect(combo2, &LookupBox::entered, combo2, &LookupBox::clearChoice);
    // QComboBox emits activated for a choice by the user, not for a change made in code, so
    // clearing or filling the box does not move tblempresa.
    connect(combo2, &QComboBox::activated, this, [this] {
        if (combo2->key()) dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, *combo2->key());
    });

    if (!dmvend->tblempresa->isActive()) dmvend->tblempresa->open();
    dblvendedor->fill(*dmvend->tblvendedor, u"FUN_CODIGO"_s, u"FUN_NOME"_s);
    combo2->fill(*dmvend->tblempresa, u"EMP_EMPRESA"_s, u"EMP_DESCRICAO"_s);
    dblgrupo->fill(*dmvend->tblgrupo, u"CODIGO"_s, u"NOME"_s);
    dblformas->fill(*dmvend->tblformas, u"FPG_CODIGO"_s, u"FPG_DESCRICAO"_s);
    // A dataset of its own for the brands, on the connection shared with the data module. It is
    // filled in FormShow rather than here, so each showing lists the brands then in use.
    tblmarca = std::make_unique<Dataset>(dmvend->zcon.get());
    tblmarca->setObjectName(u"tblmarca"_s);
    tblmarca->setSql(u"select distinct marca from produtos where marca is not null and marca <> '' order by marca"_s);
    radio1Click();
    resize(760, 640);
}

// Defined here because the header only forward-declares Dataset, and the unique_ptr needs the
// complete type to delete tblmarca.
Tfrmrprv::~Tfrmrprv() = default;

void Tfrmrprv::FormShow() {
    // Closed before the fill so that brands added since the last showing are read too.
    tblmarca->close();
    dblmarca->fill(*tblmarca, u"MARCA"_s, u"MARCA"_s);
    CheckBox1->setChecked(gMovf == u"S");
    // The touch layout starts with the statement and the Excel box set, the combination that leads
    // to sendWorkbook. CheckBox3 is set here as well because a programmatic setChecked does not
    // emit clicked, so CheckBox8Click does not run. For a user who is not privileged,
    // btnimprimirClick still switches to Sintetico.
    if (gTipoTela == u"TOUCH") {
        CheckBox8->setChecked(true);
        CheckBox3->setChecked(true);
        radio1->setItemIndex(Extrato);
        radio1Click();
    }
}

// Tag decides what an activation means. With 1 the chosen client's code is taken over, with 2
// nothing is touched, and otherwise the period, salesperson, brand and client are emptied for a
// new report. A new picker has to set Tag before it opens, or coming back from it would wipe those
// entries.
void Tfrmrprv::FormActivate() {
    if (Tag == 1) {  // back from the client picker
        Edit1->setText(QString::number(CodigoSelecionado));
        Tag = 0;
        Edit1->setFocus();
        return;
    }
    if (Tag == 2) {  // back from the product picker, which BitBtn1Click takes
        return;
    }
    dmvend->tblempresa->first();
    clearDate(maskdatain);
    clearDate(maskdatafin);
    dblvendedor->clearChoice();
    dblmarca->clearChoice();
    Edit1->clear();
    Label10->clear();
    Label14->clear();
    maskdatain->setFocus();
}

// F5 opens the picker of whichever code box has the focus. Escape is reported as not handled
// without asking Form::FormKeyDown, so the base form's own treatment of the key is bypassed.
bool Tfrmrprv::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_F5 && Edit1->hasFocus()) {
        BitBtn2Click();
        return true;
    }
    if (event.key() == Qt::Key_F5 && Edit2->hasFocus()) {
        BitBtn1Click();
        return true;
    }
    if (event.key() == Qt::Key_Escape) return false;
    return Form::FormKeyDown(event);
}

// Stands in for exit events. The client is checked only when the focus goes on to the salesperson
// box, the product on a move to anything but its picker. The to widget is null when the focus
// leaves the application, which also counts as leaving Edit2. The parent test covers the buttons
// inside radio1, since they hold the focus rather than the group.
void Tfrmrprv::focusMoved(QWidget* from, QWidget* to) {
    if (from == Edit1 && to == dblvendedor) Edit1Exit();
    if (from == Edit2 && to != BitBtn1) Edit2Exit();
    if (from == radio1 || (from && from->parent() == radio1)) radio1Click();
}

// Shows the payment form hint while the mouse is over Label16. The event is still handed to the
// base class, so the label goes on behaving normally.
bool Tfrmrprv::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label16 && event->type() == QEvent::Enter) {
        Panel2->move(24, 312);
        Panel2->show();
        Panel2->raise();
    } else if (watched == Label16 && event->type() == QEvent::Leave) {
        Panel2->hide();
    }
    return Form::eventFilter(watched, event);
}

void Tfrmrprv::Edit1Exit() { checkClient(Edit1, Label10); }

// An empty box or 0 means no particular product and returns before the query. For an unknown code
// the focus goes back to Edit2 after the message, so the user can correct or empty it.
void Tfrmrprv::Edit2Exit() {
    const std::optional<int> code = typedNumber(Edit2);
    if (!code || *code <= 0) return;
    const QVariant description =
        dmvend->juxdados->value(u"select descricao from produtos where pro_codigo = :pro"_s, {{u"pro"_s, *code}});
    if (description.isValid()) {
        Label14->setText(description.toString());
        return;
    }
    dialogs().error(u"Produto não encontrado!"_s, u"Atenção!"_s);
    Edit2->setFocus();
}

// The profit threshold and the "Exibir" choice are passed to the analytic report alone, so they
// are hidden for the other types.
void Tfrmrprv::radio1Click() {
    const bool analytic = radio1->itemIndex() == Analitico;
    for (QWidget* w : std::initializer_list<QWidget*>{lucroabaixo, Label17, Label18, radio2}) w->setVisible(analytic);
}

// Ticking the Excel box also turns on the order by quantity. Unticking it leaves that order as it
// is.
void Tfrmrprv::CheckBox8Click() {
    if (CheckBox8->isChecked()) CheckBox3->setChecked(true);
}

void Tfrmrprv::BitBtn1Click() {
    // Tag stays 2 while the picker is open, so that an activation of this form leaves the filters
    // alone. The choice is read from TextoSelecionado once openScreen has returned.
    Tag = 2;
    openScreen(u"Tfrmcpro"_s, this);
    Tag = 0;
    Edit2->setText(TextoSelecionado);
    Edit2->setFocus();
}

void Tfrmrprv::BitBtn2Click() {
    Tag = 1;
    // Unlike the product picker, the result is taken later, by FormActivate, so Tag must stay 1
    // when the screen opens. If it does not open, Tag goes back to 0; otherwise the next
    // activation would put an old CodigoSelecionado into Edit1.
    if (!openScreen(u"Tfrmccli"_s, this)) Tag = 0;
}

// Answers false when the menu or its user control does not exist, so the restricted output is the
// default.
bool Tfrmrprv::privileged() {
    return frmmenu && frmmenu->UserControl2 && frmmenu->UserControl2->currentUser().privileged;
}

// Client and product use 0 for an empty box, while the shift and the lookup keys stay optional and
// keep "nothing chosen" apart from a value. The brand goes by its text, which is also its key in
// the list.
ProductsSoldFilter Tfrmrprv::filter() const {
    ProductsSoldFilter f;
    f.from = typedDate(maskdatain);
    f.to = typedDate(maskdatafin);
    f.shift = typedNumber(Edit3);
    f.shiftDate = CheckBox2->isChecked();
    f.client = typedNumber(Edit1).value_or(0);
    f.salesperson = dblvendedor->key();
    f.company = combo2->key();
    f.group = dblgrupo->key();
    f.paymentForm = dblformas->key();
    f.brand = dblmarca->text();
    f.product = typedNumber(Edit2).value_or(0);
    f.financialOnly = CheckBox1->isChecked();
    f.byQuantity = CheckBox3->isChecked();
    f.withStock = CheckBox6->isChecked();
    f.fiscalOnly = CheckBox4->isChecked();
    f.looseInvoices = CheckBox5->isChecked();
    f.commissionGroups = CheckBox7->isChecked();
    return f;
}

// Besides building the texts, this moves tblempresa to the chosen company, or to the first one
// when none is chosen or found. A first company called "Loja" then gives "Loja - Todas".
// sendWorkbook takes address, e-mail and mail route from that same row, so nothing may move the
// cursor in between.
ProductsSoldHeading Tfrmrprv::heading() {
    Dataset& companies = *dmvend->tblempresa;
    ProductsSoldHeading h;
    if (combo2->key() && companies.locate(u"EMP_EMPRESA"_s, *combo2->key())) {
        h.company = companies.fieldByName(u"EMP_DESCRICAO"_s).asString();
    } else {
        companies.first();
        h.company = companies.fieldByName(u"EMP_DESCRICAO"_s).asString() + u" - Todas"_s;
    }
    h.fantasia = companies.fieldByName(u"EMP_FANTASIA"_s).asString();
    h.from = typedDate(maskdatain);
    h.to = typedDate(maskdatafin);
    h.brand = dblmarca->text();
    h.salesperson = dblvendedor->text();
    h.clientTyped = !Edit1->text().isEmpty();
    const Dataset& clients = *dmvend->tblcliente;
    // The client name stays empty when nothing is typed or when the client table is closed or has
    // no rows.
    if (h.clientTyped && clients.isActive() && !clients.isEmpty())
        h.clientName = clients.fieldByName(u"CLI_NOME"_s).asString();
    h.now = shopNow();
    return h;
}

void Tfrmrprv::btnimprimirClick() {
    if (!periodTyped(maskdatain, maskdatafin)) return;
    const ProductsSoldHeading h = heading();
    // The type is forced before tipo is read, so the query, the output and the radio group on
    // screen all agree on Sintetico for a user without the privilege.
    if (!privileged()) radio1->setItemIndex(Sintetico);
    radio1Click();
    const Tipo tipo = Tipo(radio1->itemIndex());
    const ProductsSoldKind kind = tipo == Analitico   ? ProductsSoldKind::Analitico
                                  : tipo == Sintetico ? ProductsSoldKind::Sintetico
                                                      : ProductsSoldKind::Extrato;
    // Declared outside the block so the rows outlive it, while the wait cursor ends with the query
    // and does not hang over the preview or the dialogs.
    ResultSet rows;
    {
        WaitCursor busy;
        const Statement selection = productsSoldSelection(kind, filter());
        rows = dmvend->juxdados->query(selection.sql, selection.params);
    }
    if (tipo == Analitico) {
        Tag = 0;
        // Tests the number and not the text: a typed 0 makes clientTyped true in the heading, yet
        // the analytic report gets an empty client name.
        const QString client = typedNumber(Edit1).value_or(0) != 0 ? h.clientName.trimmed() : QString();
        TQRMDprv report({client, h.salesperson.trimmed(), h.brand.trimmed(), h.company, h.from, h.to, h.now}, rows,
                        lucroabaixo->amount(), radio2->itemIndex() == 0);
        ReportPreview preview(report.pages());
        preview.resize(800, 600);
        preview.showModal();
        return;
    }
    // The Excel box counts for the statement only. With Sintetico it is ignored and the text
    // report is printed.
    if (tipo == Extrato && CheckBox8->isChecked()) {
        sendWorkbook(rows);
        return;
    }
    printText(tipo, rows, h);
}

// Called for Sintetico and Extrato, since the analytic type has returned by then. The privilege is
// passed on to the Sintetico print, the order by quantity to the statement.
void Tfrmrprv::printText(Tipo tipo, const ResultSet& rows, const ProductsSoldHeading& h) {
    TextReport report = productsSoldTextReport();
    if (tipo == Sintetico) printSintetico(report, h, rows, privileged());
    else printExtrato(report, h, rows, CheckBox3->isChecked());
    sendTextReport(report, u"Produtos Vendidos"_s);
}

// Writes the workbook first and composes the mail afterwards, so a failed write returns before
// anything is sent. Expects heading() to have placed tblempresa on the right company.
void Tfrmrprv::sendWorkbook(const ResultSet& rows) {
    const Dataset& company = *dmvend->tblempresa;
    const WorkbookHeading heading{company.fieldByName(u"EMP_DESCRICAO"_s).asString(),
                                  company.fieldByName(u"EMP_ENDERECO"_s).asString(), typedDate(maskdatain),
                                  typedDate(maskdatafin)};
    const QList<WorkbookRow> memtb1 = workbookRows(rows);
    const QString folder = QDir(gPastaSistema).filePath(u"exporta"_s);
    // mkpath creates missing parent folders as well and succeeds if the folder is already there.
    QDir().mkpath(folder);
    const QString file = workbookFileName(folder, shopNow());
    try {
        // With 40 rows the range is 0 to 40, and the callback for row 39 fills the bar. An empty
        // result gives 0 to 0, which Qt draws as a busy indicator.
        Gauge1->setRange(0, int(memtb1.size()));
        Gauge1->setValue(0);
        Gauge1->show();
        writeProductsWorkbook(file, heading, memtb1, [this](int row) { Gauge1->setValue(row + 1); });
        Gauge1->setValue(0);
        Gauge1->hide();
    } catch (const std::exception& e) {
        Gauge1->hide();
        dialogs().error(QString::fromUtf8(e.what()));
        return;
    }
    const MailMessage mail =
        productsMail(company.fieldByName(u"EMP_EMAIL"_s).asString(), gPastaSistema, heading, file);
    // The workbook stays in its folder whatever becomes of the mail.
    const QString where = u"A planilha está em "_s + QDir::toNativeSeparators(file);
    StatusPanel1->setText(u"Enviando ..."_s);
    // The value "O" hands the message to the mail client and is tested before the recipient, so a
    // missing address does not stop this route. The direct route needs one and otherwise tells the
    // user where to enter it. Error texts shown here end with the path of the workbook, so it can
    // still be sent by hand.
    if (company.fieldByName(u"EMP_LOTES"_s).asString() == u"O") {
        try {
            WaitCursor busy;
            openInMailClient(mail);
        } catch (const std::exception& e) {
            dialogs().error(QString::fromUtf8(e.what()) + u'\n' + where);
        }
    } else if (mail.to.isEmpty()) {
        dialogs().error(u"O e-mail não foi enviado!\nFalta o destinatário: escreva o e-mail na primeira linha do "
                        "arquivo destvendas.txt, na pasta do programa.\n"_s +
                        where);
    } else {
        sendCompanyMail(company.fieldByName(u"EMP_EMPRESA"_s).asInteger(), mail, where);
    }
    StatusPanel1->clear();
}

// Uses the same filters as the other prints but its own selection kind, whatever radio1 says. The
// query runs before the question, so answering no simply drops the rows.
void Tfrmrprv::BitBtn3Click() {
    if (!periodTyped(maskdatain, maskdatafin)) return;
    const ProductsSoldHeading h = heading();
    const Statement selection = productsSoldSelection(ProductsSoldKind::Bobina, filter());
    const ResultSet rows = dmvend->juxdados->query(selection.sql, selection.params);
    if (dialogs().ask(u"Deseja emitir o relatório em bobina?"_s, u"Impressão"_s, DialogButtons::YesNo,
                      DialogIcon::Question) != Answer::Yes)
        return;
    // gCompacta decides how the roll starts. The content is written completely before send
    // addresses the device, and a failure in sending ends in a message with the filters still in
    // place for another try.
    ReceiptRoll roll(rollStartByCompacta(gCompacta));
    writeProductsSoldRoll(roll, h, rows);
    try {
        roll.send(programPorts(), gBobina);
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}
