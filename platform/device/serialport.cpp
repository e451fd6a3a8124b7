#include "platform/device/serialport.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

QSerialPort::Parity toQt(SerialSettings::Parity p) {
    switch (p) {
    case SerialSettings::Parity::Even: return QSerialPort::EvenParity;
    case SerialSettings::Parity::Odd: return QSerialPort::OddParity;
    case SerialSettings::Parity::Mark: return QSerialPort::MarkParity;
    case SerialSettings::Parity::Space: return QSerialPort::SpaceParity;
    case SerialSettings::Parity::None: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits toQt(SerialSettings::StopBits s) {
    switch (s) {
    case SerialSettings::StopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case SerialSettings::StopBits::Two: return QSerialPort::TwoStop;
    case SerialSettings::StopBits::One: break;
    }
    return QSerialPort::OneStop;
}

}  // namespace

SerialPort::SerialPort() : port_(std::make_unique<QSerialPort>()) {}
SerialPort::~SerialPort() = default;

void SerialPort::open(const SerialSettings& s) {
    if (s.dataBits < 5 || s.dataBits > 8)
        fail(u"Bits de dados inválidos: %1"_s.arg(s.dataBits));
    close();
    port_->setPortName(s.portName);
    if (!port_->open(QIODevice::ReadWrite))
        fail(u"Não foi possível abrir a porta %1: %2"_s.arg(s.portName, port_->errorString()));
    const bool configured = port_->setBaudRate(s.baudRate) && port_->setParity(toQt(s.parity)) &&
                            port_->setDataBits(QSerialPort::DataBits(s.dataBits)) &&
                            port_->setStopBits(toQt(s.stopBits)) && port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        const QString reason = port_->errorString();
        port_->close();
        fail(u"Não foi possível configurar a porta %1: %2"_s.arg(s.portName, reason));
    }
}

void SerialPort::write(const QByteArray& bytes) {
    if (!port_->isOpen())
        fail(u"A porta serial não está aberta."_s);
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = port_->write(bytes.constData() + done, bytes.size() - done);
        if (n < 0)
            fail(u"Falha ao escrever na porta %1: %2"_s.arg(port_->portName(), port_->errorString()));
        done += n;
    }
    while (port_->bytesToWrite() > 0)
        if (!port_->waitForBytesWritten(5000))
            fail(u"Falha ao escrever na porta %1: %2"_s.arg(port_->portName(), port_->errorString()));
}

QByteArray SerialPort::read(int count, int timeoutMs) {
    QByteArray data;
    QDeadlineTimer deadline(timeoutMs);
    while (data.size() < count) {
        if (port_->bytesAvailable() == 0 && !port_->waitForReadyRead(int(deadline.remainingTime())))
            break;
        data += port_->read(count - data.size());
    }
    return data;
}

QByteArray SerialPort::readUntil(char terminator, int timeoutMs) {
    QByteArray data;
    QDeadlineTimer deadline(timeoutMs);
    while (!data.contains(terminator)) {
        if (port_->bytesAvailable() == 0 && !port_->waitForReadyRead(int(deadline.remainingTime())))
            break;
        data += port_->read(1);
    }
    return data;
}

void SerialPort::close() {
    if (port_->isOpen())
        port_->close();
}

bool SerialPort::isOpen() const { return port_->isOpen(); }
