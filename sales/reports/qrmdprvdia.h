#pragma once
// TQRMDprvdia: the sales of each day of a period, A4 portrait, with the
// period's total.

#include "platform/report/report.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <map>

struct PageModel;

class TQRMDprvdia {
public:
    TQRMDprvdia(const QString& company, const QDate& from, const QDate& to, const QDateTime& now,
                const std::map<QDate, Currency>& tbltotal);

    PageModel pages();

    Report QuickRep1;

private:
    const std::map<QDate, Currency>& tbltotal_;
    std::map<QDate, Currency>::const_iterator row_;
    Currency period_;
};
