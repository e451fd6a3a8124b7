#pragma once
// A raw printer port: open a port name of the settings, send bytes or a whole
// text (Windows-1252), close. A print queue gets what was sent as one raw job
// when the port closes.

#include "platform/device/portmap.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

class PrinterPort {
public:
    explicit PrinterPort(PortMap map);
    ~PrinterPort();
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    void setPortName(const QString& name) { portName_ = name; }
    const QString& portName() const { return portName_; }

    // All throw std::runtime_error with the reason when the port fails.
    void open();
    void send(const QByteArray& bytes);
    void sendText(const QString& text);
    void close();
    bool isOpen() const { return open_; }

    // One line for the log: "LPT1 -> fila argox".
    QString description() const;

private:
    void submitToQueue();

    PortMap map_;
    QString portName_;
    PortTarget target_;
    std::unique_ptr<QIODevice> device_;
    QByteArray queued_;
    bool open_ = false;
};
