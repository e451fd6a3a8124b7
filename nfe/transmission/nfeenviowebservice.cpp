/*
 * Passes a ready-made request through the base class's call: the caller's address and action are
 * copied into the service fields, and the text goes out as it stands. All that is read from it is
 * the root's versao, for the SOAP version header.
 */
#include "nfe/transmission/nfeenviowebservice.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// Stops at the first start element, which is the root; text without one gives an empty version.
QString VersaoDaRaiz(const QString& xml) {
    QXmlStreamReader leitor(xml);
    while (!leitor.atEnd())
        if (leitor.readNext() == QXmlStreamReader::StartElement)
            return leitor.attributes().value(u"versao"_s).toString();
    return {};
}

}  // namespace

TNFeEnvioWebService::TNFeEnvioWebService(TZEDuNFe& dono) : TNFeWebService(dono) { TNFeEnvioWebService::Clear(); }

void TNFeEnvioWebService::Clear() {
    TNFeWebService::Clear();
    StatusChamada = TStatusNFe::stEnvioWebService;
    versao.clear();
}

void TNFeEnvioWebService::DefinirURL() { URLServico = URLDestino; }

void TNFeEnvioWebService::DefinirServicoEAction() { NamespaceServico = AcaoSoap; }

void TNFeEnvioWebService::DefinirDadosMsg() {
    versao = VersaoDaRaiz(XMLParaEnviar);
    DadosEnvio = XMLParaEnviar;
}

// Relies on DefinirDadosMsg having filled versao for this request.
QString TNFeEnvioWebService::GerarVersaoDadosSoap() { return u"<versaoDados>"_s + versao + u"</versaoDados>"_s; }

bool TNFeEnvioWebService::TratarResposta() {
    RespostaXML = ExtrairResultado({u"Body"_s});
    VerificarRetornoWS();
    return true;
}

QString TNFeEnvioWebService::GerarMsgErro(const std::exception&) const {
    return u"WebService: "_s + NamespaceServico + u"\r\n- Inativo ou Inoperante tente novamente."_s;
}
