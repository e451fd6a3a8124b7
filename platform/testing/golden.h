#pragma once
// Golden files of the prints. Each test program names its folder of golden
// files, from the top of the source tree, in GOLDEN_DIR. UPDATE_GOLDEN=1 in the environment writes them anew from
// what the code prints (then look at them).

#include "platform/testing/sourcetree.h"

#include <QByteArray>
#include <QString>

// Empty when `actual` matches the file `name` of `folder`, else what differs.
QString goldenMismatchIn(const QString& folder, const QString& name, const QByteArray& actual);

#ifdef GOLDEN_DIR
inline QString goldenMismatch(const QString& name, const QByteArray& actual) {
    return goldenMismatchIn(sourceTreePath(QStringLiteral(GOLDEN_DIR)), name, actual);
}
#endif
