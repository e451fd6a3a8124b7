#pragma once
// "Etiquetas de Gôndola": the A4 sheet of shelf labels, nine a page, of the
// items marked in the list of "Etiquetas pelas entradas". Never shown itself:
// it lays its report out for the preview and is gone.

#include "labels/screens/receiptlabelitems.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"

#include <memory>
#include <vector>

class ReportData;

class Tfrmetqgondola {
public:
    // The list read as it is when the report runs; it must outlive the form.
    explicit Tfrmetqgondola(const std::vector<ReceiptLabelItem>& items);
    ~Tfrmetqgondola();

    Report RLReport1;

    PageModel layout();
    void preview();

private:
    bool RLDetailGrid1BeforePrint(ReportBand& band);

    const std::vector<ReceiptLabelItem>& items_;
    std::unique_ptr<ReportData> data_;
};

// The texts of the black field of one label.
QString shelfQuantityText(const ReceiptLabelItem& item);  // "A PARTIR DE   12  UN."
QString shelfTotalText(const ReceiptLabelItem& item);  // "TOTAL ATACADO   R$60,00"
