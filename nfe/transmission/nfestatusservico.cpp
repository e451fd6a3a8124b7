/*
 * Queries the service status and answers true only for 107. DefinirServicoEAction settles the
 * namespace and SOAP action, DefinirDadosMsg builds the query from the configured environment and
 * state, and TratarResposta reads the answer into the public fields. A query can also have an
 * effect beyond this object: when the configuration allows it, the reported mean time becomes the
 * wait that TNFeRetRecepcao keeps before its first poll.
 */
#include "nfe/transmission/nfestatusservico.h"

#include "nfe/model/consstatserv.h"
#include "nfe/model/datetimeutils.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/retconsstatserv.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

using namespace Qt::StringLiterals;

TNFeStatusServico::TNFeStatusServico(TZEDuNFe& dono) : TNFeWebService(dono) { TNFeStatusServico::Clear(); }

void TNFeStatusServico::Clear() {
    TNFeWebService::Clear();
    StatusChamada = TStatusNFe::stStatusServico;
    LayoutServico = TLayOutNFe::lyNfeStatusServico;
    SufixoEnvio = u"ped-sta"_s;
    SufixoResposta = u"sta"_s;
    LimparIdentificacao(ConfigNFe.WebServices());
    xObs.clear();
    tMed = 0;
    dhRecbto = {};
    dhRetorno = {};
}

void TNFeStatusServico::DefinirServicoEAction() {
    const TGeralConfNFe& geral = ConfigNFe.Geral();
    const QString n = NamespaceWSDL();
    if (geral.VersaoDF < TdfVersaoDF::ve400) {
        // All four conditions must hold for the service name without the "2". That service takes
        // an action with a method suffix, whereas in the other case below 4.00 the action is the
        // namespace itself.
        const bool bahia = ConfigNFe.WebServices().UFCodigo() == 29 && geral.ModeloDF() == TdfModeloDF::moNFe &&
                           geral.VersaoDF == TdfVersaoDF::ve310 && geral.FormaEmissao == TdfTipoEmissao::teNormal;
        NamespaceServico = bahia ? n + u"NfeStatusServico"_s : n + u"NfeStatusServico2"_s;
        AcaoSoap = bahia ? NamespaceServico + u"/NfeStatusServicoNF"_s : NamespaceServico;
        return;
    }
    // From 4.00 on, values that are already filled in stay, and these are only defaults. The
    // namespace comes first because the default action is built from it.
    if (NamespaceServico.isEmpty()) NamespaceServico = n + u"NFeStatusServico4"_s;
    if (AcaoSoap.isEmpty()) AcaoSoap = NamespaceServico + u"/nfeStatusServicoNF"_s;
}

void TNFeStatusServico::DefinirDadosMsg() {
    TConsStatServ pedido(VersaoDados, u"xmlns=\""_s + ZEDuNFe.GetNameSpaceURI() + u'"', {}, true);
    pedido.tpAmb = ConfigNFe.WebServices().Ambiente;
    pedido.cUF = ConfigNFe.WebServices().UFCodigo();
    AjustarOpcoes(pedido.Gerador.Opcoes);
    pedido.GerarXml();
    DadosEnvio = pedido.Gerador.ArquivoFormatoXML;
}

bool TNFeStatusServico::TratarResposta() {
    RespostaXML = ExtrairResultado({u"nfeStatusServicoNF2Result"_s, u"NfeStatusServicoNFResult"_s, u"nfeResultMsg"_s});
    VerificarRetornoWS();
    TRetConsStatServ resposta({});
    resposta.Leitor.Arquivo = RespostaXML;
    if (!resposta.LerXml()) throw EZEDuDFeException(resposta.MensagemErro);
    CopiarIdentificacao(resposta);
    dhRecbto = resposta.dhRecbto;
    const QString uf = CodigoParaUF(cUF);
    // Takes an hour off the time from this host when it differs from the local clock by more than
    // 50 whole minutes outside daylight saving time. The division drops the seconds: 3059 s counts
    // as 50 and stays, 3060 s counts as 51 and is corrected.
    if (!HostAutorizadoraVirtual.isEmpty() && URLServico.contains(HostAutorizadoraVirtual) && dhRecbto.isValid() &&
        qAbs(dhRecbto.secsTo(QDateTime::currentDateTime())) / 60 > 50 &&
        !IsHorarioDeVerao(uf, QDateTime::currentDateTime()))
        dhRecbto = dhRecbto.addSecs(-3600);
    tMed = resposta.tMed;
    dhRetorno = resposta.dhRetorno;
    xObs = resposta.xObs;
    MensagemRetorno = xMotivo + u"\r\n"_s + xObs;
    // Turns seconds into milliseconds, so a tMed of 2 becomes 2000. ConfigNFe belongs to the
    // component, so the new wait outlasts this call and the next Clear.
    if (ConfigNFe.WebServices().AjustaAguardaConsultaRet)
        ConfigNFe.WebServices().AguardarConsultaRet = unsigned(tMed) * 1000;
    return cStat == 107;
}

QString TNFeStatusServico::GerarMsgLog() const {
    return u"Versão Layout: "_s + versao + u" \r\nAmbiente: "_s + TpAmbToStr(tpAmb) + u"\r\nVersão Aplicativo: "_s +
           verAplic + u" \r\nStatus Código: "_s + QString::number(cStat) + u"\r\nStatus Descrição: "_s + xMotivo +
           u"\r\nUF: "_s + CodigoParaUF(cUF) + u"\r\nRecebimento: "_s + FormatarDataHora(dhRecbto) +
           u"\r\nTempo Médio: "_s + QString::number(tMed) + u"\r\nRetorno: "_s + FormatarDataHora(dhRetorno) +
           u"\r\nObservação: "_s + xObs + u"\r\n"_s;
}

// The exception's own text is not used; the message is the same for every failure that comes
// through here.
QString TNFeStatusServico::GerarMsgErro(const std::exception&) const {
    return u"WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente."_s;
}
