#pragma once
// Golden receipts in tests/receipts: the bytes a receipt must print.
// UPDATE_GOLDEN=1 writes them anew from what the code prints (then read
// them through).

#include <QByteArray>
#include <QString>

// Empty when `actual` matches the golden file `name`; else where they part.
QString goldenMismatch(const QString& name, const QByteArray& actual);
