/*
 * Lists the open payables and receivables due between two dates, each with its total, and opens
 * the account behind an entry. Every reading goes through refresh, which takes the dates from the
 * two edits, reopens one list and computes its total. It runs when the form is shown, when the
 * second date is left and after an account screen returns. The account screens receive their
 * client or supplier and the entry through globals, which must be set before openScreen.
 */
#include "finance/frmcompro.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "finance/commitments.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/numberformat.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/screens.h"
#include "reportkit/filterboxes.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The dataset has no Qt parent: the caller owns it through the unique_ptr. The amount column is
// named by the caller because each list calls it differently.
std::unique_ptr<Dataset> commitmentList(const QString& name, const QString& amount) {
    auto list = std::make_unique<Dataset>(dmvend->zcon.get());
    list->setObjectName(name);
    list->defineField(amount).setDisplayFormat(u"######0.00"_s);
    return list;
}

QGroupBox* commitmentGroup(QWidget* parent, const QString& title, DBGrid* grid, const QString& totalCaption,
                           QLabel* total) {
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(grid, 1);
    auto* line = new QHBoxLayout;
    line->addStretch();
    line->addWidget(new QLabel(totalCaption, group));
    line->addWidget(total);
    layout->addLayout(line);
    return group;
}

}  // namespace

Tfrmcompro::Tfrmcompro(QWidget* parent) : Form(parent) {
    setObjectName(u"frmcompro"_s);
    setWindowTitle(u"Compromissos Financeiros"_s);
    setKeyPreview(true);
    setEnterAsTab(true);
    tblpagar = commitmentList(u"tblpagar"_s, u"PAGAR"_s);
    tblreceber = commitmentList(u"tblreceber"_s, u"RECEBER"_s);
    edtdata1 = makeDateEdit(this, u"edtdata1"_s);
    edtdata2 = makeDateEdit(this, u"edtdata2"_s);
    grdpagar = make<DBGrid>(this, u"grdpagar"_s, new DataSource(tblpagar.get(), this));
    grdpagar->setColumns({{u"VENCTO"_s, u"Vencimento"_s, 90},
                          {u"CLIFOR"_s, u"Fornecedor"_s, 300},
                          {u"PAGAR"_s, u"Valor a Pagar"_s, 110}});
    grdreceber = make<DBGrid>(this, u"grdreceber"_s, new DataSource(tblreceber.get(), this));
    grdreceber->setColumns({{u"VENCTO"_s, u"Vencimento"_s, 90},
                            {u"CLIFOR"_s, u"Cliente"_s, 300},
                            {u"RECEBER"_s, u"Valor Receber"_s, 110}});
    lbltotpagar = make<QLabel>(this, u"lbltotpagar"_s);
    lbltotreceber = make<QLabel>(this, u"lbltotreceber"_s);

    auto* dates = new QWidget(this);
    FieldRows rows(dates);
    rows.row(u"Compromissos do dia"_s, edtdata1).beside(u"ao dia"_s, edtdata2);
    auto* groups = new QHBoxLayout;
    groups->addWidget(commitmentGroup(this, u"Pagamentos"_s, grdpagar, u"Total a Pagar"_s, lbltotpagar));
    groups->addWidget(commitmentGroup(this, u"Recebimentos"_s, grdreceber, u"Total a Receber"_s, lbltotreceber));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dates);
    layout->addLayout(groups, 1);
    // Enter also acts as Tab on this form, so this order is the path Enter takes from the second
    // date to the lists.
    setTabOrder(edtdata2, grdpagar);
    setTabOrder(grdpagar, grdreceber);

    connectHandler(grdpagar, &QAbstractItemView::doubleClicked, this, &Tfrmcompro::grdpagarDblClick);
    connectHandler(grdreceber, &QAbstractItemView::doubleClicked, this, &Tfrmcompro::grdreceberDblClick);
    // The lists follow the second date only. A new first date alone does not read them again; it
    // takes effect once the focus has passed through the second.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old == edtdata2)
            dispatchReportingErrors([this] {
                edtdata2Exit();
                return true;
            });
    });
    resize(1200, 560);
}

// The children go in ~QWidget, after this class: no focus handler may run then.
Tfrmcompro::~Tfrmcompro() { disconnect(qApp, nullptr, this, nullptr); }

void Tfrmcompro::FormShow() {
    // Both dates are set before the lists are read, because refresh takes its range from the
    // edits.
    setTypedDate(edtdata1, shopToday());
    setTypedDate(edtdata2, shopToday());
    refresh(*tblpagar);
    refresh(*tblreceber);
}

bool Tfrmcompro::FormKeyDown(QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    QWidget* focused = focusWidget();
    // Enter on a list is taken here, before the base class sees it, so that it opens the account
    // instead of moving the focus on.
    if (enter && (focused == grdpagar || focused == grdreceber)) {
        dispatchReportingErrors([this, focused] {
            if (focused == grdpagar) grdpagarDblClick();
            else grdreceberDblClick();
            return true;
        });
        return true;
    }
    return Form::FormKeyDown(event);
}

void Tfrmcompro::edtdata2Exit() {
    refresh(*tblpagar);
    refresh(*tblreceber);
}

// Reopens a list on the dates typed, on the entry it stood on when still listed.
void Tfrmcompro::refresh(Dataset& list) {
    // The list is recognised by its address, so refresh must be given one of the two member
    // datasets; anything else would be treated as receivables.
    const bool payables = &list == tblpagar.get();
    const QString entryField = payables ? u"CTP_LCTO"_s : u"CTR_LCTO"_s;
    // The entry is remembered before the rows are replaced. The value stays null for a list not
    // yet opened or empty, and then no search is made.
    const QVariant entry = list.isActive() && !list.isEmpty() ? list.fieldByName(entryField).value() : QVariant();
    const Commitment kind = payables ? Commitment::Payables : Commitment::Receivables;
    // The dates are read once and handed to both the list and commitmentTotal, so the total covers
    // the same range as the rows above it.
    const QDate from = typedDate(edtdata1), to = typedDate(edtdata2);
    openCommitments(list, kind, from, to);
    // An entry settled in the meantime is no longer listed; the failed search is ignored.
    if (!entry.isNull()) list.locate(entryField, entry);
    (payables ? lbltotpagar : lbltotreceber)
        ->setText(formatFloat(u"#,###,##0.00", commitmentTotal(*dmvend->zcon, kind, from, to)));
}

void Tfrmcompro::grdpagarDblClick() {
    if (tblpagar->isEmpty()) return;
    // These globals are the arguments of the account screen and have to be complete before
    // openScreen runs.
    CodigoSelecionado = tblpagar->fieldByName(u"FOR_CODIGO"_s).asInteger();
    FornecedorPagamento = tblpagar->fieldByName(u"CLIFOR"_s).asString();
    LancamentoSelecionado = tblpagar->fieldByName(u"CTP_LCTO"_s).asInteger();
    OrigemChamada = u"COM"_s;
    openScreen(u"Tfrmpgfor"_s, this);
    // The account just shown can pay the entry, so the list and its total are read again.
    refresh(*tblpagar);
    grdpagar->setFocus();
}

void Tfrmcompro::grdreceberDblClick() {
    if (tblreceber->isEmpty()) return;
    LancamentoSelecionado = tblreceber->fieldByName(u"CTR_LCTO"_s).asInteger();
    // With this origin Tfrmpgcli opens standing on LancamentoSelecionado instead of on the last
    // entry of the account.
    OrigemChamada = u"COM"_s;
    // Tfrmpgcli converts this text to a number and uses company 1 for the entries it creates.
    EmpresaReceber = u"01"_s;
    CodigoSelecionado = tblreceber->fieldByName(u"CLI_CODIGO"_s).asInteger();
    DescricaoCliFor = tblreceber->fieldByName(u"CLI_CODIGO"_s).asString() + u" - "_s +
                      tblreceber->fieldByName(u"CLIFOR"_s).asString();
    // Tag values 78 and 79 make Tfrmpgcli look for its starting entry by other means; 0 leaves
    // neither in force.
    openScreen(u"Tfrmpgcli"_s, this, [](Form& account) { account.Tag = 0; });
    refresh(*tblreceber);
    grdreceber->setFocus();
}
