/*
 * Reads connection settings from the ini file of the program folder, which each call opens anew,
 * so a changed value is seen at the next read. Passwords pass through ProtectedStore in both
 * directions: protected when written, revealed when read.
 */
#include "app/connectionsettings.h"

#include "app/settings.h"
#include "platform/settings/inifile.h"
#include "platform/settings/protectedstore.h"

using namespace Qt::StringLiterals;

namespace {

QString readSecret(const QString& programFolder, const IniFile& ini, QStringView section, const QString& fallback) {
    const QString stored = ini.readString(section, u"SENHA");
    // The fallback is plain text, so it must not go through reveal().
    if (stored.isEmpty()) return fallback;
    return ProtectedStore(programFolder).reveal(stored);
}

}  // namespace

QString readDatabaseUser(const QString& programFolder) {
    const QString user = IniFile(settingsFilePath(programFolder)).readString(u"BANCO", u"USUARIO");
    return user.isEmpty() ? u"SYSDBA"_s : user;
}

int readConnectTimeout(const QString& programFolder) {
    const int seconds = IniFile(settingsFilePath(programFolder)).readInteger(u"BANCO", u"TEMPOCONEXAO", 15);
    // Zero and negative values also give 15, so a wait always has a positive limit.
    return seconds > 0 ? seconds : 15;
}

QString readDatabasePassword(const QString& programFolder) {
    const IniFile ini(settingsFilePath(programFolder));
    return readSecret(programFolder, ini, u"BANCO", u"masterkey"_s);
}

void writeDatabasePassword(const QString& programFolder, const QString& password) {
    IniFile ini(settingsFilePath(programFolder));
    ini.writeString(u"BANCO", u"SENHA", ProtectedStore(programFolder).protect(password));
}

OnlineDatabaseSettings readOnlineDatabaseSettings(const QString& programFolder) {
    const IniFile ini(settingsFilePath(programFolder));
    OnlineDatabaseSettings online;
    online.host = ini.readString(u"VASK", u"HOST");
    // The struct's own port, 3306, serves as the default for a missing key.
    online.port = ini.readInteger(u"VASK", u"PORTA", online.port);
    online.database = ini.readString(u"VASK", u"BANCO");
    online.user = ini.readString(u"VASK", u"USUARIO");
    online.customer = ini.readInteger(u"VASK", u"CLIENTE", 0);
    // Without a host the password is neither read nor revealed and stays empty.
    if (online.isConfigured()) online.password = readSecret(programFolder, ini, u"VASK", QString());
    return online;
}
