#pragma once
// The receipt-printer library the counter screens call by its functions
// (status 1 = done, 0 = failed), writing ESC/Bematech commands to a port of
// the port table. Letter types of FormataTX: 1 condensed, 2 normal, 3 elite;
// the four flags are italic, underline, expanded and bold (1 = on).
// AcionaGuilhotina: 0 partial cut, 1 full cut.

#include "platform/device/printerport.h"

class Mp2032 {
public:
    explicit Mp2032(PortMap ports) : port_(std::move(ports)) {}

    int ConfiguraModeloImpressora(int model);
    int IniciaPorta(const QString& portName);
    int FormataTX(const QString& text, int letterType, int italic, int underline, int expanded, int bold);
    int ImprimeCodigoBarrasEAN13(const QString& code);
    int AcionaGuilhotina(int mode);
    int FechaPorta();

    int model() const { return model_; }

private:
    int send(const QByteArray& bytes);

    PrinterPort port_;
    int model_ = 0;
};
