#include "app/databaseupgrade.h"

#include "app/schemachecks.h"
#include "app/schemascripts.h"
#include "app/schemaupgrade.h"
#include "platform/db/schemacatalog.h"

using namespace Qt::StringLiterals;

bool upgradeDatabase(Connection& db, const QString& programFolder, const std::function<void(const QString&)>& status) {
    // The checks assume the tables of an existing database; a new one has none yet.
    if (tableExists(db, u"VERSAO"_s) || tableExists(db, u"PRODUTOS"_s)) {
        runSchemaChecks(db, programFolder);
        if (runUpgradeStep(db, status)) return true;
    }
    applySchemaScripts(db, status);
    return false;
}
