/*
 * Opens a serial line through QSerialPort and gives blocking writes and reads limited by a
 * time-out. Settings may come from a registry key through fromRegistry(); open() with a port table
 * first turns a name such as "COM1" into a device path and then calls the plain open(), which
 * applies the line settings. The calls share one QSerialPort, which can be closed and opened
 * again. Opening and writing throw on failure, while the reads return whatever they got, possibly
 * nothing.
 */
#include "platform/device/serialport.h"

#include "platform/device/portmap.h"
#include "platform/settings/registrystore.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>
#include <stdexcept>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void failSerial(const QString& message) { throw std::runtime_error(message.toStdString()); }

// A path that leads, through links, to a character device: a terminal.
bool isCharacterDevice(const QString& path) {
    // stat() follows links, so a link to a terminal passes. The leading slash is required so that
    // "COM1" is not looked up as a file in the working directory.
    struct stat info {};
    return path.startsWith(u'/') && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

QSerialPort::Parity toQt(SerialSettings::Parity p) {
    switch (p) {
    case SerialSettings::Parity::Even:
        return QSerialPort::EvenParity;
    case SerialSettings::Parity::Odd:
        return QSerialPort::OddParity;
    case SerialSettings::Parity::Mark:
        return QSerialPort::MarkParity;
    case SerialSettings::Parity::Space:
        return QSerialPort::SpaceParity;
    case SerialSettings::Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits toQt(SerialSettings::StopBits s) {
    switch (s) {
    case SerialSettings::StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case SerialSettings::StopBits::Two:
        return QSerialPort::TwoStop;
    case SerialSettings::StopBits::One:
        break;
    }
    return QSerialPort::OneStop;
}

}  // namespace

SerialSettings SerialSettings::fromRegistry(RegistryStore& registry, const QString& keyPath) {
    registry.createKey(keyPath);
    SerialSettings s;
    // A missing value reads as empty text here, which matches none of the choices below and so
    // leaves the default in place.
    auto text = [&](const char* name) { return registry.readString(keyPath, QString::fromLatin1(name)).trimmed(); };
    s.portName = registry.readString(keyPath, u"Port"_s, u"COM1"_s);
    const QString baud = text("BaudRate");
    static const QList<int> rates{110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                  19200, 38400, 56000, 57600, 115200, 128000, 256000};
    // A custom rate is raised to at least 1. Otherwise only a listed rate is taken: "4800" is
    // used, while "rapido" converts to 0, is not in the list and leaves 9600.
    if (baud.compare(u"Custom"_s, Qt::CaseInsensitive) == 0)
        s.baudRate = std::max(1, registry.readInteger(keyPath, u"CustomBaudRate"_s, 9600));
    else if (rates.contains(baud.toInt())) s.baudRate = baud.toInt();
    const QString stop = text("StopBits");
    if (stop == u"1.5") s.stopBits = StopBits::OneAndHalf;
    else if (stop == u"2") s.stopBits = StopBits::Two;
    // Text that is not a number converts to 0, falls outside 5 to 8 and leaves 8 data bits.
    const int data = text("DataBits").toInt();
    if (data >= 5 && data <= 8) s.dataBits = data;
    const QString parity = text("Parity").toLower();
    if (parity == u"odd") s.parity = Parity::Odd;
    else if (parity == u"even") s.parity = Parity::Even;
    else if (parity == u"mark") s.parity = Parity::Mark;
    else if (parity == u"space") s.parity = Parity::Space;
    return s;
}

SerialPort::SerialPort() : port_(std::make_unique<QSerialPort>()) {}
// Defined here, where QSerialPort is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
SerialPort::~SerialPort() = default;

void SerialPort::open(const SerialSettings& settings, const PortMap& ports) {
    SerialSettings mapped = settings;
    if (!settings.portName.startsWith(u"/dev/"_s) && !isCharacterDevice(settings.portName)) {
        const PortTarget target = ports.resolve(settings.portName);
        // A file entry is still accepted when its path leads to a terminal. "queue:argox" is
        // refused, since "argox" does not start with a slash.
        if (target.kind != PortTarget::Kind::Device && !isCharacterDevice(target.path))
            failSerial(u"A porta %1 não é uma porta serial."_s.arg(settings.portName));
        mapped.portName = target.path;
    }
    open(mapped);
}

void SerialPort::open(const SerialSettings& s) {
    // Checked before close(), so a bad value leaves a port that is already open as it was.
    if (s.dataBits < 5 || s.dataBits > 8) failSerial(u"Bits de dados inválidos: %1"_s.arg(s.dataBits));
    close();
    port_->setPortName(s.portName);
    if (!port_->open(QIODevice::ReadWrite))
        failSerial(u"Não foi possível abrir a porta %1: %2"_s.arg(s.portName, port_->errorString()));
    const bool configured = port_->setBaudRate(s.baudRate) && port_->setParity(toQt(s.parity)) &&
                            port_->setDataBits(QSerialPort::DataBits(s.dataBits)) &&
                            port_->setStopBits(toQt(s.stopBits)) && port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        // Read before close(), which resets the error text of the device.
        const QString reason = port_->errorString();
        port_->close();
        failSerial(u"Não foi possível configurar a porta %1: %2"_s.arg(s.portName, reason));
    }
}

void SerialPort::write(const QByteArray& bytes) {
    if (!port_->isOpen()) failSerial(u"A porta serial não está aberta."_s);
    qint64 done = 0;
    // QSerialPort may accept only part of a block, so the rest is offered again from the offset
    // reached.
    while (done < bytes.size()) {
        const qint64 n = port_->write(bytes.constData() + done, bytes.size() - done);
        if (n < 0) failSerial(u"Falha ao escrever na porta %1: %2"_s.arg(port_->portName(), port_->errorString()));
        done += n;
    }
    // Accepted bytes may still sit in the buffer; this waits until they are handed on. The 5000 ms
    // apply to each wait, not to the whole block.
    while (port_->bytesToWrite() > 0)
        if (!port_->waitForBytesWritten(5000))
            failSerial(u"Falha ao escrever na porta %1: %2"_s.arg(port_->portName(), port_->errorString()));
}

QByteArray SerialPort::read(int count, int timeoutMs) {
    QByteArray data;
    // One deadline covers the whole call, so bytes trickling in do not extend it. With count 5 and
    // three bytes received in time, those three are returned.
    QDeadlineTimer deadline(timeoutMs);
    while (data.size() < count) {
        // The buffer is checked first because waitForReadyRead() waits for new data, even when
        // unread bytes are already there.
        if (port_->bytesAvailable() == 0 && !port_->waitForReadyRead(int(deadline.remainingTime()))) break;
        data += port_->read(count - data.size());
    }
    return data;
}

QByteArray SerialPort::readUntil(char terminator, int timeoutMs) {
    QByteArray data;
    QDeadlineTimer deadline(timeoutMs);
    while (!data.contains(terminator)) {
        if (port_->bytesAvailable() == 0 && !port_->waitForReadyRead(int(deadline.remainingTime()))) break;
        // Taken byte by byte so that what follows the terminator stays in the port for the next
        // read.
        data += port_->read(1);
    }
    return data;
}

QByteArray SerialPort::readPending() {
    // The first readAll() empties the buffer; the zero-wait loop then collects bytes the system
    // has received but QSerialPort has not yet taken in.
    QByteArray data = port_->readAll();
    while (port_->waitForReadyRead(0)) data += port_->readAll();
    return data;
}

void SerialPort::close() {
    if (port_->isOpen()) port_->close();
}

bool SerialPort::isOpen() const { return port_->isOpen(); }
