#pragma once
// A database of the project's own schema for one test: a copy of a template
// made from the schema scripts once per test run, in a fresh folder that is
// removed with it.

#include "platform/db/firebirdconnection.h"

#include <QTemporaryDir>

#include <memory>

class TestDatabase {
public:
    TestDatabase();

    const QString& path() const { return path_; }
    // The test's own folder, which serves as the program folder too.
    QString folder() const { return dir_.path(); }
    // A connection of the test's own, opened.
    std::unique_ptr<FirebirdConnection> connect() const;

private:
    QTemporaryDir dir_;
    QString path_;
};

// Sets the single VERSAO row.
void setSchemaVersion(Connection& db, int version);
