#pragma once
// A started data module with what transfers need: a company in São Paulo
// with its CFOP, a branch recipient, a loss recipient, payment forms of each
// pricing, a group with its own CFOP and products in it.

#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "platform/text/currency.h"

class TransferFixture : public BooksChecked<StartedDataModule> {
protected:
    void SetUp() override;

    static constexpr int Company = 1;
    static constexpr int Branch = 20;  // recipient in Rio de Janeiro
    // Stock 10, cost 2, price 3, term price 4; REDUCAO 40, ALIQUOTA 18.
    static constexpr int Rice = 101;
    static constexpr int Beans = 102;  // group without CFOP, term price 0
    // Payment forms: a loss at cost; transfers at the cash and the term price.
    static constexpr int AtCost = 11, AtCash = 12, AtTerm = 13;

    // A header with two items (3 x Rice at 2.50, 2 x Beans at 5) for the
    // branch, dated 2026-12-10; answers its number.
    int documentWithItems(int number = 42);
    Currency stockOf(int product);
    QVariant header(int number, const QString& column);
    int count(const QString& sql, const Params& params = {});
};
