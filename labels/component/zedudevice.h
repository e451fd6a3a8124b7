#pragma once
// The port a label component prints through: a printer port of this machine
// (a name of the settings' port table, a device or a file). Port failures
// come out as LabelError with the port's own message.

#include <QByteArray>
#include <QString>
#include <memory>

class PortMap;
class PrinterPort;

class TZEDuDevice {
public:
    explicit TZEDuDevice(const PortMap& portas);
    ~TZEDuDevice();
    TZEDuDevice(const TZEDuDevice&) = delete;
    TZEDuDevice& operator=(const TZEDuDevice&) = delete;

    QString Porta() const;
    void SetPorta(const QString& porta);

    void Ativar();
    void Desativar();
    bool Ativo() const;
    // The whole text goes out as one write.
    void EnviaString(const QByteArray& texto);

    // One line for the log: the port and where it leads.
    QString DeviceToString() const;

private:
    std::unique_ptr<PrinterPort> porta_;
};
