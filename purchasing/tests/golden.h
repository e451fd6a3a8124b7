#pragma once
// Compares a text with the golden file of that name; on a difference the
// text is left beside the temporary files as "<name>.actual" to look at.

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline void expectGolden(const QString& actual, const QString& name) {
    QFile file(QStringLiteral(GOLDEN_DIR) + QStringLiteral("/") + name);
    const QString expected = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    if (actual == expected) return;
    QFile out(QDir::temp().filePath(name + QStringLiteral(".actual")));
    if (out.open(QIODevice::WriteOnly)) out.write(actual.toUtf8());
    ADD_FAILURE() << "differs from golden " << name.toStdString();
}
