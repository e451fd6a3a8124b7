/*
 * Wraps a PrinterPort for the label component. Opening, closing and sending go through naPorta,
 * which turns the port's failures into LabelError; the other members pass straight to the port.
 */
#include "labels/component/zedudevice.h"

#include "labels/component/labelerror.h"
#include "platform/device/printerport.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Catches std::runtime_error and what derives from it, keeping the text, read as UTF-8; other
// exception types pass through unchanged.
template <typename Operacao>
void naPorta(Operacao operacao) {
    try {
        operacao();
    } catch (const std::runtime_error& erro) {
        throw LabelError(QString::fromUtf8(erro.what()));
    }
}

}  // namespace

TZEDuDevice::TZEDuDevice(const PortMap& portas) : porta_(std::make_unique<PrinterPort>(portas)) {
    porta_->setPortName(u"LPT1"_s);
}

// Defined here because unique_ptr needs the complete PrinterPort to delete it, and the header only
// declares that class.
TZEDuDevice::~TZEDuDevice() = default;

QString TZEDuDevice::Porta() const { return porta_->portName(); }

void TZEDuDevice::SetPorta(const QString& porta) { porta_->setPortName(porta); }

void TZEDuDevice::Ativar() {
    naPorta([this] { porta_->open(); });
}

void TZEDuDevice::Desativar() {
    naPorta([this] { porta_->close(); });
}

bool TZEDuDevice::Ativo() const { return porta_->isOpen(); }

void TZEDuDevice::EnviaString(const QByteArray& texto) {
    naPorta([&] { porta_->send(texto); });
}

QString TZEDuDevice::DeviceToString() const { return porta_->description(); }
