/*
 * Loads one goods receipt by supplier, number and series, shows a suggested price for each line,
 * and writes the prices the operator confirms. Moving from the series to the grid loads the
 * receipt into memtb1, whose rows stand in the same order as the grid's. Keys in the grid mark a
 * row, take a typed price or open the product; each change is made in memtb1 and the row is then
 * redrawn. Confirming passes the key and the rows to confirmPriceChanges, and the screen starts
 * over.
 */
#include "purchasing/frmaltprecos.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/typedamount.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/numberformat.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "purchasing/pricechanges.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// What the grid shows. An empty key means that no receipt is loaded, and confirming then writes
// nothing. Index n of the rows is row n of the grid, so neither may be sorted or filtered alone.
struct Tfrmaltprecos::Loaded {
    std::optional<ReceiptKey> key;
    QList<PriceChangeRow> rows;
};

namespace {

Connection& pricesDatabase() { return *dmvend->juxdados; }

// One money column: its title, the member of PriceChangeRow it shows, and its display format.
struct GridField {
    const char* title;
    Currency PriceChangeRow::*value;
    const char16_t* mask;
};
// The order here is the order of the columns after the code. The constructor takes the titles from
// it and showRow the values, so the two cannot drift apart.
const GridField Fields[] = {
    {"Vr. IPI", &PriceChangeRow::ipi, u"###0.00"},          {"Frete", &PriceChangeRow::frete, u"###0.00"},
    {"Outras", &PriceChangeRow::outras, u"###0.00"},        {"ICMS Subst.", &PriceChangeRow::subtrib, u"####0.00"},
    {"Vr. de Compra", &PriceChangeRow::custoa, u"###0.00"}, {"Custo Corrigido", &PriceChangeRow::custon, u"###0.00"},
    {"Margem", &PriceChangeRow::margem, u"###0.00"},        {"Preço Atual", &PriceChangeRow::precoa, u"###0.00"},
    {"Sugestão", &PriceChangeRow::precon, u"###0.00"},      {"Margem Prazo", &PriceChangeRow::mgprazo, u"###0.00"},
    {"A Prazo", &PriceChangeRow::prprazo, u"###0.00"}};

QLabel* pricesCaption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

Tfrmaltprecos::Tfrmaltprecos(QWidget* parent) : Form(parent), memtb1(std::make_unique<Loaded>()) {
    frmaltprecos = this;
    setWindowTitle(u"Alteração de Preços"_s);
    resize(1100, 640);
    setKeyPreview(true);
    setEnterAsTab(true);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    dbedit12 = make<QLineEdit>(this, u"dbedit12"_s);
    dbedit12->setMaximumWidth(90);
    speed2 = make<QPushButton>(this, u"speed2"_s, u"..."_s);
    speed2->setFixedWidth(30);
    // Tab and Enter pass over this button, so they lead from the supplier to the number box, the
    // one move that DBEdit12Exit checks.
    speed2->setFocusPolicy(Qt::ClickFocus);
    lblfornecedor = make<QLabel>(this, u"lblfornecedor"_s);
    Edit3 = make<QLineEdit>(this, u"Edit3"_s);
    Edit3->setMaxLength(10);
    Edit3->setMaximumWidth(120);
    Edit5 = make<QLineEdit>(this, u"Edit5"_s);
    Edit5->setMaxLength(4);
    Edit5->setMaximumWidth(60);
    top->addWidget(pricesCaption(u"Fornecedor"_s, dbedit12, this));
    top->addWidget(dbedit12);
    top->addWidget(speed2);
    top->addWidget(lblfornecedor, 1);
    top->addWidget(pricesCaption(u"Nota"_s, Edit3, this));
    top->addWidget(Edit3);
    top->addWidget(pricesCaption(u"Série"_s, Edit5, this));
    top->addWidget(Edit5);
    layout->addLayout(top);

    auto* labels = new QHBoxLayout;
    lbldescricao = make<QLabel>(this, u"lbldescricao"_s);
    lbldescricao->setStyleSheet(u"background: black; color: lime; font-weight: bold; padding: 3px"_s);
    lblcuidado = make<QLabel>(this, u"lblcuidado"_s, u"CUIDADO NOTA JÁ AJUSTADA"_s);
    lblcuidado->setStyleSheet(u"color: red; font-weight: bold"_s);
    lblcuidado->hide();
    labels->addWidget(lbldescricao, 1);
    labels->addWidget(lblcuidado);
    layout->addLayout(labels);

    DBGrid1 = make<QTableWidget>(this, u"DBGrid1"_s);
    QStringList titles{u"Código"_s};
    for (const GridField& f : Fields) titles << QString::fromUtf8(f.title);
    DBGrid1->setColumnCount(int(titles.size()));
    DBGrid1->setHorizontalHeaderLabels(titles);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();

    DBGrid1->setStyleSheet(
        u"QTableWidget { background: black; color: white; selection-background-color: green; "
        "selection-color: white; } QHeaderView::section { background: silver; color: black; }"_s);
    layout->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    BitBtn5 = make<QPushButton>(this, u"BitBtn5"_s, u"&Sair"_s);
    BitBtn1 = make<QPushButton>(this, u"BitBtn1"_s, u"&Confirmar"_s);
    Panel1 = make<QWidget>(this, u"Panel1"_s);
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    CurrencyEdit1 = make<QLineEdit>(Panel1, u"CurrencyEdit1"_s);
    CurrencyEdit1->setAlignment(Qt::AlignRight);
    CurrencyEdit1->setMaximumWidth(110);
    panel->addWidget(pricesCaption(u"Novo preço"_s, CurrencyEdit1, Panel1));
    panel->addWidget(CurrencyEdit1);
    Panel1->hide();
    CheckBox1 = make<QCheckBox>(this, u"CheckBox1"_s, u"Simular tipo de tributação inversa à atual"_s);
    bottom->addWidget(BitBtn5);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(Panel1);
    bottom->addStretch();
    bottom->addWidget(CheckBox1);
    layout->addLayout(bottom);

    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->addWidget(new QLabel(StatusBar1));
    StatusBar1->addWidget(new QLabel(u"Selecione o item e tecle BARRA DE ESPAÇO para aceitar a sugestão ou ENTER "
                                     "para colocar um novo preço manualmente"_s,
                                     StatusBar1),
                          1);
    layout->addWidget(StatusBar1);

    // These edits act on being left or entered, which eventFilter detects from their focus events.
    for (QWidget* w : std::initializer_list<QWidget*>{dbedit12, Edit5, CurrencyEdit1}) w->installEventFilter(this);
    connectHandler(speed2, &QPushButton::clicked, this, [this] { speed2Click(); });
    connectHandler(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connectHandler(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connectHandler(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { dtsmemDataChange(); });
}

Tfrmaltprecos::~Tfrmaltprecos() {
    // The pointer is cleared only while it names this screen; a screen created later may have
    // taken it over.
    if (frmaltprecos == this) frmaltprecos = nullptr;
}

const QList<PriceChangeRow>& Tfrmaltprecos::rows() const { return memtb1->rows; }
int Tfrmaltprecos::currentRow() const { return DBGrid1->currentRow(); }

// Each column as wide as its title, and what is left shared by all.
void Tfrmaltprecos::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    QList<int> widths;
    int total = 0;
    for (int column = 0; column < DBGrid1->columnCount(); ++column) {
        const QString title = DBGrid1->horizontalHeaderItem(column)->text();
        // The title plus 24 pixels, and at least 60.
        widths << std::max(60, DBGrid1->fontMetrics().horizontalAdvance(title) + 24);
        total += widths.last();
    }
    // With 12 columns whose titles need 900 pixels in a view of 1140, each column gains 20. When
    // the titles need more than the view the spare is 0, and the columns keep their width.
    const int spare = std::max(0, DBGrid1->viewport()->width() - total) / int(widths.size());
    for (int column = 0; column < widths.size(); ++column) DBGrid1->setColumnWidth(column, widths.at(column) + spare);
}

bool Tfrmaltprecos::eventFilter(QObject* watched, QEvent* event) {
    // While a FocusOut is being delivered this already names the control taking the focus, which
    // is how the exits learn where the operator is going.
    QWidget* next = QApplication::focusWidget();
    if (event->type() == QEvent::FocusIn && watched == dbedit12) {
        dbedit12Enter();
    } else if (event->type() == QEvent::FocusOut) {
        // A popup, such as the edit's context menu, takes the focus only for a moment and is no
        // exit.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
        if (watched == dbedit12) DBEdit12Exit(next == Edit3);
        else if (watched == Edit5) Edit5Exit(next == DBGrid1);
        else if (watched == CurrencyEdit1 && Panel1->isVisible()) CurrencyEdit1Exit();
    } else if (event->type() == QEvent::KeyPress && watched == CurrencyEdit1 &&
               static_cast<QKeyEvent*>(event)->text() == u"."_s) {
        // A typed point enters as a comma; returning true keeps the point itself out of the edit.
        CurrencyEdit1->insert(u","_s);
        return true;
    }
    return false;
}

bool Tfrmaltprecos::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    if (QApplication::focusWidget() == DBGrid1 && (key == Qt::Key_Space || key == Qt::Key_Return ||
                                                   key == Qt::Key_Enter || key == Qt::Key_F9 || key == Qt::Key_F5)) {
        DBGrid1KeyDown(key);
        return true;
    }
    // Enter accepts the price here, before the base form can treat it as a move to the next
    // control.
    if (QApplication::focusWidget() == CurrencyEdit1 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        CurrencyEdit1Exit();
        return true;
    }
    return Form::FormKeyDown(event);
}

void Tfrmaltprecos::clearScreen() {
    for (QLineEdit* edit : {dbedit12, Edit3, Edit5, CurrencyEdit1}) edit->clear();
    lblfornecedor->clear();
    lbldescricao->clear();
}

// Key and rows go together. The rows are emptied before the grid, so that a change of the current
// cell raised by the grid finds no row to describe.
void Tfrmaltprecos::closeRows() {
    memtb1->key.reset();
    memtb1->rows.clear();
    DBGrid1->setRowCount(0);
}

void Tfrmaltprecos::FormShow() { clearScreen(); }

void Tfrmaltprecos::FormActivate() {
    // Tag 1 is set by speed2Click: the screen is coming back from the supplier lookup, whose
    // choice is in CodigoSelecionado. Any other activation leaves the screen alone.
    if (Tag != 1) return;
    Tag = 0;
    dbedit12->setText(QString::number(CodigoSelecionado));
    dbedit12->setFocus();
}

bool Tfrmaltprecos::FormCloseQuery() {
    // Closing drops the loaded rows without a question, the marked ones included.
    closeRows();
    return true;
}

void Tfrmaltprecos::speed2Click() {
    Tag = 1;
    openScreen(u"Tfrmcfor"_s, this);
}

// Going back to the supplier starts another receipt, so number, series and rows no longer apply.
void Tfrmaltprecos::dbedit12Enter() {
    Edit3->clear();
    Edit5->clear();
    closeRows();
}

void Tfrmaltprecos::DBEdit12Exit(bool towardsNumber) {
    if (!towardsNumber) return;
    const int code = dbedit12->text().trimmed().toInt();
    // Pads the code to six digits: 42 becomes 000042. Text that is no number converts to 0 and
    // becomes 000000.
    dbedit12->setText(u"%1"_s.arg(code, 6, 10, QChar(u'0')));
    Dataset& suppliers = *dmvend->tblfornec;
    if (!suppliers.isActive()) suppliers.open();
    // A miss refreshes the table once, so that a supplier registered since it was read is found by
    // the second search.
    if (!suppliers.locate(u"FOR_CODIGO"_s, code)) suppliers.refresh();
    if (!suppliers.locate(u"FOR_CODIGO"_s, code)) {
        dialogs().message(u"Fornecedor Inválido"_s);
        dbedit12->setFocus();
        return;
    }
    lblfornecedor->setText(suppliers.fieldByName(u"FOR_NOME"_s).asString());
    Tag = 0;
}

void Tfrmaltprecos::Edit5Exit(bool towardsGrid) {
    // Only moving on to the grid loads the receipt; going back to an earlier box does not.
    if (!towardsGrid) return;
    lblcuidado->hide();
    closeRows();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<PriceChangeReceipt> receipt =
        loadPriceChangeReceipt(pricesDatabase(), dbedit12->text().trimmed().toInt(), Edit3->text(), Edit5->text());
    // Restored before any message opens, or the dialog would show the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!receipt) {
        dialogs().message(u"Nota não encontrada!"_s);
        // Focusing the supplier box also runs dbedit12Enter, which clears the number and the
        // series.
        dbedit12->setFocus();
        return;
    }
    // A receipt already adjusted is only warned about; its rows are loaded all the same, and the
    // red caption stays as a reminder.
    if (receipt->alreadyAdjusted) {
        lblcuidado->show();
        dialogs().warning(u"Esta nota já foi reajustada, tome cuidado para não refazer reajustes já efetuados!!!"_s,
                          u"ATENÇÃO!!!"_s);
    }
    Dataset& companies = *dmvend->tblempresa;
    if (!companies.isActive()) companies.open();
    companies.locate(u"EMP_EMPRESA"_s, receipt->key.company);
    const PriceChangeCompany company = priceChangeCompany(pricesDatabase(), receipt->key.company);
    memtb1->key = receipt->key;
    // The check box is read here, once for each load: ticking it later does not change the
    // suggestions already shown.
    memtb1->rows = suggestPrices(*receipt, company, isSimples(company.regime, CheckBox1->isChecked()));
    showRows();
}

void Tfrmaltprecos::showRows() {
    DBGrid1->setRowCount(int(memtb1->rows.size()));
    for (int row = 0; row < memtb1->rows.size(); ++row) showRow(row);
    if (!memtb1->rows.isEmpty()) DBGrid1->setCurrentCell(0, 0);
    // Called directly as well, because the grid signals nothing when the current cell did not
    // change.
    dtsmemDataChange();
}

// Marked rows lime on blue; the others white, or yellow below the current price.
void Tfrmaltprecos::showRow(int row) {
    const PriceChangeRow& r = memtb1->rows.at(row);
    const QColor text = r.alterar ? QColor(Qt::green) : r.precon < r.precoa ? QColor(Qt::yellow) : QColor(Qt::white);
    const QColor background = r.alterar ? QColor(Qt::blue) : QColor(Qt::black);
    auto put = [&](int column, const QString& value) {
        auto* item = new QTableWidgetItem(value);
        item->setForeground(text);
        item->setBackground(background);
        if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table owns its items and deletes the one replaced, so a row can be redrawn any
        // number of times.
        DBGrid1->setItem(row, column, item);
    };
    put(0, QString::number(r.codigo));
    int column = 1;
    for (const GridField& f : Fields) put(column++, formatFloat(f.mask, r.*(f.value)));
}

void Tfrmaltprecos::dtsmemDataChange() {
    const int row = currentRow();
    lbldescricao->setText(row >= 0 && row < memtb1->rows.size() ? memtb1->rows.at(row).descricao : QString());
}

// Cases that end in break have the row redrawn after the switch; those that return leave the grid
// as it is.
void Tfrmaltprecos::DBGrid1KeyDown(int key) {
    const int row = currentRow();
    if (row < 0 || row >= memtb1->rows.size()) return;
    // A reference into memtb1: nothing called while it is in use may reload or clear the rows.
    PriceChangeRow& r = memtb1->rows[row];
    switch (key) {
    case Qt::Key_Space:
        toggleRow(r);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Starts from the suggested price. The row changes later, when CurrencyEdit1Exit accepts
        // what was typed.
        Panel1->show();
        CurrencyEdit1->setText(formatFloat(u"0.00", r.precon));
        CurrencyEdit1->setFocus();
        return;
    case Qt::Key_F9:
        raiseCurrentPrice(r);
        break;
    case Qt::Key_F5: {
        // Asked first, so that a refused screen leaves the shared product table as it was.
        if (!screenMayOpen(u"Tfrmprodrap"_s)) break;
        Dataset& products = *dmvend->tblproduto;
        products.close();
        products.setSql(u"select * from produtos where pro_codigo = :pro "_s);
        products.setParam(u"pro"_s, r.codigo);
        products.open();
        if (products.isEmpty()) break;
        // The registration screen works on this table, which is handed over already in edit state.
        products.edit();
        openScreen(u"Tfrmprodrap"_s, this, [](Form& registration) {
            if (auto* code = registration.findChild<QLineEdit*>(u"edtcodigo"_s)) code->setEnabled(false);
        });
        // The name may have been changed in the registration, so the row takes it back from the
        // table.
        r.descricao = products.fieldByName(u"DESCRICAO"_s).asString();
        dtsmemDataChange();
        DBGrid1->setFocus();
        break;
    }
    default:
        return;
    }
    showRow(row);
}

// A price that is no number or below zero is refused and the row stays as it was.
void Tfrmaltprecos::CurrencyEdit1Exit() {
    const int row = currentRow();
    // Hiding the panel moves the focus out of the edit. eventFilter runs this exit only while the
    // panel is visible, so that focus change does not apply the price a second time.
    Panel1->hide();
    if (row >= 0 && row < memtb1->rows.size()) {
        const TypedAmount price = readTypedAmount(CurrencyEdit1->text());
        if (price.amount) {
            setRowPrice(memtb1->rows[row], *price.amount);
            showRow(row);
        } else {
            dialogs().error(price.refusal, u"Atenção"_s);
        }
    }
    DBGrid1->setFocus();
}

void Tfrmaltprecos::BitBtn1Click() {
    const bool yes = dialogs().ask(u"Confirma alteração dos preços marcados?"_s, u"Confirmação"_s, DialogButtons::YesNo,
                                   DialogIcon::Question) == Answer::Yes;
    // A No writes nothing, but the rows are dropped and the screen is cleared in both cases.
    if (yes && memtb1->key) {
        // All the rows are passed, marked or not.
        confirmPriceChanges(pricesDatabase(), *memtb1->key, memtb1->rows);
        lblcuidado->hide();
    }
    closeRows();
    clearScreen();
    DBGrid1->viewport()->update();
    dbedit12->setFocus();
}

void Tfrmaltprecos::BitBtn5Click() { close(); }
