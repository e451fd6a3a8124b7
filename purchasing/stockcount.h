#pragma once
// A physical count: the product's stock becomes the quantity counted, and the
// count is kept in INVENTARIO, one row per product and count date, with the
// stock the system held before the first count of that date.

#include "platform/text/currency.h"

#include <QDateTime>
#include <QString>
#include <optional>

class Connection;

// "CONTAGEM" for a blank justification, else the text in upper case.
QString countJustification(const QString& typed);

// Stock and count row in one transaction; `description` is a correction of
// the product's name typed with the count. Answers the stock before it.
Currency recordStockCount(Connection& db, const QDateTime& date, int product, Currency counted,
                          const QString& justification, const std::optional<QString>& description = {});
