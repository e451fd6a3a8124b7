#pragma once
// The terminal's scale settings: confbal.ini beside the program, section
// [CONFIG]. The lists of the configuration panel, whose indexes the file
// keeps, are here too.

#include "platform/device/zedubal.h"

#include <QString>
#include <QStringList>

struct SerialSettings;

struct ScaleConfig {
    int model = 1;  // MODELO: the scale component's model number
    int baudRate = 6;  // indexes in the lists below
    int dataBits = 3;
    int parity = 0;
    int stopBits = 0;
    int handshaking = 0;
    QString port = QStringLiteral("COM1");  // PORTA

    // The serial settings the indexes stand for.
    SerialSettings serialSettings() const;
};

QString scaleConfigPath(const QString& programFolder);

// Creates the file with the defaults when it does not exist.
void createScaleConfigWhenMissing(const QString& path);
// A value that is not a number, or an index outside its list, takes the default.
ScaleConfig readScaleConfig(const QString& path);
// Throws std::runtime_error when the file cannot be written.
void writeScaleConfig(const QString& path, const ScaleConfig& config);

const QStringList& scaleModels();  // "Balança"
const QStringList& scaleBaudRates();
const QStringList& scaleDataBits();
const QStringList& scaleParities();
const QStringList& scaleStopBits();
const QStringList& scaleHandshakings();

// What the weighing shows the operator after a reading of the scale.
QString weighingPrompt(TZEDuBAL::Reading reading);
