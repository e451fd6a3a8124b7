/*
 * Asks for the documents of interest to one company and stores those that come back. The base
 * class's Executar drives the steps: DefinirURL settles the address and the layout version, which
 * DefinirDadosMsg then needs for the request. TratarResposta reads the answer into retDistDFeInt
 * and passes its documents in turn to GuardarDocumento, which names, lists and writes them. Clear
 * replaces the answer object and empties the list, so results have to be taken before it runs.
 */
#include "nfe/transmission/distribuicaodfe.h"

#include "nfe/model/dfexception.h"
#include "nfe/model/distdfeint.h"
#include "nfe/model/retdistdfeint.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/clock/shopclock.h"

using namespace Qt::StringLiterals;

namespace {

// The kinds that need the SalvarEvento setting besides Salvar to be written.
bool EhEvento(TSchemaDFe schema) {
    return schema == TSchemaDFe::schresEvento || schema == TSchemaDFe::schprocEventoNFe;
}

// The digits of the document's key before the fixed suffix. Keys come from
// outside: nothing but digits may reach a file name, and a key without any
// gives no name at all.
QString NomePelaChave(const QString& chave, const QString& prefixo, const QString& sufixoChave,
                      const QString& sufixoArquivo) {
    const QString digitosChave = digitsOnly(chave);
    if (digitosChave.isEmpty()) return {};
    // With prefix "110111", key "ID12/34", key suffix "01" and file suffix "-x.xml" the name is
    // "110111123401-x.xml".
    return digitsOnly(prefixo) + digitosChave + digitsOnly(sufixoChave) + sufixoArquivo;
}

// A summary of an event has its type before the key and its sequence after it, padded to two
// digits (3 gives "03"), so several events of one note get different names. Kinds not listed give
// an empty name, which keeps GuardarDocumento from saving them.
QString NomeDoDocumento(const TdocZipCollectionItem& item) {
    switch (item.schema) {
    case TSchemaDFe::schresNFe:
        return NomePelaChave(item.resDFe.chDFe, {}, {}, u"-resNFe.xml"_s);
    case TSchemaDFe::schresEvento:
        return NomePelaChave(item.resEvento.chDFe, TpEventoToStr(item.resEvento.tpEvento),
                             QString::number(item.resEvento.nSeqEvento).rightJustified(2, u'0'),
                             u"-resEventoNFe.xml"_s);
    case TSchemaDFe::schprocNFe:
        return NomePelaChave(item.resDFe.chDFe, {}, {}, u"-nfe.xml"_s);
    case TSchemaDFe::schprocEventoNFe:
        return NomePelaChave(item.procEvento.Id, {}, {}, u"-procEventoNFe.xml"_s);
    default:
        return {};
    }
}

}  // namespace

TDistribuicaoDFe::TDistribuicaoDFe(TZEDuNFe& dono) : TNFeWebService(dono) { TDistribuicaoDFe::Clear(); }

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

// The base class clears first, as the values below would otherwise be overwritten.
void TDistribuicaoDFe::Clear() {
    TNFeWebService::Clear();
    StatusChamada = TStatusNFe::stDistribuicao;
    LayoutServico = TLayOutNFe::lyDistribuicaoDFe;
    SufixoEnvio = u"con-dist-dfe"_s;
    SufixoResposta = u"dist-dfe"_s;
    ElementoCorpo = u"nfeDistDFeInteresse"_s;
    ElementoCabecalho.clear();
    // A new object for each answer keeps documents of the previous one out. Pointers and
    // references into the old one end here.
    retDistDFeInt = std::make_unique<TRetDistDFeInt>(u"NFe"_s);
    ArquivosGravados.clear();
}

void TDistribuicaoDFe::DefinirURL() {
    VersaoDados.clear();
    URLServico.clear();
    // The distribution lives only in the national environment.
    double versao = VersaoDFToDbl(ConfigNFe.Geral().VersaoDF);
    ZEDuNFe.LerServicoDeParams(ZEDuNFe.GetNomeModeloDFe(), u"AN"_s, ConfigNFe.WebServices().Ambiente,
                               LayOutToServico(LayoutServico), versao, URLServico);
    // Taken from `versao` after the lookup and written with two decimals and a point whatever the
    // locale: 1 becomes "1.00".
    VersaoDados = QString::number(versao, 'f', 2);
}

// The action is the namespace followed by the operation, so the namespace must be set first.
void TDistribuicaoDFe::DefinirServicoEAction() {
    NamespaceServico = NamespaceWSDL() + u"NFeDistribuicaoDFe"_s;
    AcaoSoap = NamespaceServico + u"/nfeDistDFeInteresse"_s;
}

// The two NSU values and the key are handed over together; which query results is left to
// TDistDFeInt. The generator options have to be set before GerarXml, which produces the text sent.
void TDistribuicaoDFe::DefinirDadosMsg() {
    TDistDFeInt pedido(VersaoDados, u"xmlns=\""_s + ZEDuNFe.GetNameSpaceURI() + u'"', u"nfeDadosMsg"_s, u"consChNFe"_s,
                       u"chNFe"_s, true);
    pedido.tpAmb = ConfigNFe.WebServices().Ambiente;
    pedido.cUFAutor = cUFAutor;
    pedido.CNPJCPF = CNPJCPF;
    pedido.ultNSU = ultNSU.trimmed();
    pedido.NSU = NSU.trimmed();
    pedido.chDFe = chNFe.trimmed();
    AjustarOpcoes(pedido.Gerador.Opcoes);
    pedido.GerarXml();
    DadosEnvio = pedido.Gerador.ArquivoFormatoXML;
}

bool TDistribuicaoDFe::TratarResposta() {
    RespostaXML = ExtrairResultado({u"nfeDistDFeInteresseResult"_s, u"nfeResultMsg"_s});
    VerificarRetornoWS();
    // One reading serves both the files and the caller: each document is
    // written exactly as unpacked, while the answer's own fields come out
    // with their entities replaced.
    TRetDistDFeInt& resposta = *retDistDFeInt;
    resposta.Leitor.Arquivo = RespostaXML;
    if (!resposta.LerXml()) throw EZEDuDFeException(u"Resposta sem o grupo retDistDFeInt"_s);
    // The documents are stored before the status is judged, so a status that makes the call return
    // false does not hold them back.
    for (qsizetype i = 0; i < resposta.docZip.Count(); ++i) GuardarDocumento(resposta.docZip.GetItem(i));
    MensagemRetorno = resposta.xMotivo;
    return resposta.cStat == 137 || resposta.cStat == 138;
}

// The name is cleared first so that a document without content or name does not leave the previous
// one's behind. It joins ArquivosGravados before the settings are consulted: with saving turned
// off the list still names the document, though no file is written.
void TDistribuicaoDFe::GuardarDocumento(const TdocZipCollectionItem& item) {
    NomeArquivoDoc.clear();
    if (item.XML.isEmpty()) return;
    NomeArquivoDoc = NomeDoDocumento(item);
    if (NomeArquivoDoc.isEmpty()) return;
    ArquivosGravados << NomeArquivoDoc;
    const TArquivosConfNFe& arquivos = ConfigNFe.Arquivos();
    if (!arquivos.Salvar || (EhEvento(item.schema) && !arquivos.SalvarEvento)) return;
    ZEDuNFe.Gravar(NomeArquivoDoc, item.XML, GerarPathDistribuicao(item));
}

// Files go by the current date unless EmissaoPathNFe asks for the document's own. Then the first
// valid date counts: the note's issue, the event summary's, the full event's. If none is valid,
// the invalid date is passed on.
QString TDistribuicaoDFe::GerarPathDistribuicao(const TdocZipCollectionItem& item) const {
    TArquivosConfNFe& arquivos = ConfigNFe.Arquivos();
    QDateTime data = shopNow();
    if (arquivos.EmissaoPathNFe) {
        data = item.resDFe.dhEmi;
        if (!data.isValid()) data = item.resEvento.dhEvento;
        if (!data.isValid()) data = item.procEvento.dhEvento;
    }
    switch (item.schema) {
    case TSchemaDFe::schresEvento:
        // The event type takes part in choosing an event's folder; notes use GetPathDownload,
        // which goes without it.
        return arquivos.GetPathDownloadEvento(item.resEvento.tpEvento, item.resDFe.xNome, item.resEvento.CNPJCPF, data);
    case TSchemaDFe::schprocEventoNFe:
        return arquivos.GetPathDownloadEvento(item.procEvento.tpEvento, item.resDFe.xNome, item.procEvento.CNPJ, data);
    case TSchemaDFe::schresNFe:
    case TSchemaDFe::schprocNFe:
        return arquivos.GetPathDownload(item.resDFe.xNome, item.resDFe.CNPJCPF, data);
    default:
        return {};
    }
}

// Reads the answer object, so it describes the last answer read since Clear.
QString TDistribuicaoDFe::GerarMsgLog() const {
    const TRetDistDFeInt& r = *retDistDFeInt;
    return u"Versão Layout: "_s + r.versao + u" \r\nAmbiente: "_s + TpAmbToStr(r.tpAmb) +
           u" \r\nVersão Aplicativo: "_s + r.verAplic + u" \r\nStatus Código: "_s + QString::number(r.cStat) +
           u" \r\nStatus Descrição: "_s + r.xMotivo + u" \r\nResposta: "_s + FormatarDataHora(r.dhResp) +
           u" \r\nÚltimo NSU: "_s + r.ultNSU + u" \r\nMáximo NSU: "_s + r.maxNSU + u" \r\n"_s;
}

// The text is the same for every failure; the exception's own message is not included.
QString TDistribuicaoDFe::GerarMsgErro(const std::exception&) const {
    return u"WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente."_s;
}
