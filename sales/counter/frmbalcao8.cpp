/*
 * Runs a counter sale in which moving the focus drives the entry: focusChanged calls the exit
 * handler of the control left and the enter handler of the one reached. The first product typed
 * makes editbarExit open a document through IniciaDocumento; BuscaItem then finds the product,
 * prepareItem puts a row in edit or insert, and the quantity and price handlers compute the amount
 * GravaItem posts. These steps share the row in items() and flags such as Tag, PesarItem,
 * gQtdVenda and entryPending_, so a flag must be set before the focus moves. The document is held
 * for this terminal, and giving it up or leaving it checks that hold first and releases it
 * afterwards.
 */
#include "sales/counter/frmbalcao8.h"

#include "app/datamodule.h"
#include "app/formrights.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/menurules.h"
#include "app/settings.h"
#include "app/textreportoutput.h"
#include "app/typedamountfield.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/zedubal.h"
#include "platform/security/usercontrol.h"
#include "platform/settings/inifile.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/panelkeys.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterclosing.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/counterholds.h"
#include "sales/counter/countershift.h"
#include "sales/counter/paymentpanel.h"
#include "sales/counter/weighingdocument.h"
#include "sales/counter/counterrules.h"
#include "sales/counter/itemrules.h"
#include "sales/counter/scaleconfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Some statements below write emp_codigo = 1 as a literal, so a change to this constant alone
// would leave them on the old company.
constexpr int Company = 1;

QString groupedMoney(Currency value) { return formatFloat(u"#,###,##0.00", value); }

QLabel* caption(QWidget* parent, const QString& text, const QRect& where) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    return label;
}

QFont sized(QFont font, int points, bool bold = true) {
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// The frame comes back hidden, so a panel stays out of sight until a handler shows it. The filled
// background covers the entry fields it is laid over.
QFrame* panel(QWidget* parent, const QString& name, const QRect& where) {
    auto* frame = make<QFrame>(parent, name);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    frame->setGeometry(where);
    frame->hide();
    return frame;
}

}  // namespace

// The datasets and data sources come before the builders because the bound fields and the grid
// take dtsitens when they are created.
Tfrmbalcao8::Tfrmbalcao8(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Vendas no Balcão"_s);
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(1180, 725);
    setKeyPreview(true);
    setEnterAsTab(true);
    if (frmmenu) userControl = frmmenu->UserControl2;
    // Its own rights component: what the operator may not use stays in sight, disabled.
    make<UCControls>(this, u"UCControls1"_s);
    dtsitens = new DataSource(dmvend->tblitensorca, this);
    tblformas = make<Dataset>(this, u"tblformas"_s, dmvend->juxdados.get());
    tblformas->setSql(u"select FORMAPG.*, BAN_CODIGO from FORMAPG LEFT JOIN CATEGORIA ON CODIGO = FPG_CATEG"_s);
    dts = new DataSource(tblformas, this);
    ZEDuBAL1 = make<TZEDuBAL>(this, u"ZEDuBAL1"_s);
    ZEDuBAL2 = make<TZEDuBAL>(this, u"ZEDuBAL2"_s);
    connect(ZEDuBAL1, &TZEDuBAL::LePeso, this, &Tfrmbalcao8::ZEDuBAL1LePeso);
    connect(ZEDuBAL2, &TZEDuBAL::LePeso, this, &Tfrmbalcao8::ZEDuBAL2LePeso);
    weighingTimer_ = new QTimer(this);
    // One reading per tick. PesoLido is filled by the LePeso handlers, not here. A reading of
    // 0.350 goes into the row's quantity and ends the weighing; with no positive weight yet the
    // timer goes on; a cancelled weighing ends without writing a quantity.
    connectHandler(weighingTimer_, &QTimer::timeout, this, [this] {
        ZEDuBAL1->readWeight(ZEDuBAL1->interval());
        if (PesoLido > Currency()) dmvend->tblitensorca->fieldByName(u"ITE_QUANTIDADE"_s).setValue(PesoLido);
        if (PesoLido > Currency() || weighingCancelled_) finishWeighing();
    });
    Timer1 = make<QTimer>(this, u"Timer1"_s);
    Timer1->setInterval(1000);
    connectHandler(Timer1, &QTimer::timeout, this, &Tfrmbalcao8::Timer1Timer);
    buildControls();
    buildScalePanel();
    // Connected after both builders, so that the first focus change already finds the controls it
    // is compared with.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmbalcao8::focusChanged);
}

// The children go in ~QWidget, after this class: no focus handler may run then.
Tfrmbalcao8::~Tfrmbalcao8() { disconnect(qApp, nullptr, this, nullptr); }

void Tfrmbalcao8::buildControls() {
    const QFont base = font();
    Panel3 = make<QLabel>(this, u"Panel3"_s, u"Vendas"_s);
    Panel3->setGeometry(0, 0, 1180, 48);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setFont(sized(base, 20));
    Panel3->setAutoFillBackground(true);
    Panel3->setStyleSheet(u"background: #1f4e79; color: white;"_s);

    caption(this, u"Operador"_s, {10, 56, 200, 20});
    label1 = make<QLabel>(this, u"label1"_s);
    label1->setGeometry(10, 76, 700, 24);
    label1->setFont(sized(base, 11));
    caption(this, u"Total a Pagar"_s, {780, 52, 390, 20})->setAlignment(Qt::AlignRight);
    label40 = make<QLabel>(this, u"label40"_s, u"0,00"_s);
    label40->setGeometry(780, 70, 390, 46);
    label40->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label40->setFont(sized(base, 28));

    const QFont entry = sized(base, 14);
    // Ties each entry field to a column of the current item row. What the operator types is
    // therefore read back through typedQuantity and typedUnitPrice from the dataset, not from the
    // text of the control.
    const auto field = [&](const QString& name, const QString& title, const QString& column, int x, int width) {
        QLabel* label = caption(this, title, {x, 118, width, 20});
        auto* edit = make<DBEdit>(this, name, dtsitens, column);
        label->setBuddy(edit);
        edit->setGeometry(x, 138, width, 36);
        edit->setFont(entry);
        setDecimalPoint(*edit, DecimalPoint::Comma);
        return edit;
    };
    caption(this, u"Produto"_s, {10, 118, 360, 20});
    editbar = make<QLineEdit>(this, u"editbar"_s);
    editbar->setGeometry(10, 138, 360, 36);
    editbar->setFont(entry);
    setDecimalPoint(*editbar, DecimalPoint::Comma);
    dbeqtd = field(u"dbeqtd"_s, u"Quantidade"_s, u"ITE_QUANTIDADE"_s, 380, 130);
    dbeunit = field(u"dbeunit"_s, u"Unitário"_s, u"ITE_UNITARIO"_s, 520, 130);
    DBEdit1 = field(u"DBEdit1"_s, u"% Desc"_s, u"ITE_PERDESC"_s, 660, 90);
    DBEdit2 = field(u"DBEdit2"_s, u"Desconto"_s, u"ITE_DESCONTO"_s, 760, 110);
    dbetot = field(u"dbetot"_s, u"Total"_s, u"ITE_TOTAL"_s, 880, 150);
    // Qt skips disabled widgets in the tab order, so enabling or disabling these two fields
    // decides which handler runs next. The entry handlers switch them on when a price or a total
    // has to be visited.
    dbeunit->setEnabled(false);
    dbetot->setEnabled(false);
    caption(this, u"Qtd."_s, {1040, 118, 50, 20});
    Label23 = make<QLabel>(this, u"Label23"_s);
    Label23->setGeometry(1040, 138, 50, 36);
    Label23->setFont(entry);
    caption(this, u"Pedido"_s, {1095, 118, 80, 20});
    st = make<QLabel>(this, u"st"_s);
    st->setGeometry(1095, 138, 80, 36);
    st->setFont(entry);

    dbgitens = make<DBGrid>(this, u"dbgitens"_s, dtsitens);
    dbgitens->setGeometry(10, 184, 860, 404);
    dbgitens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgitens->verticalHeader()->setDefaultSectionSize(22);
    dbgitens->setColumns({{u"PRO_CODIGO"_s, u"Código"_s, 80},
                          {u"PRO_DESCRICAO"_s, u"Descrição"_s, 380},
                          {u"ITE_QUANTIDADE"_s, u"Quant."_s, 90},
                          {u"ITE_UNITARIO"_s, u"Unit."_s, 90},
                          {u"ITE_DESCONTO"_s, u"Desc"_s, 80},
                          {u"ITE_TOTAL"_s, u"Total"_s, 100}});
    // The grid stays disabled until IniciaDocumento enables it, and editbarEnter disables it again
    // when no document is open.
    dbgitens->setEnabled(false);
    dbgitens->installEventFilter(this);
    connectHandler(dbgitens, &QAbstractItemView::doubleClicked, this, &Tfrmbalcao8::dbgitensDblClick);

    const QFont totals = sized(base, 16);
    int y = 184;
    // Each call stacks one caption and one value and moves y down by 62: 20 for the caption, 34
    // for the value and 8 of gap. The five calls start at 184, 246, 308, 370 and 432, which leaves
    // stcusto at 494.
    const auto total = [&](const QString& name, const QString& title, const QString& text) {
        caption(this, title, {880, y, 290, 20});
        auto* value = make<QLabel>(this, name, text);
        value->setGeometry(880, y + 20, 290, 34);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFont(totals);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        y += 62;
        return value;
    };
    lbltotal = total(u"lbltotal"_s, u"Total dos Produtos"_s, u"0,00 "_s);
    lbldesc = total(u"lbldesc"_s, u"Desconto no Total"_s, u"0,00 "_s);
    lblrecebido = total(u"lblrecebido"_s, u"Total Recebido"_s, u"0,00 "_s);
    lbltroco = total(u"lbltroco"_s, u"Troco"_s, u"0,00 "_s);
    lblitens = total(u"lblitens"_s, u"Total de Itens"_s, u"000"_s);
    stcusto = make<QLabel>(this, u"stcusto"_s);
    stcusto->setGeometry(880, y, 290, 24);
    stcusto->setAlignment(Qt::AlignRight);
    stcusto->hide();

    Edit5 = make<QLineEdit>(this, u"Edit5"_s);
    Edit5->setGeometry(10, 596, 700, 28);
    Edit5->setReadOnly(true);
    Edit5->setFocusPolicy(Qt::NoFocus);
    saldo1 = make<QLabel>(this, u"saldo1"_s);
    saldo1->setGeometry(720, 596, 150, 28);
    saldo1->hide();
    saldo1->installEventFilter(this);
    CheckBox1 = make<QCheckBox>(this, u"CheckBox1"_s, u"Orçamento"_s);
    CheckBox1->setGeometry(880, 596, 200, 28);
    CheckBox1->setFocusPolicy(Qt::NoFocus);
    int x = 10;
    for (const QString& key :
         {u"F2   - Pesq. Cliente"_s, u"F5   - Procura Prod."_s, u"F9   - Concluir "_s, u"F11 - Finalizar "_s}) {
        caption(this, key, {x, 630, 200, 24})->setFont(sized(base, 11));
        x += 210;
    }

    jvpanel1 = make<QFrame>(this, u"jvpanel1"_s);
    jvpanel1->setGeometry(0, 660, 1180, 65);
    jvpanel1->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(jvpanel1);
    const auto button = [&](const QString& name, const QString& text) {
        auto* b = make<QPushButton>(jvpanel1, name, text);
        b->setMinimumSize(130, 40);
        // With NoFocus a click leaves the focus in the field being typed, so the click itself does
        // not run that field's exit handler.
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
        return b;
    };
    BitBtn2 = button(u"BitBtn2"_s, u"&Desistir"_s);
    btnprocurar = button(u"btnprocurar"_s, u"&Procurar"_s);
    BitBtn1 = button(u"BitBtn1"_s, u"&Caixa"_s);
    BitBtn301 = button(u"BitBtn301"_s, u"&Recebimentos"_s);
    BitBtn3 = button(u"BitBtn3"_s, u"&Gaveta"_s);
    btnsair = button(u"btnsair"_s, u"&Sair"_s);
    bar->addStretch();
    lblbal = make<QLabel>(jvpanel1, u"lblbal"_s);
    lblbal->setMinimumWidth(40);
    lblbal->setFont(sized(base, 12));
    lblbal->installEventFilter(this);
    bar->addWidget(lblbal);
    connectHandler(BitBtn2, &QPushButton::clicked, this, &Tfrmbalcao8::BitBtn2Click);
    connectHandler(btnsair, &QPushButton::clicked, this, &Tfrmbalcao8::btnsairClick);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmbalcao8::BitBtn1Click);
    connectHandler(BitBtn301, &QPushButton::clicked, this, &Tfrmbalcao8::BitBtn301Click);
    connectHandler(btnprocurar, &QPushButton::clicked, this, &Tfrmbalcao8::btnprocurarClick);
    connectHandler(BitBtn3, &QPushButton::clicked, this, &Tfrmbalcao8::BitBtn3Click);

    stbal = make<QLabel>(this, u"stbal"_s, u"Coloque o produto sobre a balança"_s);
    stbal->setGeometry(256, 288, 620, 100);
    stbal->setWordWrap(true);
    stbal->setAlignment(Qt::AlignCenter);
    stbal->setFont(sized(base, 18));
    stbal->setAutoFillBackground(true);
    stbal->setFrameShape(QFrame::Box);
    stbal->hide();

    // A hidden holder for the amount to pay. refreshTotals stores the total less the discount here
    // and takes the text of label40 from it.
    CurrencyEdit1 = make<AmountEdit>(this, u"CurrencyEdit1"_s);
    CurrencyEdit1->hide();
    buildPaymentPanel();
    buildInstalmentPanel();

    const auto passwordPanel = [&](const QString& name, const QString& editName, const QRect& where) {
        QFrame* frame = panel(this, name, where);
        auto* row = new QHBoxLayout(frame);
        row->addWidget(new QLabel(u"Senha"_s, frame));
        auto* edit = make<QLineEdit>(frame, editName);
        edit->setEchoMode(QLineEdit::Password);
        // The filter lets eventFilter take Enter in a password field for the password check,
        // before the form can treat it as a move to the next control.
        edit->installEventFilter(this);
        row->addWidget(edit, 1);
        return std::pair{frame, edit};
    };
    std::tie(Panel10, Edit10) = passwordPanel(u"Panel10"_s, u"Edit10"_s, {213, 520, 320, 60});
    std::tie(Panel1, Edit1) = passwordPanel(u"Panel1"_s, u"Edit1"_s, {430, 330, 320, 60});
    keepButtonKeysInPanels(this, {Panel5, Panel2, Panel1});

    // textEdited is emitted for the operator's typing and not for setText. With textChanged, the
    // setText calls in procuraProduto and BuscaItem would run editbarChange as well and could open
    // the lookup again.
    connect(editbar, &QLineEdit::textEdited, this, [this] {
        dispatchReportingErrors([this] {
            editbarChange();
            return true;
        });
    });
    setTabOrder(editbar, dbeqtd);
    setTabOrder(dbeqtd, dbeunit);
    setTabOrder(dbeunit, DBEdit1);
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, dbetot);
    setTabOrder(dbetot, dbgitens);
}

// Apart from the port, the choices are saved and restored by their position in the list, so
// reordering one of these lists would change the meaning of settings already stored. The port is
// kept as text.
void Tfrmbalcao8::buildScalePanel() {
    Panel7 = panel(this, u"Panel7"_s, {319, 129, 520, 330});
    auto* layout = new QVBoxLayout(Panel7);
    auto* title = new QLabel(u"Configurações da Balança"_s, Panel7);
    title->setFont(sized(font(), 12));
    layout->addWidget(title);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto list = [&](const QString& name, const QString& label, const QStringList& items) {
        auto* combo = make<QComboBox>(Panel7, name);
        combo->addItems(items);
        form->addRow(label, combo);
        return combo;
    };
    cmbBalanca = list(u"cmbBalanca"_s, u"Balança"_s, scaleModels());
    cmbPortaSerial = list(u"cmbPortaSerial"_s, u"Porta Serial"_s,
                          {u"COM1"_s, u"COM2"_s, u"COM3"_s, u"COM4"_s, u"COM5"_s, u"COM6"_s, u"COM7"_s, u"COM8"_s});
    // A port outside COM1 to COM8 can be typed, since applyScaleConfig and BitBtn5Click handle the
    // port by its text and not by its index.
    cmbPortaSerial->setEditable(true);
    cmbBaudRate = list(u"cmbBaudRate"_s, u"Baud rate"_s, scaleBaudRates());
    cmbDataBits = list(u"cmbDataBits"_s, u"Data Bits"_s, scaleDataBits());
    cmbParity = list(u"cmbParity"_s, u"Parity"_s, scaleParities());
    cmbStopBits = list(u"cmbStopBits"_s, u"Stop Bits"_s, scaleStopBits());
    cmbHandShaking = list(u"cmbHandShaking"_s, u"Handshaking"_s, scaleHandshakings());
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    BitBtn5 = make<QPushButton>(Panel7, u"BitBtn5"_s, u"Gravar"_s);
    BitBtn6 = make<QPushButton>(Panel7, u"BitBtn6"_s, u"Desistir"_s);
    buttons->addStretch();
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn6);
    connectHandler(BitBtn5, &QPushButton::clicked, this, &Tfrmbalcao8::BitBtn5Click);
    connectHandler(BitBtn6, &QPushButton::clicked, this, &Tfrmbalcao8::BitBtn6Click);
}

// ---- Helpers --------------------------------------------------------------

Dataset& Tfrmbalcao8::items() const { return *dmvend->tblitensorca; }
Dataset& Tfrmbalcao8::product() const { return *dmvend->tblproduto; }
QString Tfrmbalcao8::productText(const QString& column) const { return product().fieldByName(column).asString(); }
// The open flag is separate from NumeroOrcamento, which can still hold a number while the flag is
// 0. That is why abandonDocument tests both before it removes a document.
bool Tfrmbalcao8::documentOpen() const { return DocumentoAberto == 1; }
bool Tfrmbalcao8::hasFocus(QWidget* control) const { return QApplication::focusWidget() == control; }
bool Tfrmbalcao8::panelsVisible() const { return Panel5->isVisible() || Panel2->isVisible(); }
// The running timer is itself the weighing state. Stopping it anywhere ends the weighing for all
// code that asks here.
bool Tfrmbalcao8::weighing() const { return weighingTimer_->isActive(); }

// Gives zero while the item dataset is closed, so callers can treat a missing row like an empty
// quantity without testing for it first.
Currency Tfrmbalcao8::typedQuantity() const {
    return items().isActive() ? items().fieldByName(u"ITE_QUANTIDADE"_s).asCurrency() : Currency();
}
Currency Tfrmbalcao8::typedUnitPrice() const {
    return items().isActive() ? items().fieldByName(u"ITE_UNITARIO"_s).asCurrency() : Currency();
}

// Enter and exit handlers run as the focus moves between the screen's own
// controls; a dialog or picker taking the focus for a while runs none.
void Tfrmbalcao8::focusChanged(QWidget*, QWidget* now) {
    // lastFocus_ keeps the control that had the focus before a dialog opened. When the dialog
    // closes and the focus returns there, now equals lastFocus_ and neither an exit nor an enter
    // handler runs.
    if (!now || !isAncestorOf(now) || now == lastFocus_) return;
    // Updated before the handlers run, because they may call setFocus and so come back into this
    // method. The inner call must already see the new control as the last one, or it would run the
    // same exit handler a second time.
    QWidget* old = std::exchange(lastFocus_, now);
    dispatchReportingErrors([&] {
        if (old == editbar) editbarExit();
        else if (old == dbeqtd) dbeqtdExit();
        else if (old == dbeunit) dbeunitExit();
        else if (old == DBEdit1) DBEdit1Exit();
        else if (old == dbetot) dbetotExit();
        else if (old == Edit10) Edit10Exit();
        else if (old == Edit1) Edit1Exit();
        else paymentExit(old, now);
        // An exit handler may have sent the focus elsewhere already.
        if (!now || QApplication::focusWidget() != now) return true;
        // Reached when the exit handler left the focus on the control the operator was going to.
        // If it moved the focus, the inner call has dealt with the control that has it now, and
        // entering this one would act on a field already left.
        if (now == editbar) editbarEnter();
        else if (now == dbeqtd) dbeqtdEnter();
        else if (now == dbeunit) dbeunitEnter();
        else if (now == dbetot) dbetotEnter();
        else if (now == dbgitens) dbgitensEnter();
        else if (now == Edit10) Edit10Enter();
        else if (now == Edit1) Edit1Enter();
        else paymentEnter(now);
        return true;
    });
}

bool Tfrmbalcao8::eventFilter(QObject* watched, QEvent* event) {
    // These labels offer no double click signal of their own, so the filter installed on them
    // turns the event into a handler call and then swallows it.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == lblbal || watched == saldo || watched == saldo1)) {
        dispatchReportingErrors([&] {
            if (watched == lblbal) lblbalDblClick();
            else if (watched == saldo) saldoDblClick();
            else saldo1DblClick();
            return true;
        });
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter ends here. Passed on, it could move the focus as Tab does, and the exit handler
        // would clear the password before it was checked.
        if (enter && (watched == Edit10 || watched == Edit1)) {
            dispatchReportingErrors([&] {
                if (watched == Edit10) Edit10KeyPress();
                else Edit1KeyPress();
                return true;
            });
            return true;
        }
        if (watched == dbgitens && key->key() == Qt::Key_Delete) {
            dispatchReportingErrors([this] {
                deleteItemKey();
                return true;
            });
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// ---- Screen ---------------------------------------------------------------

void Tfrmbalcao8::LiberaBotoes() {
    for (QPushButton* b : {BitBtn2, BitBtn1, btnprocurar, btnsair}) b->setEnabled(true);
}

// While a document is being entered, BitBtn2 is the one of these four buttons left enabled, so the
// sale is finished or given up before the others come back through LiberaBotoes.
void Tfrmbalcao8::TravaBotoes() {
    BitBtn2->setEnabled(true);
    for (QPushButton* b : {BitBtn1, btnprocurar, btnsair}) b->setEnabled(false);
}

void Tfrmbalcao8::LimpaCampos() {
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        // The editable port list contains a line edit of its own; clearing it would lose the port
        // that BitBtn5Click later saves. Bound fields are cleared just when the item dataset is
        // closed, because otherwise they show a row of the document.
        if (qobject_cast<QComboBox*>(edit->parentWidget()) || qobject_cast<AmountEdit*>(edit)) continue;
        if (!qobject_cast<DBEdit*>(edit) || !items().isActive()) edit->clear();
    }
}

void Tfrmbalcao8::FormShow() {
    items().defineField(u"ITE_UNITARIO"_s).setDisplayFormat(u"#####0.00"_s);
    items().defineField(u"ITE_QUANTIDADE"_s).setDisplayFormat(u"#,##0.000"_s);
    for (const QString& money : {u"ITE_TOTAL"_s, u"ITE_DESCONTO"_s})
        items().defineField(money).setDisplayFormat(u"#,##0.00"_s);
    TextoCpfCnpj.clear();
    Tag = 0;
    DocumentoAberto = 0;
    TextoSelecionado.clear();
    LiberaBotoes();
    // Read on each showing, before any entry: the settings decide how items are numbered, whether
    // a missing product may be registered and how a document is given up.
    settings_ = readWeighingSettings(gPastaSistema);
    EmpresaOrcamento = settings_.empresa;
    gCompacta = settings_.compacta;
    setUpScales();

    Dataset& company = *dmvend->tblempresa;
    if (!company.isActive()) company.open();
    if (!dmvend->tblcfo->isActive()) dmvend->tblcfo->open();
    company.first();
    const QString fantasia = company.isEmpty() ? QString() : company.fieldByName(u"EMP_FANTASIA"_s).asString();
    if (!fantasia.trimmed().isEmpty()) Panel3->setText(fantasia);
    tblformas->open();

    loadShift();
    items().close();
    // Comes after LiberaBotoes, which enables its buttons without looking at the operator's
    // rights. In the opposite order a forbidden button would be enabled again.
    if (userControl) userControl->applyRights(this, UserControl::NotAllowed::Disable);
    // Called once directly so that the operator and the time show at once instead of after the
    // first second.
    Timer1Timer();
    Timer1->start();
    editbar->clear();
    editbar->setFocus();
    // A nonzero answer is the number of a sale to go on with. It is tested again after the recall,
    // and the buttons are locked just when a document number is still set.
    if (const int cutOff = cutOffSaleTakenUp(counterDatabase(), gTerminal)) {
        NumeroOrcamento = cutOff;
        RecuperaDocumento();
        if (NumeroOrcamento > 0) TravaBotoes();
    }
}

void Tfrmbalcao8::Timer1Timer() {
    Timer1->stop();
    const QDateTime now = shopNow();
    label1->setText(NomeOperador + u" - "_s + now.toString(u"dd/MM/yyyy HH:mm:ss"_s));
    Timer1->start();
}

void Tfrmbalcao8::FormActivate() {
    // Tag tells which choice the operator comes back from. A case that opens another screen sets
    // the next Tag first, because the form can be activated again when that screen closes.
    switch (Tag) {
    case TagProduto:
        editbar->setText(TextoSelecionado);
        Tag = 0;
        editbar->setFocus();
        break;
    case TagClienteCompleto: {
        Tag = 0;
        Dataset& client = *dmvend->tblcliente;
        client.reopen({{u"cli"_s, CodigoSelecionado}});
        if (!client.isEmpty()) {
            // The chosen customer is written to the document at once, and the product lookup opens
            // straight after it. TagProdutoConsulta makes the following activation take up the
            // chosen product.
            CounterDocuments(counterDatabase())
                .setCustomer(NumeroOrcamento, loadDocumentCustomer(counterDatabase(), CodigoSelecionado));
            Tag = TagProdutoConsulta;
            if (items().isActive()) items().cancel();
            OrigemChamada = u"balcao"_s;
            openScreen(u"Tfrmcpro1"_s, this);
        }
        break;
    }
    case TagDocumento:
        activateChosenDocument();
        break;
    case TagProdutoConsulta:
        if (!TextoSelecionado.isEmpty()) {
            editbar->setText(TextoSelecionado);
            // The exit handler is called here without a move of the focus to the quantity field,
            // so entryPending_ has to tell it to go on to the product search.
            entryPending_ = true;
            editbarExit();
            dbeqtd->setFocus();
        } else {
            editbar->setFocus();
        }
        break;
    default:
        editbar->setFocus();
    }
}

bool Tfrmbalcao8::FormKeyDown(QKeyEvent& event) {
    bool handled = false;
    dispatchReportingErrors([&] {
        handled = handleKey(event);
        return true;
    });
    return handled || Form::FormKeyDown(event);
}

bool Tfrmbalcao8::handleKey(QKeyEvent& event) {
    const int key = event.key();
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    // The payment panel sees the key first; what follows handles just the keys it did not take.
    if (paymentKey(event)) return true;
    if (key == Qt::Key_F12) {
        stcusto->setVisible(!stcusto->isVisible());
        return true;
    }
    // Escape goes back one step at a time. With both panels open it closes Panel2 and enables
    // Panel5 again; with one open it closes that one. With neither open but a document being
    // entered it can just cancel a weighing; the screen closes when no document is open.
    if (key == Qt::Key_Escape) {
        if (Panel5->isVisible() && !Panel2->isVisible()) {
            Tag = 91;
            Panel5->hide();
            editbar->setFocus();
        } else if (Panel5->isVisible() && Panel2->isVisible()) {
            Panel2->hide();
            Panel5->setEnabled(true);
            edit3->setFocus();
        } else if (Panel2->isVisible()) {
            Tag = 91;
            Panel2->hide();
            edit3->setFocus();
        } else if (documentOpen()) {
            weighingCancelled_ = true;
            if (weighing()) finishWeighing();
        } else {
            close();
        }
        return true;
    }
    if (hasFocus(editbar)) {
        if (ctrl && key == Qt::Key_F10) {
            CheckBox1->setChecked(!CheckBox1->isChecked());
            editbar->setFocus();
            return true;
        }
        if (ctrl && key == Qt::Key_End) {
            abandonDocument();
            return true;
        }
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && items().isActive()) {
            // An unposted row is dropped before the move, so walking through the items from the
            // product box does not carry a half-entered one along.
            items().cancel();
            if (!items().isEmpty()) gProCodigo = items().fieldByName(u"PRO_CODIGO"_s).asInteger();
            key == Qt::Key_Up ? items().prior() : items().next();
            return true;
        }
        if (key == Qt::Key_F5) {
            procuraProduto({});
            return true;
        }
        if (key == Qt::Key_F2) {
            identifyCustomer();
            return true;
        }
        if (key == Qt::Key_F9) {
            Concluir();
            return true;
        }
        if (key == Qt::Key_F11) {
            Finalizar();
            return true;
        }
        // With text in the box, Delete goes on to edit that text. The item is deleted just when
        // there is nothing to edit.
        if (key == Qt::Key_Delete && editbar->text().isEmpty()) {
            deleteItemKey();
            return true;
        }
    }
    if (hasFocus(dbeqtd)) {
        if (ctrl && key == Qt::Key_End) {
            // dbeqtdExit does not ask for a missing quantity while Tag is 93, so giving up the
            // sale is not held back by that message.
            Tag = 93;
            abandonDocument();
            return true;
        }
        if (key == Qt::Key_F11) {
            Tag = 95;
            return true;
        }
    }
    return false;
}

void Tfrmbalcao8::abandonDocument() {
    // Cancelled before finishWeighing, which may go on to the posting steps. Once the row is back
    // in Browse, dbeunitExit and GravaItem return without writing it.
    if (items().isActive()) items().cancel();
    if (weighing()) {
        weighingCancelled_ = true;
        finishWeighing();
    }
    // Only the document being entered goes: a closed order or a tab brought
    // back goes back to what it was.
    // Another terminal's document stays as that terminal wrote it.
    if (documentStillOurs()) {
        if (recalledOrder_.number() > 0) recalledOrder_.drop(counterDatabase());
        else if (documentOpen() && NumeroOrcamento > 0)
            CounterDocuments(counterDatabase()).removeOpen(NumeroOrcamento);
    }
    DocumentoAberto = 0;
    // Released after the document has been dropped or removed: until then no other terminal should
    // be able to take it up. leaveDocument comes later because the steps above need
    // NumeroOrcamento.
    hold_.release(counterDatabase());
    leaveDocument();
    clearAmountLabels({lbltotal, lbldesc});
    // The next sale is a walk-in's, as after "&Desistir".
    ClienteBalcao = 1;
    LiberaBotoes();
    // setFocus on a control that already has the focus raises no focus change, so the enter
    // handler, which closes the items and clears the fields, is called directly in that case.
    if (hasFocus(editbar)) editbarEnter();
    else editbar->setFocus();
}

// After a closed sale (no document number left) its figures stay in sight
// until the next one.
void Tfrmbalcao8::leaveDocument() {
    if (NumeroOrcamento <= 0) return;
    leaveGivenUpDocument({st, label40, lblitens, lblrecebido, lbltroco, dbgitens, CurrencyEdit1, Edit5});
    TotalItens = {};
}

// Gives the sale up at the operator's wish. Unlike abandonDocument, which removes an open document
// outright, it hands the document to giveUpCounterDocument together with the desistirDel setting.
// A recalled order is dropped instead, and with a lost hold nothing is written to the document.
void Tfrmbalcao8::BitBtn2Click() {
    gQtdVenda = u"MANU"_s;
    for (QWidget* hidden :
         {static_cast<QWidget*>(stcusto), static_cast<QWidget*>(stbal), static_cast<QWidget*>(saldo1)})
        hidden->hide();
    st->setText(formatFloat(u"00000", NumeroOrcamento));
    if (items().isActive()) items().cancel();
    // Only the document being entered is given up: a closed order recalled
    // and not reversed goes back to what it was closed with.
    // Another terminal's document stays as that terminal wrote it.
    const bool ours = documentStillOurs();
    if (ours && recalledOrder_.number() > 0) {
        recalledOrder_.drop(counterDatabase());
    } else if (ours && documentOpen()) {
        giveUpCounterDocument(counterDatabase(), NumeroOrcamento, shopToday(), settings_.desistirDel == u"N");
        if (settings_.tipoCarne == 1) storeCounterDocumentTotal(counterDatabase(), NumeroOrcamento, false);
    }
    resetAfterAbandon();
}

// A false answer means that the screen has already let go of the document and its entry state is
// reset. The caller must stop there and not use the number it worked with before.
bool Tfrmbalcao8::documentStillHeld() {
    if (stillTheCountersOrTell(counterDatabase(), NumeroOrcamento, hold_, recalledOrder_.asClosed())) return true;
    letGoOfDocument();
    return false;
}

// Answers without resetting anything on the screen, which suits the paths that are about to leave
// the document anyway.
bool Tfrmbalcao8::documentStillOurs() { return holdStands(hold_, recalledOrder_, counterDatabase()); }

// Used when the hold is lost. The document is neither given up nor given a new total here, since
// those writes belong to the terminal that has it now.
void Tfrmbalcao8::letGoOfDocument() {
    recalledOrder_.closed();
    if (items().isActive()) items().cancel();
    resetAfterAbandon();
}

// The common end of giving up and of losing a document. Rights are applied after the buttons are
// enabled, and the focus is set last: when it moves, editbarEnter finds DocumentoAberto at 0 and
// closes the items as well.
void Tfrmbalcao8::resetAfterAbandon() {
    hold_.release(counterDatabase());
    leaveDocument();
    Panel1->hide();
    DocumentoAberto = 0;
    clearAmountLabels({lbltotal, lbldesc});
    LiberaBotoes();
    jvdesconto->setEnabled(true);
    jvdesconto->setValue(std::nullopt);
    BitBtn1->setEnabled(true);
    btnprocurar->setEnabled(true);
    CheckBox1->setChecked(false);
    if (userControl) userControl->applyRights(this, UserControl::NotAllowed::Disable);
    editbar->clear();
    TextoSelecionado.clear();
    ClienteBalcao = 1;
    Panel2->hide();
    Panel5->hide();
    editbar->setFocus();
}

void Tfrmbalcao8::btnsairClick() {
    if (items().isActive()) items().cancel();
    close();
}

bool Tfrmbalcao8::FormCloseQuery() {
    if (items().isActive()) items().cancel();
    // Just the timer is stopped. finishWeighing would activate the scale again and could go on to
    // post an item while the screen is closing.
    if (weighing()) weighingTimer_->stop();
    // A recalled order is first offered to leave; when that returns false, the total of the
    // document is stored. Both happen before the hold is released below, while the document is
    // still this terminal's.
    if (documentStillOurs() && !recalledOrder_.leave(counterDatabase()))
        storeCounterDocumentTotal(counterDatabase(), NumeroOrcamento, true);
    // A sale left open stays for the next start of this terminal, or any other.
    hold_.release(counterDatabase());
    return true;
}

void Tfrmbalcao8::FormClose(CloseAction& action) {
    Q_UNUSED(action);
    tblformas->close();
    if (items().isActive()) items().cancel();
    Timer1->stop();
    // The next counter starts with the walk-in customer, as the next sale does.
    ClienteBalcao = 1;
}

// ---- Supervisor checks ------------------------------------------------------

void Tfrmbalcao8::Edit1Enter() { setKeyPreview(false); }

void Tfrmbalcao8::Edit1Exit() { leaveSupervisorPassword(this, Panel1, Edit1, jvdesconto); }

// A discount waiting for approval reaches the document just after the supervisor's password is
// accepted. Without a user control the answer counts as a refusal, and the focus returns to the
// discount field.
void Tfrmbalcao8::Edit1KeyPress() {
    if (!userControl || !userControl->supervisorAccepts(Edit1->text())) {
        jvdesconto->setFocus();
        return;
    }
    gLiberado = 1;
    const Currency discount = jvdesconto->value();
    counterDatabase().execute(
        u"update orcamento set orc_desconto = :desc where emp_codigo = 1 and orc_numero = :orca"_s,
        {{u"desc"_s, currencyValue(discount)}, {u"orca"_s, NumeroOrcamento}});
    lbldesc->setText(formatFloat(u"##,##0.00", discount) + u' ');
    showAmountToPay();
    Panel1->hide();
    recebido->setFocus();
}

// ---- Item entry ---------------------------------------------------------------

void Tfrmbalcao8::editbarEnter() {
    // The flag is still set when a reopened row was left before dbeqtdEnter consumed it. Kept any
    // longer, it would make prepareItem edit the current row for whatever product is typed next.
    if (reopenedItem_) {
        editbar->clear();
        reopenedItem_ = false;
    }
    PesarItem = u"N"_s;
    stbal->hide();
    st->setText(formatFloat(u"00000", NumeroOrcamento));
    BitBtn2->setEnabled(true);
    dbeqtd->setEnabled(true);
    dbeunit->setEnabled(false);
    dbetot->setEnabled(false);
    if (!documentOpen()) {
        LiberaBotoes();
        Tag = 0;
        dmvend->tblempresa->setFiltered(false);
        dmvend->tblempresa->close();
        dmvend->tblempresa->open();
        dmvend->tblempresa->first();
        if (dmvend->tblorca->isActive()) dmvend->tblorca->cancel();
        if (items().isActive()) items().cancel();
        firstItem_ = 0;
        dbgitens->setEnabled(false);
        // Closed before LimpaCampos, which clears the bound fields just when this dataset is not
        // active.
        items().close();
        LimpaCampos();
        TotalItens = {};
        dmvend->tblorca->setFiltered(false);
        dmvend->tblpagamento->close();
        dmvend->tblcondic->close();
        if (documentStillOurs()) recalledOrder_.leave(counterDatabase());
        if (!TextoSelecionado.trimmed().isEmpty()) editbar->setText(TextoSelecionado);
    }
    // Coming back to the product box drops a row that was not posted. The paths that finish an
    // item must therefore call GravaItem before they move the focus here.
    if (items().isActive()) items().cancel();
    Tag = 0;
    // Customer 1 is the walk-in customer, so a code and name are shown from 2 upwards.
    if (ClienteBalcao > 1 && dmvend->tblcliente->isActive() && !dmvend->tblcliente->isEmpty())
        Edit5->setText(dmvend->tblcliente->fieldByName(u"CLI_CODIGO"_s).asString() + u" - "_s +
                       dmvend->tblcliente->fieldByName(u"CLI_NOME"_s).asString());
    Edit5->show();
    editbar->selectAll();
}

// Opens the product lookup while a name is being typed. The test starts at the third character:
// "ar" has an empty tail and counts as numbers, while "arr" opens the lookup with "arr" filled in.
// A text beginning with 1 to 9 or with a minus sign stays in the box as a code or a quantity
// entry.
void Tfrmbalcao8::editbarChange() {
    if (settings_.satReferen != u"N") return;
    const QString text = editbar->text();
    const QString tail = text.mid(2);
    const bool onlyNumbers = std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.isDigit() || c == u','; });
    const QChar first = text.isEmpty() ? QChar() : text.at(0);
    if (onlyNumbers || first == u'-' || (first >= u'1' && first <= u'9') || text.trimmed().isEmpty()) return;
    procuraProduto(text);
}

void Tfrmbalcao8::procuraProduto(const QString& preset) {
    ModoConsulta = 1;
    Tag = TagProduto;
    CodigoCliFor = CodigoSelecionado;
    OrigemChamada = u"balcao"_s;
    // Emptied first because its value is copied to the product box after the lookup. Leaving the
    // lookup without a choice must not bring back the product chosen before.
    TextoSelecionado.clear();
    openScreen(u"Tfrmcpro1"_s, this, [&preset](Form& lookup) {
        if (preset.isEmpty()) return;
        if (auto* search = lookup.findChild<QLineEdit*>(u"Edit1"_s)) {
            search->setText(preset);
            // The cursor goes behind the preset text, so the operator's next key continues the
            // name begun in the product box.
            search->setCursorPosition(int(preset.size()));
        }
    });
    editbar->setText(TextoSelecionado);
    Tag = 0;
    editbar->setFocus();
}

void Tfrmbalcao8::editbarExit() {
    gQtdVenda = u"MANU"_s;
    // Checked before a document is created, so that an over-long code does not leave a document
    // without items behind.
    if (!documentOpen() && longerThanAnyProductCode(editbar->text())) {
        dialogs().ask(u"Produto não encontrado no cadastro!"_s, u"Atenção!!!"_s, DialogButtons::Ok,
                      DialogIcon::Warning);
        editbar->setFocus();
        return;
    }
    if (!documentOpen() && !editbar->text().trimmed().isEmpty()) {
        editbar->setText(stripSaleStartPrefix(editbar->text()));
        clearLastSaleFigures(lblrecebido, lbltroco, label40, lblitens);
        Tag = 0;
        Dataset& shift = *dmvend->tblcaixa;
        std::optional<QDate> lastShift;
        if (shift.isActive() && !shift.isEmpty()) lastShift = shift.fieldByName(u"CAX_DATA"_s).asDate();
        // Terminals below FirstTerminalWithoutShift need a shift dated today. With no shift row
        // lastShift is empty, which differs from today's date, and the sale is refused as it is
        // with an old shift.
        if (gTerminal < FirstTerminalWithoutShift && lastShift != shopToday()) {
            dialogs().ask(u"Falta Turno!!"_s, u"Atenção"_s, DialogButtons::Ok, DialogIcon::Error);
            // This value sends the focus back to the product box just below and also skips the
            // product search further down.
            Tag = TagProduto;
        }
        // Leaving the box towards one of these buttons must not start a sale with the text left in
        // it.
        if (hasFocus(BitBtn2) || hasFocus(btnsair)) {
            Tag = TagProduto;
        } else if (Tag != 0) {
            editbar->setFocus();
        } else {
            dbeqtd->setEnabled(true);
            stcusto->setText(u"0,00"_s);
            label40->setText(u"0,00"_s);
            IniciaDocumento();
            Dataset& client = *dmvend->tblcliente;
            if (!client.isEmpty()) {
                const QString cgc = client.fieldByName(u"CLI_CGC"_s).asString().trimmed();
                // The length chooses between the two documents: a CGC of 18 characters with its
                // punctuation is kept, while one of 14 or fewer gives way to CLI_CPF.
                TextoCpfCnpj = cgc.size() < 15 ? client.fieldByName(u"CLI_CPF"_s).asString() : cgc;
            }
        }
    }
    if (Tag != TagProduto) {
        // With a document already open, leaving the box means entering an item just when the focus
        // went to the quantity. The other callers set entryPending_ themselves; it is cleared
        // before the search so that one request gives one item.
        if (hasFocus(dbeqtd)) entryPending_ = true;
        if (entryPending_) {
            entryPending_ = false;
            itemAmount_ = {};
            BuscaItem();
            if (Tag == ItemSearch::NoStock) {
                dialogs().ask(u"Produto sem estoque!"_s, u"Atenção!!!"_s, DialogButtons::Ok, DialogIcon::Warning);
                Tag = 0;
                editbar->setFocus();
            } else if (Tag == ItemSearch::NotFound) {
                if (settings_.cadastra != u"N" && screenAllowed(u"Tfrmprodrap1"_s)) {
                    if (dialogs().ask(u"Produto não encontrado no cadastro, deseja cadastrá-lo?"_s, u"Atenção"_s,
                                      DialogButtons::YesNo, DialogIcon::Question, Answer::No) == Answer::Yes) {
                        TextoSelecionado.clear();
                        openScreen(u"Tfrmprodrap1"_s, this, [](Form&) { dmvend->tblproduto->append(); });
                        // The product just registered is put in the box but not entered yet. The
                        // focus returns there, and the operator leaves the box once more to sell
                        // it.
                        editbar->setText(TextoSelecionado);
                    }
                } else {
                    dialogs().ask(u"Produto não encontrado no cadastro!"_s, u"Atenção!!!"_s, DialogButtons::Ok,
                                  DialogIcon::Warning);
                }
                Tag = 0;
                editbar->setFocus();
            } else {
                prepareItem();
            }
        }
    }
    Tag = 0;
    if (hasFocus(btnsair)) {
        if (items().isActive()) items().cancel();
    }
}

// Runs the search and spreads its result over the fields that the later steps read. The leading
// colons call the free function of the same name; without them this method would be meant.
void Tfrmbalcao8::BuscaItem() {
    Tag = 0;
    const bool refuse =
        !dmvend->tblempresa->isEmpty() && dmvend->tblempresa->fieldByName(u"EMP_VENDEZERO"_s).asString() == u"N";
    found_ = ::BuscaItem(editbar->text(), {settings_.satReferen == u"S", refuse}, product());
    editbar->setText(found_.itemText);
    Tag = found_.outcome;
    // A label without a quantity leaves the earlier value alone, so the quantity that
    // dbgitensDblClick kept from a reopened row is not overwritten by zero.
    if (!found_.labelQuantity.isZero()) QuantidadeEtiqueta = found_.labelQuantity;
    itemAmount_ = found_.itemAmount;
    // Nothing was found, so the product row must not be read for a code, a unit or a price. An
    // item without stock does go on, as its product exists.
    if (found_.outcome == ItemSearch::NotFound) return;
    listPrice_ = found_.listPrice;
    gProCodigo = product().fieldByName(u"PRO_CODIGO"_s).asInteger();
    gProUnidade = productText(u"UNIDADE"_s);
    unitPrice_ = found_.unitPrice;
}

void Tfrmbalcao8::prepareItem() {
    st->clear();
    Dataset& d = items();
    if (!d.isActive()) {
        d.setParam(u"emp"_s, Company);
        d.setParam(u"orca"_s, NumeroOrcamento);
        d.open();
    }
    EmpresaOrcamento = Company;
    const bool numbered = settings_.nItemX == u"ITEM";
    // With numbering on, each entry asks for a new number: IniciaDocumento sets 1, so the first
    // item gets 2. Otherwise it stays 1, and a product entered a second time meets its own row in
    // the locate below and edits it instead of adding another.
    ProximoItem = numbered ? ProximoItem + 1 : 1;
    // A reopened item edits the current row directly and does not depend on the item number
    // computed above, which may belong to no row yet.
    if (reopenedItem_) {
        d.edit();
        QuantidadeEtiqueta = d.fieldByName(u"ITE_QUANTIDADE"_s).asCurrency();
    } else if (d.locate({u"EMP_CODIGO"_s, u"ORC_NUMERO"_s, u"PRO_CODIGO"_s, u"ITE_ITEM"_s},
                        {Company, NumeroOrcamento, gProCodigo, ProximoItem})) {
        d.edit();
        QuantidadeEtiqueta = numbered ? d.fieldByName(u"ITE_QUANTIDADE"_s).asCurrency() : Currency(1);
    } else {
        d.append();
        d.fieldByName(u"ITE_ITEM"_s).setValue(ProximoItem);
        d.fieldByName(u"EMP_CODIGO"_s).setValue(Company);
        d.fieldByName(u"ORC_NUMERO"_s).setValue(NumeroOrcamento);
        d.fieldByName(u"PRO_CODIGO"_s).setValue(gProCodigo);
        d.fieldByName(u"ITE_UNITARIO"_s).setValue(unitPrice_);
        d.fieldByName(u"PRO_DESCRICAO"_s).setValue(productText(u"DESCRICAO"_s).trimmed() + u' ');
    }
    d.fieldByName(u"ITE_PROMOCAO"_s).setValue(u"N"_s);
    Dataset& groups = *dmvend->tblgrupo;
    QString altUnitario;
    if (groups.locate(u"CODIGO"_s, product().fieldByName(u"GRU_CODIGO"_s).value())) {
        altUnitario = groups.fieldByName(u"ALTUNITARIO"_s).asString();
        QString cfo = groups.fieldByName(u"CFO_CODIGO"_s).asString();
        // The fiscal code of the product's group comes first, and a blank one falls back to the
        // code stored on the document. If the group is not found the column is left alone, and
        // altUnitario stays empty, so the price counts as fixed.
        if (cfo.trimmed().isEmpty())
            cfo = counterDatabase()
                      .value(u"select cfo_codigo from orcamento where emp_codigo = 1 and orc_numero = :orca"_s,
                             {{u"orca"_s, NumeroOrcamento}})
                      .toString();
        d.fieldByName(u"CFO_CODIGO"_s).setValue(cfo);
    }
    const QString text = editbar->text();
    // The text, as BuscaItem rewrote it, is taken for a scale label when it starts with 2 and has
    // 13 characters: 2001230004567 gives AUTO, 7891230004567 gives MANU.
    gQtdVenda = text.startsWith(u'2') && text.trimmed().size() == 13 ? u"AUTO"_s : u"MANU"_s;
    const bool label = gQtdVenda == u"AUTO";
    if (productText(u"BALANCA"_s) == u"S" && !label && productText(u"UNIDADE"_s) == u"KG") {
        // Set before the focus moves, because dbeqtdEnter reads PesarItem to decide whether to
        // start a weighing.
        PesarItem = u"S"_s;
        gQtdVenda = u"MANU"_s;
        dbeqtd->setEnabled(true);
        dbeqtd->setFocus();
    }
    const bool mayChangePrice = altUnitario == u"S";
    // The cases run from least to most typing avoided in reverse: a label with a fixed price posts
    // at once; another item goes to the quantity, or to the price if its group lets it change.
    // What remains is a label with a negative quantity, such as -1, which goes into the row as it
    // is with the price open for typing.
    if (gQtdVenda.toUpper() == u"AUTO" && gProCodigo > settings_.prDiversos && !QuantidadeEtiqueta.isNegative() &&
        !mayChangePrice) {
        automaticLabelItem();
    } else if (gQtdVenda != u"AUTO" || !QuantidadeEtiqueta.isNegative()) {
        if (!mayChangePrice) {
            dbeqtd->setEnabled(true);
            dbeqtd->setFocus();
        } else {
            d.fieldByName(u"ITE_QUANTIDADE"_s).setValue(quantityStep(typedQuantity(), QuantidadeEtiqueta));
            QuantidadeEtiqueta = {};
            Label23->clear();
            unitPrice_ = typedUnitPrice();
            QuantidadeItem = typedQuantity();
            dbeunit->setEnabled(true);
            dbeunit->setFocus();
        }
    } else {
        d.fieldByName(u"ITE_QUANTIDADE"_s).setValue(QuantidadeEtiqueta);
        unitPrice_ = typedUnitPrice();
        QuantidadeItem = typedQuantity();
        dbeunit->setEnabled(true);
        dbeunit->setFocus();
    }
}

// Posts a labelled item without the operator visiting its fields. The row's price and quantity are
// read back first, the second price may then replace the price, and just after that is the amount
// computed.
void Tfrmbalcao8::automaticLabelItem() {
    Dataset& d = items();
    Tag = 1;
    d.fieldByName(u"ITE_QUANTIDADE"_s).setValue(quantityStep(typedQuantity(), QuantidadeEtiqueta));
    const bool unpriced = product().fieldByName(u"PRECO"_s).asCurrency() <= Currency() &&
                          product().fieldByName(u"TAB2PRECO"_s).asCurrency() <= Currency();
    // With neither price above zero, or with a label marked as priceless, there is no amount to
    // post yet. The operator types the price, and dbeunitExit computes the amount from it.
    if (unpriced || found_.pricelessLabel) {
        dbeunit->setEnabled(true);
        dbeunit->setFocus();
        return;
    }
    unitPrice_ = typedUnitPrice();
    QuantidadeItem = typedQuantity();
    applySecondPrice();
    QuantidadeEtiqueta = {};
    Label23->clear();
    // An amount found with the label takes precedence over the multiplication. With 0.350 at 20.00
    // the product is 7.00, but a found amount of 6.99 is posted as 6.99.
    if (itemAmount_.isZero()) itemAmount_ = QuantidadeItem * unitPrice_;
    itemAmount_ = Arredonda(itemAmount_, 2);
    d.fieldByName(u"ITE_TOTAL"_s).setValue(itemAmount_);
    GravaItem();
    editbar->setFocus();
}

// The caller must have set QuantidadeItem, and must compute the amount afterwards, because both
// unitPrice_ and the row's price may change here.
void Tfrmbalcao8::applySecondPrice() {
    const QString clientKind =
        dmvend->tblcliente->isEmpty() ? QString() : dmvend->tblcliente->fieldByName(u"CLI_TIPO"_s).asString();
    if (!takesSecondPrice(QuantidadeItem, found_.secondPriceFrom, clientKind)) return;
    unitPrice_ = found_.secondPrice;
    items().fieldByName(u"ITE_UNITARIO"_s).setValue(unitPrice_);
}

// Sends the item back through the normal entry path as if its code had been typed. reopenedItem_
// makes prepareItem edit this row, and the kept quantity is what dbeqtdEnter puts back in place of
// zero.
void Tfrmbalcao8::dbgitensDblClick() {
    if (!items().isActive() || items().isEmpty()) return;
    editbar->setText(items().fieldByName(u"PRO_CODIGO"_s).asString());
    entryPending_ = true;
    reopenedItem_ = true;
    QuantidadeEtiqueta = items().fieldByName(u"ITE_QUANTIDADE"_s).asCurrency();
    editbarExit();
}

// ---- Scales -------------------------------------------------------------------

void Tfrmbalcao8::setUpScales() {
    // Comes first because applyScaleConfig reads this file right after it.
    createScaleConfigWhenMissing(scaleConfigPath(gPastaSistema));
    applyScaleConfig();
    activateScale();
}

// Fills the settings panel and both scales from the same file, so the panel shows what the scales
// were given. Changed settings take effect for the connection at the next activation.
void Tfrmbalcao8::applyScaleConfig() {
    const ScaleConfig config = readScaleConfig(scaleConfigPath(gPastaSistema));
    cmbHandShaking->setCurrentIndex(config.handshaking);
    cmbParity->setCurrentIndex(config.parity);
    cmbStopBits->setCurrentIndex(config.stopBits);
    cmbDataBits->setCurrentIndex(config.dataBits);
    cmbBaudRate->setCurrentIndex(config.baudRate);
    cmbPortaSerial->setCurrentText(config.port);
    cmbBalanca->setCurrentIndex(config.model);
    const PortMap ports = programPorts();
    for (TZEDuBAL* scale : {ZEDuBAL1, ZEDuBAL2}) {
        scale->setModel(config.model);
        scale->device() = config.serialSettings();
        scale->setPorts(ports);
    }
}

// Returns an empty text on success and the reason on failure. The "BL" in the label is more than a
// display: dbeqtdEnter starts a weighing just when it is there, so clearing it sends weighed items
// to typed quantities.
QString Tfrmbalcao8::activateScale() {
    try {
        ZEDuBAL1->activate();
        lblbal->setText(u"BL"_s);
        return {};
    } catch (const std::exception& failure) {
        lblbal->clear();  // the screen works without a scale
        return QString::fromUtf8(failure.what());
    }
}

void Tfrmbalcao8::lblbalDblClick() { Panel7->show(); }

void Tfrmbalcao8::BitBtn6Click() { Panel7->hide(); }

void Tfrmbalcao8::BitBtn5Click() {
    try {
        ScaleConfig config;
        config.model = cmbBalanca->currentIndex();
        config.baudRate = cmbBaudRate->currentIndex();
        config.dataBits = cmbDataBits->currentIndex();
        config.parity = cmbParity->currentIndex();
        config.stopBits = cmbStopBits->currentIndex();
        config.handshaking = cmbHandShaking->currentIndex();
        config.port = cmbPortaSerial->currentText();
        writeScaleConfig(scaleConfigPath(gPastaSistema), config);
        dialogs().message(u"Configurações gravadas com sucesso!!!"_s);
    } catch (const std::exception&) {
        dialogs().message(u"As configurações não foram gravadas!!!"_s);
    }
    // The scale is closed before its settings change and activated again after. This also runs
    // when saving failed; the panel is then filled again from what the file holds.
    ZEDuBAL1->deactivate();
    applyScaleConfig();
    // The settings just saved are what the operator wants used: why they
    // cannot be is told.
    if (const QString failure = activateScale(); !failure.isEmpty() && ZEDuBAL1->model() > 0)
        dialogs().warning(u"A balança não foi ativada: %1"_s.arg(failure), u"Atenção"_s);
    Panel7->hide();
}

void Tfrmbalcao8::ZEDuBAL1LePeso(Currency weight, const QByteArray&) {
    stbal->setText(weighingPrompt(ZEDuBAL1->lastReading()));
    if (weight > Currency()) {
        // Just a positive weight is stored, and the timer's next check takes it up. Zero or less
        // is compared with the scale's state codes below and does not overwrite a weight already
        // read.
        PesoLido = weight;
        Label16->setText(u"Recebido"_s);  // a weight ends the scale's warning
        return;
    }
    const auto state = ZEDuBAL1->lastWeight().whole();
    if (state == TZEDuBAL::Overload) Label16->setText(u"Sobrepeso !"_s);
    else if (state == TZEDuBAL::NoLoad) Label16->setText(u"Coloque produto sobre a balança"_s);
}

void Tfrmbalcao8::ZEDuBAL2LePeso(Currency weight, const QByteArray&) { PesoLido = weight; }

void Tfrmbalcao8::dbeqtdEnter() {
    // Without a product in the box or without an open document there is no row to give a quantity,
    // so the focus is sent back.
    if (editbar->text().isEmpty() || !documentOpen()) {
        editbar->setFocus();
        stbal->hide();
        return;
    }
    if (PesarItem == u"S" && lblbal->text() == u"BL") {
        // Read every interval until a positive weight or Esc; the rest of
        // the entry runs when the weighing ends.
        stbal->setText(weighingPrompt(TZEDuBAL::Reading::NoLoad));
        stbal->show();
        stbal->raise();
        // Without this reset the weight of the product before could still be there and be taken
        // for this one at the first tick.
        PesoLido = {};
        weighingCancelled_ = false;
        weighingTimer_->start(ZEDuBAL1->interval());
        return;
    }
    // The quantity starts at zero, so a new item cannot pass dbeqtdExit until one is typed. A
    // reopened item gets its former quantity back; both marks are used up right after.
    if (items().isActive() && (items().state() == Dataset::State::Edit || items().state() == Dataset::State::Insert))
        items().fieldByName(u"ITE_QUANTIDADE"_s).setValue(reopenedItem_ ? QuantidadeEtiqueta : Currency());
    QuantidadeEtiqueta = {};
    reopenedItem_ = false;
    stbal->hide();
    if (gQtdVenda.toUpper() == u"AUTO" && gProCodigo > settings_.prDiversos && PesarItem != u"S") {
        Tag = 1;
        items().fieldByName(u"ITE_QUANTIDADE"_s).setValue(quantityStep(typedQuantity(), QuantidadeEtiqueta));
        unitPrice_ = typedUnitPrice();
        QuantidadeItem = typedQuantity();
        applySecondPrice();
        Label23->clear();
        if (product().fieldByName(u"PRECO"_s).asCurrency() > Currency()) {
            // A refused price stops here, since dbetotEnter would post the row with it.
            if (!dbeunitExit()) return;
            dbetotEnter();
        } else {
            dbeunit->setEnabled(true);
            dbeunit->setFocus();
        }
        PesarItem = u"N"_s;
        return;
    }
    postWhenPriced();
}

// Ends a weighing after a weight as well as after Esc. The timer stops first, because dbeqtdExit
// does nothing while weighing() is true.
void Tfrmbalcao8::finishWeighing() {
    weighingTimer_->stop();
    dbeunit->setEnabled(true);
    ZEDuBAL2->deactivate();
    activateScale();
    stbal->hide();
    postWhenPriced();
}

// The end of the quantity field's entry: a weighed item with a price posts at
// once; otherwise the price and total are typed.
void Tfrmbalcao8::postWhenPriced() {
    if (PesarItem == u"S" && product().fieldByName(u"PRECO"_s).asCurrency() > Currency() &&
        typedQuantity() > Currency()) {
        // dbeunitExit computes the amount that dbetotEnter then posts through GravaItem, so the
        // order matters. After a cancelled weighing the quantity is still zero, and the fields are
        // opened for typing instead.
        if (!dbeunitExit()) return;
        dbetotEnter();
        dbeqtd->selectAll();
        PesarItem = u"N"_s;
        return;
    }
    dbeunit->setEnabled(true);
    dbetot->setEnabled(true);
    dbeqtd->selectAll();
    PesarItem = u"N"_s;
}

// ---- Items ----------------------------------------------------------------------

void Tfrmbalcao8::dbeqtdExit() {
    // While the scale is being read, leaving the field must not complain about a missing quantity,
    // as the timer has yet to supply it.
    if (weighing()) return;
    if (hasFocus(editbar)) {
        if (items().isActive() && items().isEmpty()) {
            items().cancel();
            items().close();
            items().open();
        }
        return;
    }
    if (editbar->text().isEmpty() || !documentOpen() || !items().isActive()) {
        editbar->setFocus();
        return;
    }
    const Currency quantity = typedQuantity();
    // Zero is refused on any screen type, a negative quantity just when gTela is M. Elsewhere a
    // quantity of -1 passes, and further down it opens the price field even when the product has a
    // price.
    if ((quantity.isZero() || (quantity.isNegative() && gTela == u"M")) && Tag != 93) {
        dialogs().message(u"Falta quantidade!"_s);
        dbeqtd->setFocus();
        return;
    }
    QuantidadeItem = quantity;
    unitPrice_ = typedUnitPrice();
    // Before the multiplication, so that a quantity reaching the second price is charged at that
    // price.
    applySecondPrice();
    itemAmount_ = QuantidadeItem * unitPrice_;
    Dataset& d = items();
    d.fieldByName(u"ITE_TOTAL"_s).setValue(itemAmount_);
    d.fieldByName(u"ITE_UNITV"_s).setValue(listPrice_);
    d.fieldByName(u"ITE_TOTV"_s).setValue(Arredonda(quantity * listPrice_, 2));
    // A priced product whose price may not be altered needs no visit to the price field. With
    // unitNao at N it is posted at once; with another value the focus simply goes on to where the
    // operator sent it.
    if (!reopenedItem_ && !product().fieldByName(u"PRECO"_s).asCurrency().isZero() && !quantity.isNegative() &&
        productText(u"PRO_ALTPRECO"_s) != u"S") {
        if (settings_.unitNao == u"N") {
            if (!dbeunitExit()) return;
            dbetotEnter();
        }
        return;
    }
    dbeunit->setEnabled(true);
    dbeunit->setFocus();
}

void Tfrmbalcao8::dbeunitEnter() { dbetot->setEnabled(true); }

// Returns false just when the typed price is refused, and callers must not post then. A row in
// Browse has nothing pending, so it passes without a check.
bool Tfrmbalcao8::dbeunitExit() {
    if (!items().isActive() || items().state() == Dataset::State::Browse) return true;
    const Currency typed = typedUnitPrice();
    if (!typedAmountsAccepted({{dbeunit, typed}})) return false;
    // A price the operator changed also becomes the list price, so ITE_UNITV and the list total
    // are posted from the new price and not from the product's old one.
    if (typed != unitPrice_) listPrice_ = typed;
    unitPrice_ = typed;
    QuantidadeItem = typedQuantity();
    // Rounded to cents before it is stored: 0.333 at 9.99 gives 3.32667 and is kept as 3.33.
    itemAmount_ = (QuantidadeItem * unitPrice_).rounded(2);
    items().fieldByName(u"ITE_TOTAL"_s).setValue(itemAmount_);
    dbetot->setEnabled(true);
    QuantidadeEtiqueta = 1;
    return true;
}

void Tfrmbalcao8::DBEdit1Exit() {
    dbetot->setEnabled(true);
    if (!items().isActive() || items().state() == Dataset::State::Browse) return;
    if (!typedAmountsAccepted({{DBEdit1, items().fieldByName(u"ITE_PERDESC"_s).asCurrency(), AmountRule::Percent}}))
        return;
    // Turns the percentage into money, which is what GravaItem reads: 10 percent of an item of
    // 50.00 stores a discount of 5.00.
    items()
        .fieldByName(u"ITE_DESCONTO"_s)
        .setValue(items().fieldByName(u"ITE_PERDESC"_s).asCurrency() * itemAmount_ / 100);
}

// Entering the total is what posts the item; nothing is typed there. The row is posted before the
// focus goes to the product box, because editbarEnter cancels an unposted one.
void Tfrmbalcao8::dbetotEnter() {
    GravaItem();
    dbetot->setEnabled(false);
    QCoreApplication::processEvents();
    editbar->setFocus();
}

void Tfrmbalcao8::dbetotExit() { editbar->setFocus(); }

// Completes the row in edit or insert, posts it and refreshes the totals. A row already in Browse
// is left alone, so a second call for the same item, which the focus handlers can cause, does
// nothing.
void Tfrmbalcao8::GravaItem() {
    Dataset& d = items();
    if (!d.isActive() || d.state() == Dataset::State::Browse) return;
    // Runs for the first item of a document started by IniciaDocumento: the instalments and
    // payments are opened for the new number, so that they do not show those of the sale before.
    if (firstItem_ == 1) {
        firstItem_ = 0;
        gLiberado = 1;
        Dataset& instalments = *dmvend->tblpagamento;
        instalments.reopen({{u"emp"_s, Company}, {u"orc"_s, NumeroOrcamento}});
        if (!dmvend->tblcondic->isActive()) dmvend->tblcondic->open();
        Dataset& payments = *dmvend->tblorcapg;
        payments.reopen({{u"emp"_s, Company}, {u"orc"_s, NumeroOrcamento}});
    }
    Dataset& p = product();
    const Currency quantity = typedQuantity();
    ItemPostingInput in;
    in.quantity = quantity;
    in.amount = itemAmount_;
    in.discount = d.fieldByName(u"ITE_DESCONTO"_s).asCurrency();
    in.listPrice = listPrice_;
    in.cost = p.fieldByName(u"CUSTO"_s).asCurrency();
    in.reduction = p.fieldByName(u"REDUCAO"_s).asCurrency();
    in.icmsRate = p.fieldByName(u"ALIQUOTA"_s).asCurrency();
    in.ipiRate = p.fieldByName(u"IPI"_s).asCurrency();
    if (tblformas->isActive() && !tblformas->isEmpty())
        in.paymentFormCommission = tblformas->fieldByName(u"FPG_COMISSAO"_s).asCurrency();
    in.salespersonCommission = salespersonRate_;
    in.productCommission = p.fieldByName(u"COMISSAO"_s).asCurrency();
    const ItemPostingValues v = itemPostingValues(in);

    // An empty value means there is no percentage to write, and what the row already has stays.
    if (v.discountPercent) d.fieldByName(u"ITE_PERDESC"_s).setValue(*v.discountPercent);
    // A provisional figure. For an edited row it would count the old amount as well, and
    // refreshTotals puts the stored total in its place after the post.
    TotalItens += v.total;
    CurrencyEdit1->setValue(TotalItens);
    d.fieldByName(u"ITE_TOTAL"_s).setValue(v.total);
    d.fieldByName(u"EMP_CODIGO"_s).setValue(Company);
    d.fieldByName(u"ORC_NUMERO"_s).setValue(NumeroOrcamento);
    d.fieldByName(u"PRO_CODIGO"_s).setValue(gProCodigo);
    d.fieldByName(u"ITE_BASEICMS"_s).setValue(v.icmsBase);
    d.fieldByName(u"ITE_ICMS"_s).setValue(v.icms);
    d.fieldByName(u"ITE_IPI"_s).setValue(v.ipi);
    d.fieldByName(u"ITE_ALIQIPI"_s).setValue(in.ipiRate);  // the rate of ITE_IPI, which the NF-e carries
    d.fieldByName(u"ITE_NSERIE"_s).setValue(gProUnidade);
    d.fieldByName(u"ITE_ALICMS"_s).setValue(in.icmsRate);
    d.fieldByName(u"ITE_STRIB"_s).setValue(p.fieldByName(u"STRIB"_s).value());
    d.fieldByName(u"ITE_TOTCUSTO"_s).setValue(v.totalCost);
    d.fieldByName(u"ITE_UNITV"_s).setValue(listPrice_);
    d.fieldByName(u"ITE_TOTV"_s).setValue(v.listTotal);
    d.fieldByName(u"ITE_COMISSAO"_s).setValue(v.commission);
    d.fieldByName(u"ITE_ENCOMENDA"_s).setValue(u"Não"_s);
    d.fieldByName(u"ITE_FALTA"_s).setValue(p.fieldByName(u"QTDATUAL"_s).value());
    d.post();
    ProximoItem = settings_.nItemX == u"ITEM" ? d.currentRow() + 2 : 1;
    // Must follow the post, because the totals are read from the database and not added up from
    // the rows on the screen.
    refreshTotals();
    editbar->clear();
}

// Takes all figures from the stored document. With items of 50.00 and a discount of 5.00, lbltotal
// shows 50.00, lbldesc 5.00 and label40 the 45.00 left to pay.
void Tfrmbalcao8::refreshTotals() {
    const CounterDocumentTotals totals = counterDocumentTotals(counterDatabase(), NumeroOrcamento);
    gLiberado = 0;
    TotalItens = totals.total;
    CurrencyEdit1->setValue(totals.total - totals.discount);
    stcusto->setText(formatFloat(u"###,##0.00", totals.cost));
    label40->setText(groupedMoney(CurrencyEdit1->value()));
    lbltotal->setText(groupedMoney(TotalItens) + u' ');
    lbldesc->setText(formatFloat(u"##,##0.00", totals.discount) + u' ');
    gLiberado = 1;
    lblitens->setText(formatFloat(u"000", totals.items));
}

// A privileged user goes straight to the confirmation, others must bring a supervisor's password.
// Without a user control the panel opens too, but Edit10KeyPress then accepts no password and the
// item stays.
void Tfrmbalcao8::deleteItemKey() {
    if (userControl && userControl->currentUser().privileged) {
        ExcluiItem();
        editbar->setFocus();
        return;
    }
    Panel10->move(213, 520);
    Panel10->show();
    Panel10->raise();
    Edit10->setFocus();
}

// Key preview is off while the password is typed, so that its keys are not taken as shortcuts of
// the screen. Edit10Exit turns it on again.
void Tfrmbalcao8::Edit10Enter() { setKeyPreview(false); }

void Tfrmbalcao8::Edit10Exit() {
    setKeyPreview(true);
    Edit10->clear();
    Panel10->hide();
    editbar->setFocus();
}

// A supervisor's password lets the deletion through; a wrong one is told by
// the check itself. Nobody is logged in or out.
void Tfrmbalcao8::Edit10KeyPress() {
    if (userControl && userControl->supervisorAccepts(Edit10->text())) ExcluiItem();
    Panel10->hide();
    Edit10->clear();
    editbar->setFocus();
}

void Tfrmbalcao8::ExcluiItem() {
    Dataset& d = items();
    if (!d.isActive()) return;
    // Drops a pending edit first, so that the key read below belongs to a stored row and not to
    // one still being entered.
    d.cancel();
    // Only an item of the document being entered goes: rows left in sight of
    // a document not open (a closed order whose recall was refused) stay.
    if (d.isEmpty() || !documentOpen() || d.fieldByName(u"ORC_NUMERO"_s).asInteger() != NumeroOrcamento) return;
    if (dialogs().ask(u"Deseja excluir este item?"_s, u"Atenção"_s, DialogButtons::YesNo, DialogIcon::Question,
                      Answer::No) != Answer::Yes)
        return;
    Dataset& scratch = *dmvend->tblzmax;
    scratch.close();
    scratch.setSql(
        u"delete from itensorca where emp_codigo = :emp and orc_numero = :orca and pro_codigo = :pro "
        "and ite_item = :item"_s);
    // The whole key is taken from the current row, including the item number, so another line with
    // the same product stays.
    scratch.setParam(u"emp"_s, d.fieldByName(u"EMP_CODIGO"_s).value());
    scratch.setParam(u"orca"_s, d.fieldByName(u"ORC_NUMERO"_s).value());
    scratch.setParam(u"pro"_s, d.fieldByName(u"PRO_CODIGO"_s).value());
    scratch.setParam(u"item"_s, d.fieldByName(u"ITE_ITEM"_s).value());
    scratch.execute();
    // The row was deleted by a separate statement that this dataset does not know of. Reopening it
    // takes the line out of the grid before the totals are read again.
    d.close();
    d.open();
    refreshTotals();
}

void Tfrmbalcao8::dbgitensEnter() {
    if (items().isActive()) items().cancel();
}

// ---- Document ---------------------------------------------------------------------

void Tfrmbalcao8::IniciaDocumento(bool comandaTab) {
    clearLastSaleFigures(lblrecebido, lbltroco, label40, lblitens);
    ProximoItem = 1;
    TextoCpfCnpj = TextoCpfCnpj.trimmed();
    DocumentoAberto = 1;
    TravaBotoes();
    dbgitens->setEnabled(true);
    if (!dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, Company)) return;
    if (ClienteBalcao == 0) ClienteBalcao = 1;
    // An empty shift dataset gives salesperson 0, so a document can also be started on a terminal
    // that needs no shift.
    const int salesperson =
        dmvend->tblcaixa->isEmpty() ? 0 : dmvend->tblcaixa->fieldByName(u"CAX_CODIGO"_s).asInteger();
    NewDocument document;
    document.customer = newDocumentCustomer(counterDatabase(), ClienteBalcao);
    document.salesperson = salesperson;
    document.serie = settings_.serie;
    document.created = shopNow();
    document.comanda = comandaTab;
    document.terminal = gTerminal;
    NumeroOrcamento = CounterDocuments(counterDatabase()).create(document);
    // Taken as soon as the number exists and before any item is written. documentStillOurs later
    // asks about this hold before the document is changed or given up.
    hold_.take(counterDatabase(), Company, NumeroOrcamento, gTerminal);
    startedHere_ = NumeroOrcamento;
    // The new document's salesperson is the shift's until another is chosen.
    salespersonRate_ = shiftSalesperson().commissionRate;
    Dataset& client = *dmvend->tblcliente;
    client.reopen({{u"cli"_s, ClienteBalcao}});
    // Makes GravaItem open the instalments and payments at the first item posted.
    firstItem_ = 1;
    Dataset& d = items();
    d.reopen({{u"emp"_s, Company}, {u"orca"_s, NumeroOrcamento}});
    Tag = TagClienteCompleto;
    // The product that started the sale is still in the box. This makes editbarExit go on to its
    // search after the document is created, wherever the focus went.
    entryPending_ = true;
}
