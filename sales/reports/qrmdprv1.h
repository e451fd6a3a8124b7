#pragma once
// TQRMDprv1, "SERVIÇOS EFETUADOS": one line per service order with its
// items' cost and value, and the totals, A4 portrait.

#include "platform/db/sqlvalue.h"
#include "platform/report/report.h"

#include <QDate>
#include <QDateTime>
#include <functional>

struct OrderSums;
struct PageModel;

class TQRMDprv1 {
public:
    TQRMDprv1(const QString& company, const QDate& from, const QDate& to, const QDateTime& now, const ResultSet& Query1,
              std::function<OrderSums(int order)> sums);

    PageModel pages();

    Report QuickRep1;

private:
    const ResultSet& orders_;
    std::function<OrderSums(int)> sums_;
    qsizetype row_ = 0;
    Currency totalValue_, totalCost_;
};
