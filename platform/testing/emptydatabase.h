#pragma once
// A fresh, empty embedded Firebird file for a test. Creating a database takes
// about a second, so one empty file is made once per run and each test gets a
// copy of it.

#include "platform/db/firebirdconnection.h"

#include <QFile>
#include <QTemporaryDir>

// Copies the empty database to `path`; false when the copy fails.
inline bool copyEmptyDatabase(const QString& path) {
    static QTemporaryDir folder;
    static const QString empty = [] {
        const QString file = folder.filePath(QStringLiteral("empty.fdb"));
        FirebirdConnection::createDatabase(file);
        return file;
    }();
    return QFile::copy(empty, path);
}
