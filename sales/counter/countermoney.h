#pragma once
// Amounts as the counter screens show them: "1.234,50", without the symbol.

#include <QString>

class Currency;

QString counterMoney(Currency value);
