/*
 * Lists a period's payables, in detail or summed by category, optionally for one company and one
 * supplier. The supplier code is checked when its field is left, after a pick in the search
 * screen, and again before printing, by the same edtfornecedorExit. Its result decides whether
 * printing goes on. The filters are then gathered in one ListingInput, which serves both kinds of
 * report, and the finished pages go to a modal preview.
 */
#include "finance/frmrchq1.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "finance/payablesreports.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screens.h"
#include "reportkit/filterboxes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfrmrchq1::Tfrmrchq1(QWidget* parent)
    : PeriodForm(u"frmrchq1"_s, u"Relação de Contas a Pagar"_s, Company::Chosen, parent) {
    edtfornecedor = make<QLineEdit>(this, u"edtfornecedor"_s);
    edtfornecedor->setValidator(new QIntValidator(0, 999999999, edtfornecedor));
    edtfornecedor->setMaximumWidth(90);
    btnfornecedor = make<QPushButton>(this, u"btnfornecedor"_s, u"..."_s);
    // Without a focus of its own, a click here does not take it from the supplier field, so a
    // half-typed code is not refused just as the operator goes to search for the right one.
    btnfornecedor->setFocusPolicy(Qt::NoFocus);
    lblfornecedor = make<QLabel>(this, u"lblfornecedor"_s);
    rgclassificacao = make<RadioGroup>(this, u"rgclassificacao"_s, u"Classificação"_s,
                                       QStringList{u"A Pagar"_s, u"Pagos"_s, u"Lançamentos"_s});
    rgclassificacao->setItemIndex(0);
    rgtipo = make<RadioGroup>(this, u"rgtipo"_s, u"Tipo de Relatório"_s, QStringList{u"Analítico"_s, u"Sintético"_s});
    rgtipo->setItemIndex(0);

    rows().row({}, new QLabel(u"Tecle ESC  na empresa para emitir todas"_s, this));
    auto* supplier = new QWidget(this);
    auto* supplierLine = new QHBoxLayout(supplier);
    supplierLine->setContentsMargins(0, 0, 0, 0);
    supplierLine->addWidget(edtfornecedor);
    supplierLine->addWidget(btnfornecedor);
    supplierLine->addWidget(lblfornecedor, 1);
    rows().row(u"Fornecedor"_s, supplier);
    setTabOrder(dblempresa, edtfornecedor);
    auto* choices = new QHBoxLayout;
    choices->addWidget(rgclassificacao);
    choices->addWidget(rgtipo);
    screenLayout()->insertLayout(1, choices);

    connectHandler(btnfornecedor, &QPushButton::clicked, this, &Tfrmrchq1::btnfornecedorClick);
    // The code is checked only when the focus moves to another field of this screen. Switching to
    // another program gives a null widget, and the search screen is another window, so neither
    // raises the warning.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == edtfornecedor && now && now->window() == this)
            dispatchReportingErrors([this] { return edtfornecedorExit(); });
    });
    resize(560, 330);
}

// The children go in ~QWidget, after this class: no focus handler may run then.
Tfrmrchq1::~Tfrmrchq1() { disconnect(qApp, nullptr, this, nullptr); }

void Tfrmrchq1::FormActivate() {
    dmvend->tblempresa->first();
    dblempresa->setFocus();
}

// True means the field is blank or the code exists; false means the operator was warned and the
// focus sent back. The label is cleared first, so an old name never stands beside a new code.
bool Tfrmrchq1::edtfornecedorExit() {
    lblfornecedor->clear();
    const std::optional<int> code = typedNumber(edtfornecedor);
    if (!code) return true;
    const QVariant name =
        dmvend->juxdados->value(u"select for_nome from fornecedor where for_codigo = :forn"_s, {{u"forn"_s, *code}});
    if (!name.isNull()) {
        lblfornecedor->setText(name.toString());
        return true;
    }
    dialogs().warning(u"Fornecedor Inválido!"_s);
    edtfornecedor->setFocus();
    return false;
}

void Tfrmrchq1::btnfornecedorClick() {
    openScreen(u"Tfrmcfor"_s, this);
    // The search screen answers through the shared CodigoSelecionado; 0 counts as no choice and
    // leaves the field untouched.
    if (CodigoSelecionado == 0) return;
    edtfornecedor->setText(QString::number(CodigoSelecionado));
    edtfornecedorExit();
}

void Tfrmrchq1::btnimprimirClick() {
    const std::optional<Period> period = typedPeriod();
    if (!period) return;
    const auto [from, to] = *period;
    // Checked again because printing may start without the focus having left the supplier field.
    if (!edtfornecedorExit()) return;
    // The choices go to the report alone: no shared value is left for
    // another screen to read.
    const std::optional<int> company = dblempresa->key();
    std::optional<int> supplier = typedNumber(edtfornecedor);
    // A 0 that got past the check means no supplier filter, the same as a blank field.
    if (supplier == 0) supplier.reset();
    // The item index is cast straight to Classification, so the items of rgclassificacao and the
    // enum's values must keep the same order.
    const ListingInput input{from, to, company, supplier, Classification(rgclassificacao->itemIndex())};
    Dataset& companies = *dmvend->tblempresa;
    ListingHeading heading{{}, input.classification, from, to};
    // With no company chosen, company 1 names the heading, followed by " - Todas". If the row is
    // not found, the heading has no company name.
    if (companies.locate(u"EMP_EMPRESA"_s, company.value_or(1)))
        heading.company = companies.fieldByName(u"EMP_DESCRICAO"_s).asString() + (company ? u""_s : u" - Todas"_s);
    // Item 1, Sintético, sums by category; any other index gives the detailed list.
    PageModel pages = rgtipo->itemIndex() == 1 ? categoryPages(payablesByCategory(*dmvend->zcon, input), heading)
                                               : listingPages(payablesListing(*dmvend->juxdados, input), heading);
    ReportPreview preview(std::move(pages));
    preview.setWindowTitle(u"Relação de Contas a Pagar"_s);
    preview.showModal();
}
