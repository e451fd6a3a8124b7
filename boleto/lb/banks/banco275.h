/*
 * Declares the print rules of bank 275; TLBanco356 inherits its check digit, so changing that
 * calculation affects both banks.
 */
#pragma once

#include "boleto/lb/bankrules.h"

class TLBanco275 : public LBBankRules {
public:
    QString GetNomeBanco() const override;
    std::uint8_t GetImagem() const override;
    QString CalcularDigitoNossoNumero(const TLBTitulo& titulo) const override;
    QString GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const override;
    void FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const override;
};
