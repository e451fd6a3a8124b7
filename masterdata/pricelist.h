#pragma once
// The price list: the products with their prices as a 156-column text report,
// filtered by cloud reception, activity, representative, brand, supplier,
// group and stock, in one of three orders.

#include "platform/db/sqlvalue.h"
#include "platform/textprint/textreport.h"

#include <QDate>

#include <functional>
#include <optional>

class Connection;

enum class StockFilter { WithStock, Negative, Zero, All };
enum class PriceListOrder { Simple, Supplier, Numeric };

struct PriceListRequest {
    QDate cloudSince;  // applies only after 01/01/2010
    bool onlyActive = false;
    QString representative;
    QString brand;
    std::optional<int> supplier;
    std::optional<int> group;
    StockFilter stock = StockFilter::All;
    PriceListOrder order = PriceListOrder::Simple;
    bool showStock = false;
};

ResultSet priceListRows(Connection& db, const PriceListRequest& request);

TextReportSettings priceListSettings();
// `supplierName`: the name of a supplier code, empty when there is none.
void writePriceList(TextReport& report, const ResultSet& rows, const PriceListRequest& request, const QString& company,
                    const QDate& today, const std::function<QString(int)>& supplierName);
