#pragma once
// The clock the goods receipts read (the internal bar codes of products made
// from lines); tests set it.

#include <QDateTime>

#include <functional>

inline std::function<QDateTime()> receiptClock = [] { return QDateTime::currentDateTime(); };
