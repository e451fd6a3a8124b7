/*
 * Sends a batch of events and gives each event its own answer. The first event decides the
 * environment, service and folder for the whole batch. DefinirDadosMsg generates the batch from
 * copies, signs the events one at a time, joins them again and validates the result before the
 * generated Ids go back to the caller's events. TratarResposta then pairs answers with events and,
 * for accepted ones, builds the processed document from the signed text still held in DadosEnvio.
 * That text and the order of the events must therefore stay unchanged between sending and reading
 * the answer.
 */
#include "nfe/transmission/nfeenvevento.h"

#include "nfe/model/dfexception.h"
#include "nfe/model/eventonfe.h"
#include "nfe/model/leitor.h"
#include "nfe/model/reteventonfe.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const QString FimEvento = u"</evento>"_s;

// The detail schema of an event type; schErro for a type with none.
TSchemaNFe SchemaDoEvento(TdfTpEvento tipo) {
    using E = TdfTpEvento;
    // A type listed here needs its fields in CopiarDetalhe as well. The schErro of an unlisted
    // type makes DefinirDadosMsg refuse the whole batch.
    switch (tipo) {
    case E::teCCe:
        return TSchemaNFe::schEnvCCe;
    case E::teCancelamento:
        return TSchemaNFe::schcancNFe;
    case E::teManifDestConfirmacao:
        return TSchemaNFe::schManifDestConfirmacao;
    case E::teManifDestCiencia:
        return TSchemaNFe::schManifDestCiencia;
    case E::teManifDestDesconhecimento:
        return TSchemaNFe::schManifDestDesconhecimento;
    case E::teManifDestOperNaoRealizada:
        return TSchemaNFe::schManifDestOperNaoRealizada;
    case E::teEPECNFe:
        return TSchemaNFe::schEnvEPEC;
    case E::tePedProrrog1:
        return TSchemaNFe::schPedProrrog1;
    case E::tePedProrrog2:
        return TSchemaNFe::schPedProrrog2;
    case E::teCanPedProrrog1:
        return TSchemaNFe::schCanPedProrrog1;
    case E::teCanPedProrrog2:
        return TSchemaNFe::schCanPedProrrog2;
    case E::teCancelamentoPorSubstituicao:
        return TSchemaNFe::schCancSubst;
    default:
        return TSchemaNFe::schErro;
    }
}

// Only the detail fields the type sends; an empty condition of use of a
// correction letter becomes the fixed text.
void CopiarDetalhe(TdfTpEvento tipo, const TDetEvento& de, TDetEvento& para) {
    using E = TdfTpEvento;
    switch (tipo) {
    case E::teCCe:
        para.xCorrecao = de.xCorrecao;
        para.SetxCondUso(de.xCondUso());
        break;
    case E::teCancelamento:
        para.nProt = de.nProt;
        para.xJust = de.xJust;
        break;
    case E::teManifDestOperNaoRealizada:
        para.xJust = de.xJust;
        break;
    case E::teEPECNFe:
        para.cOrgaoAutor = de.cOrgaoAutor;
        para.tpAutor = de.tpAutor;
        para.verAplic = de.verAplic;
        para.dhEmi = de.dhEmi;
        para.tpNF = de.tpNF;
        para.IE = de.IE;
        para.dest = de.dest;
        para.vNF = de.vNF;
        para.vICMS = de.vICMS;
        para.vST = de.vST;
        break;
    case E::tePedProrrog1:
    case E::tePedProrrog2:
        para.nProt = de.nProt;
        // The items are appended, which relies on the target detail being a new one with an empty
        // list.
        for (qsizetype i = 0; i < de.itemPedido.Count(); ++i) {
            TitemPedidoCollectionItem& item = para.itemPedido.New();
            item.numItem = de.itemPedido.GetItem(i).numItem;
            item.qtdeItem = de.itemPedido.GetItem(i).qtdeItem;
        }
        break;
    case E::teCanPedProrrog1:
    case E::teCanPedProrrog2:
        para.idPedidoCancelado = de.idPedidoCancelado;
        para.nProt = de.nProt;
        break;
    case E::teCancelamentoPorSubstituicao:
        para.cOrgaoAutor = de.cOrgaoAutor;
        para.tpAutor = de.tpAutor;
        para.verAplic = de.verAplic;
        para.nProt = de.nProt;
        para.xJust = de.xJust;
        para.chNFeRef = de.chNFeRef;
        break;
    // Types such as confirmation and awareness of the operation land here and take over no detail
    // field.
    default:
        break;
    }
}

// The events go to the national environment unless the state registers them.
bool EventoDaUF(TdfTpEvento tipo) {
    using E = TdfTpEvento;
    switch (tipo) {
    case E::teCCe:
    case E::teCancelamento:
    case E::tePedProrrog1:
    case E::tePedProrrog2:
    case E::teCanPedProrrog1:
    case E::teCanPedProrrog2:
    case E::teCancelamentoPorSubstituicao:
        return true;
    // The EPEC falls here too, and so goes to the national environment, but DefinirURL tests its
    // São Paulo NFC-e exception before asking.
    default:
        return false;
    }
}

// Each element from "<evento " up to and including its "</evento>".
QStringList CortarEventos(const QString& corpo) {
    QStringList eventos;
    // The space after the name keeps longer element names that begin the same way from matching.
    qsizetype inicio = corpo.indexOf(u"<evento "_s);
    while (inicio >= 0) {
        const qsizetype fim = corpo.indexOf(FimEvento, inicio);
        // An opening without its closing tag ends the search, and the piece is left out.
        if (fim < 0) break;
        // For "<evento a></evento>" inicio is 0 and fim is 10; with the 9 characters of the
        // closing tag the piece is 19 long.
        eventos << corpo.mid(inicio, fim + FimEvento.size() - inicio);
        inicio = corpo.indexOf(u"<evento "_s, fim);
    }
    return eventos;
}

// The content of the detEvento element of one event.
QString ConteudoDetalhe(const QString& evento) {
    // Searched without ">", because the opening tag carries attributes; the content starts after
    // the first ">" that follows.
    const qsizetype abertura = evento.indexOf(u"<detEvento"_s);
    if (abertura < 0) return {};
    const qsizetype inicio = evento.indexOf(u'>', abertura) + 1;
    const qsizetype fim = evento.indexOf(u"</detEvento>"_s, inicio);
    return fim < 0 ? QString() : evento.mid(inicio, fim - inicio);
}

// Removes a leading XML declaration, returning it.
QString RetirarDeclaracao(QString& xml) {
    if (!xml.startsWith(u"<?xml"_s)) return {};
    // The 2 takes in the "?>" itself. The caller's text is shortened in place.
    const qsizetype fim = xml.indexOf(u"?>"_s) + 2;
    const QString declaracao = xml.left(fim);
    xml.remove(0, fim);
    return declaracao;
}

// The item counts from 1, as MontarProcessado passes it.
QString Elemento(const QString& xml, const QString& tag, qsizetype item) {
    TLeitor leitor;
    leitor.Arquivo = xml;
    return leitor.ExtrairGrupo(0, tag, {}, int(item));
}

}  // namespace

TNFeEnvEvento::TNFeEnvEvento(TZEDuNFe& dono, TEventoNFe& eventos) : TNFeWebService(dono), Eventos(eventos) {
    TNFeEnvEvento::Clear();
}

// Defined here, where the type held by retEnvEvento is complete.
TNFeEnvEvento::~TNFeEnvEvento() = default;

// The caller's event list is not emptied. The answer object is replaced, so references into the
// former one end here.
void TNFeEnvEvento::Clear() {
    TNFeWebService::Clear();
    StatusChamada = TStatusNFe::stEvento;
    LayoutServico = TLayOutNFe::lyRecepcaoEvento;
    SufixoEnvio = u"ped-eve"_s;
    SufixoResposta = u"eve"_s;
    cStat = 0;
    xMotivo.clear();
    CNPJ.clear();
    tpAmb = ConfigNFe.WebServices().Ambiente;
    retEnvEvento = std::make_unique<TRetEventoNFe>();
}

// The type of the first event picks the folder, also for the files of the other events in the
// batch; an empty list uses the unmapped type.
QString TNFeEnvEvento::GetXMLPathEvento(const QString& cnpj) const {
    const TdfTpEvento tipo =
        Eventos.Evento.Count() > 0 ? Eventos.Evento.GetItem(0).InfEvento.tpEvento : TdfTpEvento::teNaoMapeado;
    return ConfigNFe.Arquivos().GetPathEvento(tipo, cnpj, {});
}

void TNFeEnvEvento::DefinirURL() {
    // Must come before the first event is read, which the rest of the method depends on.
    if (Eventos.Evento.Count() == 0) GerarException(u"ERRO: Nenhum Evento adicionado ao Lote"_s);
    const TInfEvento& primeiro = Eventos.Evento.GetItem(0).InfEvento;
    // Reset on each call, since an earlier batch may have left the EPEC or the national layout
    // here.
    LayoutServico = TLayOutNFe::lyRecepcaoEvento;
    double versao = VersaoDFToDbl(ConfigNFe.Geral().VersaoDF);
    CNPJ = primeiro.CNPJ;
    tpAmb = primeiro.tpAmb;

    const QString chave = digitsOnly(primeiro.chNFe);
    // In the access key the first two digits are the state and the 21st and 22nd the model. A key
    // starting with 35 and having 65 at index 20 gives the "NFCe" services of São Paulo.
    const QString modelo = chave.mid(20, 2) == u"65"_s ? u"NFCe"_s : u"NFe"_s;
    QString uf = ZEDuNFe.SecaoServicos(CodigoParaUF(chave.left(2).toInt()));
    // The one EPEC that stays with the state: NFC-e configured for São Paulo (35). It gets its own
    // layout and keeps the uf taken from the key.
    if (primeiro.tpEvento == TdfTpEvento::teEPECNFe && ConfigNFe.WebServices().UFCodigo() == 35 &&
        ConfigNFe.Geral().ModeloDF() == TdfModeloDF::moNFCe) {
        LayoutServico = TLayOutNFe::lyEventoEPEC;
    } else if (!EventoDaUF(primeiro.tpEvento)) {
        LayoutServico = TLayOutNFe::lyEventoAN;
        uf = u"AN"_s;
    }

    // Emptied before the lookup, so that DefinirServicoEAction can tell a name that was not found
    // from one left by an earlier call.
    VersaoDados.clear();
    URLServico.clear();
    NamespaceServico.clear();
    AcaoSoap.clear();
    ZEDuNFe.LerServicoDeParams(modelo, uf, tpAmb, LayOutToServico(LayoutServico), versao, URLServico, NamespaceServico,
                               AcaoSoap);
    VersaoDados = QString::number(versao, 'f', 2);
}

void TNFeEnvEvento::DefinirServicoEAction() {
    // Below 4.00 the looked-up names are replaced and action and namespace are equal. From 4.00
    // on, only empty names are filled, the namespace first because the action is built on it.
    if (ConfigNFe.Geral().VersaoDF < TdfVersaoDF::ve400) {
        NamespaceServico = NamespaceWSDL() + u"RecepcaoEvento"_s;
        AcaoSoap = NamespaceServico;
        return;
    }
    if (NamespaceServico.isEmpty()) NamespaceServico = NamespaceWSDL() + u"NFeRecepcaoEvento4"_s;
    if (AcaoSoap.isEmpty()) AcaoSoap = NamespaceServico + u"/nfeRecepcaoEvento"_s;
}

// Works on copies, so the caller's events receive nothing until every validation has passed. Needs
// tpAmb and VersaoDados from DefinirURL.
void TNFeEnvEvento::DefinirDadosMsg() {
    TEventoNFe envio;
    envio.idLote = idLote;
    QList<TSchemaNFe> schemas;
    for (qsizetype i = 0; i < Eventos.Evento.Count(); ++i) {
        const TInfEvento& origem = Eventos.Evento.GetItem(i).InfEvento;
        TInfEvento& copia = envio.Evento.New().InfEvento;
        // The first event's environment is used for the whole batch, whatever the others have set.
        copia.tpAmb = tpAmb;
        copia.CNPJ = origem.CNPJ;
        copia.cOrgao = origem.GetcOrgao();
        copia.chNFe = origem.chNFe;
        copia.dhEvento = origem.dhEvento;
        copia.tpEvento = origem.tpEvento;
        copia.nSeqEvento = origem.nSeqEvento;
        copia.verEvento = origem.verEvento;
        CopiarDetalhe(origem.tpEvento, origem.detEvento, copia.detEvento);
        // Kept in step with the events: schemas[i] is later used for the i-th piece cut from the
        // generated XML.
        schemas << SchemaDoEvento(origem.tpEvento);
    }
    envio.Versao = VersaoDados;
    AjustarOpcoes(envio.Gerador.Opcoes);
    envio.GerarXml();

    const QString gerado = envio.Gerador.ArquivoFormatoXML;
    // The generated text is split into the envelope's opening, the events, and the closing tag
    // that is added again after signing.
    const qsizetype inicioEventos = gerado.indexOf(u"<evento "_s);
    const QString cabecalho = gerado.left(inicioEventos);
    const QString corpo = gerado.mid(inicioEventos, gerado.lastIndexOf(u"</envEvento>"_s) - inicioEventos);
    const QStringList eventos = CortarEventos(corpo);

    QString declaracao;
    QString assinados;
    for (const QString& evento : eventos) {
        AssinarXML(evento, u"evento"_s, u"infEvento"_s, u"Falha ao assinar o Envio de Evento "_s);
        // The signing leaves its result in DadosEnvio, so it has to be taken out before the next
        // event overwrites it.
        QString assinado = DadosEnvio;
        // A signed piece may start with an XML declaration, which is not allowed in the middle of
        // a document. It is cut from each piece, and the first one found opens the joined batch.
        const QString propria = RetirarDeclaracao(assinado);
        if (declaracao.isEmpty()) declaracao = propria;
        assinados += assinado;
    }
    // This is the text that is sent and from which MontarProcessado later takes the signed groups.
    DadosEnvio = declaracao + cabecalho + assinados + u"</envEvento>"_s;

    const double versao = VersaoDados.toDouble();
    // One event of a type without schema rejects the batch, even if the batch schema accepts it.
    // The fixed message is used just when the validator gave none.
    const bool tipoSemSchema = schemas.contains(TSchemaNFe::schErro);
    const bool valido =
        ZEDuNFe.SSL().Validar(DadosEnvio, ZEDuNFe.ArquivoSchemaServico(LayoutServico, versao), MensagemRetorno);
    if (!valido || tipoSemSchema) {
        if (tipoSemSchema && MensagemRetorno.isEmpty()) MensagemRetorno = u"Schema do Evento não foi definido"_s;
        GerarException(u"Falha na validação da Mensagem do Evento: "_s + MensagemRetorno);
    }

    // Each detail against the schema of its own event's type.
    for (qsizetype i = 0; i < eventos.size(); ++i) {
        // The content is wrapped in a new detEvento with version and namespace so that it can be
        // validated as a document of its own. It comes from the unsigned pieces, which have the
        // same order as the schemas.
        const QString detalhe = u"<detEvento versao=\""_s + VersaoDados + u"\" xmlns=\""_s + ZEDuNFe.GetNameSpaceURI() +
                                u"\">"_s + ConteudoDetalhe(eventos[i]) + u"</detEvento>"_s;
        if (!ZEDuNFe.SSL().Validar(detalhe, ZEDuNFe.ArquivoSchemaEvento(schemas[i], versao), MensagemRetorno))
            GerarException(u"Falha na validação dos dados do Evento: "_s + MensagemRetorno);
    }

    // The copies got their Ids during generation. The caller's events need them because
    // TratarResposta names the saved files by them.
    for (qsizetype i = 0; i < Eventos.Evento.Count(); ++i)
        Eventos.Evento.GetItem(i).InfEvento.Id = envio.Evento.GetItem(i).InfEvento.Id;
}

bool TNFeEnvEvento::TratarResposta() {
    Eventos.idLote = idLote;
    RespostaXML = ExtrairResultado({u"nfeRecepcaoEventoResult"_s, u"nfeRecepcaoEventoNFResult"_s, u"nfeResultMsg"_s});
    VerificarRetornoWS();
    TRetEventoNFe& resposta = *retEnvEvento;
    resposta.Leitor.Arquivo = RespostaXML;
    // Raises before any event is touched, so an unreadable answer leaves the events' former
    // results in place.
    if (!resposta.LerXml()) throw EZEDuDFeException(resposta.MensagemErro);
    cStat = resposta.cStat;
    xMotivo = resposta.xMotivo;
    MensagemRetorno = xMotivo;
    tpAmb = resposta.tpAmb;
    // With any other batch status no event receives an answer. True means that the batch was
    // handled, not that each event was accepted; that is told by each event's own cStat.
    if (cStat != 128) return false;

    // Marks answers already given out, so that two events alike in key, type and sequence do not
    // share one.
    QList<bool> usadas(resposta.retEvento.Count(), false);
    for (qsizetype i = 0; i < Eventos.Evento.Count(); ++i) {
        const qsizetype j = RespostaDoEvento(i, usadas);
        // An event without a matching answer keeps the RetInfEvento it had.
        if (j < 0) continue;
        usadas[j] = true;
        TInfEventoCollectionItem& evento = Eventos.Evento.GetItem(i);
        TRetInfEvento& retorno = resposta.retEvento.GetItem(j).RetInfEvento;
        TRetInfEvento& doEvento = evento.RetInfEvento;
        doEvento.tpAmb = retorno.tpAmb;
        doEvento.nProt = retorno.nProt;
        doEvento.dhRegEvento = retorno.dhRegEvento;
        doEvento.cStat = retorno.cStat;
        doEvento.xMotivo = retorno.xMotivo;

        QString processado;
        // Just these three statuses produce a processed document; with any other, processado stays
        // empty and so does the XML stored below.
        if (retorno.cStat == 135 || retorno.cStat == 136 || retorno.cStat == 155) {
            processado = MontarProcessado(i, j);
            if (ConfigNFe.Arquivos().Salvar) {
                const QString pasta = GetXMLPathEvento(evento.InfEvento.CNPJ);
                // The letters of the Id are dropped, so one beginning "ID110111" gives a file name
                // beginning "110111".
                const QString nome = digitsOnly(evento.InfEvento.Id) + u"-procEventoNFe.xml"_s;
                ZEDuNFe.Gravar(nome, processado, pasta);
                retorno.NomeArquivo = QDir(pasta).filePath(nome);
                doEvento.NomeArquivo = retorno.NomeArquivo;
            }
        }
        // Has to follow MontarProcessado, which reads the answer's own XML from this same field.
        // From here on the field holds the processed document, or nothing for an event that was
        // not accepted.
        retorno.XML = processado;
        doEvento.XML = processado;
    }
    return true;
}

// Returns the first unused answer with the same key digits, or -1. For two events of one key and
// type with sequences 1 and 2 whose answers both leave the sequence out, the first takes answer 0
// and the second, finding it used, takes answer 1. An event with an empty key matches nothing.
qsizetype TNFeEnvEvento::RespostaDoEvento(qsizetype indice, const QList<bool>& usadas) const {
    const TInfEvento& evento = Eventos.Evento.GetItem(indice).InfEvento;
    const QString chave = digitsOnly(evento.chNFe);
    for (qsizetype j = 0; j < retEnvEvento->retEvento.Count(); ++j) {
        if (usadas[j]) continue;
        const TRetInfEvento& retorno = retEnvEvento->retEvento.GetItem(j).RetInfEvento;
        // An answer that leaves out the type or the sequence still matches on them.
        const bool mesmoTipo = retorno.tpEvento == evento.tpEvento || retorno.tpEvento == TdfTpEvento::teNaoMapeado;
        const bool mesmaSequencia = retorno.nSeqEvento == evento.nSeqEvento || retorno.nSeqEvento == 0;
        if (!chave.isEmpty() && digitsOnly(retorno.chNFe) == chave && mesmoTipo && mesmaSequencia) return j;
    }
    return -1;
}

// The two indexes differ when the authority answers in another order: indice finds the signed
// event in DadosEnvio, resposta its answer. The evento and Signature tags are written anew around
// the groups taken from the sent text.
QString TNFeEnvEvento::MontarProcessado(qsizetype indice, qsizetype resposta) const {
    // The version is always that of the ordinary event service, also when the batch went to the
    // national or the EPEC one.
    const QString versao = ZEDuNFe.VersaoDoServico(TLayOutNFe::lyRecepcaoEvento);
    // The position in the list counts from 0, the element extraction from 1: the first event is
    // item 1.
    const qsizetype item = indice + 1;
    return u"<procEventoNFe versao=\""_s + versao + u"\" xmlns=\""_s + ZEDuNFe.GetNameSpaceURI() + u"\">"_s +
           u"<evento versao=\""_s + versao + u"\">"_s + Elemento(DadosEnvio, u"infEvento"_s, item) +
           u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"_s + Elemento(DadosEnvio, u"SignedInfo"_s, item) +
           Elemento(DadosEnvio, u"SignatureValue"_s, item) + Elemento(DadosEnvio, u"KeyInfo"_s, item) +
           u"</Signature></evento>"_s + u"<retEvento versao=\""_s + versao + u"\">"_s +
           retEnvEvento->retEvento.GetItem(resposta).RetInfEvento.XML + u"</retEvento></procEventoNFe>"_s;
}

// Message and envelope have separate switches, so either can be saved without the other. Batch 7
// sent gives "7-ped-eve.xml" and "7-ped-eve-soap.xml". The folder uses the CNPJ that DefinirURL
// took from the first event.
void TNFeEnvEvento::Salvar(const QString& sufixo, const QString& xml, const QString& soap) {
    if (sufixo.isEmpty()) return;
    const QString pasta = GetXMLPathEvento(CNPJ);
    const QString prefixo = GerarPrefixoArquivo() + u'-' + sufixo;
    if (ConfigNFe.Geral().Salvar) ZEDuNFe.Gravar(prefixo + u".xml"_s, xml, pasta);
    if (ConfigNFe.WebServices().Salvar) ZEDuNFe.Gravar(prefixo + u"-soap.xml"_s, soap, pasta);
}

void TNFeEnvEvento::SalvarEnvio() { Salvar(SufixoEnvio, DadosEnvio, EnvelopeEnviado); }

void TNFeEnvEvento::SalvarResposta() { Salvar(SufixoResposta, RespostaXML, RespostaSoap); }

QString TNFeEnvEvento::GerarPrefixoArquivo() const { return QString::number(idLote); }

// Reads the answer object rather than the members, so before an answer it shows that object's
// initial values.
QString TNFeEnvEvento::GerarMsgLog() const {
    const TRetEventoNFe& resposta = *retEnvEvento;
    QString log = u"Versão Layout: "_s + resposta.versao + u" \r\nAmbiente: "_s + TpAmbToStr(resposta.tpAmb) +
                  u" \r\nVersão Aplicativo: "_s + resposta.verAplic + u" \r\nStatus Código: "_s +
                  QString::number(resposta.cStat) + u" \r\nStatus Descrição: "_s + resposta.xMotivo + u" \r\n"_s;
    // The registration date is that of the first answer alone, even when the batch has several.
    if (resposta.retEvento.Count() > 0)
        log +=
            u"Recebimento: "_s + FormatarDataHora(resposta.retEvento.GetItem(0).RetInfEvento.dhRegEvento) + u" \r\n"_s;
    return log;
}
