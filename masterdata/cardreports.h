#pragma once
// The report forms of the card screens, each laid out over the selection in
// its current order: the detailed customer card (Tfrmficha), the simplified
// customer list (Tfrmficha1), the customer mailing labels (Tfrmetcli1) and
// the supplier card (Tfrmfichafor). Created, previewed and freed by their
// screen.

#include "platform/report/pagemodel.h"
#include "platform/report/report.h"

class ReportData;

class CardReport {
public:
    virtual ~CardReport() = default;
    Report RLReport1;
    PageModel layout();
    void preview();

protected:
    CardReport() = default;
};

// The header's company: EMP_DESCRICAO of company 1 (made the data module's
// current company), or "EMPRESA SEM PARÂMETRO".
QString cardReportCompany();

class Tfrmficha : public CardReport {
public:
    Tfrmficha(ReportData& selection, const QString& company);
};

class Tfrmficha1 : public CardReport {
public:
    Tfrmficha1(ReportData& selection, const QString& company);
};

class Tfrmetcli1 : public CardReport {
public:
    explicit Tfrmetcli1(ReportData& selection);
};

class Tfrmfichafor : public CardReport {
public:
    Tfrmfichafor(ReportData& selection, const QString& company);
};
