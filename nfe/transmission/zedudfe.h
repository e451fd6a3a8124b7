#pragma once
// Base of the fiscal-document components: owns the configuration tree and
// the security facade, carries the events of the calls, looks web services
// up in the services table, picks schema files, writes XML files, mails
// documents and reports every error in one way.

#include "nfe/model/generalcodes.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/tabelaservicos.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

class QIODevice;
class TConfiguracoes;
class TREZoRodo;

using TZEDuDFeOnTransmit =
    std::function<void(const QString& Dados, const QString& URL, const QString& SoapAction, const QString& MimeType,
                       QString& Resposta, int& HTTPResultCode, int& InternalErrorCode)>;
using TZEDuDFeOnTransmitError =
    std::function<void(int HttpError, int InternalError, const QString& URL, const QString& DadosEnviados,
                       const QString& SoapAction, bool& Retentar, bool& Tratado)>;
using TZEDuGravarLog = std::function<void(const QString& ALogLine, bool& Tratado)>;

class TZEDuDFe {
public:
    TZEDuDFe();
    virtual ~TZEDuDFe();
    TZEDuDFe(const TZEDuDFe&) = delete;
    TZEDuDFe& operator=(const TZEDuDFe&) = delete;

    TConfiguracoes& Configuracoes() const { return *configuracoes_; }
    TDFeSSL& SSL() const { return *ssl_; }

    TREZoRodo* MAIL = nullptr;  // not owned
    TZEDuDFeOnTransmit OnTransmit;
    TZEDuDFeOnTransmitError OnTransmitError;
    std::function<void(TZEDuDFe& sender)> OnStatusChange;
    TZEDuGravarLog OnGerarLog;
    const TDFeSSLAntesDeAssinar& OnAntesDeAssinar() const { return ssl_->AntesDeAssinar; }
    void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar valor) { ssl_->AntesDeAssinar = std::move(valor); }

    const QString MarcaVersao = QStringLiteral("_v");

    virtual QString NomeServicoToNomeSchema(const QString& servico) const;
    virtual QString VersaoSchemaDoArquivo(const QString& arquivo) const;
    virtual QString FormatarVersao(double versao) const;
    virtual double LerVersao(const QString& texto) const;
    // The schema file of `schema` at the highest installed version not above
    // `versao`, with its folder; `versao` becomes the version found (0: none).
    virtual QString GerarNomeArqSchema(const QString& schema, double& versao);
    virtual QString GetNomeModeloDFe() const;
    virtual QString GetNameSpaceURI() const;

    // The services table is read once; `somenteSeNaoCarregado` false reads it again.
    virtual void LerParamsIni(bool somenteSeNaoCarregado = true);
    // Address, WSDL value and SOAP action of a service, following "Usar"
    // redirects; `versao` becomes the version found when there is one.
    void LerServicoDeParams(const QString& modelo, const QString& uf, TdfTipoAmbiente ambiente, const QString& servico,
                            double& versao, QString& url, QString& wsdl, QString& soapAction);
    void LerServicoDeParams(const QString& modelo, const QString& uf, TdfTipoAmbiente ambiente, const QString& servico,
                            double& versao, QString& url);
    // Whether the table has an address for the service there, following
    // "Usar" redirects; raises nothing and reads no schema.
    bool TemServicoEmParams(const QString& modelo, const QString& uf, TdfTipoAmbiente ambiente, const QString& servico,
                            double versao);
    // "NFCe_SP_H": the table's section of a model, place and environment.
    static QString SecaoDeParams(const QString& modelo, const QString& uf, TdfTipoAmbiente ambiente);
    virtual double LerVersaoDeParams(const QString& modelo, const QString& uf, TdfTipoAmbiente ambiente,
                                     const QString& servico, double versaoBase);
    virtual QString LerURLDeParams(const QString& modelo, const QString& uf, TdfTipoAmbiente ambiente,
                                   const QString& servico, double versaoBase);

    // Writes the XML into `pasta` (or the file name's own folder, or
    // PathSalvar) as UTF-8 with its declaration, whatever the flag says (a
    // text in memory is Unicode); false when an error was logged as treated.
    bool Gravar(const QString& nomeArquivo, const QString& conteudoXML, const QString& pasta = {},
                bool conteudoEhUTF8 = true);

    // Reply-to addresses are not sent: the mail client has no such header.
    virtual void EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem = {},
                             const QStringList& cc = {}, const QStringList& anexos = {}, QIODevice* streamNFe = nullptr,
                             const QString& nomeArq = {}, const QStringList& replyTo = {});

    // Hands the text to OnGerarLog; returns whether the handler treated it.
    bool FazerLog(const QString& msg);
    // Logs "ERRO: " + message (+ line break + the cause's message) and raises
    // EZEDuDFeException with it unless the log handler treated it.
    void GerarException(const QString& msg, const std::exception* causa = nullptr);

protected:
    using CriarConfiguracoes = std::unique_ptr<TConfiguracoes> (*)(TZEDuDFe&);
    // For a document kind with its own configuration; its constructor then
    // sets the facade's namespace (GetNameSpaceURI).
    explicit TZEDuDFe(CriarConfiguracoes criar);

private:
    std::unique_ptr<TDFeSSL> ssl_;
    std::unique_ptr<TConfiguracoes> configuracoes_;
    TTabelaServicos paramsServicos_;
    bool paramsCarregados_ = false;
    QStringList cacheSchemas_;
    QString pastaSchemasCache_;
};
