#pragma once
// A started data module with what goods receipts need: a supplier, payment
// forms of the three settlements, groups that keep stock, keep none, or say
// nothing, and products in them; helpers to store lines and read back.

#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "platform/text/currency.h"
#include "purchasing/receiptitems.h"
#include "purchasing/receiptkey.h"

class ReceiptFixture : public BooksChecked<StartedDataModule> {
protected:
    void SetUp() override;

    static constexpr int Supplier = 7;
    // Stock 10, cost 5, average 5, price 8, term price 9, in a stock group.
    static constexpr int Rice = 1;
    static constexpr int NoStockGroup = 2;  // group ESTOQUE "N"
    static constexpr int EmptyFlagGroup = 3;  // group ESTOQUE empty
    static constexpr int Kit = 4;  // "P", made of 2 x Part1 and 3 x Part2
    static constexpr int Part1 = 5, Part2 = 6;
    // Payment forms: 1 "S" (seed), 2 "N", 3 "C".
    static constexpr int Owed = 2, NoCash = 3;

    ReceiptKey key{1, Supplier, QStringLiteral("123"), QStringLiteral("1")};

    // A line of `quantity` at landed cost `cost` (unit cost the same).
    ReceiptLine line(int product, int item, Currency quantity, Currency cost);
    // Commits the line with the header's date 10/12/2026.
    QStringList commit(const ReceiptLine& line);
    void storeHeader(Currency total = Currency(100));

    QVariant product(int code, const QString& column);
    Currency amountOf(int code, const QString& column);
    int count(const QString& sql);
};
