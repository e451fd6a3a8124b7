/*
 * Declares the rules of bank 104: the printed texts and free field, and file handling that
 * replaces the base class defaults. The virtual GerarRemessa and LerRetorno each have non-virtual
 * counterparts for the 400 and 240 layouts.
 */
#pragma once

#include "boleto/lb/bankrules.h"

class TLBanco104 : public LBBankRules {
public:
    QString GetNomeBanco() const override;
    std::uint8_t GetImagem() const override;
    QString CalcularDigitoNossoNumero(const TLBTitulo& titulo) const override;
    QString GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const override;
    void FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const override;

    /* Without this override the base class would return false and write nothing. */
    bool GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const override;
    bool GerarRemessaCNAB400(const TLBRemessa& remessa, QStringList& linhas) const;
    bool GerarRemessaCNAB240(const TLBRemessa& remessa, QStringList& linhas) const;
    /* Without this override the base class would throw instead of reading. */
    bool LerRetorno(TLBRemessa& remessa, const QStringList& linhas) const override;
    bool LerRetornoCNAB400(TLBRemessa& remessa, const QStringList& linhas) const;
    bool LerRetornoCNAB240(TLBRemessa& remessa, const QStringList& linhas) const;
};
