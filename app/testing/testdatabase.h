#pragma once
// A database of the project's own schema for one test: a copy of a template
// made once per test run, in a fresh folder that is removed with it.
//
// Most fixtures put in the registers their test needs (cities, CFOPs,
// payment forms) with codes of their own, so by default the template is the
// database the first start makes less those rows: the day-one CFOPs, payment
// conditions, payment forms beside money and cities. `AsFirstStart` keeps
// them, for tests of what a new shop meets.
//
// With RERODADU_TEST_DATABASE=older in the environment, every template is
// made the way an older installation's database reaches this version: the
// core tables at the first schema version of the versioned upgrade, the
// numbered steps, then the start's upgrade. The tests of any program then
// show that an upgraded database serves its screens as a new one does.

#include "platform/db/firebirdconnection.h"

#include <QTemporaryDir>

#include <memory>

class TestDatabase {
public:
    enum class Rows { SeededByTest, AsFirstStart };
    explicit TestDatabase(Rows rows = Rows::SeededByTest);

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

// Makes at `database` what an older installation has: the core scripts'
// tables at schema version 111, with no script recorded, moved forward by the
// numbered steps only (no subsystem script).
void createOlderDatabase(const QString& database);
