#pragma once
// Sales of one April day for the commission report, beside the sales
// fixture's documents of March: two salespeople, a discount, a return, a
// document whose items two salespeople sold, documents left out, and the
// receivables paid on them.

#include "salesfixture.h"

class CommissionFixture : public SalesFixture {
protected:
    void SetUp() override;

    void setItemSalesperson(int document, int item, int salesperson);

    const QDate april{2024, 4, 10};
};
