#pragma once
// A serial port for scales and label printers: the settings the device needs,
// open, write, read with a time-out, close.

#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

class PortMap;
class RegistryStore;

struct SerialSettings {
    enum class Parity { None, Even, Odd, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };
    QString portName;  // "/dev/ttyUSB0", or a name of the port table ("COM1")
    int baudRate = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;  // 5 to 8
    StopBits stopBits = StopBits::One;

    // The basic settings a serial-port component keeps under a registry key
    // ("Port", "BaudRate", "StopBits", "DataBits", "Parity", and
    // "CustomBaudRate" when "BaudRate" is "Custom"); the key is created when
    // missing, and missing or unknown values keep the defaults above.
    static SerialSettings fromRegistry(RegistryStore& registry, const QString& keyPath);
};

class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Both throw std::runtime_error with the reason. A port name that is not
    // a device path nor leads to a character device (a link made for the
    // device, a pseudo-terminal) is looked up in `ports`.
    void open(const SerialSettings& settings, const PortMap& ports);
    void open(const SerialSettings& settings);
    void write(const QByteArray& bytes);
    // What arrives until `count` bytes came or `timeoutMs` passed (may be short).
    QByteArray read(int count, int timeoutMs);
    // What arrives until `terminator` came (kept in the result) or the time-out.
    QByteArray readUntil(char terminator, int timeoutMs);
    // What has arrived and not been read, without waiting.
    QByteArray readPending();
    void close();
    bool isOpen() const;

private:
    std::unique_ptr<QSerialPort> port_;
};
