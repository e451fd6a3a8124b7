/*
 * Brings up the database of a new installation: it writes the settings, creates the embedded file
 * or, with the operator's consent, the one on a server, and turns away an empty database whose
 * pages are too small. The settings come first, as they supply the path the later steps work on.
 */
#include "app/firstrun.h"

#include "app/schemascripts.h"
#include "app/settings.h"
#include "platform/db/databaseerror.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/schemacatalog.h"
#include "platform/settings/inifile.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString defaultDatabasePath(const QString& programFolder) {
    return QDir(programFolder).absoluteFilePath(u"juxdados.fdb"_s);
}

void writeFirstRunSettings(const QString& programFolder) {
    const QString path = settingsFilePath(programFolder);
    if (QFileInfo::exists(path)) return;
    IniFile ini(path);
    // Relative to the program: a copy of the folder opens its own database.
    ini.writeString(u"BANCO", u"BAN", QFileInfo(defaultDatabasePath(programFolder)).fileName());
}

bool createDefaultDatabase(const QString& programFolder, const QString& banco, const QString& password,
                           const std::function<void(const QString&)>& status) {
    const QString database = defaultDatabasePath(programFolder);
    // The comparison is on text, so `banco` must already be a full path: a bare "juxdados.fdb" or
    // a path with a server in front does not match, and nothing is created.
    if (QDir::cleanPath(banco) != database || QFileInfo::exists(database)) return false;
    createSchemaDatabase(database, u"SYSDBA"_s, password, status);
    return true;
}

void openMakingServerDatabase(FirebirdConnection& db, const std::function<void(const QString&)>& status) {
    try {
        db.open();
    } catch (const DatabaseError& missing) {
        // Without a server name the missing file is an embedded one, which is not offered here;
        // that and every other failure go on to the caller.
        if (missing.reason() != DatabaseError::Reason::DatabaseMissing || db.server().isEmpty()) throw;
        // Skips the server name and the one separator after it: "srv:/data/x.fdb" with server
        // "srv" gives "/data/x.fdb".
        const QString path = db.database().mid(db.server().size() + 1);
        if (!dialogs().confirm(u"O banco de dados %1 não existe no servidor %2.\n\n"
                               "Criar agora um banco de dados novo nesse caminho?"_s.arg(path, db.server()),
                               u"Banco de dados"_s, Answer::No))
            throw;
        createSchemaDatabase(db.database(), db.user(), db.password(), status);
        db.open();
    }
}

void refuseTooSmallPages(Connection& db, const QString& banco) {
    // Either table shows that the schema scripts have already run here, so the page size no longer
    // matters.
    if (db.kind() != DatabaseKind::Firebird || tableExists(db, u"VERSAO"_s) || tableExists(db, u"PRODUTOS"_s)) return;
    const int pageSize = db.value(u"select mon$page_size from mon$database"_s).toInt();
    if (pageSize >= SchemaPageSize) return;
    throw DatabaseError(
        u"O banco de dados %1 tem páginas de %2 bytes, e o programa precisa de páginas de %3 bytes: os seus "
        "índices não cabem nele. Crie o banco de dados de novo com PAGE_SIZE %3, ou apague-o e deixe que o "
        "programa o crie na primeira partida."_s.arg(banco)
            .arg(pageSize)
            .arg(SchemaPageSize));
}
