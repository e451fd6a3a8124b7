#include "app/firstrun.h"

#include "app/schemascripts.h"
#include "app/settings.h"
#include "platform/settings/inifile.h"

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
    if (QDir::cleanPath(banco) != database || QFileInfo::exists(database)) return false;
    createSchemaDatabase(database, u"SYSDBA"_s, password, status);
    return true;
}
