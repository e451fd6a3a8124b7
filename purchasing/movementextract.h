#pragma once
// "Extrato de Produtos": every movement of a product's stock over a period
// (the stock movement rule's) as a running stock, from the stock the
// movements give at the period's start; a stock count shows the quantity
// counted and moves the stock by what it changed. At today's date it ends at
// the product's stock.

#include <QDate>
#include <QDateTime>
#include <QString>


class Connection;
class TextReport;

struct ExtractHeading {
    QString company;
    QString description;  // of the product
    QDate from, to, today;
};

// 66 lines of 156 columns at 20 cpi, titled "Extrato de Produtos".
TextReport extractReport();
void printExtract(TextReport& report, Connection& db, int product, const ExtractHeading& heading);
