#include "finance/frmresfin.h"

#include "app/datamodule.h"
#include "finance/monthlysummary.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/waitcursor.h"
#include "reportkit/filterboxes.h"

using namespace Qt::StringLiterals;

Tfrmresfin::Tfrmresfin(QWidget* parent) : PeriodForm(u"frmresfin"_s, u"Resumo Financeiro"_s, Company::Chosen, parent) {
    connect(dblempresa, &QComboBox::activated, this, [this] {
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
    QList<SummaryLine> lines;
    {
        WaitCursor wait;
        lines = buildMonthlySummary(*dmvend->zcon,
                                    {from, to, dblempresa->key(), forms.fieldByName(u"FPG_DESCRICAO"_s).asString()});
    }
    ReportPreview preview(
        monthlySummaryPages(lines, dmvend->tblempresa->fieldByName(u"EMP_FANTASIA"_s).asString(), from, to));
    preview.setWindowTitle(u"Resumo Financeiro"_s);
    preview.showModal();
}
