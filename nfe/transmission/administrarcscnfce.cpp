/*
 * Fills in the steps of TNFeWebService for the CSC service: the address, the SOAP action, the
 * request XML and the reading of the answer. The caller sets the public request fields,
 * DefinirDadosMsg copies them into a TAdmCSCNFCe, and TratarResposta leaves the parsed reply in
 * retAdmCscNFCe, where GerarMsgLog finds it.
 */
#include "nfe/transmission/administrarcscnfce.h"

#include "nfe/model/admcscnfce.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/retadmcscnfce.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

using namespace Qt::StringLiterals;

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TZEDuNFe& dono) : TNFeWebService(dono) { TAdministrarCSCNFCe::Clear(); }

// Defined here, where TRetAdmCSCNFCe is complete, because the header only declares it and the
// unique_ptr needs the full type to delete it.
TAdministrarCSCNFCe::~TAdministrarCSCNFCe() = default;

void TAdministrarCSCNFCe::Clear() {
    // The base goes first, so that nothing it resets can undo the values below. The request fields
    // keep what the caller set, and the previous answer object is destroyed, so no pointer to it
    // may be held across a Clear.
    TNFeWebService::Clear();
    StatusChamada = TStatusNFe::stAdmCSC;
    LayoutServico = TLayOutNFe::lyAdministrarCSCNFCe;
    SufixoEnvio = u"ped-csc"_s;
    SufixoResposta = u"csc"_s;
    retAdmCscNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::DefinirURL() {
    if (ZEDuNFe.TemServico(LayoutServico)) {
        TNFeWebService::DefinirURL();
        return;
    }
    // Emptied so that no address of an earlier call remains behind the exception.
    URLServico.clear();
    const TWebServicesConf& webServices = ConfigNFe.WebServices();
    const QString uf = webServices.UF();
    GerarException(
        u"Endereço do serviço de administração do CSC da NFC-e desconhecido para a UF "_s + uf +
        u".\r\nInforme-o no arquivo "_s + webServices.NomeArqServicos + u".ini ao lado do programa, seção "_s +
        TZEDuDFe::SecaoDeParams(ZEDuNFe.GetNomeModeloDFe(), ZEDuNFe.SecaoServicos(uf), webServices.Ambiente) +
        u", chave "_s + LayOutToServico(LayoutServico) + u'.');
}

void TAdministrarCSCNFCe::DefinirServicoEAction() {
    NamespaceServico = NamespaceWSDL() + u"CscNFCe"_s;
    AcaoSoap = NamespaceServico + u"/admCscNFCe"_s;
}

void TAdministrarCSCNFCe::DefinirDadosMsg() {
    TAdmCSCNFCe pedido;
    pedido.tpAmb = ConfigNFe.WebServices().Ambiente;
    pedido.raizCNPJ = raizCNPJ;
    pedido.indOp = indOp;
    pedido.idCsc = idCsc;
    pedido.codigoCsc = codigoCsc;
    pedido.Versao = VersaoDados;
    AjustarOpcoes(pedido.Gerador.Opcoes);
    pedido.GerarXml();
    DadosEnvio = pedido.Gerador.ArquivoFormatoXML;
}

bool TAdministrarCSCNFCe::TratarResposta() {
    RespostaXML = ExtrairResultado({u"cscNFCeResult"_s, u"nfeResultMsg"_s});
    VerificarRetornoWS();
    TRetAdmCSCNFCe& resposta = *retAdmCscNFCe;
    resposta.Leitor.Arquivo = RespostaXML;
    // An answer that cannot be read throws; one that is read but refused returns false, with its
    // reason in MensagemRetorno.
    if (!resposta.LerXml()) throw EZEDuDFeException(resposta.MensagemErro);
    MensagemRetorno = resposta.xMotivo;
    return resposta.cStat >= 150 && resposta.cStat <= 153;
}

QString TAdministrarCSCNFCe::GerarMsgLog() const {
    const TRetAdmCSCNFCe& resposta = *retAdmCscNFCe;
    return u"Versão Layout: "_s + resposta.versao + u" \r\nAmbiente: "_s + TpAmbToStr(resposta.tpAmb) +
           u" \r\nStatus Código: "_s + QString::number(resposta.cStat) + u" \r\nStatus Descrição: "_s +
           resposta.xMotivo + u" \r\n"_s;
}

QString TAdministrarCSCNFCe::GerarMsgErro(const std::exception&) const {
    return u"WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente."_s;
}
