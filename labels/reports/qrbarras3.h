#pragma once
// The 90 x 40 mm page of one formula label: the text as the operator left it.

#include "platform/report/pagemodel.h"
#include "platform/report/report.h"

#include <memory>

class ReportData;

class Tqrbarras3 {
public:
    // `tbltemp`: the one row printed; its ITE_COMPLEMENTO is the label's text.
    explicit Tqrbarras3(ReportData& tbltemp);

    Report RLReport1;

    PageModel layout();
    void preview();
};
