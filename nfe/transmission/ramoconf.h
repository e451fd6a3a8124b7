#pragma once
// What every branch of the fiscal configuration shares: the root it belongs
// to, and through it the fiscal component and its security facade.

#include <QString>

class TConfiguracoes;
class TDFeSSL;
class TZEDuDFe;

class TRamoConf {
public:
    explicit TRamoConf(TConfiguracoes& raiz) : FConfiguracoes(raiz) {}
    virtual ~TRamoConf() = default;
    TRamoConf(const TRamoConf&) = delete;
    TRamoConf& operator=(const TRamoConf&) = delete;

    TConfiguracoes& Configuracoes() const { return FConfiguracoes; }

protected:
    // The root's owner; none for a tree made on its own.
    TZEDuDFe* Componente() const;
    // The component's facade, none without a component.
    TDFeSSL* DFeSSL() const;
    const QString& SessaoIni() const;
    const QString& PastaSegredos() const;

private:
    TConfiguracoes& FConfiguracoes;
};
