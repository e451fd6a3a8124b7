#pragma once
// One shop for the inventories: groups that keep stock and one that does
// not, suppliers with representatives, products of every kind the reports
// tell apart (similar ones, inactive, without stock, without cost, with a long
// description, created lately) and enough filler products to break pages;
// receipts, sales, stock balances and change-log rows around an inventory
// date of 10/03/2026 seen from 20/03/2026.

#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"

#include <QDate>

class InventoryFixture : public BooksChecked<StartedDataModule> {
protected:
    void SetUp() override;

    static constexpr int Drinks = 1, Cleaning = 2, Services = 3, Grocery = 4;  // groups
    static constexpr int South = 10, North = 20;  // suppliers
    static constexpr int Water = 1;  // two PRODFOR suppliers; moved in every way
    static constexpr int Beer = 2, Soda = 3;  // similar products: both refer to Beer
    static constexpr int Juice = 4;  // stock 0
    static constexpr int Detergent = 5, Soap = 6, Broom = 7;  // cleaning: every cost 0, the broom's stock -2
    static constexpr int Setup = 8;  // a service: its group keeps no stock
    static constexpr int Inactive = 9;
    static constexpr int LongName = 10;  // a description of 64 characters
    static constexpr int Newcomer = 11;  // changed only after the inventory date
    static constexpr int Fillers = 70;  // MERCEARIA 001 to 070, codes 101 on
    static inline const QDate InventoryDate{2026, 3, 10};
    static inline const QDate Today{2026, 3, 20};

    void sale(int number, const QDate& date, const QString& kind, int order, int product, double quantity,
              double totalCost);
    void receipt(const QString& number, const QDate& date, int product, double quantity);
    void balance(const QDate& date, int product, double stock);
    void logged(const QDate& date, int product);
};
