#pragma once
// Tfrmvenmade: the sales report of the store type "MADE", on A4 portrait:
// each document once with its total, discount, item cost and difference,
// then the totals by payment form.

#include "platform/report/report.h"
#include "sales/reports/salesreportinput.h"

#include <functional>

struct PageModel;

class Tfrmvenmade {
public:
    explicit Tfrmvenmade(const SalesReportInput& input);

    // `onPage` is told of each page begun; false stops the layout with
    // LayoutCancelled.
    PageModel pages(const std::function<bool(int page)>& onPage = {});

    Report RLReport1;

private:
    bool detailBeforePrint(ReportBand& band);
    bool summaryBeforePrint(ReportBand& band);

    const SalesReportInput& in_;
    int row_ = 0;  // the current row of query1, from 1
    int count_ = 0;
    Currency totals_, discounts_, costs_, differences_;
    std::pair<int, int> previousDocument_{};
};
