#pragma once
// The retroactive inventory (Tfrmretro): each product's stock at the end of a
// past date, worked out from today's stock and every movement since (the
// stock movement rule's), valued at cost, with the group and grand totals. At
// today's date it is the stock itself; a stock below zero is shown too.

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
// each with what its stock moved after the date, by group code and
// description.
Statement retroactiveSelection(const RetroactiveRequest& request);

// Today's stock less what the movements since the date added.
Currency stockAtDate(Currency stockNow, Currency movedSince);
// The lowest unit cost of the sales since the date, or the product's cost
// when that is 0 or there were none.
Currency retroactiveUnitCost(std::optional<Currency> lowestSaleCost, Currency cost);

TextReportSettings retroactiveReportSettings();
void printRetroactiveInventory(TextPageWriter& out, Connection& db, const RetroactiveRequest& request);
