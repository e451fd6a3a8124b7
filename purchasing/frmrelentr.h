#pragma once
// Tfrmrelentr ("Relação da Entradas"): the analytic purchases report, the
// filtered receipt lines grouped per receipt with each group's total.

#include "platform/report/pagemodel.h"
#include "purchasing/purchasereports.h"

class Connection;
class QWidget;

class Tfrmrelentr {
public:
    Tfrmrelentr(Connection& db, const PurchaseReportFilter& filter, QString title, QDate today);

    PageModel pages() const;
    void preview(QWidget* parent) const;

private:
    struct Line {
        enum class Kind { Receipt, Titles, Item, Total } kind;
        QStringList cells;
    };

    QList<Line> lines_;
    PurchaseReportFilter filter_;
    QString title_;
    QDate today_;
};
