#pragma once
// Tfrmorcares3: the quote screen of the furniture shops.

#include "sales/orders/quotescreen.h"

class Tfrmorcares3 : public QuoteScreen {
    Q_OBJECT
public:
    explicit Tfrmorcares3(QWidget* parent = nullptr) : QuoteScreen(FurniturePolicy, parent) {}
};
