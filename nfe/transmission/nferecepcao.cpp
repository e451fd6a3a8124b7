/*
 * Sends a batch of signed notes for authorisation and reads the answer in one of two ways. An
 * asynchronous answer brings a receipt number with status 103; a synchronous one can carry a
 * note's protocol, which is copied to the note and joined to its XML. LeituraAssincrona decides
 * the way for both TratarResposta and GerarMsgLog, so the log shows the fields that were actually
 * read.
 */
#include "nfe/transmission/nferecepcao.h"

#include "nfe/model/dfexception.h"
#include "nfe/model/nfe.h"
#include "nfe/model/retconssitnfe.h"
#include "nfe/model/retenvnfe.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// This is 500 x 1024, compared with the text as it is sent: for a compressed batch, its base64
// form.
constexpr qsizetype TamanhoMaximoLote = 512000;

}  // namespace

TNFeRecepcao::TNFeRecepcao(TZEDuNFe& dono, TNotasFiscais& notas)
    : TNFeLoteWebService(dono, notas, TLayOutNFe::lyNfeAutorizacao, TLayOutNFe::lyNfeRecepcao) {
    TNFeRecepcao::Clear();
}

TNFeRecepcao::~TNFeRecepcao() = default;

void TNFeRecepcao::Clear() {
    TNFeLoteWebService::Clear();
    StatusChamada = TStatusNFe::stRecepcao;
    LayoutServico = TLayOutNFe::lyNfeRecepcao;
    SufixoEnvio = u"env-lot"_s;
    SufixoResposta = u"rec"_s;
    LimparIdentificacao(ConfigNFe.WebServices());
    nRec.clear();
    chNFe.clear();
    tMed = 0;
    dhRecbto = {};
    // Both result objects are replaced, not emptied, so references taken from the former ones end
    // here.
    RetornoAssincrono = std::make_unique<TretEnvNFe>();
    RetornoSincrono = std::make_unique<TRetConsSitNFe>();
    envioIniciado_ = false;
}

void TNFeRecepcao::DefinirServicoEAction() {
    DefinirServico(u"NfeRecepcao2"_s, u"NfeAutorizacao"_s, u"NFeAutorizacao4"_s, u"nfeAutorizacaoLote"_s);
    if (EnvioCompactado) {
        // Added to the action that DefinirServico has just set: a 4.00 action ending in
        // nfeAutorizacaoLote then ends in nfeAutorizacaoLoteZIP, and an older NfeAutorizacao
        // becomes NfeAutorizacaoLoteZip.
        if (UsaAutorizacao()) AcaoSoap += VersaoDFLote < TdfVersaoDF::ve400 ? u"LoteZip"_s : u"ZIP"_s;
        ElementoCorpo = u"nfeDadosMsgZip"_s;
    } else {
        // Set back explicitly, because the same object may have sent a compressed batch before.
        ElementoCorpo = u"nfeDadosMsg"_s;
    }
}

void TNFeRecepcao::DefinirDadosMsg() {
    // The indSinc element is left out only when the reception service is used, the configured
    // model is not NFC-e and the version is below 3.10.
    const bool comIndSinc =
        UsaAutorizacao() || ConfigNFe.Geral().ModeloDF() == TdfModeloDF::moNFCe || VersaoDFLote >= TdfVersaoDF::ve310;
    QString notas;
    for (int i = 0; i < Notas.Count(); ++i) {
        const QString assinado = Notas[i].GetXMLAssinado();
        const qsizetype inicio = assinado.indexOf(u"<NFe"_s);
        const qsizetype fim = assinado.indexOf(u"</NFe>"_s, inicio);
        // The 6 is the length of "</NFe>": with inicio 38 and fim 5000, 4968 characters are taken,
        // up to and including the closing tag. Whatever surrounds the note, such as an XML
        // declaration, stays out, and the signed text is copied unchanged because altering it
        // would break the signature.
        notas += assinado.mid(inicio, fim + 6 - inicio);
    }
    DadosEnvio = u"<enviNFe xmlns=\""_s + ZEDuNFe.GetNameSpaceURI() + u"\" versao=\""_s + VersaoDados + u"\">"_s +
                 u"<idLote>"_s + idLote + u"</idLote>"_s +
                 (comIndSinc ? u"<indSinc>"_s + (EnvioSincrono ? u"1"_s : u"0"_s) + u"</indSinc>"_s : QString()) +
                 notas + u"</enviNFe>"_s;
    // Gzip gives raw bytes, which XML text cannot hold, hence the base64. The size check comes
    // after this step.
    if (EnvioCompactado) DadosEnvio = encodeBase64(gzipCompress(DadosEnvio.toUtf8()));
    if (DadosEnvio.size() > TamanhoMaximoLote)
        GerarException(u"Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: "_s +
                       QString::number(DadosEnvio.size() / 1024) + u" Kbytes"_s);
    // A receipt of an earlier batch must not pass for this one's.
    nRec.clear();
}

void TNFeRecepcao::EnviarDados() {
    // Set before the base call, so the mark stays even when sending raises.
    envioIniciado_ = true;
    TNFeLoteWebService::EnviarDados();
}

// Asking for a synchronous send is not enough: with NF-e as the configured model, a 2.00 batch is
// still read as asynchronous, while a 3.10 one is read as synchronous.
bool TNFeRecepcao::LeituraAssincrona() const {
    return !EnvioSincrono || (ConfigNFe.Geral().ModeloDF() == TdfModeloDF::moNFe && VersaoDFLote < TdfVersaoDF::ve310);
}

bool TNFeRecepcao::TratarResposta() {
    RespostaXML =
        ExtrairResultado({u"nfeAutorizacaoLoteResult"_s, u"nfeAutorizacaoResult"_s, u"nfeAutorizacaoLoteZipResult"_s,
                          u"nfeResultMsg"_s, u"nfeResultMsgZip"_s, u"nfeRecepcaoLote2Result"_s});
    VerificarRetornoWS();
    if (!LeituraAssincrona()) return TratarRespostaSincrona();

    TretEnvNFe& resposta = *RetornoAssincrono;
    resposta.Leitor.Arquivo = RespostaXML;
    if (!resposta.LerXml()) throw EZEDuDFeException(resposta.MensagemErro);
    CopiarIdentificacao(resposta);
    dhRecbto = resposta.infRec.dhRecbto;
    tMed = resposta.infRec.tMed;
    nRec = resposta.infRec.nRec;
    MensagemRetorno = xMotivo;
    // Success here means only that the batch was taken in (103); it says nothing yet about the
    // notes.
    return cStat == 103;
}

// The answer's element is renamed so that TRetConsSitNFe, the reader for a status query, can read
// it. The replacement covers opening and closing tags alike, in upper or lower case.
bool TNFeRecepcao::TratarRespostaSincrona() {
    static const QRegularExpression retEnvi(u"retEnviNFe"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression retConsReci(u"retConsReciNFe"_s, QRegularExpression::CaseInsensitiveOption);
    QString texto = RespostaXML;
    if (texto.contains(retEnvi)) texto.replace(retEnvi, u"retConsSitNFe"_s);
    else if (texto.contains(retConsReci)) texto.replace(retConsReci, u"retConsSitNFe"_s);

    TRetConsSitNFe& resposta = *RetornoSincrono;
    resposta.Leitor.Arquivo = texto;
    if (!resposta.LerXml()) throw EZEDuDFeException(resposta.MensagemErro);
    CopiarIdentificacao(resposta);
    nRec = resposta.nRec;
    // Chosen after nRec has been read, because the suffix tells answers with a receipt from those
    // without.
    SufixoResposta = GetRecibo().isEmpty() ? u"pro-lot"_s : u"pro-rec"_s;
    const TProcNFe& protocolo = resposta.protNFe;
    chNFe = protocolo.chNFe;
    // The note's own status and reason, when the answer carries its protocol.
    if (protocolo.cStat > 0) cStat = protocolo.cStat;
    if (!protocolo.xMotivo.isEmpty()) xMotivo = protocolo.xMotivo;
    MensagemRetorno = xMotivo;

    // The batch's status is taken from resposta, since cStat may hold the note's by now: 104 for
    // the batch and 100 for its note leave cStat at 100.
    if (resposta.cStat == 103 && !GetRecibo().isEmpty()) return true;
    // A batch processed in full still gives false when its note's status is not one that
    // StatusProcessado accepts.
    if (resposta.cStat != 104 || !TZEDuNFe::StatusProcessado(protocolo.cStat)) return false;

    NotaFiscal* nota = NotaDaChave(chNFe);
    // The protocol is valid but its note is not in Notas: there is nothing to attach it to, and
    // the call still counts as a success.
    if (!nota) return true;
    if (DigestDiverge(*nota, protocolo.digVal))
        GerarException(u"DigestValue do documento "_s + nota->NumID() + u" não confere."_s);
    // A reference, so the lines below change the note itself. Environment and application version
    // come from the batch's answer, the rest from the protocol. They are filled in before
    // AnexarProcessado, which asks the note whether it is processed before saving.
    TProcNFe& proc = nota->NFe().procNFe;
    proc.cStat = protocolo.cStat;
    proc.tpAmb = resposta.tpAmb;
    proc.verAplic = resposta.verAplic;
    proc.chNFe = protocolo.chNFe;
    proc.dhRecbto = protocolo.dhRecbto;
    proc.nProt = protocolo.nProt;
    proc.digVal = protocolo.digVal;
    proc.xMotivo = protocolo.xMotivo;
    AnexarProcessado(*nota, resposta.XMLprotNFe);
    return true;
}

QString TNFeRecepcao::GerarMsgLog() const {
    if (LeituraAssincrona())
        return u"Versão Layout: "_s + versao + u" \r\nAmbiente: "_s + TpAmbToStr(tpAmb) +
               u" \r\nVersão Aplicativo: "_s + verAplic + u" \r\nStatus Código: "_s + QString::number(cStat) +
               u" \r\nStatus Descrição: "_s + xMotivo + u" \r\nUF: "_s + CodigoParaUF(cUF) + u" \r\nRecibo: "_s + nRec +
               u" \r\nRecebimento: "_s + FormatarDataHora(dhRecbto) + u" \r\nTempo Médio: "_s + QString::number(tMed) +
               u" \r\n"_s;
    // The reception time comes from RetornoSincrono, because the synchronous reading does not fill
    // this object's own dhRecbto.
    return u"Versão Layout: "_s + versao + u" \r\nAmbiente: "_s + TpAmbToStr(tpAmb) + u" \r\nVersão Aplicativo: "_s +
           verAplic + u" \r\nStatus Código: "_s + QString::number(cStat) + u" \r\nStatus Descrição: "_s + xMotivo +
           u" \r\nUF: "_s + CodigoParaUF(cUF) + u" \r\ndhRecbto: "_s +
           RetornoSincrono->dhRecbto.toString(u"dd/MM/yyyy HH:mm:ss"_s) + u" \r\nchNFe: "_s + chNFe + u" \r\n"_s;
}

// A receipt names the files only for a synchronous send that has one; otherwise the batch number
// does.
QString TNFeRecepcao::GerarPrefixoArquivo() const {
    return !EnvioSincrono || GetRecibo().isEmpty() ? GetLote() : GetRecibo();
}
