/*
 * Shows the cash flow of a typed period in a modal preview: the dates come from the period form,
 * buildCashFlow gathers the days and cashFlowPages lays them out under the company's name.
 */
#include "finance/frmfluxo.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "finance/cashflow.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/waitcursor.h"

using namespace Qt::StringLiterals;

TFRMFLUXO::TFRMFLUXO(QWidget* parent) : PeriodForm(u"FRMFLUXO"_s, u"Fluxo de Caixa"_s, Company::None, parent) {
    resize(420, 120);
}

void TFRMFLUXO::FormActivate() { edtdata1->setFocus(); }

void TFRMFLUXO::btnimprimirClick() {
    const std::optional<Period> period = typedPeriod();
    if (!period) return;
    const auto [from, to] = *period;
    Dataset& companies = *dmvend->tblempresa;
    // The search needs an open table. When company 1 is not found the name becomes empty rather
    // than keeping that of an earlier report.
    if (!companies.isActive()) companies.open();
    EmpresaRelatorio =
        companies.locate(u"EMP_EMPRESA"_s, 1) ? companies.fieldByName(u"EMP_DESCRICAO"_s).asString() : QString();
    QList<CashFlowDay> days;
    {
        // The braces end the wait cursor before the preview opens.
        WaitCursor wait;
        days = buildCashFlow(*dmvend->juxdados, from, to);
    }
    ReportPreview preview(cashFlowPages(days, EmpresaRelatorio, from, to));
    preview.setWindowTitle(u"Fluxo de Caixa"_s);
    preview.showModal();
}
