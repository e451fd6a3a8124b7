/*
 * Asks for the outcome of a batch by its receipt and keeps the parsed answer in RetornoRecibo.
 * DefinirDadosMsg builds the request from nRec and tpAmb, so nRec must be set after Clear and
 * before the call runs. TratarResposta leaves the reading to LerRetornoRecibo and judges only the
 * status, which lets a derived class reuse the reading and judge cStat differently.
 */
#include "nfe/transmission/nferecibo.h"

#include "nfe/model/consrecidfe.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/retconsrecidfe.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

using namespace Qt::StringLiterals;

TNFeRecibo::TNFeRecibo(TZEDuNFe& dono, TNotasFiscais& notas)
    : TNFeLoteWebService(dono, notas, TLayOutNFe::lyNfeRetAutorizacao, TLayOutNFe::lyNfeRetRecepcao) {
    // During construction this reaches no override further down, so a derived class has to call
    // its own Clear from its constructor.
    TNFeRecibo::Clear();
}

TNFeRecibo::~TNFeRecibo() = default;

void TNFeRecibo::Clear() {
    TNFeLoteWebService::Clear();
    StatusChamada = TStatusNFe::stRecibo;
    LayoutServico = TLayOutNFe::lyNfeRetRecepcao;
    SufixoEnvio = u"ped-rec"_s;
    SufixoResposta = u"pro-rec"_s;
    LimparIdentificacao(ConfigNFe.WebServices());
    xMsg.clear();
    cMsg = 0;
    // An empty result instead of null, so RetornoRecibo can be read before the first answer
    // arrives.
    RetornoRecibo = std::make_unique<TRetConsReciDFe>(u"NFe"_s);
}

void TNFeRecibo::DefinirServicoEAction() {
    DefinirServico(u"NfeRetRecepcao2"_s, u"NfeRetAutorizacao"_s, u"NFeRetAutorizacao4"_s, u"nfeRetAutorizacaoLote"_s);
}

void TNFeRecibo::DefinirDadosMsg() {
    TConsReciDFe pedido(VersaoDados, u"NFe"_s, u"xmlns=\""_s + ZEDuNFe.GetNameSpaceURI() + u'"');
    pedido.tpAmb = tpAmb;
    pedido.nRec = GetRecibo();
    AjustarOpcoes(pedido.Gerador.Opcoes);
    pedido.GerarXml();
    DadosEnvio = pedido.Gerador.ArquivoFormatoXML;
}

void TNFeRecibo::LerRetornoRecibo() {
    // The first name in this order that occurs in the answer wins; if none does, RespostaXML is
    // left empty.
    RespostaXML = ExtrairResultado({u"nfeRetAutorizacaoResult"_s, u"nfeRetAutorizacaoLoteResult"_s, u"nfeResultMsg"_s,
                                    u"nfeRetRecepcao2Result"_s});
    VerificarRetornoWS();
    // A new object for each answer, so protocols from an earlier query cannot mix with these.
    RetornoRecibo = std::make_unique<TRetConsReciDFe>(u"NFe"_s);
    RetornoRecibo->Leitor.Arquivo = RespostaXML;
    if (!RetornoRecibo->LerXml()) throw EZEDuDFeException(RetornoRecibo->MensagemErro);
    CopiarIdentificacao(*RetornoRecibo);
    cMsg = RetornoRecibo->cMsg;
    xMsg = RetornoRecibo->xMsg;
    MensagemRetorno = xMotivo;
}

bool TNFeRecibo::TratarResposta() {
    LerRetornoRecibo();
    return cStat == 104;
}

QString TNFeRecibo::GerarMsgLog() const {
    return u"Versão Layout: "_s + versao + u" \r\nAmbiente: "_s + TpAmbToStr(tpAmb) + u" \r\nVersão Aplicativo: "_s +
           verAplic + u" \r\nRecibo: "_s + GetRecibo() + u" \r\nStatus Código: "_s + QString::number(cStat) +
           u" \r\nStatus Descrição: "_s + xMotivo + u" \r\nUF: "_s + CodigoParaUF(cUF) + u" \r\n"_s;
}
