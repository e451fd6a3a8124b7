#include "app/testing/testdatabase.h"

#include "app/databaseupgrade.h"
#include "app/schemascripts.h"
#include "platform/db/sqlscript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

bool olderDatabases() { return qEnvironmentVariable("RERODADU_TEST_DATABASE") == u"older"; }

// The rows of the day-one scripts, which fixtures put in with codes of their own.
void removeDayOneRows(const QString& database) {
    FirebirdConnection db(database);
    db.open();
    for (const char* statement : {"delete from CIDADE", "delete from CFO", "delete from CONDICAOPGTO",
                                  "delete from FORMAPG where FPG_CODIGO <> 1"})
        db.execute(QString::fromLatin1(statement));
    db.close();
}

// The template is shared by the test processes of one run (CTest starts one
// per test) and named after the scripts and its kind, so a changed script
// makes a new one.
QString makeTemplate(TestDatabase::Rows rows) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& script : schemaScriptPaths()) {
        QFile file(script);
        file.open(QIODevice::ReadOnly);
        hash.addData(file.readAll());
    }
    const QString kind = (olderDatabases() ? u"older-"_s : QString()) +
                         (rows == TestDatabase::Rows::AsFirstStart ? u"first-start"_s : u"seeded-by-test"_s);
    const QString path =
        QDir(QDir::tempPath())
            .filePath(u"rerodadu-schema-%1-%2.fdb"_s.arg(kind, QString::fromLatin1(hash.result().toHex())));
    if (QFile::exists(path)) return path;
    QTemporaryDir building;
    const QString made = QDir(building.path()).filePath(u"template.fdb"_s);
    if (olderDatabases()) {
        createOlderDatabase(made);
        FirebirdConnection db(made);
        db.open();
        upgradeDatabase(db, building.path());
        db.close();
    } else {
        createSchemaDatabase(made, u"SYSDBA"_s, QString());
    }
    if (rows == TestDatabase::Rows::SeededByTest) removeDayOneRows(made);
    // Another process may have finished first; its copy is as good.
    QFile::rename(made, path);
    return path;
}

const QString& templatePath(TestDatabase::Rows rows) {
    static const QString seeded = makeTemplate(TestDatabase::Rows::SeededByTest);
    if (rows == TestDatabase::Rows::SeededByTest) return seeded;
    static const QString firstStart = makeTemplate(TestDatabase::Rows::AsFirstStart);
    return firstStart;
}

}  // namespace

TestDatabase::TestDatabase(Rows rows) : path_(QDir(dir_.path()).filePath(u"juxdados.fdb"_s)) {
    if (!QFile::copy(templatePath(rows), path_)) throw std::runtime_error("cannot copy the template database");
    QFile(path_).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

std::unique_ptr<FirebirdConnection> TestDatabase::connect() const {
    auto db = std::make_unique<FirebirdConnection>(path_);
    db->open();
    return db;
}

void setSchemaVersion(Connection& db, int version) {
    db.execute(u"update versao set codigo = :v"_s, {{u"v"_s, version}});
}

void createOlderDatabase(const QString& database) {
    FirebirdConnection::createDatabase(database, u"SYSDBA"_s, QString());
    FirebirdConnection db(database);
    db.open();
    // The core tables as the release before the schema scripts were recorded
    // made them.
    for (const QString& path : schemaScriptPaths()) {
        const QString name = schemaScriptName(path);
        if (!name.startsWith(u"app/0"_s) && name != u"app/codanp.sql"_s) continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        TransactionGuard transaction(db);
        SqlScript::run(db, QString::fromUtf8(file.readAll()));
        transaction.commit();
    }
    db.close();
}
