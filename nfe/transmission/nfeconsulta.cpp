/*
 * Asks for the situation of one access key and carries the answer into the listed note that has
 * the same key. DefinirURL has to come first, since it takes state and environment for the call
 * and fixes VersaoDados, which the request message then uses. TratarResposta reads the answer,
 * lets LerSituacao settle which protocol, date and message count, and then updates the note,
 * builds the joined document and writes the files, in that order. Each of these steps reads what
 * the one before it left in the members or in the note. A key with no listed note still gets its
 * result, but changes no note.
 */
#include "nfe/transmission/nfeconsulta.h"

#include "nfe/model/conssitnfe.h"
#include "nfe/model/dfexception.h"
#include "nfe/model/eventcodes.h"
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/nfe.h"
#include "nfe/model/procnfe.h"
#include "nfe/model/retconssitnfe.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/declaracaoxml.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// Content of the first `tag` element of `xml`; empty when there is none.
QString conteudoElemento(const QString& xml, const QString& tag) {
    // The search is for "<" plus the tag without the closing bracket, so an opening tag with
    // attributes is found too.
    const qsizetype inicio = xml.indexOf(u'<' + tag);
    if (inicio < 0) return {};
    // With no ">" found, indexOf gives -1 and this becomes 0, which the test on the return line
    // turns into an empty result.
    const qsizetype conteudo = xml.indexOf(u'>', inicio) + 1;
    const qsizetype fim = xml.indexOf(u"</"_s + tag + u'>', conteudo);
    return conteudo <= 0 || fim < 0 ? QString() : xml.mid(conteudo, fim - conteudo);
}

bool ehCancelamento(TdfTpEvento tipo) {
    const QString codigo = TpEventoToStr(tipo);
    return codigo == u"110111"_s || codigo == u"110112"_s;  // cancellation, cancellation by substitution
}

}  // namespace

// Clear also creates the three answer holders, so the accessors that dereference them are valid
// from construction on.
TNFeConsulta::TNFeConsulta(TZEDuNFe& dono, TNotasFiscais& notas) : TNFeWebService(dono), Notas(notas) {
    TNFeConsulta::Clear();
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
TNFeConsulta::~TNFeConsulta() = default;

// The key is not touched, so it survives a Clear and the same query can be sent again. References
// taken earlier from protNFe(), retCancNFe() or procEventoNFe() dangle afterwards, as the objects
// behind them are replaced.
void TNFeConsulta::Clear() {
    TNFeWebService::Clear();
    StatusChamada = TStatusNFe::stConsulta;
    LayoutServico = TLayOutNFe::lyNfeConsultaProtocolo;
    SufixoEnvio = u"ped-sit"_s;
    SufixoResposta = u"sit"_s;
    LimparIdentificacao(ConfigNFe.WebServices());
    nProt.clear();
    XMLNFeDFe.clear();
    dhRecbto = {};
    protNFe_ = std::make_unique<TProcNFe>();
    retCancNFe_ = std::make_unique<TRetCancNFe>();
    procEventoNFe_ = std::make_unique<TRetEventoNFeCollection>();
}

void TNFeConsulta::SetNFeChave(const QString& chave) {
    const QString digitos = digitsOnly(chave);
    // Compared before the check, so setting the stored key again, with or without punctuation,
    // costs no validation.
    if (digitos == chave_) return;
    if (!ValidarChave(digitos)) GerarException(u"Chave \""_s + chave + u"\" inválida."_s);
    chave_ = digitos;
}

// Model and state come from the key itself, not from the configuration, so a note of another state
// is asked for at that state's service. The environment is that of the first listed note, or the
// configured one when the list is empty.
void TNFeConsulta::DefinirURL() {
    VersaoDados.clear();
    URLServico.clear();
    NamespaceServico.clear();
    AcaoSoap.clear();
    bool ok = false;
    const TdfModeloDF modelo = StrToModeloDF(ok, ExtrairModeloChaveAcesso(chave_));
    cUF = ExtrairUFChaveAcesso(chave_);
    double versaoServico = VersaoDFToDbl(ConfigNFe.Geral().VersaoDF);
    tpAmb = Notas.Count() == 0 ? ConfigNFe.WebServices().Ambiente : Notas[0].NFe().ide.tpAmb;
    ZEDuNFe.LerServicoDeParams(ModeloDFToPrefixo(modelo), ZEDuNFe.SecaoServicos(CodigoParaUF(cUF)), tpAmb,
                               LayOutToServico(LayoutServico), versaoServico, URLServico, NamespaceServico, AcaoSoap);
    // Formatted after the lookup, from the variable that was handed to it; 4.0 becomes "4.00".
    VersaoDados = QString::number(versaoServico, 'f', 2);
}

void TNFeConsulta::DefinirServicoEAction() {
    const TGeralConfNFe& geral = ConfigNFe.Geral();
    const QString n = NamespaceWSDL();
    // Below layout 4.00 the names are fixed here and replace whatever the lookup found. From 4.00
    // on, the looked-up names stand and only empty ones are filled in.
    if (geral.VersaoDF < TdfVersaoDF::ve400) {
        // State 29 has its own service name, but just for the NF-e model at 3.10 in normal
        // emission; one condition failing gives the common NfeConsulta2.
        const bool bahia = ConfigNFe.WebServices().UFCodigo() == 29 && geral.ModeloDF() == TdfModeloDF::moNFe &&
                           geral.VersaoDF == TdfVersaoDF::ve310 && geral.FormaEmissao == TdfTipoEmissao::teNormal;
        NamespaceServico = n + (bahia ? u"NfeConsulta"_s : u"NfeConsulta2"_s);
        AcaoSoap = NamespaceServico;
        return;
    }
    // The namespace has to be filled before the action, which is built from it.
    if (NamespaceServico.isEmpty()) NamespaceServico = n + u"NFeConsultaProtocolo4"_s;
    if (AcaoSoap.isEmpty()) AcaoSoap = NamespaceServico + u"/nfeConsultaNF"_s;
}

// Relies on the tpAmb and VersaoDados that DefinirURL has set.
void TNFeConsulta::DefinirDadosMsg() {
    TConsSitNFe pedido;
    pedido.tpAmb = tpAmb;
    pedido.chNFe = chave_;
    pedido.Versao = VersaoDados;
    AjustarOpcoes(pedido.Gerador.Opcoes);
    pedido.GerarXml();
    DadosEnvio = pedido.Gerador.ArquivoFormatoXML;
}

QString TNFeConsulta::GerarUFSoap() const { return u"<cUF>"_s + QString::number(cUF) + u"</cUF>"_s; }

QString TNFeConsulta::GerarPrefixoArquivo() const { return chave_.trimmed(); }

bool TNFeConsulta::TratarResposta() {
    RespostaXML = ExtrairResultado({u"NfeConsultaNF2Result"_s, u"NfeConsultaNFResult"_s, u"nfeResultMsg"_s});
    VerificarRetornoWS();
    TRetConsSitNFe resposta;
    resposta.Leitor.Arquivo = RespostaXML;
    if (!resposta.LerXml()) throw EZEDuDFeException(resposta.MensagemErro);
    // Has to precede the note's update: it sets the nProt and dhRecbto that AtualizarNota may copy
    // and the versao that MontarNFeDFe writes. It also moves the events out of the answer, so
    // later code finds them in procEventoNFe_.
    LerSituacao(resposta);
    const bool resultado = TZEDuNFe::StatusProcessado(resposta.cStat) || TZEDuNFe::StatusCancelado(resposta.cStat);

    NotaFiscal* nota = nullptr;
    for (int i = 0; i < Notas.Count() && !nota; ++i)
        if (Notas[i].NumID() == chave_) nota = &Notas[i];
    if (!nota) return resultado;

    const bool atualizada = AtualizarNota(*nota, resposta);
    // Runs after the update so that the joined document holds the note's new XML.
    MontarNFeDFe(*nota);
    // Nothing is written when the note's document stayed as it was, even if the query itself
    // succeeded.
    if (resultado && atualizada && ConfigNFe.Arquivos().Salvar) GravarArquivos(*nota);
    return resultado;
}

void TNFeConsulta::LerSituacao(TRetConsSitNFe& resposta) {
    CopiarIdentificacao(resposta);
    MensagemRetorno = xMotivo;
    bool cancelada = false;

    // A status above 0 tells that the answer carried the old-style cancellation group.
    if (resposta.retCancNFe.cStat > 0) {
        *retCancNFe_ = resposta.retCancNFe;
        cancelada = true;
        nProt = retCancNFe_->nProt;
        dhRecbto = retCancNFe_->dhRecbto;
        MensagemRetorno = resposta.xMotivo;
    }

    *protNFe_ = resposta.protNFe;

    // The answer object goes away with this call: its events become ours.
    if (resposta.procEventoNFe.Count() > 0) *procEventoNFe_ = std::move(resposta.procEventoNFe);
    // A cancellation event overrides the old-style group read above, and a later one overrides an
    // earlier one, so the last in the answer's order gives number, date and message. Other event
    // types are kept but decide nothing.
    for (qsizetype e = 0; e < procEventoNFe_->Count(); ++e) {
        const TRetInfEventoCollection& respostas = procEventoNFe_->GetItem(e).RetEventoNFe.retEvento;
        for (qsizetype r = 0; r < respostas.Count(); ++r) {
            const TRetInfEvento& registro = respostas.GetItem(r).RetInfEvento;
            if (!ehCancelamento(registro.tpEvento)) continue;
            cancelada = true;
            nProt = registro.nProt;
            dhRecbto = registro.dhRegEvento;
            MensagemRetorno = registro.xMotivo;
        }
    }

    // The authorisation counts just when no cancellation was found and it has a protocol number;
    // otherwise nProt and dhRecbto stay as they were.
    if (!cancelada && !protNFe_->nProt.isEmpty()) {
        nProt = protNFe_->nProt;
        dhRecbto = protNFe_->dhRecbto;
        MensagemRetorno = protNFe_->xMotivo;
    }
}

bool TNFeConsulta::AtualizarNota(NotaFiscal& nota, const TRetConsSitNFe& resposta) {
    const TGeralConfNFe& geral = ConfigNFe.Geral();
    const bool cancelada = TZEDuNFe::StatusCancelado(resposta.cStat);
    const TProcNFe& protocolo = resposta.protNFe;
    // A cancelled note keeps its authorisation unless the cancellation is to
    // replace it.
    bool atualizar = !resposta.XMLprotNFe.isEmpty() && (!cancelada || geral.AtualizarXMLCancelado);
    // Second chance for a cancelled note: when its authorisation protocol counts as processed, the
    // note is still refreshed with that authorisation.
    if (!atualizar && TZEDuNFe::StatusProcessado(protocolo.cStat)) atualizar = true;

    // Checked before the note is changed, so a mismatch raises and leaves it as it was. An empty
    // digest on either side skips the comparison.
    const QString& digestNota = nota.NFe().Signature.DigestValue;
    if (geral.ValidarDigest && !protocolo.digVal.isEmpty() && !digestNota.isEmpty() &&
        protocolo.digVal.compare(digestNota, Qt::CaseInsensitive) != 0)
        GerarException(u"DigestValue do documento "_s + nota.NumID() + u" não confere."_s);

    TProcNFe& proc = nota.NFe().procNFe;
    // Set even when nothing else is updated, so the note shows the answer's status. The
    // authorisation path below replaces it with the protocol's own status.
    proc.cStat = resposta.cStat;
    if (!atualizar) return false;

    // The cancellation takes the place of the authorisation: nProt and dhRecbto are the ones
    // LerSituacao chose, and the XML is regenerated from the model.
    if (cancelada && geral.AtualizarXMLCancelado) {
        proc.tpAmb = resposta.tpAmb;
        proc.verAplic = resposta.verAplic;
        proc.chNFe = resposta.chNFe;
        proc.xMotivo = resposta.xMotivo;
        proc.dhRecbto = dhRecbto;
        proc.nProt = nProt;
        nota.GerarXML();
        return true;
    }

    proc.tpAmb = protocolo.tpAmb;
    proc.verAplic = protocolo.verAplic;
    proc.chNFe = protocolo.chNFe;
    proc.dhRecbto = protocolo.dhRecbto;
    proc.nProt = protocolo.nProt;
    // Kept so that a document rebuilt from the model carries the same protocol.
    proc.digVal = protocolo.digVal;
    proc.cStat = protocolo.cStat;
    proc.xMotivo = protocolo.xMotivo;

    TProcNFe processado;
    // An XML declaration may only open a document, so the note's text goes into the processed
    // document without it.
    processado.DocumentoNFe = SemDeclaracao(nota.XMLNota());
    processado.DocumentoProt = resposta.XMLprotNFe;
    processado.Versao = protocolo.Versao.isEmpty() ? VersaoDados : protocolo.Versao;
    AjustarOpcoes(processado.Gerador.Opcoes);
    // A note with no XML yet keeps none rather than losing it to an empty document.
    if (processado.GerarXml()) nota.SetXMLNota(processado.Gerador.ArquivoFormatoXML);
    return true;
}

void TNFeConsulta::MontarNFeDFe(const NotaFiscal& nota) {
    // Cleared first, so that an answer without events leaves no joined document of an earlier
    // query to be saved.
    XMLNFeDFe.clear();
    const qsizetype inicioEventos = RespostaXML.indexOf(u"<procEventoNFe"_s);
    if (inicioEventos < 0) return;
    const qsizetype fimEventos = RespostaXML.indexOf(u"</retConsSitNFe"_s, inicioEventos);
    // The events run from the first procEventoNFe up to the closing retConsSitNFe; without that
    // closing tag the length -1 makes mid take the rest.
    const QString eventos = RespostaXML.mid(inicioEventos, fimEventos < 0 ? qsizetype(-1) : fimEventos - inicioEventos);
    const QString atributoVersao = u" versao=\""_s + versao + u"\">"_s;
    XMLNFeDFe = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe"_s + atributoVersao +
                conteudoElemento(nota.XMLNota(), u"nfeProc"_s) + u"</procNFe><procEventoNFe"_s + atributoVersao +
                eventos + u"</procEventoNFe></NFeDFe>"_s;
}

// A note whose known file still exists is rewritten in place. It is also saved under its
// calculated name, unless that is the file just written, which avoids writing it twice.
void TNFeConsulta::GravarArquivos(NotaFiscal& nota) {
    if (!XMLNFeDFe.isEmpty()) ZEDuNFe.Gravar(chave_ + u"-NFeDFe.xml"_s, XMLNFeDFe, nota.CalcularPathArquivo());
    QString regravado;
    if (!nota.NomeArquivo.isEmpty() && QFile::exists(nota.NomeArquivo)) {
        ZEDuNFe.Gravar(nota.NomeArquivo, nota.XMLNota());
        regravado = nota.NomeArquivo;
    }
    if (nota.CalcularNomeArquivoCompleto() != regravado) nota.GravarXML();
}

// Date and protocol may be a cancellation's, while the digest shown comes from the authorisation.
QString TNFeConsulta::GerarMsgLog() const {
    return u"Versão Layout: "_s + versao + u" \r\nIdentificador: "_s + chave_ + u" \r\nAmbiente: "_s +
           TpAmbToStr(tpAmb) + u" \r\nVersão Aplicativo: "_s + verAplic + u" \r\nStatus Código: "_s +
           QString::number(cStat) + u" \r\nStatus Descrição: "_s + xMotivo + u" \r\nUF: "_s + CodigoParaUF(cUF) +
           u" \r\nChave Acesso: "_s + chave_ + u" \r\nRecebimento: "_s + FormatarDataHora(dhRecbto) +
           u" \r\nProtocolo: "_s + nProt + u" \r\nDigest Value: "_s + protNFe_->digVal + u" \r\n"_s;
}
