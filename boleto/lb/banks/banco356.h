#pragma once

#include "boleto/lb/banks/banco275.h"

// Banco Real ABN AMRO: Banco Real's nosso-número check digit, its own free
// field and printed texts.
class TLBanco356 : public TLBanco275 {
public:
    QString GetNomeBanco() const override;
    std::uint8_t GetImagem() const override;
    QString GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const override;
    void FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const override;
};
