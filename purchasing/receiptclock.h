#pragma once
// The clock the goods receipts read (the internal bar codes of products made
// from lines); tests set it.


#include "platform/clock/shopclock.h"

#include <QDateTime>

#include <functional>

inline std::function<QDateTime()> receiptClock = [] { return shopNow(); };
