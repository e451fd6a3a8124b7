#pragma once
// Golden return files of the tests, read as the bank sent them.

#include "platform/testing/sourcetree.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

inline QStringList goldenReturn(const QString& name) {
    QFile file(sourceTreePath(QStringLiteral(LB_TEST_DATA "/") + name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << name.toStdString();
        return QStringList(8, QString());
    }
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the last line's CR LF
    return lines;
}
