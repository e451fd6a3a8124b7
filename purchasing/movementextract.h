#pragma once
// "Extrato de Produtos": the receipts and sales of a product over a period as
// a running stock, from the balance recorded before the first movement, set
// to the counted quantity wherever a stock count falls between movements.

#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Connection;
class TextReport;

struct Movement {
    QString tipo;  // "E" receipt, "S" sale
    QString nota;
    QDateTime data;
    int pedido = 0;
    QString pedmanu;
    QString natur;
    QString forcli;
    Currency quantidade;
    Currency unitario;
};

// Every movement that changed the stock, of positive quantity and dated
// `from`..`to` (whole days), of `product` when given: receipt items; the
// items of documents ("O") that are closed orders or carry a CFOP, other than
// 5929 (a closed service order's parts with its sale). A sold line counts as
// the stock rule moved it: a kit as its components, a product of a group that
// keeps no stock not at all. By date, receipts first, then document.
QList<Movement> productMovements(Connection& db, std::optional<int> product, const QDate& from, const QDate& to);

struct ExtractHeading {
    QString company;
    QString description;  // of the product
    QDate from, to, today;
};

// 66 lines of 156 columns at 20 cpi, titled "Extrato de Produtos".
TextReport extractReport();
void printExtract(TextReport& report, Connection& db, int product, const QList<Movement>& movements,
                  const ExtractHeading& heading);
