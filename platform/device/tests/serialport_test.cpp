/*
 * Tests the serial port against a pseudo-terminal, whose far end plays the device, and the
 * settings reader against a registry kept in a temporary file. The first case runs a whole
 * exchange: open through the table, write, read to a terminator, read a count, time out, close.
 * The others cover refused settings and names, and the defaults used for missing or unknown
 * registry values.
 */
#include "platform/device/serialport.h"

#include "platform/device/portmap.h"
#include "platform/settings/registrystore.h"

#include "platform/device/tests/pseudoterminal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SerialPort, WritesAndReadsThroughAPseudoTerminal) {
    PseudoTerminal pty;
    ASSERT_FALSE(pty.slaveName().isEmpty());
    SerialPort port;
    // A pseudo-terminal keeps its own character format, so only 8N1 can be checked here.
    port.open({u"COM2"_s, 4800}, PortMap({{u"com2"_s, pty.slaveName()}}));
    ASSERT_TRUE(port.isOpen());

    port.write("\x05");  // ENQ: ask the scale for the weight
    EXPECT_EQ(pty.read(1), QByteArray("\x05"));

    // Sent as one block, so "rest" arrives right behind the terminator; the next two reads show
    // that it is neither returned early nor lost.
    pty.write(
        "\x02"
        "01,250\x03"
        "rest");
    EXPECT_EQ(port.readUntil('\x03', 2000), QByteArray("\x02"
                                                       "01,250\x03"));
    EXPECT_EQ(port.read(4, 2000), QByteArray("rest"));
    // Nothing more comes: the read returns what it has when the time is up.
    EXPECT_EQ(port.read(5, 100), QByteArray());
    port.close();
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialPort, BadSettingsAndMissingPortsAreErrors) {
    SerialPort port;
    EXPECT_THROW(port.open({u"/dev/does-not-exist"_s}), std::runtime_error);
    PseudoTerminal pty;
    // The terminal itself exists, so the error has to come from the 9 data bits and not from a
    // missing device.
    SerialSettings bad{pty.slaveName()};
    bad.dataBits = 9;
    EXPECT_THROW(port.open(bad), std::runtime_error);
    // Neither open() succeeded, so there is no open port to write to.
    EXPECT_THROW(port.write("x"), std::runtime_error);
}

TEST(SerialPort, NamesOfThePortTableMustLeadToADevice) {
    SerialPort port;
    EXPECT_THROW(port.open({u"COM3"_s}, PortMap{}), std::runtime_error);
    // The first name fails in the table lookup; this one resolves, but to a plain file path that
    // is no character device.
    EXPECT_THROW(port.open({u"COM3"_s}, PortMap({{u"COM3"_s, u"saida.txt"_s}})), std::runtime_error);
}

TEST(SerialSettings, ReadFromTheRegistryWithDefaultsForWhatIsMissing) {
    QTemporaryDir dir;
    RegistryStore registry(dir.filePath(u"registro.ini"_s));
    const QString key = u"HKEY_LOCAL_MACHINE\\Software\\Quenz\\ComPort"_s;

    // The key does not exist yet: reading creates it and returns the defaults.
    const SerialSettings defaults = SerialSettings::fromRegistry(registry, key);
    EXPECT_TRUE(registry.keyExists(key));  // opened with creation allowed
    EXPECT_EQ(defaults.portName, u"COM1"_s);
    EXPECT_EQ(defaults.baudRate, 9600);
    EXPECT_EQ(defaults.dataBits, 8);

    registry.writeString(key, u"Port"_s, u"COM4"_s);
    registry.writeString(key, u"BaudRate"_s, u"4800"_s);
    registry.writeString(key, u"StopBits"_s, u"2"_s);
    registry.writeString(key, u"DataBits"_s, u"7"_s);
    registry.writeString(key, u"Parity"_s, u"Even"_s);
    SerialSettings read = SerialSettings::fromRegistry(registry, key);
    EXPECT_EQ(read.portName, u"COM4"_s);
    EXPECT_EQ(read.baudRate, 4800);
    EXPECT_EQ(read.stopBits, SerialSettings::StopBits::Two);
    EXPECT_EQ(read.dataBits, 7);
    EXPECT_EQ(read.parity, SerialSettings::Parity::Even);

    registry.writeString(key, u"BaudRate"_s, u"Custom"_s);
    // 250000 is not among the fixed rates, so it can only come through the custom value.
    registry.writeInteger(key, u"CustomBaudRate"_s, 250000);
    EXPECT_EQ(SerialSettings::fromRegistry(registry, key).baudRate, 250000);
    registry.writeString(key, u"BaudRate"_s, u"rapido"_s);
    // CustomBaudRate is still stored, but it counts only while BaudRate says "Custom"; the unknown
    // word gives the default.
    EXPECT_EQ(SerialSettings::fromRegistry(registry, key).baudRate, 9600);
}
