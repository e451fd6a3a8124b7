#pragma once
// General settings of the fiscal component: the security back-ends (one by
// one or by preset), the emission form and the XML generator options. The
// back-end setters pass their value on to the component's facade.

#include "nfe/model/generalcodes.h"
#include "nfe/model/nfecodes.h"
#include "nfe/transmission/dfesslenums.h"
#include "nfe/transmission/ramoconf.h"

#include <QString>

class IniFile;

class TGeralConf : public TRamoConf {
public:
    static inline const QString FormatoAlertaPadrao =
        QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");

    explicit TGeralConf(TConfiguracoes& raiz);

    TSSLLib SSLLib() const { return sslLib_; }
    // Sets the three back-ends of the preset; libCustom leaves them.
    void SetSSLLib(TSSLLib valor);
    TSSLCryptLib SSLCryptLib() const { return sslCryptLib_; }
    void SetSSLCryptLib(TSSLCryptLib valor);
    TSSLHttpLib SSLHttpLib() const { return sslHttpLib_; }
    void SetSSLHttpLib(TSSLHttpLib valor);
    TSSLXmlSignLib SSLXmlSignLib() const { return sslXmlSignLib_; }
    void SetSSLXmlSignLib(TSSLXmlSignLib valor);

    TdfTipoEmissao FormaEmissao = TdfTipoEmissao::teNormal;
    int FormaEmissaoCodigo() const;
    bool Salvar = true;
    bool ExibirErroSchema = true;
    // A text naming none of the alert fields reads as the default format.
    QString FormatoAlerta() const;
    void SetFormatoAlerta(const QString& valor) { formatoAlerta_ = valor; }
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

    virtual void Copiar(const TGeralConf& origem);
    virtual void GravarIni(IniFile& ini) const;
    virtual void LerIni(IniFile& ini);

private:
    void DerivarSSLLib();

    TSSLLib sslLib_ = TSSLLib::libNone;
    TSSLCryptLib sslCryptLib_ = TSSLCryptLib::cryNone;
    TSSLHttpLib sslHttpLib_ = TSSLHttpLib::httpNone;
    TSSLXmlSignLib sslXmlSignLib_ = TSSLXmlSignLib::xsNone;
    bool derivacaoSuspensa_ = false;
    QString formatoAlerta_ = FormatoAlertaPadrao;
};

class TGeralConfNFe : public TGeralConf {
public:
    explicit TGeralConfNFe(TConfiguracoes& raiz);

    TdfModeloDF ModeloDF() const { return modeloDF_; }
    void SetModeloDF(TdfModeloDF valor);
    int ModeloDFCodigo() const { return modeloDFCodigo_; }
    TdfVersaoDF VersaoDF = TdfVersaoDF::ve400;
    bool AtualizarXMLCancelado = false;
    const QString& IdCSC() const { return idCSC_; }
    // Kept as a six-digit number ("12" -> "000012"; not a number -> "000000").
    void SetIdCSC(const QString& valor);
    const QString& CSC() const { return csc_; }
    void SetCSC(const QString& valor);
    TdfVersaoQrCode VersaoQRCode = TdfVersaoQrCode::veqr000;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;

    void Copiar(const TGeralConf& origem) override;
    void GravarIni(IniFile& ini) const override;
    void LerIni(IniFile& ini) override;

private:
    TdfModeloDF modeloDF_ = TdfModeloDF::moNFe;
    int modeloDFCodigo_ = 55;
    QString idCSC_;
    QString csc_;
};
