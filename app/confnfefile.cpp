/*
 * Locates the NF-e settings file and creates its table; a table already there keeps its columns
 * and rows.
 */
#include "app/confnfefile.h"

#include "platform/db/connection.h"

#include <QDir>

using namespace Qt::StringLiterals;

QString confNFeFilePath(const QString& setting, const QString& programFolder) {
    const QString path = setting.trimmed();
    // A setting of "1" counts as none, like a blank one, and leads to the file in the program
    // folder.
    if (!path.isEmpty() && path != u"1"_s) return path;
    return QDir(programFolder).filePath(u"confnfe.sq3"_s);
}

void createConfNFeTable(Connection& sqlite) {
    sqlite.executeDirect(
        u"create table if not exists confnfe ("
        "EMP_CODIGO bigint, CFG_DANFE varchar(1), CFG_LOGO varchar(250), CFG_ENVIO varchar(250), "
        "CFG_RESPOSTA varchar(250), CFG_CONTINGENCIA varchar(250), CFG_UF varchar(2), CFG_AMBIENTE varchar(1), "
        "CFG_CERTIFICADO varchar(100), CFG_SMTP varchar(250), CFG_PORTA varchar(5), CFG_USUARIO varchar(100), "
        "CFG_SENHA text, CFG_SSL varchar(1))"_s);
}
