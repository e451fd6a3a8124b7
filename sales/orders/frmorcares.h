#pragma once
// Tfrmorcares: the quote screen of the resellers and distributors.

#include "sales/orders/quotescreen.h"

class Tfrmorcares : public QuoteScreen {
    Q_OBJECT
public:
    explicit Tfrmorcares(QWidget* parent = nullptr) : QuoteScreen(ResellerPolicy, parent) {}
};
