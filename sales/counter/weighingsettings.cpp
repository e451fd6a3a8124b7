/*
 * Fills the shared counter settings first, then sets empresa from juxdados.ini; an absent key or a
 * text such as "2a" gives 1.
 */
#include "sales/counter/weighingsettings.h"

#include "platform/settings/inifile.h"

#include <QDir>

using namespace Qt::StringLiterals;

WeighingSettings readWeighingSettings(const QString& programFolder) {
    WeighingSettings s;
    readCounterSettings(programFolder, s);
    const IniFile banco(QDir(programFolder).filePath(u"juxdados.ini"_s));
    bool number = false;
    const int empresa = banco.readString(u"BANCO", u"EMPRESA", u"1"_s).toInt(&number);
    s.empresa = number ? empresa : 1;
    return s;
}
