/*
 * Takes a typed period and a company, sums the period in the background and shows the result as a
 * report preview. The company choice and the form's activation both move the cursor of the shared
 * company table, and btnimprimirClick reads the company name for the report from wherever that
 * cursor stands.
 */
#include "finance/frmresfin.h"

#include "app/datamodule.h"
#include "finance/monthlysummary.h"
#include "platform/db/backgroundreading.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportprogress.h"
#include "platform/ui/maskedit.h"
#include "reportkit/filterboxes.h"

using namespace Qt::StringLiterals;

Tfrmresfin::Tfrmresfin(QWidget* parent) : PeriodForm(u"frmresfin"_s, u"Resumo Financeiro"_s, Company::Chosen, parent) {
    connect(dblempresa, &QComboBox::activated, this, [this] {
        // Qt emits activated only for a choice by the operator, so code that sets the box does not
        // move the cursor.
        if (dblempresa->key()) dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, *dblempresa->key());
    });
    resize(520, 180);
}

void Tfrmresfin::FormActivate() {
    dmvend->tblempresa->first();
    dblempresa->setFocus();
}

void Tfrmresfin::btnimprimirClick() {
    const std::optional<Period> period = typedPeriod();
    if (!period) return;
    const auto [from, to] = *period;
    Dataset& forms = *dmvend->tblformas;
    if (!forms.isActive()) forms.open();
    forms.first();
    // The first payment form goes into the input, hence the first() above.
    const SummaryInput input{from, to, dblempresa->key(), forms.fieldByName(u"FPG_DESCRICAO"_s).asString()};
    // A year of sales takes a moment to sum: the program keeps drawing and
    // the operator may give up.
    ReportProgress progress(u"Resumo Financeiro"_s);
    // The readings fill these sums, so they must outlive the call; when the operator stops it, the
    // catch returns before half-made sums reach the preview.
    SummarySums sums;
    try {
        readInBackground(*dmvend->zcon, monthlySummaryReadings(input, sums),
                         [&progress](qsizetype) { return progress.stepWhenLong(u"Somando o período"_s); });
    } catch (const ReadingStopped&) {
        return;
    }
    progress.hide();
    ReportPreview preview(monthlySummaryPages(monthlySummaryLines(sums, input),
                                              dmvend->tblempresa->fieldByName(u"EMP_FANTASIA"_s).asString(), from,
                                              to));
    preview.setWindowTitle(u"Resumo Financeiro"_s);
    preview.showModal();
}
