#pragma once
// A year of a busy shop, for the benches of what grows with a shop's
// history. The database is made as the program's first start makes one; its
// first sales, a cash sale of the walk-in customer and one on account in
// three instalments, are closed by the program's own closing; then it grows
// from the rows those closings wrote, copied with the generators, triggers
// and balance procedures of the program at work, to a year of 300 005 sales
// with 1 050 017 items, 420 007 receivables (240 004 of the walk-in customer,
// 3 003 of customer 2), 100 000 products with bar codes, 20 000 customers,
// 5 111 cash shifts and 20 000 payables. At the end every customer's balance
// is brought up to date and every product's stock is the stock bought less
// what was sold.
//
// Made once into a folder (juxdados.fdb beside its juxdados.ini) and kept
// there for the next runs, with every schema script the program carries: the folder named by RERODADU_YEAR, or
// "rerodadu-year-of-a-shop" in the temporary folder. `year_of_a_shop
// <folder>` makes one anew.

#include "sales/counter/saleclosing.h"

#include <QDate>
#include <functional>
#include <QString>

class FirebirdConnection;

namespace yearofashop {

constexpr int Products = 100000;
constexpr int Customers = 20000;
constexpr int Sales = 300005;
constexpr int WalkInCustomer = 1;
constexpr int BusyCustomer = 2;
constexpr int Terminals = 14;
constexpr int Payables = 20000;
constexpr int Suppliers = 200;

// The day of the first sale, a year before the database was made; the last
// sales were made the day before.
QDate firstDay(const QDate& made);

}  // namespace yearofashop

// A sale of three items at 10,00 of `customer` (1: the walk-in customer),
// paid in full with payment form `form` (1 money, 2 on account), written as
// the counter writes it while it is typed, ready for the closing.
SaleClosingInput openThreeItemSale(FirebirdConnection& db, int customer, int form);

// The folder of the year's database, made there first when it has none.
QString yearOfAShopFolder();

// Starts the data module on the year's database, which must be the
// program's: throws, naming what is missing, when the database lacks a
// script the program carries or when the start changed its schema (a
// database made by an older generator: make it anew).
FirebirdConnection& startOnYearOfAShop();

// Makes the year's database and its juxdados.ini in `folder`, replacing
// what is there; `say` tells how far it got.
void makeYearOfAShop(const QString& folder, const std::function<void(const QString&)>& say = {});
