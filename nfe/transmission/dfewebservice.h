#pragma once
// One call to a web service of the tax authority. Executar runs the steps
// every call shares: define address and action, build the request and its
// SOAP 1.2 envelope, save it, check the certificate, send (through the
// component's transmit event or its facade, with the transmit-error event
// able to retry), treat the answer, log and save it. A descendant says where
// the call goes, what it sends and how it reads the answer.

#include <QString>
#include <exception>

class TConfiguracoes;
class TZEDuDFe;
struct TGeradorOpcoes;

class TDFeWebService {
public:
    // `dono` may be none (then the call has no configuration to save by).
    explicit TDFeWebService(TZEDuDFe* dono);
    virtual ~TDFeWebService();
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    QString PrefixoSoap;
    QString AtributosEnvelope;
    QString ElementoCabecalho;  // empty: no SOAP header
    QString ElementoCorpo;
    QString DadosEnvio;
    QString EnvelopeEnviado;
    QString RespostaSoap;
    QString RespostaXML;
    QString MensagemRetorno;
    QString URLServico;
    QString VersaoDados;
    TConfiguracoes* ConfigDFe = nullptr;
    TZEDuDFe* ComponenteDFe = nullptr;
    QString SufixoEnvio;  // empty: the request is not saved
    QString SufixoResposta;  // empty: the answer is not saved
    QString NamespaceServico;
    QString AcaoSoap;  // "*": sent without a SOAP action
    QString TipoConteudo;  // empty: the transport's default

    virtual QString ClassName() const { return QStringLiteral("TDFeWebService"); }

    virtual void Clear();
    virtual bool Executar();

    virtual void FazerLog(const QString& msg, bool exibir);
    virtual void GerarException(const QString& msg, const std::exception* causa = nullptr);
    QString NamespaceWSDL() const;
    bool UsaIntegrador() const { return false; }
    // Copies the generator options and the time zone of the configuration.
    void AjustarOpcoes(TGeradorOpcoes& opcoes) const;
    // Signs `xml` with the component's facade into DadosEnvio.
    void AssinarXML(const QString& xml, const QString& docElement, const QString& infElement, const QString& msgErro,
                    const QString& signatureNode = {}, const QString& selectionNamespaces = {},
                    const QString& idSignature = {});

protected:
    virtual void InicializarServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirDadosIntegrador() {}
    virtual void DefinirEnvelopeSoap();
    virtual void SalvarEnvio();
    virtual void EnviarDados();
    virtual bool TratarResposta();
    virtual void SalvarResposta();
    virtual QString GerarMsgLog() const { return {}; }
    virtual QString GerarMsgErro(const std::exception& erro) const;
    virtual void FinalizarServico() {}
    virtual QString GerarCabecalhoSoap();
    virtual QString GerarVersaoDadosSoap();
    virtual QString GerarUFSoap() const;
    virtual QString GerarPrefixoArquivo() const;
    // Raises when RespostaXML is empty.
    void VerificarRetornoWS() const;

private:
    void NaoImplementado(const QString& operacao);
    void VerificarValidadeCertificado();
    void Salvar(const QString& sufixo, const QString& xml, const QString& soap, bool xmlEmUTF8);
};
