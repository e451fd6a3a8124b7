/*
 * Reads and writes both choices under the same section and keys; a key not found reads as layout 0
 * or an unticked box.
 */
#include "labels/reports/sheetchoice.h"

#include "platform/settings/inifile.h"

SheetChoice readSheetChoice(const QString& iniPath) {
    const IniFile ini(iniPath);
    return {ini.readInteger(u"BANCO", u"ULTETQ", 0), ini.readBool(u"BANCO", u"ETQATACADO", false)};
}

void writeSheetChoice(const QString& iniPath, const SheetChoice& choice) {
    IniFile ini(iniPath);
    ini.writeInteger(u"BANCO", u"ULTETQ", choice.layout);
    ini.writeBool(u"BANCO", u"ETQATACADO", choice.atacado);
}
