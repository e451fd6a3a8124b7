#pragma once
// The sales of each day of the sales report's selection (`tbltotal`).

#include "platform/db/sqlvalue.h"

#include <QDate>
#include <functional>
#include <map>

// By day, in date order. `tipoTela` "NORMAL": one amount per document
// (ONF_TOTAL), the other payment lines of an order skipped; any other
// screen type: every line's OPG_REAL. `step` is told of each row.
std::map<QDate, Currency> dailyTotals(const ResultSet& documents, const QString& tipoTela,
                                      const std::function<void(int row)>& step = {});
