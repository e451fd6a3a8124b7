/*
 * Prints one supplier's statement for a typed period, for one company or all of them. The heading
 * is built from the company row, the lines are read, and the pages go to a modal preview.
 * CodigoFornecedorExtrato and FornecedorPagamento are read at print time, so they must be set
 * before then.
 */
#include "finance/frmpgrextrato.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "finance/payablesreports.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/maskedit.h"
#include "reportkit/filterboxes.h"

using namespace Qt::StringLiterals;

Tfrmpgrextrato::Tfrmpgrextrato(QWidget* parent)
    : PeriodForm(u"frmpgrextrato"_s, u"Extrato de Fornecedores"_s, Company::Chosen, parent) {
    setReleaseOnClose(true);
    resize(520, 180);
}

void Tfrmpgrextrato::FormActivate() { edtdata1->setFocus(); }

void Tfrmpgrextrato::btnimprimirClick() {
    const std::optional<Period> period = typedPeriod();
    if (!period) return;
    const auto [from, to] = *period;
    const std::optional<int> company = dblempresa->key();
    Dataset& companies = *dmvend->tblempresa;
    SupplierStatementHeading heading{{}, {}, FornecedorPagamento, company.has_value()};
    // With no company chosen, company 1 lends its name and phone, and " Todas" follows the name;
    // if the row is not found, both stay blank.
    if (companies.locate(u"EMP_EMPRESA"_s, company.value_or(1))) {
        heading.company = companies.fieldByName(u"EMP_DESCRICAO"_s).asString() + (company ? u""_s : u" Todas"_s);
        heading.phone = companies.fieldByName(u"EMP_TELEFONE"_s).asString();
    }
    const QList<PayableLine> lines =
        supplierStatement(*dmvend->juxdados, {CodigoFornecedorExtrato.toInt(), from, to, company});
    ReportPreview preview(statementPages(lines, heading));
    preview.setWindowTitle(u"Extrato de Fornecedores"_s);
    preview.showModal();
}
