#pragma once
// Certificate settings of the fiscal component, passed on to its facade.
// The password is held scrambled, never in plain text.

#include "nfe/transmission/ramoconf.h"
#include "nfe/transmission/senhaembaralhada.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class IniFile;

class TCertificadosConf : public TRamoConf {
public:
    explicit TCertificadosConf(TConfiguracoes& raiz);

    const QString& ArquivoPFX() const { return arquivoPFX_; }
    void SetArquivoPFX(const QString& valor);
    const QByteArray& DadosPFX() const { return dadosPFX_; }
    void SetDadosPFX(const QByteArray& valor);
    const QString& NumeroSerie() const { return numeroSerie_; }
    // Kept without blanks and in upper case.
    void SetNumeroSerie(const QString& valor);
    QString Senha() const { return senha_.Ler(); }
    void SetSenha(const QString& valor);
    // PKCS#11 modules of the tokens and smart cards (A3); OpenSC's by default.
    const QStringList& ModulosPKCS11() const { return modulosPKCS11_; }
    void SetModulosPKCS11(const QStringList& valor);
    bool VerificarValidade = true;

    virtual void Copiar(const TCertificadosConf& origem);
    virtual void GravarIni(IniFile& ini) const;
    virtual void LerIni(IniFile& ini);

private:
    QString arquivoPFX_;
    QByteArray dadosPFX_;
    QString numeroSerie_;
    SenhaEmbaralhada senha_;
    QStringList modulosPKCS11_;
};
