#include "nfe/transmission/nfeconsulta.h"

#include "nfe/model/conssitnfe.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/nfe.h"
#include "nfe/model/retconssitnfe.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

using namespace Qt::StringLiterals;

TNFeConsulta::TNFeConsulta(TZEDuNFe& dono, TNotasFiscais& notas)
    : TNFeLoteWebService(dono, notas, TLayOutNFe::lyNfeConsultaProtocolo, TLayOutNFe::lyNfeConsultaProtocolo) {
    TNFeConsulta::Clear();
}

TNFeConsulta::~TNFeConsulta() = default;

void TNFeConsulta::Clear() {
    TNFeLoteWebService::Clear();
    StatusChamada = TStatusNFe::stConsulta;
    LayoutServico = TLayOutNFe::lyNfeConsultaProtocolo;
    SufixoEnvio = u"ped-sit"_s;
    SufixoResposta = u"sit"_s;
    versao.clear();
    verAplic.clear();
    xMotivo.clear();
    nProt.clear();
    XMLprotNFe.clear();
    cStat = 0;
    dhRecbto = {};
    tpAmb = ConfigNFe.WebServices().Ambiente;
    cUF = ConfigNFe.WebServices().UFCodigo();
    RetornoConsulta = std::make_unique<TRetConsSitNFe>();
}

void TNFeConsulta::SetNFeChave(const QString& chave) {
    const QString digitos = digitsOnly(chave);
    if (digitos == chave_) return;
    if (!ValidarChave(digitos)) GerarException(u"Chave \""_s + chave + u"\" inválida."_s);
    chave_ = digitos;
}

void TNFeConsulta::DefinirServicoEAction() {
    if (NamespaceServico.isEmpty()) NamespaceServico = NamespaceWSDL() + u"NFeConsultaProtocolo4"_s;
    if (AcaoSoap.isEmpty()) AcaoSoap = NamespaceServico + u"/nfeConsultaNF"_s;
}

void TNFeConsulta::DefinirDadosMsg() {
    TConsSitNFe pedido;
    pedido.tpAmb = tpAmb;
    pedido.chNFe = chave_;
    pedido.Versao = VersaoDados;
    AjustarOpcoes(pedido.Gerador.Opcoes);
    pedido.GerarXml();
    DadosEnvio = pedido.Gerador.ArquivoFormatoXML;
}

bool TNFeConsulta::TratarResposta() {
    RespostaXML = ExtrairResultado({u"nfeConsultaNF2Result"_s, u"nfeResultMsg"_s});
    VerificarRetornoWS();
    TRetConsSitNFe& resposta = *RetornoConsulta;
    resposta.Leitor.Arquivo = RespostaXML;
    if (!resposta.LerXml()) throw EZEDuDFeException(resposta.MensagemErro);
    versao = resposta.versao;
    tpAmb = resposta.tpAmb;
    verAplic = resposta.verAplic;
    cStat = resposta.cStat;
    xMotivo = resposta.xMotivo;
    cUF = resposta.cUF;
    MensagemRetorno = xMotivo;
    const TProcNFe& protocolo = resposta.protNFe;
    nProt = protocolo.nProt;
    dhRecbto = protocolo.dhRecbto;
    XMLprotNFe = resposta.XMLprotNFe;

    NotaFiscal* nota = NotaDaChave(chave_);
    if (!nota || !TZEDuNFe::StatusProcessado(protocolo.cStat)) return true;
    if (DigestDiverge(*nota, protocolo.digVal))
        GerarException(u"DigestValue do documento "_s + nota->NumID() + u" não confere."_s);
    TProcNFe& proc = nota->NFe().procNFe;
    proc.tpAmb = protocolo.tpAmb;
    proc.verAplic = protocolo.verAplic;
    proc.chNFe = protocolo.chNFe;
    proc.dhRecbto = protocolo.dhRecbto;
    proc.nProt = protocolo.nProt;
    proc.digVal = protocolo.digVal;
    proc.cStat = protocolo.cStat;
    proc.xMotivo = protocolo.xMotivo;
    AnexarProcessado(*nota, XMLprotNFe);
    return true;
}

QString TNFeConsulta::GerarMsgLog() const {
    return u"Versão Layout: "_s + versao + u" \r\nAmbiente: "_s + TpAmbToStr(tpAmb) + u" \r\nVersão Aplicativo: "_s +
           verAplic + u" \r\nStatus Código: "_s + QString::number(cStat) + u" \r\nStatus Descrição: "_s + xMotivo +
           u" \r\nUF: "_s + CodigoParaUF(cUF) + u" \r\nChave Acesso: "_s + chave_ + u" \r\nProtocolo: "_s + nProt +
           u" \r\n"_s;
}
