#pragma once
// SICOOB (756-0): nosso-número check digit, bar code, printed fields and the
// CNAB 400 remittance records. It keeps no state between calls.

#include "boleto/engine/zedubancoclass.h"

class TZEDuBancoob : public TZEDuBancoClass {
public:
    explicit TZEDuBancoob(TZEDuBanco& owner);

    QString CalcularDigitoNossoNumero(const TZEDuTitulo& titulo) override;
    QString MontarCodigoBarras(const TZEDuTitulo& titulo) override;
    QString MontarCampoNossoNumero(const TZEDuTitulo& titulo) override;
    QString MontarCampoCodigoCedente(const TZEDuTitulo& titulo) override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& linhas) override;
    void GerarRegistroTransacao400(const TZEDuTitulo& titulo, QStringList& linhas) override;
    void GerarRegistroTrailer400(QStringList& linhas) override;
};

// Makes the bank selector create TZEDuBancoob for cobBancoob. Call once at
// program start, before any boleto component selects a bank.
void RegistrarBancoob();
