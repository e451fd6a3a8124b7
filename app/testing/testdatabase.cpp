#include "app/testing/testdatabase.h"

#include "app/schemascripts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The template is shared by the test processes of one run (CTest starts one
// per test) and named after the scripts, so a changed script makes a new one.
QString makeTemplate() {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& script : schemaScriptPaths()) {
        QFile file(script);
        file.open(QIODevice::ReadOnly);
        hash.addData(file.readAll());
    }
    const QString path =
        QDir(QDir::tempPath()).filePath(u"rerodadu-schema-%1.fdb"_s.arg(QString::fromLatin1(hash.result().toHex())));
    if (QFile::exists(path)) return path;
    QTemporaryDir building;
    const QString made = QDir(building.path()).filePath(u"template.fdb"_s);
    createSchemaDatabase(made, u"SYSDBA"_s, QString());
    // Another process may have finished first; its copy is as good.
    QFile::rename(made, path);
    return path;
}

const QString& templatePath() {
    static const QString path = makeTemplate();
    return path;
}

}  // namespace

TestDatabase::TestDatabase() : path_(QDir(dir_.path()).filePath(u"juxdados.fdb"_s)) {
    if (!QFile::copy(templatePath(), path_)) throw std::runtime_error("cannot copy the template database");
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
