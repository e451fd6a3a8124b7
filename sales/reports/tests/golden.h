#pragma once
// Golden files of the prints, in tests/golden. UPDATE_GOLDEN=1 in the
// environment writes them anew from what the code prints (then look at them).

#include <QByteArray>
#include <QString>

// Empty when `actual` matches the file, else what differs.
QString goldenMismatch(const QString& name, const QByteArray& actual);
