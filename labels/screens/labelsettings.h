#pragma once
// confetq.ini, the workstation's label printer settings: one section [Dados]
// in the program folder, read anew at every print. Each reader applies its
// own defaults to missing keys; a Modelo outside 0..4 or a DPI outside 0..2
// stands for "leave the component's own setting".

#include "labels/component/zeduetqtipos.h"

#include <QString>
#include <optional>

struct LabelSettings {
    QString porta;
    int modelo = 0;
    int dpi = 0;
    QString fonte;
    QString avanco;
    QString temperatura;
};

// The defaults of each reader of the file, by who reads it.
namespace LabelSettingsDefaults {
LabelSettings settingsScreen();  // Tfrmconfig: loopback share, Modelo 0, DPI 1
LabelSettings labelScreens();  // the thermal product label screens: LPT1, Modelo 1, DPI 0
LabelSettings productRegister();  // Tfrmproduto1: LPT1, Modelo 0, DPI 0
LabelSettings customerLabels();  // Tfrmrelcli: the local share "argox", Modelo 1, DPI 0
}  // namespace LabelSettingsDefaults

// gPastaSistema + "confetq.ini": the one place of the file.
QString labelSettingsPath();
bool labelSettingsExist();

// The file's keys, each missing one taken from `defaults`.
LabelSettings readLabelSettings(const LabelSettings& defaults);

// Writes the six keys of the settings screen, each in place (a new key goes
// at the end of [Dados]); every other key and line stays.
void writeLabelSettings(const LabelSettings& settings);

// Writes the default file when there is none (six lines ended by CR LF).
void writeDefaultLabelSettings();

// The order printer of the quote screen (Imppedido, default 1); with no file
// it first writes that screen's own default file.
int readOrderPrinter();

// The member of that position, or nothing outside the enumeration.
std::optional<TZEDuETQModelo> labelModel(int position);
std::optional<TZEDuETQDPI> labelResolution(int position);

// The program's stand-in for the machine's registry (registro.ini in the
// program folder).
QString programRegistryPath();
