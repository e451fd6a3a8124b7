#pragma once

#include "boleto/lb/banks/banco341.h"

// The generic layout: Itaú's print rules without a bank name or logo, and
// the common CNAB 400 remittance and return.
class TLBanco000 : public TLBanco341 {
public:
    QString GetNomeBanco() const override { return {}; }
    std::uint8_t GetImagem() const override { return 0; }

    bool GerarRemessa(TLBRemessa& remessa, QStringList& linhas) const override;
    bool GerarRemessaCNAB400(const TLBRemessa& remessa, QStringList& linhas) const;
    bool LerRetorno(TLBRemessa& remessa, const QStringList& linhas) const override;
    bool LerRetornoCNAB400(TLBRemessa& remessa, const QStringList& linhas) const;
    QString VerificaOcorrenciaOriginal(const QString& codigo) const;
    QString VerificaMotivoRejeicaoComando(const QString& motivo) const;
};
