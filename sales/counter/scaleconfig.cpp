/*
 * Reads and writes the scale settings file and turns its numbers into serial port settings. The
 * file keeps the position of each choice in the lists below, not the choice itself, so a list's
 * order is part of the file format. readScaleConfig checks the positions against these lists, and
 * ScaleConfig::serialSettings later looks them up there. createScaleConfigWhenMissing supplies a
 * first file whose values equal the defaults of ScaleConfig, and weighingPrompt stands apart,
 * wording a scale reading for the operator.
 */
#include "sales/counter/scaleconfig.h"

#include "platform/device/serialport.h"
#include "platform/settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString section = u"CONFIG"_s;

// The file a missing confbal.ini is created with, as the settings program
// of the scales writes it.
const char defaultFile[] =
    "[CONFIG]\r\n"
    "MODELO=1\r\n"
    "BAUDRATE=6\r\n"
    "DATABITS=3\r\n"
    "PARIDADE=0\r\n"
    "STOPBITS=0\r\n"
    "HANDSHAKING=0\r\n"
    "PORTA=COM1\r\n"
    "MENSAGEM1=\r\n"
    "MENSAGEM2=\r\n"
    "PRECO=0,00\r\n"
    "NOME=NOME DO RESTAURANTE\r\n"
    "IMPRESSORA=1\r\n"
    "SKIN= \r\n";

// Takes the stored position only when it lies inside `list`: MODELO=12 against the ten models
// gives `fallback`. The fallback itself is not checked, so callers must pass a valid one.
int index(const IniFile& ini, const QString& key, const QStringList& list, int fallback) {
    const int value = ini.readInteger(section, key, fallback);
    return value >= 0 && value < list.size() ? value : fallback;
}

}  // namespace

// Built on the first call and shared afterwards, which makes the returned reference lasting.
// Inserting or reordering entries would change what the positions in existing files mean; new ones
// belong at the end.
const QStringList& scaleModels() {
    static const QStringList list{u"Nenhuma"_s, u"1"_s,          u"2"_s,     u"3"_s,        u"Filizola"_s,
                                  u"Toledo"_s,  u"Toledo2180"_s, u"Urano"_s, u"LucasTec"_s, u"Magna"_s};
    return list;
}
// The entries must stay plain numbers, as serialSettings converts them with toInt; the default
// position 6 is 9600.
const QStringList& scaleBaudRates() {
    static const QStringList list{u"110"_s,  u"300"_s,   u"600"_s,   u"1200"_s,  u"2400"_s,  u"4800"_s,
                                  u"9600"_s, u"14400"_s, u"19200"_s, u"38400"_s, u"56000"_s, u"57600"_s};
    return list;
}
const QStringList& scaleDataBits() {
    static const QStringList list{u"5"_s, u"6"_s, u"7"_s, u"8"_s};
    return list;
}
const QStringList& scaleParities() {
    static const QStringList list{u"none"_s, u"odd"_s, u"even"_s, u"mark"_s, u"space"_s};
    return list;
}
// The empty fourth entry makes position 3 valid when read; serialSettings treats it as one stop
// bit.
const QStringList& scaleStopBits() {
    static const QStringList list{u"s1"_s, u"s1,5"_s, u"s2"_s, QString()};
    return list;
}
const QStringList& scaleHandshakings() {
    static const QStringList list{u"Nenhum"_s, u"XON/XOFF"_s, u"RTS/CTS"_s, u"DTR/DSR"_s};
    return list;
}

// Expects positions that are in range, as readScaleConfig leaves them. The model and the
// handshaking are not carried into the result.
SerialSettings ScaleConfig::serialSettings() const {
    SerialSettings s;
    s.portName = port;
    // With the defaults, position 6 gives 9600 baud and position 3 below gives 8 data bits.
    s.baudRate = scaleBaudRates().value(baudRate).toInt();
    s.dataBits = scaleDataBits().value(dataBits).toInt();
    // Must keep the order of scaleParities. The array is indexed without a check, so `parity` has
    // to be 0 to 4.
    static const SerialSettings::Parity parities[] = {SerialSettings::Parity::None, SerialSettings::Parity::Odd,
                                                      SerialSettings::Parity::Even, SerialSettings::Parity::Mark,
                                                      SerialSettings::Parity::Space};
    s.parity = parities[parity];
    s.stopBits = stopBits == 1   ? SerialSettings::StopBits::OneAndHalf
                 : stopBits == 2 ? SerialSettings::StopBits::Two
                                 : SerialSettings::StopBits::One;
    return s;
}

QString scaleConfigPath(const QString& programFolder) { return QDir(programFolder).filePath(u"confbal.ini"_s); }

// An existing file is left untouched. QSaveFile puts the new one in place only at commit, so a
// failed write leaves no partial file behind.
void createScaleConfigWhenMissing(const QString& path) {
    if (QFile::exists(path)) return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(defaultFile) < 0 || !file.commit())
        throw std::runtime_error("confbal.ini cannot be created");
}

ScaleConfig readScaleConfig(const QString& path) {
    const IniFile ini(path);
    // The fresh struct carries the defaults, so each field serves as its own fallback in the calls
    // below.
    ScaleConfig c;
    c.model = index(ini, u"MODELO"_s, scaleModels(), c.model);
    c.baudRate = index(ini, u"BAUDRATE"_s, scaleBaudRates(), c.baudRate);
    c.dataBits = index(ini, u"DATABITS"_s, scaleDataBits(), c.dataBits);
    c.parity = index(ini, u"PARIDADE"_s, scaleParities(), c.parity);
    c.stopBits = index(ini, u"STOPBITS"_s, scaleStopBits(), c.stopBits);
    c.handshaking = index(ini, u"HANDSHAKING"_s, scaleHandshakings(), c.handshaking);
    // The port name is free text and is taken as it stands, without a check against a list.
    c.port = ini.readString(section, u"PORTA"_s, c.port);
    return c;
}

void writeScaleConfig(const QString& path, const ScaleConfig& config) {
    IniFile ini(path);
    ini.writeInteger(section, u"MODELO"_s, config.model);
    ini.writeInteger(section, u"BAUDRATE"_s, config.baudRate);
    ini.writeInteger(section, u"DATABITS"_s, config.dataBits);
    ini.writeInteger(section, u"PARIDADE"_s, config.parity);
    ini.writeInteger(section, u"STOPBITS"_s, config.stopBits);
    ini.writeInteger(section, u"HANDSHAKING"_s, config.handshaking);
    ini.writeString(section, u"PORTA"_s, config.port);
}

QString weighingPrompt(TZEDuBAL::Reading reading) {
    switch (reading) {
    case TZEDuBAL::Reading::Overload:
        return u"Sobrepeso ! Retire o excesso da balança"_s;
    case TZEDuBAL::Reading::NoAnswer:
        return u"A balança não responde: verifique-a ou tecle Esc e digite o peso"_s;
    case TZEDuBAL::Reading::LateAnswer:
        return u"A balança respondeu fora do tempo: pese novamente ou tecle Esc e digite o peso"_s;
    // A weight and an empty scale both get the general prompt after the switch.
    case TZEDuBAL::Reading::Weight:
    case TZEDuBAL::Reading::NoLoad:
        break;
    }
    return u"Coloque o produto sobre a balança"_s;
}
