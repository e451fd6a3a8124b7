/*
 * Fills the shared settings first, then the two values from their own files: without a TPPRECO key
 * the value already in `s` stays, and without EMPRESA the company is 1.
 */
#include "sales/counter/balcaosettings.h"

#include "platform/settings/inifile.h"

#include <QDir>

using namespace Qt::StringLiterals;

BalcaoSettings readBalcaoSettings(const QString& programFolder) {
    BalcaoSettings s;
    readCounterSettings(programFolder, s);
    const QDir folder(programFolder);
    s.tpPreco = IniFile(folder.filePath(u"parecf.ini"_s)).readString(u"PARAM", u"TPPRECO", s.tpPreco);
    s.empresa = IniFile(folder.filePath(u"juxdados.ini"_s)).readInteger(u"BANCO", u"EMPRESA", 1);
    return s;
}
