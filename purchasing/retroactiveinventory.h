#pragma once
// The retroactive inventory (Tfrmretro): each product's stock at a past date,
// worked out from today's stock and the receipts and sales since that date,
// valued at cost, with the group and grand totals.

#include "platform/text/currency.h"
#include "reportkit/conditions.h"

#include <QDate>
#include <optional>

class Connection;
class TextPageWriter;
struct TextReportSettings;

struct RetroactiveRequest {
    QDate date;  // the inventory's date
    std::optional<int> group;
    QDate today;
    QString company;
};

// The products that existed at the date (a change logged on or before it),
// with what they received and sold from the date to today, by group code and
// description.
Statement retroactiveSelection(const RetroactiveRequest& request);

// Today's stock less what came in plus what went out since the date.
Currency stockAtDate(Currency stockNow, Currency received, Currency sold);
// The lowest unit cost of the sales since the date, or the product's cost
// when that is 0 or there were none.
Currency retroactiveUnitCost(std::optional<Currency> lowestSaleCost, Currency cost);

TextReportSettings retroactiveReportSettings();
void printRetroactiveInventory(TextPageWriter& out, Connection& db, const RetroactiveRequest& request);
