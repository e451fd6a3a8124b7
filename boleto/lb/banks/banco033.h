/*
 * Declares the rules of bank 033: the printed texts and bar-code field, and its own remittance and
 * return handling in place of the base class defaults. GerarRemessa and LerRetorno are the virtual
 * entry points; the methods named after a layout are not virtual.
 */
#pragma once

#include "boleto/lb/bankrules.h"
#include "boleto/lb/boletoenums.h"

class TLBanco033 : public LBBankRules {
public:
    QString GetNomeBanco() const override;
    std::uint8_t GetImagem() const override;
    QString CalcularDigitoNossoNumero(const TLBTitulo& titulo) const override;
    // "9", payee code, nosso número, its digit, "0" and carteira: 1 + 7 + 12 + 1 + 1 + 3 = 25
    // characters, so the check digit must stay a single character.
    QString GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const override;
    void FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const override;

    // Always the 240 layout: any other LayoutArquivo is set to laCNAB240 first.
    bool GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const override;
    // The container is const here, so any change to its LayoutArquivo has to happen before this
    // call.
    bool GerarRemessaCNAB240(const TLBRemessa& remessa, QStringList& linhas) const;
    bool GerarRemessaCNAB400(const TLBRemessa& remessa, QStringList& linhas) const;
    bool LerRetorno(TLBRemessa& remessa, const QStringList& linhas) const override;
    bool LerRetornoCNAB240(TLBRemessa& remessa, const QStringList& linhas) const;
    QString VerificaOcorrenciaOriginal(const QString& codigo, TLayoutArquivo layout) const;
    // Takes the occurrence along with the reason, unlike the method of the same name in
    // TLBanco000, which takes the reason alone.
    QString VerificaMotivoRejeicaoComando(const QString& ocorrencia, const QString& motivo,
                                          TLayoutArquivo layout) const;
};
