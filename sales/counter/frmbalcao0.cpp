/*
 * Builds the counter sale screen and routes its keys and focus changes to the handlers that carry
 * a sale. The constructor lays out the widgets and hidden panels for one variant; FormShow then
 * loads settings, company, shift and rights and starts the clock. Keys go through FormKeyDown,
 * focus changes through eventFilter and focusMoved, and the result of a lookup screen is picked up
 * in FormActivate, which reads Tag to know what was asked. Items, header and payments live in the
 * datasets of dmvend, which has to exist before the form is constructed.
 */
#include "sales/counter/frmbalcao0.h"

#include "app/datamodule.h"
#include "app/formrights.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/settings.h"
#include "finance/cashshift.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/text/numberformat.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/decimalpoint.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/panelkeys.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterclosing.h"
#include "sales/counter/countershift.h"
#include "sales/counter/instalmentpanel.h"
#include "sales/counter/paymentpanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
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

// The layout makes `content` a child of the box, so a caller may create it under another parent
// first, as buildHeader does with label1.
QGroupBox* framed(QWidget* parent, const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->addWidget(content);
    return box;
}

QLabel* amountLabel(QWidget* parent, const QString& name, const QString& text, int pointSize) {
    auto* label = make<QLabel>(parent, name, text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    // Opaque: a new amount repaints the label alone, not the box behind it.
    label->setAutoFillBackground(true);
    return label;
}

// The panel is put in no layout: it floats over the form at fixed coordinates and fills its
// background to cover what lies behind. These coordinates rely on the form's fixed size of 1020 x
// 728; the payment panel, for instance, starts at x 200 and is 760 wide, so it ends at 960.
QWidget* hiddenPanel(QWidget* parent, const QString& name, const QString& title, int width, int height) {
    auto* panel = make<QGroupBox>(parent, name, title);
    panel->setGeometry(200, 136, width, height);
    panel->setAutoFillBackground(true);
    panel->hide();
    return panel;
}

}  // namespace

Tfrmbalcao0::Tfrmbalcao0(QWidget* parent) : Tfrmbalcao0(CounterVariant::standard(), parent) {}

// The datasets and data sources made here are children of the form and go with it. The sale's own
// rows are in dmvend's datasets, which outlast the form, so whatever is left open or half edited
// in them has to be dealt with on closing.
Tfrmbalcao0::Tfrmbalcao0(const CounterVariant& variant, QWidget* parent)
    : Form(parent), tblformas(new Dataset(dmvend->juxdados.get(), this)),
      tbltotitens(new Dataset(dmvend->juxdados.get(), this)), tbltotitensp(new Dataset(dmvend->juxdados.get(), this)),
      tblsomaitens(new Dataset(dmvend->juxdados.get(), this)), tblpromocao(new Dataset(dmvend->zcon.get(), this)),
      tblsaldo(new Dataset(dmvend->zcon.get(), this)), variant_(variant),
      itens_(new DataSource(dmvend->tblitensorca, this)) {
    setObjectName(u"frmbalcao0"_s);
    setWindowTitle(u"Vendas no Balcão"_s);
    setFixedSize(1020, 728);
    setKeyPreview(true);
    setEnterAsTab(true);
    setReleaseOnClose(true);
    if (frmmenu) userControl = frmmenu->UserControl2;
    // Its own rights component: what the operator may not use stays in sight, disabled.
    make<UCControls>(this, u"UCControls1"_s);

    // Items read again, removed, or written other than by GravaItem may hold
    // what the sums do not know of.
    const auto dropSums = [this] { sumsDocument_ = -1; };
    // Inserts and changes made while postingItem_ is set keep the sums, since the code that posts
    // accounts for them itself. A reset or a removal drops them whatever the flag says.
    const auto dropSumsUnlessPosting = [this] {
        if (!postingItem_) sumsDocument_ = -1;
    };
    // The form is the context of these connections, so they are cut when it is destroyed, while
    // the items dataset they listen to lives on.
    connect(dmvend->tblitensorca, &Dataset::rowsReset, this, dropSums);
    connect(dmvend->tblitensorca, &Dataset::rowRemoved, this, dropSums);
    connect(dmvend->tblitensorca, &Dataset::rowInserted, this, dropSumsUnlessPosting);
    connect(dmvend->tblitensorca, &Dataset::rowChanged, this, dropSumsUnlessPosting);
    // The left join keeps a payment form in the list even when no category matches it; the
    // category's columns are then null.
    tblformas->setSql(u"select FORMAPG.*, BAN_CODIGO from FORMAPG LEFT JOIN CATEGORIA ON CODIGO = FPG_CATEG"_s);
    // Both ends of the period count: with the same day given as :inicio and :fim, a promotion from
    // the 1st to the 10th is still found on the 10th and no longer on the 11th.
    tblpromocao->setSql(
        u"select * from promocao where pro_codigo = :produto and pro_inicio <= :inicio and "
        "pro_fim >= :fim order by pro_data"_s);
    // The customer's balance on what fell due before :data, that day itself left out: debits of
    // 150 and credits of 50 give a SALDO of 100. Because of the GROUP BY, a customer with nothing
    // due returns no row rather than a zero.
    tblsaldo->setSql(
        u"SELECT CLI_CODIGO, SUM(CTR_DEBITO) AS DEBITO, SUM(CTR_CREDITO) AS CREDITO, "
        "(SUM(CTR_DEBITO) - SUM(CTR_CREDITO)) AS SALDO FROM RECEBER WHERE CLI_CODIGO = :cli "
        "AND CTR_VENCTO < :data GROUP BY CLI_CODIGO"_s);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    auto* header = new QWidget(this);
    buildHeader(header);
    layout->addWidget(header);
    auto* middle = new QHBoxLayout;
    middle->addWidget(buildEntryColumn());
    auto* right = new QVBoxLayout;
    itemsColumn_ = right;
    dbgitens = make<DBGrid>(this, u"dbgitens"_s, itens_);
    dbgitens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgitens->setOrderOnTitleClick(false);
    dbgitens->setColumns({{u"PRO_CODIGO"_s, u"Código"_s, 70},
                          {u"PRO_DESCRICAO"_s, u"Descrição"_s, 280},
                          {u"ITE_QUANTIDADE"_s, u"Quant."_s, 70},
                          {u"ITE_UNITARIO"_s, u"Unit."_s, 80},
                          {u"ITE_DESCONTO"_s, u"Desc"_s, 60},
                          {u"ITE_TOTAL"_s, u"Total"_s, 90}});
    dbgitens->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dbgitens->setEnabled(false);
    dbgitens->installEventFilter(this);
    right->addWidget(dbgitens, 1);
    auto* customerLine = new QHBoxLayout;
    Edit5 = make<QLineEdit>(this, u"Edit5"_s);
    Edit5->setReadOnly(true);
    Edit5->setFocusPolicy(Qt::NoFocus);
    saldo1 = make<QLabel>(this, u"saldo1"_s);
    saldo1->setStyleSheet(u"color: red; font-weight: bold"_s);
    saldo1->hide();
    stcusto = make<QLabel>(this, u"stcusto"_s, u"0,00"_s);
    stcusto->hide();
    customerLine->addWidget(Edit5, 1);
    customerLine->addWidget(saldo1);
    customerLine->addWidget(stcusto);
    right->addLayout(customerLine);
    middle->addLayout(right, 1);
    layout->addLayout(middle, 1);
    layout->addWidget(buildFooter());
    layout->addWidget(buildButtonBar());
    // The panels must exist before the filters and handlers below are attached, because Edit10,
    // DBEdit5, Edit1, saldo and SpeedButton1 are made in them.
    buildPanels();
    jva4->setVisible(variant_.a4PrintChoice);
    btncondicionais->setVisible(variant_.conditionalSales);

    // The casts give the braced list a single element type; QLineEdit and DBEdit pointers side by
    // side would not compile as one list.
    for (QWidget* edit :
         {static_cast<QWidget*>(editbar), static_cast<QWidget*>(dbeunit), static_cast<QWidget*>(DBEdit1),
          static_cast<QWidget*>(DBEdit2), static_cast<QWidget*>(dbetot), static_cast<QWidget*>(recebido)})
        setDecimalPoint(*edit, DecimalPoint::Comma);
    // A watched control has its focus changes seen by eventFilter, which turns them into enter and
    // exit handlers. A control that gets such a handler in focusMoved must also have the filter
    // installed, or the handler does not run.
    for (QWidget* watched :
         {static_cast<QWidget*>(editbar), static_cast<QWidget*>(dbeqtd), static_cast<QWidget*>(dbeunit),
          static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(dbetot), static_cast<QWidget*>(Edit10),
          static_cast<QWidget*>(DBEdit5)})
        watched->installEventFilter(this);
    // textEdited fires for what the operator types and not for setText, so a code put into the
    // field by FormActivate does not run editbarChange.
    connectHandler(editbar, &QLineEdit::textEdited, this, &Tfrmbalcao0::editbarChange);
    connectHandler(dbgitens, &QAbstractItemView::doubleClicked, this, &Tfrmbalcao0::dbgitensDblClick);
    // Shows the ITE_FALTA of the clicked row under the caption "Estoque". A move made with the
    // arrow keys does not come through here.
    connect(dbgitens, &QAbstractItemView::clicked, this, [this] {
        st3->setText(formatFloat(u"#####0.000", dmvend->tblitensorca->fieldByName(u"ITE_FALTA"_s).asCurrency()));
    });
    connectHandler(btnprocurar, &QPushButton::clicked, this, &Tfrmbalcao0::btnprocurarClick);
    connectHandler(btncondicionais, &QPushButton::clicked, this, &Tfrmbalcao0::btncondicionaisClick);
    connectHandler(btnsair, &QPushButton::clicked, this, &Tfrmbalcao0::btnsairClick);
    connectHandler(Edit10, &QLineEdit::returnPressed, this, &Tfrmbalcao0::Edit10KeyPress);
    for (QWidget* watched :
         {static_cast<QWidget*>(Edit9), static_cast<QWidget*>(lblcliente), static_cast<QWidget*>(Edit4),
          static_cast<QWidget*>(edit3), static_cast<QWidget*>(jvdesconto), static_cast<QWidget*>(jvperdes),
          static_cast<QWidget*>(recebido), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(JvDateEdit2),
          static_cast<QWidget*>(saldo), static_cast<QWidget*>(saldo1)})
        watched->installEventFilter(this);
    connectHandler(SpeedButton1, &QPushButton::clicked, this, &Tfrmbalcao0::SpeedButton1Click);
    connectHandler(btparcela, &QPushButton::clicked, this, &Tfrmbalcao0::btparcelaClick);
    connectHandler(DBGrid3, &QAbstractItemView::clicked, this, &Tfrmbalcao0::DBGrid3CellClick);
    connectHandler(BTNINCLUIR, &QPushButton::clicked, this, &Tfrmbalcao0::BTNINCLUIRClick);
    connectHandler(btnalterar, &QPushButton::clicked, this, &Tfrmbalcao0::btnalterarClick);
    connectHandler(btnexcluir, &QPushButton::clicked, this, &Tfrmbalcao0::btnexcluirClick);
    connectHandler(btndesistir, &QPushButton::clicked, this, &Tfrmbalcao0::btndesistirClick);
    connectHandler(BitBtn300, &QPushButton::clicked, this, &Tfrmbalcao0::BitBtn300Click);
    connectHandler(BitBtn301, &QPushButton::clicked, this, &Tfrmbalcao0::BitBtn301Click);
    connectHandler(BitBtn3, &QPushButton::clicked, this, &Tfrmbalcao0::BitBtn3Click);
    connectHandler(BitBtn4, &QPushButton::clicked, this, &Tfrmbalcao0::BitBtn4Click);
    // The instalments group is entered when the focus comes into it from outside.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (isVisible() && now && GroupBox3->isAncestorOf(now) && !(old && GroupBox3->isAncestorOf(old)))
            dispatchReportingErrors([this] {
                GroupBox3Enter();
                return true;
            });
    });

    Timer1 = make<QTimer>(this, u"Timer1"_s);
    Timer1->setInterval(1000);
    connectHandler(Timer1, &QTimer::timeout, this, &Tfrmbalcao0::Timer1Timer);
    // Enter moves as Tab does on this form, so this chain is the path through one item: code,
    // quantity, unit price, discount percentage, discount, total. dbeunit and dbetot start
    // disabled, and a disabled field is skipped.
    setTabOrder(editbar, dbeqtd);
    setTabOrder(dbeqtd, dbeunit);
    setTabOrder(dbeunit, DBEdit1);
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, dbetot);
}

Tfrmbalcao0::~Tfrmbalcao0() = default;

void Tfrmbalcao0::buildPaymentPanel() {
    Panel5 = hiddenPanel(this, u"Panel5"_s, u"Pagamento"_s, 760, 440);
    Panel5->move(200, 106);
    auto* grid = new QGridLayout(Panel5);
    const auto caption = [&](const QString& text, int row, int column) {
        grid->addWidget(new QLabel(text, Panel5), row, column);
    };
    // Has to come before the loop and the grid below, which use the fields it makes for the form,
    // such as Edit9, lblcliente, edit3 and recebido.
    createPaymentFields(Panel5, *this);
    SpeedButton1 = make<QPushButton>(Panel5, u"SpeedButton1"_s, u"F2   - Procurar Cliente"_s);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    saldo = make<QLabel>(Panel5, u"saldo"_s);
    saldo->setStyleSheet(u"color: red; font-weight: bold"_s);
    saldo->hide();
    for (QLineEdit* line : {Edit2, Edit8, lblcliente}) {
        // setText moves the cursor to the end, so its place is put back: an x typed between A and
        // B gives AXB with the cursor still at 2 instead of 3. setText does not emit textEdited,
        // so the handler does not call itself.
        connect(line, &QLineEdit::textEdited, line, [line](const QString& text) {
            const int cursor = line->cursorPosition();
            line->setText(text.toUpper());
            line->setCursorPosition(cursor);
        });
    }
    DBGrid2 = make<DBGrid>(Panel5, u"DBGrid2"_s, new DataSource(dmvend->tblorcapg, this));
    DBGrid2->setReadOnly(true);
    DBGrid2->setColumns({{u"OPG_DESCRICAO"_s, u"Forma de Pagamento"_s, 190}, {u"OPG_VALOR"_s, u"Valor"_s, 100}});
    // The amount stays in sight however narrow the panel leaves the grid.
    DBGrid2->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DBGrid3 = make<DBGrid>(Panel5, u"DBGrid3"_s, new DataSource(tblformas, this));
    DBGrid3->setReadOnly(true);
    DBGrid3->setColumns({{u"FPG_CODIGO"_s, u"Cód."_s, 50}, {u"FPG_DESCRICAO"_s, u"Descrição"_s, 220}});
    DBGrid3->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    caption(u"Cliente"_s, 0, 0);
    grid->addWidget(Edit9, 0, 1);
    grid->addWidget(lblcliente, 0, 2, 1, 3);
    grid->addWidget(SpeedButton1, 0, 5);
    caption(u"Vendedor"_s, 1, 0);
    grid->addWidget(Edit4, 1, 1);
    grid->addWidget(lblvendedor, 1, 2, 1, 3);
    grid->addWidget(saldo, 1, 5);
    caption(u"Observações"_s, 2, 0);
    grid->addWidget(Edit2, 2, 1, 1, 5);
    caption(u"Não Ficarão Gravadas"_s, 3, 0);
    grid->addWidget(Edit8, 3, 1, 1, 5);
    caption(u"Forma Pagto"_s, 4, 0);
    grid->addWidget(edit3, 4, 1);
    layOutDiscount(grid, 4, 2, jvperdes, jvdesconto, false);
    caption(u"Recebido"_s, 5, 0);
    grid->addWidget(recebido, 5, 1);
    grid->addWidget(btparcela, 5, 5);
    grid->addWidget(DBGrid2, 6, 0, 1, 3);
    auto* forms = new QGroupBox(u"Formas de Pagamento"_s, Panel5);
    (new QVBoxLayout(forms))->addWidget(DBGrid3);
    // Spans rows 6 and 7, so the list of forms is as tall as DBGrid2 and StaticText2 together. Row
    // 6 takes the spare height, which goes to the two grids.
    grid->addWidget(forms, 6, 3, 2, 3);
    grid->addWidget(StaticText2, 7, 0, 1, 3);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(4, 1);
    chainTabOrder({Edit9, lblcliente, Edit4, Edit2, Edit8, edit3, jvperdes, jvdesconto, recebido, DBGrid2, DBGrid3,
                   btparcela});
}

void Tfrmbalcao0::buildInstalmentPanel() {
    Panel2 = hiddenPanel(this, u"Panel2"_s, u"Parcelas de Pagamento"_s, 600, 470);
    QGridLayout* plan = buildInstalmentControls(Panel2, this, {QString(), true, false}, *this);
    // DBEdit3, editpar, downPaymentForm and downPaymentFormName are made for variants with
    // condition plans alone, so shared code must not count on them.
    if (variant_.conditionPlans) buildConditionFields(plan);
}

// The down payment before the plan, the instalment value after its first due
// date; no holder.
void Tfrmbalcao0::buildConditionFields(QGridLayout* plan) {
    dmvend->tblorca->defineField(u"ORC_VPROPRIO"_s).setDisplayFormat(u"###,##0.00"_s);
    DBEdit3 = make<DBEdit>(Panel2, u"DBEdit3"_s, new DataSource(dmvend->tblorca, this), u"ORC_VPROPRIO"_s);
    editpar = make<AmountEdit>(Panel2, u"editpar"_s);
    plan->addWidget(new QLabel(u"Valor das Parcelas"_s, Panel2), 0, 3);
    plan->addWidget(editpar, 1, 3);
    downPaymentForm = make<QLineEdit>(Panel2, u"downPaymentForm"_s);
    downPaymentForm->setMaximumWidth(60);
    downPaymentFormName = make<QLabel>(Panel2, u"downPaymentFormName"_s);
    auto* entrada = new QHBoxLayout;
    entrada->addWidget(new QLabel(u"Valor da Entrada"_s, Panel2));
    entrada->addWidget(DBEdit3);
    entrada->addSpacing(16);
    entrada->addWidget(new QLabel(u"Forma da Entrada"_s, Panel2));
    entrada->addWidget(downPaymentForm);
    entrada->addWidget(downPaymentFormName, 1);
    // Relies on buildInstalmentControls giving Panel2 a QVBoxLayout, as the static_cast checks
    // nothing. Index 0 puts the row above the controls already there.
    static_cast<QVBoxLayout*>(Panel2->layout())->insertLayout(0, entrada);
    auto* notice = new QLabel(u"Nesta opção não será respeitado o vencimento fixo do cliente"_s, Panel2);
    static_cast<QVBoxLayout*>(Panel2->layout())->addWidget(notice);
    DBGrid1->setColumns({{u"PAG_VENCIMENTO"_s, u"Vencimento"_s, 110},
                         {u"PAG_VALOR"_s, u"Valor"_s, 110},
                         {u"PAG_DOCUMENTO"_s, u"Documento"_s, 110}});
    DBGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // DBEdit6 is hidden and not deleted, so the pointer stays valid for the code shared with the
    // other variants. The widget at row 2, column 3 of the group goes with it; that cell must be
    // filled, since itemAtPosition gives null for an empty one.
    DBEdit6->hide();
    if (QWidget* holder = static_cast<QGridLayout*>(GroupBox3->layout())->itemAtPosition(2, 3)->widget())
        holder->hide();
    setDecimalPoint(*DBEdit3, DecimalPoint::Comma);
    setDecimalPoint(*editpar, DecimalPoint::Comma);
    // Widgets made late stand at the end of the tab chain. These calls bring the new fields in
    // where they appear: down payment and its form before Edit6, the instalment value between the
    // first due date and the grid.
    QWidget::setTabOrder(DBEdit3, downPaymentForm);
    QWidget::setTabOrder(downPaymentForm, Edit6);
    QWidget::setTabOrder(JvDateEdit2, editpar);
    QWidget::setTabOrder(editpar, DBGrid1);
    // Attached here and not in the constructor, because these three fields do not exist in every
    // variant.
    for (QWidget* watched :
         {static_cast<QWidget*>(DBEdit3), static_cast<QWidget*>(downPaymentForm), static_cast<QWidget*>(editpar)})
        watched->installEventFilter(this);
}

// label1 is filled by Timer1Timer with the salesperson's name and the time; label40 starts at zero
// and shows the amount to pay.
void Tfrmbalcao0::buildHeader(QWidget* parent) {
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(0, 0, 0, 0);
    label1 = make<QLabel>(parent, u"label1"_s);
    QFont font = label1->font();
    font.setPointSize(14);
    font.setBold(true);
    label1->setFont(font);
    row->addWidget(framed(parent, u"Operador"_s, label1), 1);
    label40 = amountLabel(parent, u"label40"_s, u"0,00"_s, 30);
    label40->setStyleSheet(u"color: navy"_s);
    auto* total = framed(parent, u"Total a Pagar"_s, label40);
    total->setMinimumWidth(330);
    row->addWidget(total);
}

QWidget* Tfrmbalcao0::buildEntryColumn() {
    auto* column = new QWidget(this);
    column->setFixedWidth(310);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QGridLayout;
    const auto add = [&](int row, const QString& caption, QWidget* edit) {
        auto* label = new QLabel(caption, column);
        label->setBuddy(edit);
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
    };
    editbar = make<QLineEdit>(column, u"editbar"_s);
    QFont big = editbar->font();
    big.setPointSize(13);
    editbar->setFont(big);
    dbeqtd = make<DBEdit>(column, u"dbeqtd"_s, itens_, u"ITE_QUANTIDADE"_s);
    dbeunit = make<DBEdit>(column, u"dbeunit"_s, itens_, u"ITE_UNITARIO"_s);
    DBEdit1 = make<DBEdit>(column, u"DBEdit1"_s, itens_, u"ITE_PERDESC"_s);
    DBEdit2 = make<DBEdit>(column, u"DBEdit2"_s, itens_, u"ITE_DESCONTO"_s);
    dbetot = make<DBEdit>(column, u"dbetot"_s, itens_, u"ITE_TOTAL"_s);
    dbeunit->setEnabled(false);
    dbetot->setEnabled(false);
    add(0, u"Produto"_s, editbar);
    add(1, u"Quantidade"_s, dbeqtd);
    add(2, u"Unitário"_s, dbeunit);
    add(3, u"% Desc"_s, DBEdit1);
    add(4, u"Desconto"_s, DBEdit2);
    add(5, u"Total"_s, dbetot);
    layout->addLayout(fields);
    // This is text alone: the keys act in FormKeyDown and codeFieldKey, so a key changed there has
    // to be changed here too.
    auto* hints = new QLabel(
        u"F2   - Identificar Cliente\nF3   - Consultar Preços\nF4   - Preços p/ Fornecedor\n"
        "F5   - Procura Produto \nF6   - Pré-Venda (Num.+F6)\nF7   - Por Valor (Valor+F7)\n"
        "F8   - Troca ( - QTD + F8)\nF11 - Concluir Venda"_s,
        column);
    layout->addWidget(hints);
    hints_ = hints;
    Label12 = make<QLabel>(column, u"Label12"_s);
    Label12->setWordWrap(true);
    restoreKeyHintText();
    showKeyHints(false);
    layout->addWidget(Label12);
    // The black panel: the product being sold over the pending quantity or value.
    auto* display = new QFrame(column);
    display->setStyleSheet(u"background: black; color: lime"_s);
    auto* lines = new QVBoxLayout(display);
    lines->setContentsMargins(6, 2, 6, 2);
    lines->setSpacing(0);
    lblproduto = make<QLabel>(display, u"lblproduto"_s);
    QFont name = lblproduto->font();
    name.setPointSize(11);
    name.setBold(true);
    lblproduto->setFont(name);
    // The height comes from the font and not from the text, so the panel keeps its size when the
    // label goes from empty to filled. The minimum height of Label23, which also starts empty,
    // does the same.
    lblproduto->setFixedHeight(QFontMetrics(name).height());
    lines->addWidget(lblproduto);
    Label23 = amountLabel(display, u"Label23"_s, QString(), 16);
    Label23->setMinimumHeight(34);
    lines->addWidget(Label23);
    layout->addWidget(display);
    auto* indicators = new QGridLayout;
    indicators_ = indicators;
    CheckBox1 = make<QCheckBox>(column, u"CheckBox1"_s, u"Orçamento"_s);
    // A click on a box that takes no focus leaves it in the field being typed, so that field's
    // exit handler does not run.
    CheckBox1->setFocusPolicy(Qt::NoFocus);
    jva4 = make<QCheckBox>(column, u"jva4"_s, u"Impr. em A4"_s);
    jva4->setFocusPolicy(Qt::NoFocus);
    st2 = make<QLabel>(column, u"st2"_s, u"00000"_s);
    st3 = make<QLabel>(column, u"st3"_s, u"0,000"_s);
    indicators->addWidget(CheckBox1, 0, 0);
    indicators->addWidget(jva4, 0, 1);
    indicators->addWidget(new QLabel(u"Documento"_s, column), 1, 0);
    indicators->addWidget(st2, 1, 1);
    indicators->addWidget(new QLabel(u"Estoque"_s, column), 2, 0);
    indicators->addWidget(st3, 2, 1);
    layout->addLayout(indicators);
    layout->addStretch(1);
    return column;
}

// A long name is shortened to the panel's width; the whole of it is the
// label's tip and stands in the grid.
void Tfrmbalcao0::showProductName(const QString& name) {
    const QString shown =
        QFontMetrics(lblproduto->font()).elidedText(name.trimmed(), Qt::ElideRight, lblproduto->contentsRect().width());
    if (shown == lblproduto->text()) return;
    lblproduto->setText(shown);
    lblproduto->setToolTip(name.trimmed());
}

// The key hints come and go with the code field. They keep their place and
// are drawn or not, so that nothing on the screen is laid out again as the
// operator goes in and out of the field.
void Tfrmbalcao0::showKeyHints(bool shown) {
    QPalette hints = Label12->palette();
    hints.setColor(QPalette::WindowText, shown ? palette().color(QPalette::WindowText) : QColor(Qt::transparent));
    Label12->setPalette(hints);
}

void Tfrmbalcao0::restoreKeyHintText() {
    Label12->setText(u"CTRL + F8 - Habilita Modelo   CTRL + F10 - Habilita Orçamento "_s);
}

QWidget* Tfrmbalcao0::buildFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    const auto group = [&](const QString& title, const QString& name, const QString& text) {
        QLabel* label = amountLabel(footer, name, text, 14);
        row->addWidget(framed(footer, title, label), 1);
        return label;
    };
    lblitens = group(u"Total de Itens"_s, u"lblitens"_s, u"000"_s);
    lblrecebido = group(u"Total Recebido"_s, u"lblrecebido"_s, u"0,00 "_s);
    lbltroco = group(u"Troco"_s, u"lbltroco"_s, u"0,00 "_s);
    lbltotal = group(u"Total dos Produtos"_s, u"lbltotal"_s, u"0,00 "_s);
    lbldesc = group(u"Desconto no total"_s, u"lbldesc"_s, u"0,00 "_s);
    lblbal = make<QLabel>(footer, u"lblbal"_s, u"BL"_s);
    row->addWidget(lblbal);
    return footer;
}

QWidget* Tfrmbalcao0::buildButtonBar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    buttonRow_ = row;
    // Buttons stand from left to right in the order of the calls below. As they take no focus, a
    // click leaves it where it was, and no exit handler of a field runs before the button's own.
    const auto button = [&](const QString& name, const QString& caption) {
        auto* b = make<QPushButton>(bar, name, caption);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        return b;
    };
    btndesistir = button(u"btndesistir"_s, u"&Desistir"_s);
    btnprocurar = button(u"btnprocurar"_s, u"&Procurar"_s);
    BitBtn300 = button(u"BitBtn300"_s, u"&Caixa"_s);
    BitBtn4 = button(u"BitBtn4"_s, u"&Troca"_s);
    BitBtn4->hide();
    btncondicionais = button(u"btncondicionais"_s, u"Condicionais"_s);
    BitBtn301 = button(u"BitBtn301"_s, u"&Recebimento"_s);
    BitBtn3 = button(u"BitBtn3"_s, u"&Gaveta"_s);
    btnsair = button(u"btnsair"_s, u"&Sair"_s);
    return bar;
}

void Tfrmbalcao0::buildPanels() {
    // Siblings made later lie on top. The panels come after the laid-out widgets and so cover
    // them, and Panel2 comes after Panel5 and covers it, which matches escape() closing Panel2
    // first.
    buildPaymentPanel();
    buildInstalmentPanel();
    CurrencyEdit1 = make<AmountEdit>(this, u"CurrencyEdit1"_s);
    CurrencyEdit1->hide();
    Panel1 = hiddenPanel(this, u"Panel1"_s, u"Senha"_s, 260, 70);
    // Enter in this field is caught by eventFilter, which runs Edit1KeyPress and swallows the key;
    // Edit10 below is served by its returnPressed signal instead.
    Edit1 = make<QLineEdit>(Panel1, u"Edit1"_s);
    Edit1->setEchoMode(QLineEdit::Password);
    (new QVBoxLayout(Panel1))->addWidget(Edit1);
    keepButtonKeysInPanels(this, {Panel5, Panel2, Panel1});
    Panel10 = hiddenPanel(this, u"Panel10"_s, u"Senha"_s, 260, 70);
    Panel10->move(206, 480);
    Edit10 = make<QLineEdit>(Panel10, u"Edit10"_s);
    Edit10->setEchoMode(QLineEdit::Password);
    (new QVBoxLayout(Panel10))->addWidget(Edit10);
    Panel3 = hiddenPanel(this, u"Panel3"_s, u"Complemente o nome do produto e tecle ENTER ou TAB"_s, 560, 70);
    // Bound to the description in the current item row, so what is typed changes the item of this
    // sale. Leaving the field runs Panel3Exit, through focusMoved.
    DBEdit5 = make<DBEdit>(Panel3, u"DBEdit5"_s, itens_, u"PRO_DESCRICAO"_s);
    (new QVBoxLayout(Panel3))->addWidget(DBEdit5);
    Panel7 = hiddenPanel(this, u"Panel7"_s, u"Configurações da Balança"_s, 300, 120);
}

// Brings the screen to the state of a counter with no sale open. The order matters in places:
// settings before what depends on them, the shift before its salesperson, and the code field
// focused before a sale is offered at the end.
void Tfrmbalcao0::FormShow() {
    if (variant_.unitPriceFormatOnShow)
        // Money as everywhere on the screen, with the decimals a price may have past the cents.
        dmvend->tblitensorca->defineField(u"ITE_UNITARIO"_s).setDisplayFormat(u"###,##0.00##"_s);
    for (const QString& amount : {u"ITE_TOTAL"_s, u"ITE_DESCONTO"_s})
        dmvend->tblitensorca->defineField(amount).setDisplayFormat(u"###,##0.00"_s);
    dmvend->tblitensorca->defineField(u"ITE_QUANTIDADE"_s).setDisplayFormat(u"###,##0.000"_s);
    dmvend->tblorcapg->defineField(u"OPG_VALOR"_s).setDisplayFormat(u"###,##0.00"_s);
    dmvend->tblpagamento->defineField(u"PAG_VALOR"_s).setDisplayFormat(u"###,##0.00"_s);
    DocumentoConsumidor.clear();
    Tag = 0;
    DocumentoAberto = 0;
    if (variant_.clearsSelectedTextOnShow) TextoSelecionado.clear();
    LiberaBotoes();

    settings_ = readBalcaoSettings(gPastaSistema);
    // All settings are read at once, then those the variant does not use go back to the default of
    // a fresh BalcaoSettings, so later code can read settings_ without asking for the variant.
    // gSatReferen is left as it was when the variant does not read the search order.
    if (variant_.readsSearchOrder) gSatReferen = settings_.satReferen;
    else settings_.satReferen = BalcaoSettings().satReferen;
    if (!variant_.readsDesistirDel) settings_.desistirDel = BalcaoSettings().desistirDel;
    EmpresaOrcamento = settings_.empresa;
    gCompacta = settings_.compacta;

    Dataset& empresa = *dmvend->tblempresa;
    // When the company table is already open it is read again, so EMP_TIPOPEDIDO below is the
    // stored value of now. A value of 2 hides the A4 choice even in a variant that offers it.
    empresa.isActive() ? empresa.refresh() : empresa.open();
    dmvend->tblcfo->open();
    empresa.first();
    jva4->setVisible(variant_.a4PrintChoice && empresa.fieldByName(u"EMP_TIPOPEDIDO"_s).asInteger() != 2);
    tblformas->open();

    // The salesperson is the one of the shift, so the shift is loaded first; both come before
    // Timer1Timer, which shows the name.
    loadShift();
    loadShiftSalesperson();
    // From here the items dataset is inactive until a sale opens it, which is why the key and
    // button handlers ask isActive() before they touch it.
    dmvend->tblitensorca->close();

    // Comes after LiberaBotoes, which enables its buttons whatever the rights; the other way
    // round, it would undo the disabling done here.
    if (userControl) userControl->applyRights(this, UserControl::NotAllowed::Disable);

    if (settings_.preVenda == u"S") {
        CheckBox1->setChecked(true);
        setWindowTitle(u"PRE-VENDA"_s);
    }
    BitBtn4->setVisible(variant_.exchangeVoucher && gTroca > 0);
    // Called once by hand so that the name and time show at once and not after the timer's first
    // second.
    Timer1Timer();
    Timer1->start();
    editbar->clear();
    editbar->setFocus();
    offerCutOffSale();
}

void Tfrmbalcao0::loadShift() {
    // Both ways work on dmvend's cash dataset for this terminal; the variant decides whether its
    // shifts are opened by date and turn or the current one is reopened.
    if (variant_.shiftByDateAndTurn) openTerminalShifts(*dmvend->tblcaixa, gTerminal);
    else reopenCurrentShift(*dmvend->tblcaixa, gTerminal);
}

// The salesperson of the terminal's current shift names the clock line.
void Tfrmbalcao0::loadShiftSalesperson() {
    const CounterSalesperson salesperson = shiftSalesperson();
    NomeVendedor = salesperson.name;
    salespersonRate_ = salesperson.commissionRate;
}

void Tfrmbalcao0::Timer1Timer() {
    const QDateTime now = shopNow();
    label1->setText(NomeVendedor + u" - "_s + now.toString(u"dd/MM/yyyy hh:mm:ss"_s));
}

void Tfrmbalcao0::LiberaBotoes() {
    btndesistir->setEnabled(true);
    BitBtn300->setEnabled(true);
    btnprocurar->setEnabled(true);
    btnsair->setEnabled(true);
}

// Counterpart of LiberaBotoes: cash, search and exit are switched off, while btndesistir stays
// usable in both states, so an operator with a sale open can still drop it.
void Tfrmbalcao0::TravaBotoes() {
    btndesistir->setEnabled(true);
    BitBtn300->setEnabled(false);
    btnprocurar->setEnabled(false);
    btnsair->setEnabled(false);
}

void Tfrmbalcao0::LimpaCampos() {
    // The search goes through all levels, so fields in hidden panels are emptied too. A bound
    // field is cleared through its data, and just while its dataset is being edited or inserted
    // into: in Browse the row shown is a stored one and must stay as it is.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (auto* data = qobject_cast<DBEdit*>(edit)) {
            if (data->field() && data->dataSource()->state() != Dataset::State::Browse &&
                data->dataSource()->state() != Dataset::State::Inactive)
                data->field()->clear();
            continue;
        }
        edit->clear();
    }
}

void Tfrmbalcao0::FormActivate() {
    // Tag says which lookup was open when the form becomes active again. The cases shown here set
    // it back to 0 before using the result, so that a later activation does not take the same
    // result twice.
    switch (Tag) {
    case TagProduto:
        editbar->setText(TextoSelecionado);
        Tag = 0;
        editbar->setFocus();
        break;
    case TagDocumento:
        activateTagDocumento();
        break;
    case TagClienteCompleto: {
        Tag = 0;
        loadCustomer(CodigoSelecionado);
        if (!dmvend->tblcliente->isEmpty()) copyCustomerToHeader();
        // Set before the product screen opens, so that the next activation falls into the case
        // below: choosing a customer leads straight on to choosing a product. An item still being
        // typed is cancelled first.
        Tag = TagProdutoConsulta;
        if (dmvend->tblitensorca->state() != Dataset::State::Browse && dmvend->tblitensorca->isActive())
            dmvend->tblitensorca->cancel();
        OrigemChamada = u"balcao"_s;
        openScreen(u"Tfrmcpro"_s, this);
        break;
    }
    case TagProdutoConsulta:
        Tag = 0;
        if (!TextoSelecionado.isEmpty()) {
            editbar->setText(TextoSelecionado);
            ResolverItem = u"S"_s;
            // Called directly because setText does not count as leaving the field: the chosen code
            // is resolved as if the operator had moved on to dbeqtd, and the focus then goes
            // there. With nothing chosen the focus returns to the code field.
            editbarExit(dbeqtd);
            dbeqtd->setFocus();
        } else {
            editbar->setFocus();
        }
        break;
    default:
        editbar->setFocus();
    }
}

// The first handler that takes the key ends the search. F3, F12 and Escape work from any field;
// then the payment gets its turn, before the code field, so a key that paymentKey takes does not
// reach codeFieldKey. What nobody takes goes to the base form.
bool Tfrmbalcao0::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    QWidget* focused = focusWidget();
    if (key == Qt::Key_F3) {
        openScreen(u"Tfrmconsulta"_s, this);
        editbar->setFocus();
        return true;
    }
    if (key == Qt::Key_F12) {
        // The key is taken even where the variant has no cost display, so it goes no further.
        if (variant_.costDisplay) stcusto->setVisible(!stcusto->isVisible());
        return true;
    }
    if (key == Qt::Key_Escape) return escape();
    if (paymentKey(event)) return true;
    if (focused == editbar && codeFieldKey(event)) return true;
    if (focused == dbeqtd && ctrl && key == Qt::Key_End) {
        Tag = 93;
        removeOpenDocument();
        // Customer 1 is the walk-in customer, the same value FormClose leaves for the next
        // counter; 0 would mean that none is set.
        if (ClienteBalcao == 0) ClienteBalcao = 1;
        editbar->setFocus();
        return true;
    }
    // Taken without effect, so that F11 pressed while a quantity is being typed does not conclude
    // the sale.
    if (focused == dbeqtd && key == Qt::Key_F11) return true;
    if (focused == dbgitens && key == Qt::Key_Delete) {
        onDeleteKey();
        return true;
    }
    return Form::FormKeyDown(event);
}

// Returns true when the key has been dealt with, even if it did nothing in this variant or state;
// false lets FormKeyDown go on.
bool Tfrmbalcao0::codeFieldKey(QKeyEvent& event) {
    const int key = event.key();
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    if (ctrl && key == Qt::Key_F10) {
        CheckBox1->setChecked(!CheckBox1->isChecked());
        return true;
    }
    if (ctrl && key == Qt::Key_End) {
        removeOpenDocument();
        return true;
    }
    // No combination with Ctrl gets past this line, so Ctrl + F9 does not start a payment as F9
    // does.
    if (ctrl) return key == Qt::Key_F8;
    switch (key) {
    case Qt::Key_F2:
        identifyCustomer();
        return true;
    case Qt::Key_F4:
        if (!variant_.supplierPricesKey) return true;
        // Tag and OrigemChamada are set before the screen opens and reset afterwards, so that they
        // hold for this one lookup.
        Tag = TagProduto;
        OrigemChamada = u"PROD"_s;
        openScreen(u"Tfrmcfor"_s, this);
        OrigemChamada.clear();
        editbar->setText(TextoSelecionado);
        Tag = 0;
        return true;
    case Qt::Key_F5:
        openProductLookup({});
        return true;
    case Qt::Key_F6:
        // A document is recalled while none is open, so the sale in progress is not replaced; the
        // key is taken either way.
        if (DocumentoAberto == 0) recallByNumber();
        return true;
    case Qt::Key_F7:
        if (variant_.saleByValue) saleByValueKey();
        return true;
    case Qt::Key_F8:
        pendingQuantityKey();
        return true;
    case Qt::Key_F9:
        // The unconfirmed item is dropped before the sale is checked for items, so the check sees
        // what would really be paid. A sale left with none gets the message and no payment panel.
        dropUnconfirmedItem();
        if (!hasItems()) {
            dialogs().error(u"Esta venda não contém itens para ser fechada!"_s, u"Atenção"_s);
            editbar->setFocus();
        } else {
            if (startPayment(false) && settings_.convenienceAccounts()) closeComanda();
        }
        return true;
    case Qt::Key_F11:
        concludeSaleKey();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        Dataset& items = *dmvend->tblitensorca;
        if (!items.isActive()) return true;
        // Up and Down walk through the items while the focus stays in the code field. A row still
        // being typed is cancelled first, so the move starts from a stored row and does not leave
        // a half-typed one behind.
        if (items.state() != Dataset::State::Browse) items.cancel();
        if (!items.isEmpty()) gProCodigo = items.fieldByName(u"PRO_CODIGO"_s).asInteger();
        if (key == Qt::Key_Up) items.prior();
        else items.next();
        return true;
    }
    default:
        return false;
    }
}

// F11, "Concluir Venda": the payment from its customer field, or the
// conditional sales when there is nothing to sell.
void Tfrmbalcao0::concludeSaleKey() {
    if (!hasItems()) {
        gPro = u"COND"_s;
        btnprocurarClick();
    } else {
        dropUnconfirmedItem();
        startPayment(true);
    }
}

// Takes the number typed in the code field as the quantity of the next product and empties the
// field for its code. Text that is no number counts as 0. With -2 typed, both quantities become
// -2; where the variant checks for negative sales and gTela is M, QuantidadePendente then goes to
// 1.
void Tfrmbalcao0::pendingQuantityKey() {
    const Currency typed = Currency::parse(editbar->text().trimmed()).value_or(Currency());
    QuantidadePendente = typed;
    QuantidadeDigitada = typed;
    Label23->setText(formatFloat(u"00", typed));
    editbar->clear();
    if (variant_.negativeSaleCheck && typed.isNegative() && gTela == u"M") {
        // Set before the message, so the pending quantity is already valid while the dialog is
        // open.
        QuantidadePendente = 1;
        dialogs().warning(u"Venda negativa proibida!"_s, u"Atenção!"_s);
    }
}

// Like pendingQuantityKey, but the number typed is an amount of money: 20 and F7 leave a pending
// value of 20 and an empty field for the product code.
void Tfrmbalcao0::saleByValueKey() {
    if (Panel5->isVisible()) return;  // the instalments' key (payment panel)
    ValorPendente = Currency::parse(editbar->text().trimmed()).value_or(Currency());
    Label23->setText(formatFloat(u"00.000", ValorPendente));
    editbar->clear();
}

// Each press goes back one level: the instalments, then the payment, then the item being typed,
// then the screen itself. With a document open and nothing being typed it does nothing, so Escape
// does not close the form over a sale. The key is taken in every case.
bool Tfrmbalcao0::escape() {
    if (Panel2->isVisible()) {
        Tag = 91;
        Panel2->hide();
        // Must come before setFocus: edit3 is in Panel5, and a widget inside a disabled panel
        // cannot take the focus.
        Panel5->setEnabled(true);
        edit3->setFocus();
        return true;
    }
    if (Panel5->isVisible()) {
        Tag = 91;
        Panel5->hide();
        editbar->setFocus();
        return true;
    }
    if (isEditing(counterItems())) dropPendingItem();
    else if (DocumentoAberto == 0) close();
    return true;
}

void Tfrmbalcao0::btnsairClick() {
    // Rows still being edited are cancelled, not posted, items before header. Datasets that are
    // closed or in Browse have nothing pending and are passed over.
    for (Dataset* dataset : {dmvend->tblitensorca, dmvend->tblorca})
        if (dataset->isActive() && dataset->state() != Dataset::State::Browse) dataset->cancel();
    close();
}

void Tfrmbalcao0::FormClose(CloseAction& action) {
    Q_UNUSED(action);
    // Stopped with the form, as FormShow starts it again each time. The payment forms opened there
    // are closed here as well.
    Timer1->stop();
    tblformas->close();
    cancelDocumentEdits();
    // The next counter starts with the walk-in customer, as the next sale does.
    ClienteBalcao = 1;
}

// Stands in for the enter and exit events of the watched controls. Returning true swallows the
// event; a focus event is passed on in every case, so the control still handles it after the
// screen's handlers have run.
bool Tfrmbalcao0::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Enter in the password field is taken there: passed on, it would move
    // the focus on from wherever the check put it.
    if (type == QEvent::KeyPress && watched == Edit1) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the key of the main keyboard, Enter the one of the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            dispatchReportingErrors([this] {
                Edit1KeyPress();
                return true;
            });
            return true;
        }
    }
    // QLabel has no signal for a double click, so the two balance labels are served from here.
    if (type == QEvent::MouseButtonDblClick && (watched == saldo || watched == saldo1)) {
        dispatchReportingErrors([&] {
            watched == saldo ? saldoDblClick() : saldo1DblClick();
            return true;
        });
        return true;
    }
    if (type != QEvent::FocusIn && type != QEvent::FocusOut) return Form::eventFilter(watched, event);
    const bool in = type == QEvent::FocusIn;
    // Focus changes while the form is hidden, such as those during its closing, run no handlers.
    if (!isVisible()) return Form::eventFilter(watched, event);
    auto* control = static_cast<QWidget*>(watched);
    // A dialog, a picker or a popup taking the focus for a while moves it
    // nowhere on the screen: the control keeps it, and no handler runs,
    // unless it comes back to another control than it left.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool otherWindow = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    // Say a dialog opens over editbar: its focus-out is ignored and entered_ stays editbar. If the
    // focus comes back to editbar, nothing runs. If it comes back to dbeqtd, `left` becomes
    // editbar, whose exit runs first, with dbeqtd as the next control, followed by the entry of
    // dbeqtd.
    if (otherWindow && (!in || control == entered_)) return Form::eventFilter(watched, event);
    QWidget* left = otherWindow ? entered_ : nullptr;
    // A handler may move the focus on while the focus is moving; a control
    // that never got it is not left.
    if (in) entered_ = control;
    else if (entered_ == control) entered_ = nullptr;
    else return Form::eventFilter(watched, event);
    dispatchReportingErrors([&] {
        if (left) {
            focusMoved(left, false, control);
            // Its exit handler may have sent the focus elsewhere already.
            if (QApplication::focusWidget() != control) return true;
        }
        // Qt sets the new focus widget before it sends the focus-out event, so on leaving this is
        // the control the focus goes to, or null when it goes to none.
        focusMoved(control, in, QApplication::focusWidget());
        return true;
    });
    return Form::eventFilter(watched, event);
}

// `next` lets an exit handler tell where the operator is going; on entry it is not used by the
// handlers named here. Combinations not listed, such as entering DBEdit1 or leaving dbetot, fall
// through to paymentFocus, which must put up with controls that are not its own.
void Tfrmbalcao0::focusMoved(QWidget* control, bool in, QWidget* next) {
    if (control == editbar) in ? editbarEnter() : editbarExit(next);
    else if (control == dbeqtd) in ? dbeqtdEnter() : dbeqtdExit(next);
    else if (control == dbeunit) in ? dbeunitEnter() : void(dbeunitExit());
    else if (control == DBEdit1 && !in) DBEdit1Exit();
    else if (control == dbetot && in) dbetotEnter();
    else if (control == dbgitens && in) dbgitensEnter();
    else if (control == Edit10) in ? Edit10Enter() : Edit10Exit();
    else if (control == DBEdit5 && in) DBEdit5->setCursorPosition(DBEdit5->text().trimmed().size());
    else if (control == DBEdit5 && !in) Panel3Exit();
    else paymentFocus(control, in, next);
}
