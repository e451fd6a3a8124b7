/*
 * Gives each test a database file of its own, copied from a template whose schema is built once
 * per process, on first use. The copy sits in the object's own temporary folder, so what one test
 * writes is not seen by another.
 */
#include "testdatabase.h"

#include "app/schemascripts.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

const QString& templatePath() {
    // Static like the path, so the folder outlives the call that built the template.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = QDir(dir.path()).filePath(QStringLiteral("template.fdb"));
        createSchemaDatabase(file, QStringLiteral("SYSDBA"), QString());
        return file;
    }();
    return path;
}

}  // namespace

TestDatabase::TestDatabase() : path_(QDir(dir_.path()).filePath(QStringLiteral("juxdados.fdb"))) {
    if (!QFile::copy(templatePath(), path_)) throw std::runtime_error("cannot copy the template database");
    QFile(path_).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

std::unique_ptr<FirebirdConnection> TestDatabase::connect() const {
    auto db = std::make_unique<FirebirdConnection>(path_);
    db->open();
    return db;
}

// No where clause: every row of versao takes the version.
void setSchemaVersion(Connection& db, int version) {
    db.execute(QStringLiteral("update versao set codigo = :v"), {{QStringLiteral("v"), version}});
}
