#pragma once
// Web-service settings of the fiscal component: state and environment,
// proxy, time-outs and TLS protocol (passed on to the component's facade),
// receipt polling, and the services table.

#include "nfe/model/generalcodes.h"
#include "nfe/model/timezoneconf.h"
#include "nfe/transmission/dfesslenums.h"
#include "nfe/transmission/ramoconf.h"

#include <QString>
#include <QStringList>

class IniFile;

// IBGE code of a state abbreviation (exact, upper case); 0 when unknown.
int CodigoUF(const QString& uf);
// The 27 abbreviations.
const QStringList& SiglasUF();

class TWebServicesConf : public TRamoConf {
public:
    explicit TWebServicesConf(TConfiguracoes& raiz);

    bool Visualizar = false;
    const QString& UF() const { return uf_; }
    // An unknown abbreviation is ignored.
    void SetUF(const QString& valor);
    int UFCodigo() const { return ufCodigo_; }
    TdfTipoAmbiente Ambiente = TdfTipoAmbiente::taHomologacao;
    int AmbienteCodigo() const;
    const QString& ProxyHost() const { return proxyHost_; }
    void SetProxyHost(const QString& valor);
    const QString& ProxyPort() const { return proxyPort_; }
    void SetProxyPort(const QString& valor);
    const QString& ProxyUser() const { return proxyUser_; }
    void SetProxyUser(const QString& valor);
    const QString& ProxyPass() const { return proxyPass_; }
    void SetProxyPass(const QString& valor);
    unsigned AguardarConsultaRet = 0;  // milliseconds
    int Tentativas() const { return tentativas_; }
    void SetTentativas(int valor);  // below 1: 5
    unsigned IntervaloTentativas() const { return intervaloTentativas_; }
    void SetIntervaloTentativas(unsigned valor);  // at least 1000 ms
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;
    QStringList Params;  // the services table, line by line
    int TimeOut() const { return timeOut_; }
    void SetTimeOut(int valor);
    bool TimeOutPorThread() const { return timeOutPorThread_; }
    void SetTimeOutPorThread(bool valor);
    QString QuebradeLinha = QStringLiteral("|");
    TTimeZoneConf TimeZoneConf;
    TSSLType SSLType() const { return sslType_; }
    void SetSSLType(TSSLType valor);
    // CA bundle the tax authorities' server certificates are checked
    // against (the ICP-Brasil chain); empty: the system's bundle.
    const QString& ArquivoCA() const { return arquivoCA_; }
    void SetArquivoCA(const QString& valor);
    // Off only by an explicit choice of the installation.
    bool VerificarCertificadoServidor() const { return verificarCertificadoServidor_; }
    void SetVerificarCertificadoServidor(bool valor);
    // Base name of the services table file and of its built-in copy.
    QString NomeArqServicos = QStringLiteral("ZEDuServicos");

    // The file named by Arquivos.IniServicos; empty when absent.
    virtual QString LerArquivoServicos() const;
    // The built-in copy; raises when the program has none.
    virtual QString LerRecursoServicos() const;
    virtual void Copiar(const TWebServicesConf& origem);
    virtual void GravarIni(IniFile& ini) const;
    virtual void LerIni(IniFile& ini);
    // Params from the file, or from the built-in copy when the file gives nothing.
    virtual void CarregarParams();

private:
    QString uf_ = QStringLiteral("SP");
    int ufCodigo_ = 35;
    QString proxyHost_;
    QString proxyPort_;
    QString proxyUser_;
    QString proxyPass_;
    int tentativas_ = 5;
    unsigned intervaloTentativas_ = 1000;
    int timeOut_ = 5000;
    bool timeOutPorThread_ = false;
    TSSLType sslType_ = TSSLType::LT_all;
    QString arquivoCA_;
    bool verificarCertificadoServidor_ = true;
};
