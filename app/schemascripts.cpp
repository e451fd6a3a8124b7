#include "app/schemascripts.h"

#include "platform/db/sqlscript.h"
#include "platform/db/databaseerror.h"
#include "platform/db/firebirdconnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Subsystems in building order; a folder without scripts is skipped.
const char* const subsystemFolders[] = {
    "app",           "masterdata", "sales/counter", "sales/orders", "finance",
    "sales/reports", "service",    "purchasing",    "nfe/model",    "nfe/transmission",
    "nfe/screens",   "boleto/lb",  "boleto/engine", "boleto/banks", "labels",
};

QString readScript(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw DatabaseError(u"Não foi possível ler o script %1."_s.arg(path));
    return QString::fromUtf8(file.readAll());
}

}  // namespace

QStringList schemaScriptPaths() {
    QStringList paths;
    for (const char* folder : subsystemFolders) {
        const QDir dir(u":/schema/"_s + QLatin1String(folder));
        for (const QString& name : dir.entryList({u"*.sql"_s}, QDir::Files, QDir::Name)) paths << dir.filePath(name);
    }
    return paths;
}

void createSchemaDatabase(const QString& database, const QString& user, const QString& password) {
    FirebirdConnection::createDatabase(database, user, password);
    try {
        FirebirdConnection db(database, user, password);
        db.open();
        for (const QString& path : schemaScriptPaths()) {
            // One transaction per script: a script only uses what earlier ones made.
            try {
                TransactionGuard transaction(db);
                SqlScript::run(db, readScript(path));
                transaction.commit();
            } catch (const DatabaseError& e) {
                throw DatabaseError(u"%1: %2"_s.arg(QFileInfo(path).fileName(), e.message()), e.sqlCode(), e.gdsCode());
            }
        }
        db.close();
    } catch (...) {
        QFile::remove(database);
        throw;
    }
}

QString triggerDefinition(const QString& trigger) {
    const QString head = u"create or alter trigger %1 "_s.arg(trigger);
    for (const QString& path : schemaScriptPaths())
        for (const QString& statement : SqlScript::statements(readScript(path)))
            if (statement.startsWith(head, Qt::CaseInsensitive)) return statement;
    throw DatabaseError(u"Gatilho %1 não encontrado nos scripts."_s.arg(trigger));
}
