/*
 * Lets the operator filter clients with an open balance, sort them, block them, open their
 * accounts and print a summary. btnexibirClick fills rows_ from the database, orderBy sorts it and
 * showRows draws it. Table row i always stands for rows_[i], and the methods that act on the
 * current client depend on that. Values for the report and for other screens travel in globals,
 * which are set just before they are needed or when the list is shown.
 */
#include "finance/inquiry/frmpesq.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "finance/inquiry/inquirysummary.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/itemroles.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/text/numberformat.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "platform/ui/selectioncolors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// These values are the table's column numbers: the header labels, the cells in showRows and the
// cases in orderBy must keep the same order.
enum InquiryColumn { Code, Name, Debits, Credits, Balance, Telephone, LastPayment };

// The two ends of the date range also serve as "no limit" when leaving() replaces a very early
// date.
const QDate firstDay(1900, 1, 1);
const QDate lastDay(9999, 12, 31);

QDateEdit* inquiryDateEdit(QWidget* parent, const QString& name, QDate date) {
    auto* edit = make<QDateEdit>(parent, name, date);
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    edit->setDateRange(firstDay, lastDay);
    edit->setCalendarPopup(true);
    return edit;
}

QString inquiryMoney(Currency value) { return formatFloat(u"###,##0.00", value); }

}  // namespace

Tfrmpesq::Tfrmpesq(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Consulta Contas de Clientes"_s);
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QGridLayout;
    edtcodigo = make<QLineEdit>(this, u"edtcodigo"_s);
    edtcodigo->setValidator(new QIntValidator(0, 999999999, edtcodigo));
    btnpesquisa = make<QPushButton>(this, u"btnpesquisa"_s, u"..."_s);
    // Without focus of its own, the button leaves the focus where it was, so a click does not run
    // the rules in leaving().
    btnpesquisa->setFocusPolicy(Qt::NoFocus);
    btnpesquisa->setFixedWidth(32);
    edtnome = make<QLineEdit>(this, u"edtnome"_s);
    edtdata1 = inquiryDateEdit(this, u"edtdata1"_s, shopToday().addMonths(-1));
    edtdata2 = inquiryDateEdit(this, u"edtdata2"_s, shopToday());
    chksomente = make<QCheckBox>(this, u"chksomente"_s, u"Somente clientes bloqueados"_s);
    chkinclusive = make<QCheckBox>(this, u"chkinclusive"_s, u"Inclusive clientes bloqueados"_s);
    chkignorar = make<QCheckBox>(this, u"chkignorar"_s, u"Ignorar pagamentos após a data final"_s);
    cmbtipo = make<QComboBox>(this, u"cmbtipo"_s);
    cmbtipo->addItems({u"NF-e"_s, u"SAT CF-e"_s, u"Não Faturar"_s, u"Todos"_s});
    cmbtipo->setCurrentIndex(3);
    chkvenda = make<QCheckBox>(this, u"chkvenda"_s, u"Selecionar por data da venda"_s);
    btnexibir = make<QPushButton>(this, u"btnexibir"_s, u"Exibir"_s);
    filters->addWidget(new QLabel(u"Cód. Cliente"_s, this), 0, 0);
    filters->addWidget(edtcodigo, 1, 0);
    filters->addWidget(btnpesquisa, 1, 1);
    filters->addWidget(new QLabel(u"Nome"_s, this), 0, 2);
    filters->addWidget(edtnome, 1, 2, 1, 3);
    filters->addWidget(new QLabel(u"Período de"_s, this), 0, 5);
    filters->addWidget(edtdata1, 1, 5);
    filters->addWidget(new QLabel(u"até"_s, this), 0, 6);
    filters->addWidget(edtdata2, 1, 6);
    filters->addWidget(chksomente, 2, 0, 1, 2);
    filters->addWidget(chkinclusive, 2, 2);
    filters->addWidget(chkignorar, 2, 3, 1, 2);
    auto* tipo = new QLabel(u"Tipo de Faturamento"_s, this);
    filters->addWidget(tipo, 3, 0, 1, 2);
    filters->addWidget(cmbtipo, 3, 2);
    filters->addWidget(chkvenda, 3, 3, 1, 2);
    filters->addWidget(btnexibir, 2, 6);
    filters->setColumnStretch(4, 1);
    layout->addLayout(filters);
    // Outside "PGM" these stay hidden but still exist, since filter() reads them; untouched, they
    // mean every billing kind, selected by due date.
    for (QWidget* billing : std::initializer_list<QWidget*>{tipo, cmbtipo, chkvenda})
        billing->setVisible(gTela == u"PGM"_s);

    grdclientes = make<QTableWidget>(this, u"grdclientes"_s);
    grdclientes->setColumnCount(7);
    // The view does not take ownership of a delegate; the parent passed here is what deletes it.
    grdclientes->setItemDelegate(new SelectionColorDelegate(grdclientes));
    grdclientes->setHorizontalHeaderLabels(
        {u"Cliente"_s, u"Nome"_s, u"Débitos"_s, u"Créditos"_s, u"Saldo"_s, u"Telefone"_s, u"Último Pagto"_s});
    grdclientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdclientes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdclientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdclientes->verticalHeader()->hide();
    grdclientes->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    layout->addWidget(grdclientes, 1);
    lblpagos = make<QLabel>(this, u"lblpagos"_s);
    layout->addWidget(lblpagos);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"Tecle Barra de Espaço para bloquear o Cliente selecionado"_s, this));
    bottom->addStretch();
    bottom->addWidget(new QLabel(u"Valor Total"_s, this));
    lbltotal = make<QLabel>(this, u"lbltotal"_s, u"0,00"_s);
    lbltotal->setStyleSheet(u"QLabel { color: black; font-weight: bold; font-size: 14pt; }"_s);
    lbltotal->setMinimumWidth(160);
    lbltotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bottom->addWidget(lbltotal);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    // Stays off until the first btnexibirClick, which sets the title and the date kind that the
    // printed summary uses.
    btnimprimir->setEnabled(false);
    bottom->addWidget(btnimprimir);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    bottom->addWidget(btnsair);
    layout->addLayout(bottom);

    connectHandler(btnexibir, &QPushButton::clicked, this, &Tfrmpesq::btnexibirClick);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmpesq::btnimprimirClick);
    connectHandler(btnsair, &QPushButton::clicked, this, [this] { close(); });
    connectHandler(btnpesquisa, &QPushButton::clicked, this, [this] {
        // Tag 1 marks that the client search was opened from here, so that FormActivate takes over
        // the chosen code on return.
        Tag = 1;
        openScreen(u"Tfrmccli"_s, this);
    });
    connectHandler(grdclientes, &QTableWidget::cellDoubleClicked, this, &Tfrmpesq::openAccount);
    connectHandler(grdclientes->horizontalHeader(), &QHeaderView::sectionClicked, this, &Tfrmpesq::orderBy);
    connectHandler(grdclientes, &QTableWidget::currentCellChanged, this, &Tfrmpesq::showPayments);
    // focusChanged is a signal of the whole application, so leaving() also gets widgets of other
    // windows and has to compare pointers. Errors raised inside it are reported by the wrapper
    // instead of escaping into Qt's event loop.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        dispatchReportingErrors([&] {
            leaving(old, now);
            return true;
        });
    });
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(1100, 640);
}

void Tfrmpesq::FormActivate() {
    // Other activations leave the typed filter alone. Tag is cleared at once so that a chosen code
    // is taken only once.
    if (Tag != 1) return;
    Tag = 0;
    edtcodigo->setText(QString::number(CodigoSelecionado));
    edtcodigo->setFocus();
}

void Tfrmpesq::leaving(QWidget* old, QWidget* now) {
    // Entering the code starts a new search: the old total and the name go. This must come before
    // the test on the name below, so that moving from a filled name back to the code finds the
    // name already empty and is not sent on to the dates.
    if (now == edtcodigo) {
        lbltotal->setText(u"0,00"_s);
        edtnome->clear();
    }
    if (now == edtnome) edtcodigo->clear();
    if (old == edtcodigo && now == edtnome && !edtcodigo->text().isEmpty()) edtdata1->setFocus();
    if (old == edtnome && !edtnome->text().isEmpty()) edtdata1->setFocus();
    // A start date before 01/01/1990 means "from the beginning": 31/12/1989 becomes 01/01/1900.
    // The end date works the same way but opens to 31/12/9999.
    if (old == edtdata1 && edtdata1->date() < QDate(1990, 1, 1)) edtdata1->setDate(firstDay);
    if (old == edtdata2 && edtdata2->date() < QDate(1990, 1, 1)) edtdata2->setDate(lastDay);
}

InquiryFilter Tfrmpesq::filter() const {
    InquiryFilter filter;
    bool typed = false;
    // Empty text does not convert, so typed stays false and no client is set; that differs from a
    // typed 0, which is a code that matches nobody.
    const int code = edtcodigo->text().toInt(&typed);
    if (typed) filter.client = code;
    // The name is searched in capitals, without outer blanks; if nothing is left, the inquiry adds
    // no name condition.
    filter.name = edtnome->text().trimmed().toUpper();
    filter.from = edtdata1->date();
    filter.to = edtdata2->date();
    filter.bySaleDate = chkvenda->isChecked();
    filter.onlyBlocked = chksomente->isChecked();
    filter.includeBlocked = chkinclusive->isChecked();
    filter.ignoreLaterPayments = chkignorar->isChecked();
    filter.billingKind = cmbtipo->currentIndex() < 3 ? cmbtipo->currentIndex() + 1 : 0;
    // Code order shows only in the printed summary, because the screen list is sorted by name
    // after each inquiry.
    filter.byCode = gTela == u"PGM"_s;
    return filter;
}

void Tfrmpesq::btnexibirClick() {
    btnimprimir->setEnabled(true);
    // One title per entry of cmbtipo, in the same order; a new entry there needs one here, or at()
    // runs past the end.
    TituloFaturamento = QStringList{u"Nota Fiscal Eletrônica"_s, u"Sat CF-e"_s, u"Sem Faturamento"_s, u"Todos"_s}.at(
        cmbtipo->currentIndex());
    // 1 stands for selection by due date, 0 by sale date; the summary picks its title from it.
    PesquisaPorVencimento = chkvenda->isChecked() ? 0 : 1;
    rows_ = inquireAccounts(*dmvend->zcon, filter());
    Currency total;
    for (const InquiryRow& row : rows_) total += row.balance;
    lbltotal->setText(formatFloat(u"#####0.00", total));
    // Sorting also draws the table, so no separate showRows is needed. The focus then goes to the
    // list, where Space and Enter act on the current client.
    orderBy(Name);
    grdclientes->setFocus();
}

void Tfrmpesq::btnimprimirClick() {
    DataInicialRelatorio = edtdata1->date().toString(u"dd/MM/yyyy"_s);
    DataFinalRelatorio = edtdata2->date().toString(u"dd/MM/yyyy"_s);
    const QVariant company = dmvend->zcon->value(u"select emp_descricao from empresa where emp_empresa = 1"_s);
    // A null name prints as "Empresa Inválida" rather than as an empty heading.
    EmpresaRelatorio = company.isNull() ? u"Empresa Inválida"_s : company.toString();
    // The summary lists every client of the selection, also those the list
    // leaves out for a payment after the end date.
    InquiryFilter all = filter();
    all.ignoreLaterPayments = true;
    // The summary runs its own inquiry and leaves rows_ as it is, so the list on screen and its
    // order survive printing.
    ReportPreview preview(
        inquirySummaryPages(*dmvend->zcon, inquireAccounts(*dmvend->zcon, all),
                            {EmpresaRelatorio, DataInicialRelatorio, DataFinalRelatorio, PesquisaPorVencimento == 1,
                             TituloFaturamento, shopNow()}));
    preview.setWindowTitle(u"Relação de Contas a Receber - Resumo"_s);
    preview.showModal();
}

// Sorts rows_ itself, never just the view, to keep table rows and list positions equal. The sort
// is ascending and stable: sorting by name and then by balance leaves clients with equal balances
// in name order.
void Tfrmpesq::orderBy(int column) {
    auto byKey = [this](auto key) {
        std::stable_sort(rows_.begin(), rows_.end(),
                         [&key](const InquiryRow& a, const InquiryRow& b) { return key(a) < key(b); });
    };
    switch (column) {
    case Code:
        byKey([](const InquiryRow& r) { return r.code; });
        break;
    case Name:
        byKey([](const InquiryRow& r) { return r.name; });
        break;
    case Balance:
        byKey([](const InquiryRow& r) { return r.balance; });
        break;
    case LastPayment:
        // An invalid date compares lower than every valid one, so clients without a payment come
        // first.
        byKey([](const InquiryRow& r) { return r.lastPayment; });
        break;
    // The remaining columns have no order; the list and the selection stay untouched.
    default:
        return;
    }
    showRows();
}

void Tfrmpesq::showRows() {
    grdclientes->setRowCount(int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        const InquiryRow& row = rows_[i];
        const QStringList cells{QString::number(row.code),
                                row.name,
                                inquiryMoney(row.debits),
                                inquiryMoney(row.credits),
                                inquiryMoney(row.balance),
                                row.telephone,
                                row.lastPayment.isValid() ? row.lastPayment.toString(u"dd/MM/yyyy"_s) : QString()};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column >= Debits && column <= Balance) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Blocked clients stand out: red on white, yellow on red when selected.
            if (row.blocked) {
                item->setForeground(Qt::red);
                item->setBackground(Qt::white);
                item->setData(SelectedBackgroundRole, QColor(Qt::red));
                item->setData(SelectedForegroundRole, QColor(Qt::yellow));
            }
            // The table owns the item and deletes the one it replaces, so redrawing does not pile
            // up items.
            grdclientes->setItem(i, column, item);
        }
    }
    if (!rows_.isEmpty()) grdclientes->selectRow(0);
    // Called directly because selecting row 0 sends no change signal when it was already current,
    // and an empty list selects nothing; the label would otherwise keep an old amount.
    showPayments();
}

void Tfrmpesq::showPayments() {
    const int current = grdclientes->currentRow();
    // currentRow is -1 when there is no current cell. The upper bound covers signals that arrive
    // while the table and rows_ differ in length.
    if (current < 0 || current >= rows_.size()) {
        lblpagos->clear();
        return;
    }
    const InquiryRow& row = rows_[current];
    // Runs a query for each change of the current row. The credits are those of the inquired
    // period, while the renegotiated debts come from all dates.
    lblpagos->setText(u"Total de pagamentos, inclusive as renegociações - R$"_s +
                      inquiryMoney(paymentsWithRenegotiations(*dmvend->zcon, row.code, row.credits)));
}

void Tfrmpesq::toggleBlock() {
    const int current = grdclientes->currentRow();
    if (current < 0 || current >= rows_.size()) return;
    InquiryRow& row = rows_[current];
    const QString question = row.blocked ? u"Deseja desbloquear este cliente?"_s : u"Deseja bloquear este cliente?"_s;
    // Anything but a clear Yes, including closing the question, leaves the client as he is.
    if (dialogs().ask(question, u"ATENÇÃO!!!"_s, DialogButtons::YesNo, DialogIcon::Question, Answer::No) != Answer::Yes)
        return;
    // The database comes first: if the write throws, the row keeps its old flag and colours.
    // Afterwards the client stays in the list, even when the filter would now leave him out, until
    // the next inquiry.
    setClientBlocked(*dmvend->zcon, row.code, !row.blocked);
    row.blocked = !row.blocked;
    showRows();
    // showRows moves the selection to the first row, so the toggled client has to be selected
    // again after it.
    grdclientes->selectRow(current);
}

void Tfrmpesq::openAccount() {
    const int current = grdclientes->currentRow();
    if (current < 0 || current >= rows_.size()) return;
    const InquiryRow& row = rows_[current];
    // These globals hand the client over to the account screen and must be set before it opens.
    EmpresaReceber = u"01"_s;
    CodigoSelecionado = row.code;
    DescricaoCliFor = QString::number(row.code) + u" - "_s + row.name + u" "_s + row.telephone;
    OrigemChamada = u"BC"_s;
    openScreen(u"Tfrmpgcli"_s, this);
    // The origin mark holds only for that one call; left set, it would still be there for
    // whichever screen reads it next.
    OrigemChamada.clear();
    grdclientes->setFocus();
}

bool Tfrmpesq::FormKeyDown(QKeyEvent& event) {
    const bool inList = grdclientes->hasFocus();
    switch (event.key()) {
    case Qt::Key_Escape:
        // Escape closes the form only from the client code; elsewhere the key is passed on as not
        // handled.
        if (!edtcodigo->hasFocus()) return false;
        close();
        return true;
    case Qt::Key_Space:
        // Outside the list Space must stay an ordinary key, or names with blanks could not be
        // typed and check boxes not toggled.
        if (!inList) return false;
        toggleBlock();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Outside the list Enter goes to the base form, where it serves as Tab.
        if (!inList) return Form::FormKeyDown(event);
        openAccount();
        return true;
    default:
        return Form::FormKeyDown(event);
    }
}
