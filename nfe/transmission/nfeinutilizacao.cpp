/*
 * Asks the tax authority to void a run of invoice numbers and keeps the proof. The caller fills in
 * the range, CNPJ and justification; the Definir methods choose the service and build and sign the
 * request, and TratarResposta reads the answer and joins both into one processed document. The
 * version settled in DefinirURL is written both in the request and on that document's root, and
 * the Id taken from the built request names the saved files.
 */
#include "nfe/transmission/nfeinutilizacao.h"

#include "nfe/model/dfexception.h"
#include "nfe/model/inutnfe.h"
#include "nfe/model/retinutnfe.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/declaracaoxml.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/pastaprograma.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int TamanhoMinimoJustificativa = 15;
constexpr int InutilizacaoHomologada = 102;
constexpr int InutilizacaoJaHomologada = 563;

}  // namespace

TNFeInutilizacao::TNFeInutilizacao(TZEDuNFe& dono) : TNFeWebService(dono) { TNFeInutilizacao::Clear(); }

void TNFeInutilizacao::Clear() {
    TNFeWebService::Clear();
    StatusChamada = TStatusNFe::stInutilizacao;
    LayoutServico = TLayOutNFe::lyNfeInutilizacao;
    SufixoEnvio = u"ped-inu"_s;
    SufixoResposta = u"inu"_s;
    LimparIdentificacao(ConfigNFe.WebServices());
    XMLProcInutNFe.clear();
    dhRecbto = {};
}

// A refused text leaves the earlier justification in place. The length is counted after trimming,
// so 14 letters with six spaces around them are still too short.
void TNFeInutilizacao::SetJustificativa(const QString& justificativa) {
    const QString texto = justificativa.trimmed();
    if (texto.isEmpty()) {
        GerarException(u"Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletrônica"_s);
        return;
    }
    if (texto.size() < TamanhoMinimoJustificativa) {
        GerarException(
            u"A Justificativa para Inutilização de numeração da Nota Fiscal Eletrônica deve ter no "
            "mínimo 15 caracteres"_s);
        return;
    }
    justificativa_ = texto;
}

// The returned model counts only when valido comes back true.
TdfModeloDF TNFeInutilizacao::Modelo(bool& valido) const { return StrToModeloDF(valido, QString::number(mod)); }

QString TNFeInutilizacao::GetXMLPathInu() {
    TArquivosConfNFe& arquivos = ConfigNFe.Arquivos();
    return arquivos.GetPathInu(arquivos.SepararPorCNPJ ? CNPJ : QString());
}

void TNFeInutilizacao::DefinirURL() {
    // Emptied before the model is checked, so that an invalid model leaves no address or version
    // of an earlier call behind.
    VersaoDados.clear();
    URLServico.clear();
    bool modeloValido = false;
    const TdfModeloDF modelo = Modelo(modeloValido);
    if (!modeloValido) {
        GerarException(u"Modelo Inválido: "_s + QString::number(mod));
        return;
    }
    double versaoServico = VersaoDFToDbl(ConfigNFe.Geral().VersaoDF);
    // The state's own server: a voiding has no contingency service.
    ZEDuNFe.LerServicoDeParams(ModeloDFToPrefixo(modelo), ConfigNFe.WebServices().UF(),
                               ConfigNFe.WebServices().Ambiente, LayOutToServico(LayoutServico), versaoServico,
                               URLServico, NamespaceServico, AcaoSoap);
    // Two decimals are always written, so 4.0 becomes "4.00".
    VersaoDados = QString::number(versaoServico, 'f', 2);
}

// From 4.00 on, the namespace and action that DefinirURL looked up win, and the fixed names only
// fill gaps. Older versions overwrite both, except for Bahia's NF-e 3.10 in normal emission, which
// keeps a namespace already found.
void TNFeInutilizacao::DefinirServicoEAction() {
    const TGeralConfNFe& geral = ConfigNFe.Geral();
    const QString n = NamespaceWSDL();
    if (geral.VersaoDF >= TdfVersaoDF::ve400) {
        if (NamespaceServico.isEmpty()) NamespaceServico = n + u"NFeInutilizacao4"_s;
        // Built from the namespace, so the namespace has to be filled in first.
        if (AcaoSoap.isEmpty()) AcaoSoap = NamespaceServico + u"/nfeInutilizacaoNF"_s;
        return;
    }
    bool modeloValido = false;
    // The flag is tested as well, so that whatever model a failed conversion returns is not taken
    // for an NF-e.
    const bool nfe = Modelo(modeloValido) == TdfModeloDF::moNFe && modeloValido;
    const bool bahia = ConfigNFe.WebServices().UFCodigo() == 29 && nfe && geral.VersaoDF == TdfVersaoDF::ve310 &&
                       geral.FormaEmissao == TdfTipoEmissao::teNormal;
    if (bahia) {
        if (NamespaceServico.isEmpty()) NamespaceServico = n + u"NfeInutilizacao"_s;
        AcaoSoap = NamespaceServico + u"/NfeInutilizacao"_s;
        return;
    }
    NamespaceServico = n + u"NfeInutilizacao2"_s;
    // The action is the bare namespace here, with no operation name after it.
    AcaoSoap = NamespaceServico;
}

void TNFeInutilizacao::DefinirDadosMsg() {
    TinutNFe pedido;
    AjustarOpcoes(pedido.Gerador.Opcoes);
    pedido.tpAmb = ConfigNFe.WebServices().Ambiente;
    pedido.cUF = ConfigNFe.WebServices().UFCodigo();
    pedido.ano = ano;
    pedido.CNPJ = CNPJ;
    pedido.mod = mod;
    pedido.serie = serie;
    pedido.nNFIni = nNFIni;
    pedido.nNFFin = nNFFin;
    pedido.xJust = justificativa_;
    // Has to be set before GerarXml, and the signature comes last because it covers the finished
    // text.
    pedido.Versao = VersaoDados;
    pedido.GerarXml();
    AssinarXML(pedido.Gerador.ArquivoFormatoXML, u"inutNFe"_s, u"infInut"_s,
               u"Falha ao assinar Inutilização Nota Fiscal Eletrônica "_s);
    // The request object ends with this method, while the names of the request, answer and
    // processed files still need its Id.
    Id = pedido.ID;
}

// This copy depends on Geral().Salvar, while the processed document in TratarResposta follows
// Arquivos().Salvar, so either can be written without the other.
void TNFeInutilizacao::SalvarNaPastaInu(const QString& sufixo, const QString& xml) {
    if (!ConfigNFe.Geral().Salvar) return;
    ZEDuNFe.Gravar(GerarPrefixoArquivo() + u'-' + sufixo + u".xml"_s, xml, GetXMLPathInu());
}

void TNFeInutilizacao::SalvarEnvio() {
    TNFeWebService::SalvarEnvio();
    SalvarNaPastaInu(SufixoEnvio, DadosEnvio);
}

void TNFeInutilizacao::SalvarResposta() {
    TNFeWebService::SalvarResposta();
    SalvarNaPastaInu(SufixoResposta, RespostaXML);
}

QString TNFeInutilizacao::GerarPrefixoArquivo() const { return digitsOnly(Id).trimmed(); }

bool TNFeInutilizacao::TratarResposta() {
    RespostaXML = ExtrairResultado({u"nfeInutilizacaoNF2Result"_s, u"nfeInutilizacaoNFResult"_s, u"nfeResultMsg"_s});
    VerificarRetornoWS();
    TRetInutNFe resposta;
    resposta.Leitor.Arquivo = RespostaXML;
    // An answer that cannot be read raises, so a false result means that the authority did answer,
    // with a status other than 102.
    if (!resposta.LerXml()) throw EZEDuDFeException(resposta.MensagemErro);
    CopiarIdentificacao(resposta);
    dhRecbto = resposta.dhRecbto;
    nProt = resposta.nProt;
    MensagemRetorno = xMotivo;

    if (cStat == InutilizacaoHomologada || cStat == InutilizacaoJaHomologada) {
        // Request and answer lose their own XML declarations, because a document may have only
        // one, at its very start.
        XMLProcInutNFe = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\""_s + VersaoDados +
                         u"\" xmlns=\""_s + ZEDuNFe.GetNameSpaceURI() + u"\">"_s + SemDeclaracao(DadosEnvio) +
                         SemDeclaracao(RespostaXML) + u"</ProcInutNFe>"_s;
        const QString pasta = GetXMLPathInu();
        // The granted voiding's file is the shop's proof: a later refusal of
        // the same range is kept beside it as a log, never over it.
        const QString nome = GerarPrefixoArquivo() + u"-procInutNFe"_s +
                             (cStat == InutilizacaoHomologada ? QString() : u'-' + QString::number(cStat)) + u".xml"_s;
        // Filled in even when saving is off, so a name here does not prove that the file exists.
        NomeArquivoProc = ComBarraFinal(pasta) + nome;
        if (ConfigNFe.Arquivos().Salvar) ZEDuNFe.Gravar(nome, XMLProcInutNFe, pasta);
    }
    // Status 563 gives false although XMLProcInutNFe has been filled; a caller that accepts an
    // earlier voiding has to look at cStat.
    return cStat == InutilizacaoHomologada;
}

QString TNFeInutilizacao::GerarMsgLog() const {
    return u"Versão Layout: "_s + versao + u" \r\nAmbiente: "_s + TpAmbToStr(tpAmb) + u" \r\nVersão Aplicativo: "_s +
           verAplic + u" \r\nStatus Código: "_s + QString::number(cStat) + u" \r\nStatus Descrição: "_s + xMotivo +
           u" \r\nUF: "_s + CodigoParaUF(cUF) + u" \r\nRecebimento: "_s + FormatarDataHora(dhRecbto) + u" \r\n"_s;
}
