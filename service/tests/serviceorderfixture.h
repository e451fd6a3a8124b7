#pragma once
// A started data module with what service orders need: products (one a
// service), a payment form kept owed, and helpers to store orders and items
// and read stock back.

#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "platform/text/currency.h"

class ServiceOrderFixture : public BooksChecked<StartedDataModule> {
protected:
    void SetUp() override;

    // Products 10 and 11 are parts (11 in no group), 20 a service; each with
    // 100 in stock.
    static constexpr int Part = 10, PartWithoutGroup = 11, Service = 20;
    // Payment form 2: owed, due in 30 days.
    static constexpr int OnAccount = 2;

    // Stores order `number` of client 1 with state `status`, no items.
    void storeOrder(int number, const QString& status = QStringLiteral("1"), Currency discount = {});
    void addItem(int order, int product, Currency quantity, Currency price = Currency(10));
    Currency stock(int product);
    int count(const QString& sql, int order);
};
