/*
 * Runs one web service call as a fixed sequence: address and action, message, SOAP envelope,
 * saving, sending, handling the answer and saving that too. The base versions of DefinirURL,
 * DefinirServicoEAction, DefinirDadosMsg and TratarResposta raise "não implementado", so a
 * concrete service has to supply them. The steps pass data through members: DadosEnvio goes into
 * EnvelopeEnviado, and sending fills RespostaSoap. Their order in Executar is therefore binding.
 */
#include "nfe/transmission/dfewebservice.h"

#include "nfe/model/dfexception.h"
#include "nfe/model/geradoropcoes.h"
#include "nfe/transmission/certificadosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedudfe.h"
#include "platform/ui/dialogs.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// Ignores case and matches any tag whose name begins with "signature".
bool TemAssinatura(const QString& xml) { return xml.contains(u"<signature"_s, Qt::CaseInsensitive); }

// Looks only at the first 50 characters and wants utf-8 after encoding. In the usual declaration
// with version 1.0, encoding sits at 20 and utf-8 at 30, which gives true.
bool DeclaraUtf8NoServico(const QString& xml) {
    const QString inicio = xml.left(50).toLower();
    const qsizetype encoding = inicio.indexOf(u"encoding"_s);
    return encoding >= 0 && inicio.indexOf(u"utf-8"_s, encoding) > encoding;
}

}  // namespace

TDFeWebService::TDFeWebService(TZEDuDFe* dono)
    : PrefixoSoap(u"soap12"_s), AtributosEnvelope(
                                    u"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\""_s),
      ElementoCabecalho(u"nfeCabecMsg"_s), ElementoCorpo(u"nfeDadosMsg"_s),
      ConfigDFe(dono ? &dono->Configuracoes() : nullptr), ComponenteDFe(dono) {
    // During construction the derived part does not exist yet, so only this class's fields are
    // cleared.
    TDFeWebService::Clear();
}

TDFeWebService::~TDFeWebService() = default;

void TDFeWebService::Clear() {
    DadosEnvio.clear();
    RespostaSoap.clear();
    RespostaXML.clear();
    MensagemRetorno.clear();
}

// Failures while sending or handling go through GerarException with their cause, and
// FinalizarServico runs whether the body succeeds or throws.
bool TDFeWebService::Executar() {
    FazerLog(u"Inicio "_s + ClassName(), false);
    // Stands before the try, so an exception from here leaves without FinalizarServico.
    InicializarServico();
    bool resultado = false;
    try {
        DefinirDadosMsg();
        // The integrator step needs the finished message and must come before the envelope, which
        // copies DadosEnvio.
        if (UsaIntegrador()) DefinirDadosIntegrador();
        DefinirEnvelopeSoap();
        // Saved before sending, so the request is on disk even when the transmission fails.
        SalvarEnvio();
        try {
            EnviarDados();
            // Called on both paths below, so an answer that TratarResposta could not handle is
            // still logged and saved.
            const auto registrarResposta = [this] {
                FazerLog(GerarMsgLog(), true);
                SalvarResposta();
            };
            try {
                resultado = TratarResposta();
            } catch (...) {
                registrarResposta();
                throw;
            }
            registrarResposta();
        } catch (const std::exception& erro) {
            // TratarResposta may already have given true before the logging or saving threw.
            // Should the owner's GerarException return, the caller then gets false.
            resultado = false;
            GerarException(GerarMsgErro(erro), &erro);
        }
    } catch (...) {
        FinalizarServico();
        throw;
    }
    FinalizarServico();
    return resultado;
}

void TDFeWebService::InicializarServico() {
    Clear();
    DefinirURL();
    if (URLServico.isEmpty()) GerarException(u"URL não definida para: "_s + ClassName());
    DefinirServicoEAction();
    if (NamespaceServico.isEmpty()) GerarException(u"Serviço não definido para: "_s + ClassName());
    if (AcaoSoap.isEmpty()) GerarException(u"SoapAction não definido para: "_s + ClassName());
    // "*" lets a service state that it has no SOAP action: it passes the empty check above and is
    // then sent as empty.
    if (AcaoSoap == u"*"_s) AcaoSoap.clear();
}

void TDFeWebService::NaoImplementado(const QString& operacao) {
    GerarException(operacao + u" não implementado para: "_s + ClassName());
}

void TDFeWebService::DefinirServicoEAction() {
    NamespaceServico.clear();
    AcaoSoap.clear();
    NaoImplementado(u"DefinirServicoEAction"_s);
}

void TDFeWebService::DefinirURL() { NaoImplementado(u"DefinirURL"_s); }

void TDFeWebService::DefinirDadosMsg() {
    DadosEnvio.clear();
    NaoImplementado(u"DefinirDadosMsg"_s);
}

bool TDFeWebService::TratarResposta() {
    NaoImplementado(u"TratarResposta"_s);
    return false;
}

QString TDFeWebService::GerarVersaoDadosSoap() {
    NaoImplementado(u"GerarVersaoDadosSoap"_s);
    return {};
}

// Without a configuration the state code is 0.
QString TDFeWebService::GerarUFSoap() const {
    return u"<cUF>"_s + QString::number(ConfigDFe ? ConfigDFe->WebServices().UFCodigo() : 0) + u"</cUF>"_s;
}

QString TDFeWebService::GerarCabecalhoSoap() { return GerarUFSoap() + GerarVersaoDadosSoap(); }

QString TDFeWebService::GerarPrefixoArquivo() const {
    return QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_s);
}

QString TDFeWebService::GerarMsgErro(const std::exception&) const { return {}; }

QString TDFeWebService::NamespaceWSDL() const {
    return (ComponenteDFe ? ComponenteDFe->GetNameSpaceURI() : QString()) + u"/wsdl/"_s;
}

// A service with an empty ElementoCabecalho gets no Header, and GerarVersaoDadosSoap is then not
// called. With a header the service must override that method, because the base version raises an
// error.
void TDFeWebService::DefinirEnvelopeSoap() {
    const QString& p = PrefixoSoap;
    QString envelope = u"<"_s + p + u":Envelope "_s + AtributosEnvelope + u">"_s;
    if (!ElementoCabecalho.isEmpty())
        envelope += u"<"_s + p + u":Header><"_s + ElementoCabecalho + u" xmlns=\""_s + NamespaceServico + u"\">"_s +
                    GerarCabecalhoSoap() + u"</"_s + ElementoCabecalho + u"></"_s + p + u":Header>"_s;
    // DadosEnvio goes in unescaped, so it must be well-formed XML without a declaration of its
    // own.
    envelope += u"<"_s + p + u":Body><"_s + ElementoCorpo + u" xmlns=\""_s + NamespaceServico + u"\">"_s + DadosEnvio +
                u"</"_s + ElementoCorpo + u"></"_s + p + u":Body>"_s;
    envelope += u"</"_s + p + u":Envelope>"_s;
    EnvelopeEnviado = envelope;
}

void TDFeWebService::Salvar(const QString& sufixo, const QString& xml, const QString& soap, bool xmlEmUTF8) {
    if (sufixo.isEmpty() || !ComponenteDFe || !ConfigDFe) return;
    const QString prefixo = GerarPrefixoArquivo() + u'-' + sufixo;
    if (ConfigDFe->Geral().Salvar) ComponenteDFe->Gravar(prefixo + u".xml"_s, xml, {}, xmlEmUTF8);
    if (ConfigDFe->WebServices().Salvar)
        ComponenteDFe->Gravar(prefixo + u"-soap.xml"_s, soap, {}, xmlEmUTF8 || TemAssinatura(soap));
}

void TDFeWebService::SalvarEnvio() { Salvar(SufixoEnvio, DadosEnvio, EnvelopeEnviado, TemAssinatura(DadosEnvio)); }

void TDFeWebService::SalvarResposta() { Salvar(SufixoResposta, RespostaXML, RespostaSoap, true); }

void TDFeWebService::VerificarValidadeCertificado() {
    if (!ConfigDFe || !ComponenteDFe) return;
    const TCertificadosConf& certificados = ConfigDFe->Certificados();
    // Any one of the three sources counts as a configured certificate. Without one, or with the
    // check switched off, the expiry date is not read.
    const bool temCertificado = !certificados.NumeroSerie().isEmpty() || !certificados.DadosPFX().isEmpty() ||
                                !certificados.ArquivoPFX().isEmpty();
    if (!temCertificado || !certificados.VerificarValidade) return;
    const QDateTime vencimento = ComponenteDFe->SSL().CertDataVenc();
    if (QDateTime::currentDateTime() > vencimento)
        throw EZEDuDFeException(u"Data de Validade do Certificado já expirou: "_s +
                                vencimento.toLocalTime().toString(u"dd/MM/yyyy"_s));
}

void TDFeWebService::EnviarDados() {
    RespostaXML.clear();
    RespostaSoap.clear();
    VerificarValidadeCertificado();
    // Added once, outside the loop, so a retry does not repeat it. Signed envelopes and those
    // already declaring UTF-8 stay unchanged; an empty content type counts as XML.
    if ((TipoConteudo.isEmpty() || TipoConteudo.toLower().contains(u"xml"_s)) && !TemAssinatura(EnvelopeEnviado) &&
        !DeclaraUtf8NoServico(EnvelopeEnviado))
        EnvelopeEnviado = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s + EnvelopeEnviado;

    bool retentar = true;
    // Another round happens only when OnTransmitError sets retentar. Both answers are emptied each
    // time so that nothing from a failed attempt remains.
    while (retentar) {
        retentar = false;
        bool tratado = false;
        RespostaXML.clear();
        RespostaSoap.clear();
        int httpResultCode = 0;
        int internalErrorCode = 0;
        try {
            // An assigned OnTransmit replaces the built-in transport. Its nonzero internal error
            // code becomes an exception, so both transports share the error path below.
            if (ComponenteDFe && ComponenteDFe->OnTransmit) {
                ComponenteDFe->OnTransmit(EnvelopeEnviado, URLServico, AcaoSoap, TipoConteudo, RespostaSoap,
                                          httpResultCode, internalErrorCode);
                if (internalErrorCode != 0) throw EZEDuDFeException(u"Erro ao Transmitir"_s);
            } else if (ComponenteDFe) {
                TDFeSSL& ssl = ComponenteDFe->SSL();
                // Read after success and after failure alike, since OnTransmitError receives these
                // codes.
                const auto lerCodigos = [&] {
                    httpResultCode = ssl.HTTPResultCode();
                    internalErrorCode = ssl.InternalErrorCode();
                };
                try {
                    RespostaSoap = ssl.Enviar(EnvelopeEnviado, URLServico, AcaoSoap, TipoConteudo);
                } catch (...) {
                    lerCodigos();
                    throw;
                }
                lerCodigos();
            }
        } catch (...) {
            if (ComponenteDFe && ComponenteDFe->OnTransmitError)
                ComponenteDFe->OnTransmitError(httpResultCode, internalErrorCode, URLServico, EnvelopeEnviado, AcaoSoap,
                                               retentar, tratado);
            // retentar repeats the call, even if tratado is set too. tratado alone ends the loop
            // without an error, and with neither the original exception continues.
            if (!retentar && !tratado) throw;
        }
    }
}

// Appends the raw SOAP answer when there is one, so the message shows what the server sent in
// place of the expected XML.
void TDFeWebService::VerificarRetornoWS() const {
    if (!RespostaXML.isEmpty()) return;
    QString mensagem = u"Erro ao obter resposta do webservice."_s;
    if (!RespostaSoap.isEmpty()) mensagem += u"\r\n"_s + RespostaSoap;
    throw EZEDuDFeException(mensagem);
}

// The owner gets the message first. A dialog appears only if the owner did not take it, exibir is
// true and Visualizar is on.
void TDFeWebService::FazerLog(const QString& msg, bool exibir) {
    if (msg.isEmpty()) return;
    const bool tratado = ComponenteDFe && ComponenteDFe->FazerLog(msg);
    if (!tratado && exibir && ConfigDFe && ConfigDFe->WebServices().Visualizar) dialogs().message(msg);
}

void TDFeWebService::GerarException(const QString& msg, const std::exception* causa) {
    if (ComponenteDFe) {
        ComponenteDFe->GerarException(msg, causa);
        return;
    }
    // Without an owner the cause's text is appended on a new line, as the cause itself is not
    // kept.
    throw EZEDuDFeException(causa ? msg + u"\r\n"_s + QString::fromStdString(causa->what()) : msg);
}

void TDFeWebService::AjustarOpcoes(TGeradorOpcoes& opcoes) const {
    if (!ConfigDFe) return;
    const TGeralConf& geral = ConfigDFe->Geral();
    opcoes.FormatoAlerta = geral.FormatoAlerta();
    opcoes.RetirarAcentos = geral.RetirarAcentos;
    opcoes.RetirarEspacos = geral.RetirarEspacos;
    opcoes.IdentarXML = geral.IdentarXML;
    opcoes.QuebraLinha = ConfigDFe->WebServices().QuebradeLinha;
    // Besides filling opcoes, this changes the configuration that TimeZoneConf() returns, so its
    // effect outlasts the call.
    TimeZoneConf().Assign(ConfigDFe->WebServices().TimeZoneConf);
}

void TDFeWebService::AssinarXML(const QString& xml, const QString& docElement, const QString& infElement,
                                const QString& msgErro, const QString& signatureNode,
                                const QString& selectionNamespaces, const QString& idSignature) {
    try {
        // The empty last argument leaves the identifier attribute to the signer, which the xmlsec
        // one takes as "Id". DadosEnvio keeps its former value if signing throws.
        DadosEnvio = ComponenteDFe->SSL().Assinar(xml, docElement, infElement, signatureNode, selectionNamespaces,
                                                  idSignature, {});
    } catch (const std::exception& erro) {
        const QString causa = QString::fromStdString(erro.what());
        // The cause goes inside the text and not as a second argument, so it is not appended
        // twice.
        GerarException(msgErro.isEmpty() ? causa : msgErro + u"\r\n"_s + causa);
    }
}
