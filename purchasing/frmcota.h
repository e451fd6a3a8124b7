#pragma once
// Tfrmcota ("Cotação"): the landscape print of the quotation sheet, the lines
// with a quantity to order, with an empty column for the supplier's price.

#include "platform/report/pagemodel.h"
#include "purchasing/purchasesuggestion.h"

class QWidget;

class Tfrmcota {
public:
    // `withoutSupplierAndCost`: "Imprimir sem fornecedor e custo".
    Tfrmcota(QList<SuggestionLine> sheet, QString company, bool withoutSupplierAndCost, QDate today);

    PageModel pages() const;
    // The preview's send mails the pages with the spreadsheet attachment
    // preselected, then leaves that choice as it was.
    void preview(QWidget* parent) const;

private:
    QList<SuggestionLine> sheet_;
    QString company_;
    bool withoutSupplierAndCost_;
    QDate today_;
};
