#pragma once
// A label layout made into a report over the print list, and its run as the
// sheet screen starts it: the printer dialog first for the layouts that have
// one, then the preview until the operator closes it.

#include "labels/reports/labellist.h"
#include "platform/report/pagemodel.h"

#include <QString>
#include <QStringList>
#include <memory>

class Dataset;
struct Report;
struct SheetLayout;

struct CompanyTexts {
    QString name;  // EMP_FANTASIA
    QString phone;  // EMP_TELEFONE
};

// The company texts of a run from the current row of the company dataset, or
// from its first row, where it then stays, when the layout asks for that.
// Empty texts without a dataset or a row.
CompanyTexts companyTexts(Dataset* company, const SheetLayout& layout);

class SheetReport {
public:
    SheetReport(const SheetLayout& layout, const LabelList& labels, CompanyTexts company, int comCus);
    ~SheetReport();

    Report& report() { return *report_; }
    PageModel pages();

private:
    class Rows;
    std::unique_ptr<Rows> rows_;
    std::unique_ptr<Report> report_;
};

// One sentence for each product of the print list whose bar code the layout
// prints and no Code 128 carries, naming it; empty when every label prints.
QStringList unprintableBarcodes(const SheetLayout& layout, const LabelList& labels);

// Prints the labels on the layout of that entry (layout 3 for an index
// without one) and returns once its preview has closed.
void runSheetReport(int layoutIndex, const LabelList& labels, Dataset* company, int comCus);
