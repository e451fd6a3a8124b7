#pragma once
// Tfrmqnf, "Relatório de Notas Fiscais": the invoice list on A4 portrait,
// one line per invoice, the outgoing and incoming totals and the sum of the
// invoices' totals at the end.

#include "nfe/screens/invoicelist.h"
#include "platform/report/report.h"
#include "platform/report/reportdata.h"

#include <functional>
#include <memory>

struct PageModel;

class Tfrmqnf {
public:
    // `empresa`: EMP_DESCRICAO, `ramo`: EMP_RAMO of the company listed.
    Tfrmqnf(Connection& db, const InvoiceListFilter& filter, const QString& empresa, const QString& ramo);

    const InvoiceTotals& totals() const { return totals_; }
    int invoiceCount() const { return int(data_->rowCount()); }

    // `onPage` as layoutReports takes it: false stops the layout.
    PageModel pages(const std::function<bool(int page)>& onPage = {});
    void preview();

private:
    std::unique_ptr<TableData> data_;
    InvoiceTotals totals_;
    Report report_;
};
