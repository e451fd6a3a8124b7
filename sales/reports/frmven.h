#pragma once
// Tfrmven: the sales report on A4 landscape. One row per document and
// payment line with its share of the total and cost, the items of each
// document, the summary, the totals by payment form and the receipts.

#include "platform/report/report.h"
#include "platform/report/reportdata.h"
#include "sales/reports/salesreportinput.h"

#include <QFont>
#include <QHash>

#include <functional>
#include <memory>
#include <utility>

struct PageModel;

class Tfrmven {
public:
    explicit Tfrmven(const SalesReportInput& input);
    ~Tfrmven();

    // `onPage` is told of each page begun; false stops the layout with
    // LayoutCancelled.
    PageModel pages(const std::function<bool(int page)>& onPage = {});

    Report RLReport1;

private:
    void buildHeader();
    void buildDetail();
    void buildItems();
    bool detailBeforePrint(ReportBand& band);
    bool summaryBeforePrint(ReportBand& band);

    // Texts cut to a column, remembered: most rows of a year's report repeat
    // the walk-in customer and a few payment forms.
    class ColumnCut {
    public:
        ColumnCut(QFont font, double width);
        QString operator()(const QString& text);

    private:
        QFont font_;
        double width_;
        QHash<QString, QString> cut_;
    };

    const SalesReportInput& in_;
    int row_ = 0;  // the current row of query1, from 1
    bool listItems_ = false;
    std::unique_ptr<TableData> items_;
    // Running sums.
    int count_ = 0;  // documents, not rows
    Currency discounts_, sales_, costs_, liquid_;
    std::pair<int, int> previousDocument_;  // company and number
    ColumnCut cutClients_, cutForms_;
};
