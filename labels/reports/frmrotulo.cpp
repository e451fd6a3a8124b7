/*
 * Shows formula items in a grid, builds an editable label text for the current one and previews
 * it. Showing the form opens the query; later row changes arrive through DataSource1, and the memo
 * is rebuilt only when the item's three keys differ from those in shownRow_. The emit button
 * copies the current record into a one-row table, puts the memo's text in its last field and hands
 * it to the report. Focus entering or leaving the memo switches the form's key preview.
 */
#include "labels/reports/frmrotulo.h"

#include "app/datamodule.h"
#include "labels/reports/formulalabel.h"
#include "labels/reports/qrbarras3.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/reportdata.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// ITE_COMPLEMENTO has to stay last: BitBtn1Click overwrites the last value with the edited text.
const QStringList listFields{u"EMP_CODIGO"_s, u"ORC_NUMERO"_s, u"ITE_ITEM"_s,      u"ORC_DATA"_s,
                             u"ORC_PEDIDO"_s, u"ORC_NOME"_s,   u"PRO_DESCRICAO"_s, u"ITE_COMPLEMENTO"_s};
const QColor otherDay(2, 184, 204);

// An empty result has no record to read, so its keys become 0 and can still be compared and passed
// on.
int wholeOrZero(const Dataset& list, const QString& field) {
    return list.isEmpty() ? 0 : list.fieldByName(field).asInteger();
}

// The formula lines of one sale item, through the data module's shared query.
std::vector<FormulaLine> formulaOf(int emp, int orca, int item) {
    // The dataset is shared, so the lines are copied out before another caller reopens it for a
    // different item.
    Dataset& lines = *dmvend->tblitensform;
    lines.reopen({{u"emp"_s, emp}, {u"orca"_s, orca}, {u"item"_s, item}});
    std::vector<FormulaLine> formula;
    for (lines.first(); !lines.eof(); lines.next())
        formula.push_back(
            {lines.fieldByName(u"ITF_DESCRICAO"_s).asString(), lines.fieldByName(u"ITF_COMPL"_s).asString()});
    // The loop ends past the last line; this puts the shared cursor back on the first.
    lines.first();
    return formula;
}

}  // namespace

// Members are initialised in the header's order, so ZQuery1 exists before the DataSource1 that
// takes it. Without a data module the query gets a null connection.
Tfrmrotulo::Tfrmrotulo(QWidget* parent)
    : Form(parent), DBGrid1(make<DBGrid>(this, u"DBGrid1"_s)), Memo1(make<QPlainTextEdit>(this, u"Memo1"_s)),
      BitBtn1(make<QPushButton>(this, u"BitBtn1"_s, u"&Emitir"_s)),
      BitBtn2(make<QPushButton>(this, u"BitBtn2"_s, u"&Sair"_s)),
      ZQuery1(make<Dataset>(this, u"ZQuery1"_s, dmvend ? dmvend->zcon.get() : nullptr)),
      DataSource1(make<DataSource>(this, u"DataSource1"_s, ZQuery1)) {
    setWindowTitle(u"Emissão de Rótulos"_s);
    setKeyPreview(true);
    setEnterAsTab(true);

    ZQuery1->setSql(formulaItemsSql());
    ZQuery1->defineField(u"ORC_DATA"_s).setDisplayFormat(u"dd/mm/yyyy"_s);
    DBGrid1->setDataSource(DataSource1);
    // Wide enough for a whole date in the desktop's font; the names give that room back.
    DBGrid1->setColumns({{u"ORC_DATA"_s, u"Data"_s, 86},
                         {u"ORC_PEDIDO"_s, u"Pedido"_s},
                         {u"ORC_NOME"_s, u"Cliente"_s, 330},
                         {u"PRO_DESCRICAO"_s, u"Produto"_s, 330}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setOrderOnTitleClick(false);
    DBGrid1->setFixedSize(881, 225);
    // Rows of other days on their colour.
    DBGrid1->setRowColoring([](const DatasetRow& row) {
        // Only the date part is compared, so an order from any hour of today keeps the default
        // colours.
        const QDate day = row.value(u"ORC_DATA"_s).toDateTime().date();
        return day == shopToday() ? RowColors{} : RowColors{otherDay, {}};
    });

    QFont memoFont(u"MS Sans Serif"_s);
    memoFont.setPixelSize(11);
    memoFont.setBold(true);
    Memo1->setFont(memoFont);
    Memo1->setFixedSize(429, 161);
    // Tab moves on to the buttons instead of typing a tab character into the label text.
    Memo1->setTabChangesFocus(true);
    // Long lines scroll rather than wrap, so each line seen is one line of the label text.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Memo1);
    bottom->addSpacing(24);
    bottom->addLayout(buttons);
    bottom->addStretch();
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    for (int panel = 0; panel < 2; ++panel) StatusBar1->addWidget(new QLabel(StatusBar1), 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 0);
    layout->addWidget(DBGrid1);
    layout->addLayout(bottom);
    layout->addWidget(line);
    layout->addWidget(StatusBar1);
    setTabOrder(DBGrid1, Memo1);
    setTabOrder(Memo1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    adjustSize();

    // The signal covers the whole application; focusMoved picks out the moves that concern Memo1.
    connect(qApp, &QApplication::focusChanged, this, &Tfrmrotulo::focusMoved);
    connectHandler(DataSource1, &DataSource::dataChanged, this, &Tfrmrotulo::DataSource1DataChange);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &Tfrmrotulo::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Form::close);
}

// The list closes as the form goes: nothing is built for it any more.
Tfrmrotulo::~Tfrmrotulo() { disconnect(DataSource1, nullptr, this, nullptr); }

void Tfrmrotulo::FormShow() {
    // Centre minus half the form gives its top-left corner: a 900 x 500 form in a 1920 x 1040 area
    // goes to (510, 270).
    if (QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());
    dispatchReportingErrors([this] {
        ZQuery1->open();
        // Fills the memo even if opening sent no signal; if one came, the key comparison makes
        // this call return early.
        DataSource1DataChange();
        return true;
    });
}

void Tfrmrotulo::focusMoved(QWidget* from, QWidget* to) {
    if (to == Memo1) Memo1Enter();
    if (from == Memo1) Memo1Exit();
}

void Tfrmrotulo::Memo1Enter() { setKeyPreview(false); }

void Tfrmrotulo::Memo1Exit() { setKeyPreview(true); }

void Tfrmrotulo::DataSource1DataChange() {
    if (!ZQuery1->isActive()) return;
    const int emp = wholeOrZero(*ZQuery1, u"EMP_CODIGO"_s);
    const int orca = wholeOrZero(*ZQuery1, u"ORC_NUMERO"_s);
    const int item = wholeOrZero(*ZQuery1, u"ITE_ITEM"_s);
    const QVariantList row{emp, orca, item};
    // A repeated signal for the same item must not wipe out what the operator typed. At first
    // shownRow_ is an empty list, which differs even from {0, 0, 0}, so an empty result also gets
    // through once.
    if (row == shownRow_) return;
    shownRow_ = row;
    const QString name = ZQuery1->isEmpty() ? QString() : ZQuery1->fieldByName(u"ORC_NOME"_s).asString();
    Memo1->setPlainText(formulaLabelLines(name, formulaOf(emp, orca, item), orca, shopToday()).join(u'\n'));
}

void Tfrmrotulo::BitBtn1Click() {
    if (!ZQuery1->isActive() || ZQuery1->isEmpty()) {
        dialogs().message(u"Não há rótulo para emitir."_s);
        return;
    }
    QVariantList values;
    for (const QString& field : listFields) values << ZQuery1->fieldByName(field).value();
    QString text;
    // Every line gets a line end, the last one too: "a\nb" becomes "a\nb\n".
    for (const QString& line : Memo1->toPlainText().split(u'\n')) text += line + u'\n';
    values.last() = text;
    TableData tbltemp(listFields, {values});
    // The report keeps a pointer to tbltemp, which therefore has to live until the preview has
    // laid out the page.
    Tqrbarras3(tbltemp).preview();
    DBGrid1->setFocus();
}
