// The quote screens' prints: the order after its closing, the quote after
// its saving, and the furniture booklet.
#include "sales/orders/quotescreen.h"

void QuoteScreen::ImprimePedido() {}

void QuoteScreen::printQuote() {}

void QuoteScreen::GeraCarne() {}
