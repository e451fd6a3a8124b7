/*
 * Loads and saves the label printer settings held in confetq.ini, and maps the stored Modelo and
 * DPI positions to enumeration members. Nothing is kept in memory: each function builds the path
 * from gPastaSistema and opens the file again. Readers never fail on a missing key, since they
 * pass a default for it. When the file does not exist, two functions can create it, with slightly
 * different keys.
 */
#include "labels/screens/labelsettings.h"

#include "app/globals.h"
#include "app/settings.h"
#include "platform/device/portmap.h"
#include "platform/settings/inifile.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString section = u"Dados"_s;
// The printer share "Argox" of this machine, as the default file spells it.
const QString defaultFilePort = u"\\\\127.0.0.1\\ARGOX"_s;

// IniFile starts new files with LF line ends: the default files are written
// byte for byte, with CR LF.
void writeNewFile(const QStringList& lines) {
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure on the
    // way leaves no half-written settings file.
    QSaveFile file(labelSettingsPath());
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + "\r\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            u"Não foi possível gravar %1: %2"_s.arg(labelSettingsPath(), file.errorString()).toStdString());
}

}  // namespace

namespace LabelSettingsDefaults {

// The values follow the field order of LabelSettings: Porta, Modelo, DPI, Fonte, Avanco,
// Temperatura. Modelo and DPI are both int, so swapping those fields in the struct would swap them
// here without a compile error.
LabelSettings settingsScreen() { return {u"\\\\127.0.0.1\\Argox"_s, 0, 1, u"2"_s, u"600"_s, u"6"_s}; }
LabelSettings labelScreens() { return {u"LPT1"_s, 1, 0, u"2"_s, u"600"_s, u"6"_s}; }
LabelSettings productRegister() { return {u"LPT1"_s, 0, 0, u"2"_s, u"600"_s, u"6"_s}; }
LabelSettings customerLabels() { return {u"\\\\127.0.0.1\\argox"_s, 1, 0, u"2"_s, u"600"_s, u"6"_s}; }

}  // namespace LabelSettingsDefaults

// The name is appended as is, so gPastaSistema must end with a path separator.
QString labelSettingsPath() { return gPastaSistema + u"confetq.ini"_s; }

// With an empty folder the path would be a bare file name, looked up in the current directory;
// that case counts as no settings.
bool labelSettingsExist() { return !gPastaSistema.isEmpty() && QFile::exists(labelSettingsPath()); }

LabelSettings readLabelSettings(const LabelSettings& defaults) {
    const IniFile ini(labelSettingsPath());
    LabelSettings read;
    read.porta = ini.readString(section, u"Porta", defaults.porta);
    read.modelo = ini.readInteger(section, u"Modelo", defaults.modelo);
    read.dpi = ini.readInteger(section, u"DPI", defaults.dpi);
    read.fonte = ini.readString(section, u"Fonte", defaults.fonte);
    read.avanco = ini.readString(section, u"Avanco", defaults.avanco);
    read.temperatura = ini.readString(section, u"Temperatura", defaults.temperatura);
    return read;
}

void writeLabelSettings(const LabelSettings& settings) {
    IniFile ini(labelSettingsPath());
    ini.writeInteger(section, u"Modelo", settings.modelo);
    ini.writeString(section, u"Porta", settings.porta);
    ini.writeInteger(section, u"DPI", settings.dpi);
    ini.writeString(section, u"Fonte", settings.fonte);
    ini.writeString(section, u"Avanco", settings.avanco);
    ini.writeString(section, u"Temperatura", settings.temperatura);
}

void writeDefaultLabelSettings() {
    if (QFile::exists(labelSettingsPath())) return;
    // No Modelo line is written, so each reader falls back to its own: 0 for the settings screen,
    // 1 for the label screens.
    writeNewFile(
        {u"[Dados]"_s, u"Porta="_s + defaultFilePort, u"DPI=0"_s, u"Fonte=2"_s, u"Avanco=600"_s, u"Temperatura=6"_s});
}

int readOrderPrinter() {
    if (!QFile::exists(labelSettingsPath())) {
        // This file has Imppedido but no Temperatura. writeDefaultLabelSettings later finds it and
        // adds nothing, so Temperatura then comes from the reader's defaults.
        writeNewFile(
            {u"[Dados]"_s, u"Porta="_s + defaultFilePort, u"DPI=0"_s, u"Fonte=2"_s, u"Avanco=600"_s, u"Imppedido=1"_s});
        return 1;
    }
    return IniFile(labelSettingsPath()).readInteger(section, u"Imppedido", 1);
}

std::optional<TZEDuETQModelo> labelModel(int position) {
    // The range is checked before the cast, which relies on the members running from 0 without
    // gaps and etqEpl2 being the last.
    if (position < 0 || position > int(TZEDuETQModelo::etqEpl2)) return std::nullopt;
    return TZEDuETQModelo(position);
}

std::optional<TZEDuETQDPI> labelResolution(int position) {
    if (position < 0 || position > int(TZEDuETQDPI::dpi600)) return std::nullopt;
    return TZEDuETQDPI(position);
}

QString programRegistryPath() { return gPastaSistema + u"registro.ini"_s; }
