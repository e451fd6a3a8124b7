/*
 * Carries out what happens to an invoice after its emission: cancellation, query, correction
 * letter and voiding of unused numbers. Each public action first has the emission load the company
 * and document, then fills an event or request in the shared component, sends it, and writes to
 * the database only after an accepted answer. The component keeps the last event and its answer,
 * which the following step reads, so sending and recording must not be separated by another event.
 * A note that never reached the authority skips the sending, and CancelamentoLocal alone cancels
 * it in one transaction.
 */
#include "nfe/screens/eventosnfe.h"

#include "app/receivedmoney.h"
#include "nfe/model/eventonfe.h"
#include "nfe/model/generalcodes.h"
#include "nfe/model/nfe.h"
#include "nfe/model/reteventonfe.h"
#include "nfe/screens/acoesdocumento.h"
#include "nfe/screens/arquivonfe.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/nfedocumento.h"
#include "nfe/screens/nfeemail.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/screens/reabrepedido.h"
#include "nfe/screens/salvanota.h"
#include "nfe/screens/sonumeros.h"
#include "nfe/screens/vendafaturada.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/nfeconsulta.h"
#include "nfe/transmission/nfeenvevento.h"
#include "nfe/transmission/nfeinutilizacao.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/webservicesnfe.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/mail/mailmessage.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/waitcursor.h"

#include <QFileInfo>
#include <stdexcept>

using namespace Qt::StringLiterals;

const QString CondicaoDeUsoCCe =
    u"A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 "
    "e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I -  as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III -  a data de emissao ou de saida."_s;

namespace {

const QString FaltaConfiguracaoEvento = u"Falta configuração da nota fiscal eletrônica!"_s;
const QString NaoCancelada = u"Esta nota não foi cancelada"_s;
// Filled with the answer's code, its reason and the protocol, in this order.
const QString CanceladaNoSefaz = u"Cancelamento registrado pelo SEFAZ: %1 - %2\r\nProtocolo: %3"_s;
// The error's own text is appended, hence the blank line at the end.
const QString SituacaoDesconhecida =
    u"Não foi possível consultar esta nota no SEFAZ, e ela pode ter sido autorizada: nada foi cancelado.\r\n\r\n"_s;
const QString PerguntaReemissao =
    u"Esta venda tem dinheiro recebido:\r\n%1\r\n\r\nEsse dinheiro fica com a venda: só a nota é cancelada, para "
    "ser emitida de novo, e a venda, com o que foi recebido, as parcelas e o estoque, passa para um novo "
    "documento.\r\n\r\nDeseja cancelar a nota para emiti-la de novo?"_s;
const QString VendaReemitida =
    u"A venda passou para o documento %1: traga-o com \"Procurar\" na tela de Notas Fiscais para emitir a nota de "
    "novo."_s;

// Queries that receive this map must name their parameters :emp and :orca.
Params chaveDe(int empresa, int orcamento) { return {{u"emp"_s, empresa}, {u"orca"_s, orcamento}}; }

DocumentRow documento(Connection& db, int empresa, int orcamento) {
    return DocumentRow::first(db, u"select * from orcamento where emp_codigo = :emp and orc_numero = :orca"_s,
                              chaveDe(empresa, orcamento));
}

// Read again at each use rather than kept, since a query to the authority may have stored a
// protocol in the row meanwhile.
DocumentRow linhaDoEvento(Connection& db, int empresa, int orcamento) {
    return DocumentRow::first(db, u"select * from nfe where emp_codigo = :emp and orc_numero = :orca"_s,
                              chaveDe(empresa, orcamento));
}

// The message travels as UTF-8. Being marked as not returning, it lets the code after a failed
// test count on the condition.
[[noreturn]] void falha(const QString& mensagem) { throw std::runtime_error(mensagem.toStdString()); }

// The first answer item of the last event batch.
const TRetInfEvento* primeiroRetorno(TZEDuNFe& componente) {
    // Null when the batch came back without an answer for its item; the senders below then fall
    // back on the batch's own code and reason.
    const TRetEventoNFe& resposta = *componente.WebServices().EnvEvento().retEnvEvento;
    return resposta.retEvento.Count() > 0 ? &resposta.retEvento.GetItem(0).RetInfEvento : nullptr;
}

// Surrounding spaces are accepted, anything else that is not a whole number throws, so a bad entry
// stops the voiding before it is sent.
int numero(const QString& texto) {
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok) falha(u"'%1' não é um valor inteiro válido"_s.arg(texto));
    return valor;
}

}  // namespace

const QString SituacaoCancelada = u"X"_s;

// Takes one of two ways. For a re-issue, the sale passes to a copy and only the note is cancelled;
// otherwise the receivables and instalments go and the stock may come back. Both then date the
// cancellation, and it is all one transaction. False means the document does not exist and nothing
// was changed.
bool CancelamentoLocal(Connection& db, int empresa, int orcamento, const Cancelamento& c) {
    const Params chave = chaveDe(empresa, orcamento);
    TransactionGuard transacao(db);
    const DocumentRow doc = documento(db, empresa, orcamento);
    if (!doc.found()) return false;
    // An earlier cancel date means that the sale and its stock were already dealt with. A repeated
    // run then neither copies the sale nor returns the stock a second time.
    const bool primeiraVez = !doc.date(u"ORC_DATACANCEL"_s).isValid();
    // Stays null unless a copy is made; the coalesce in the update then preserves a number stored
    // by an earlier cancellation.
    QVariant reemissao;
    if (c.reemitir && primeiraVez) {
        reemissao = PassaVendaParaCopia(db, empresa, orcamento, c.agora);
        // The sale passes free to be invoiced again: no receivable names the cancelled note.
        RecebiveisSemANota(db, empresa, reemissao.toInt(), doc.integer(u"ONF_NOTA"_s), doc.trimmed(u"ONF_SERIE"_s));
    } else {
        // A cancelled sale leaves its shift's cash closing: money received on
        // it, the cash its closing took included, keeps it until given back.
        refuseReceivedOnDocument(db, empresa, orcamento, ReceivedScope::AnyPayment);
        // Its stock comes back once, as its save wrote it off.
        if (primeiraVez && doc.integer(u"ORC_PEDIDO"_s) > 0 && DevolveEstoque(doc, c.programaMoveEstoque) &&
            c.estornaEstoque)
            c.estornaEstoque();
        // Comes after the check for received money, so what is deleted here has passed it. The
        // re-issue way does not come here, as its sale goes on in the new document.
        deleteDocumentReceivables(db, empresa, orcamento);
        db.execute(u"delete from pagamento where emp_numero = :emp and orc_numero = :orca"_s, chave);
    }
    Params valores = chave;
    // An empty QTime gives midnight, so the cancel date carries no hour.
    valores.insert(u"hoje"_s, QDateTime(c.hoje, QTime()));
    valores.insert(u"reemissao"_s, reemissao);
    // Its stock is back, or the new document's: nothing more goes back from it.
    db.execute(
        u"update orcamento set orc_datacancel = :hoje, orc_pedido = null, orc_estoque = 'N', "
        "orc_reemissao = coalesce(:reemissao, orc_reemissao) where emp_codigo = :emp and orc_numero = :orca"_s,
        valores);
    // The counter sales it invoiced by Shift+F9 are free for another note too.
    NotaNosRecebiveisDasVendas(db, empresa, orcamento, false);
    // Present only when the authority registered the event; a cancellation made here alone leaves
    // the NFE row as it was.
    if (c.registro) {
        Params nfe = chave;
        nfe.insert(u"status"_s, SituacaoCancelada);
        // The justification may have up to 255 characters when sent, but only its first 100 are
        // stored here.
        nfe.insert(u"just"_s, c.registro->justificativa.left(100));
        nfe.insert(u"motivo"_s, c.registro->motivo.left(150));
        db.execute(
            u"update nfe set nfe_status = :status, nfe_justificativa = :just, nfe_motivo = :motivo "
            "where emp_codigo = :emp and orc_numero = :orca"_s,
            nfe);
    }
    transacao.commit();
    return true;
}

// An empty answer means accepted, otherwise it is the text to show. The length is taken after
// trimming, as the event also sends the trimmed text: twenty spaces count as 0 and are refused.
QString JustificativaRecusada(const QString& justificativa) {
    const qsizetype tamanho = justificativa.trimmed().size();
    if (tamanho >= 15 && tamanho <= 255) return {};
    return u"A justificativa deve ter de 15 a 255 caracteres (esta tem %1)."_s.arg(tamanho);
}

// The clock is held as a function, and the times of events, cancellations and voidings are all
// read through it.
EventosNFe::EventosNFe(NFeEmissao& emissao, Connection& db)
    : Agora([] { return shopNow(); }), emissao_(emissao), db_(db) {}

void EventosNFe::status(const QString& texto) const {
    // The callback is optional: without one the text goes nowhere.
    if (OnStatus) OnStatus(texto);
}

QDateTime EventosNFe::agoraNoEstado() const {
    // The state comes from the company loaded by the emission, so preparar() must have succeeded
    // before.
    return NoFusoDoEstado(Agora(), emissao_.documento().empresaRow.trimmed(u"EMP_UF"_s));
}

// The cancellation's day and the new document's dates are the company's
// state's, as the note's own.
Cancelamento EventosNFe::cancelamento(int empresa, int orcamento, bool reemitir) const {
    // Asked of the database, because CancelaNFe builds this before preparar() and the emission may
    // hold another company or none.
    const QString uf =
        db_.value(u"select emp_uf from empresa where emp_empresa = :emp"_s, {{u"emp"_s, empresa}}).toString().trimmed();
    Cancelamento c;
    c.agora = NoFusoDoEstado(Agora(), uf);
    // Taken from the time already moved to the state's zone: near midnight the computer's day
    // could be another one.
    c.hoje = c.agora.date();
    c.reemitir = reemitir;
    c.programaMoveEstoque = ProgramaMoveEstoque;
    // Left empty when no callback is set, which CancelamentoLocal tests before calling. The lambda
    // keeps `this`, so the Cancelamento must not outlive the object.
    if (EstornaEstoque) c.estornaEstoque = [this, empresa, orcamento] { EstornaEstoque(empresa, orcamento); };
    return c;
}

// The authority refuses an event dated ahead of its clock or before its
// note: now on the state's clock, and never before the note's dhEmi.
QDateTime EventosNFe::dataDoEvento(int empresa, int orcamento) const {
    const QDateTime agora = agoraNoEstado();
    const QDateTime emitida = linhaDoEvento(db_, empresa, orcamento).dateTime(u"NFE_DHEMI"_s);
    // Without an emission time in the row there is nothing to compare with, and the present time
    // serves.
    if (!emitida.isValid()) return agora;
    // The stored date and time are taken as UTC and then moved to the state's zone. In a state
    // three hours behind, 15:00 stored is 12:00 there; if the clock shows 11:58, the event goes
    // out as 12:00.
    const QDateTime emissao = NoFusoDoEstado(QDateTime(emitida.date(), emitida.time(), Qt::UTC),
                                             emissao_.documento().empresaRow.trimmed(u"EMP_UF"_s));
    return emissao > agora ? emissao : agora;
}

// Loads the company, configuration and document that emissao_.documento() answers from; the
// methods that read it depend on this call. A false answer has already been explained to the user.
bool EventosNFe::preparar(int empresa, int orcamento) {
    if (emissao_.Preparar(empresa, orcamento)) return true;
    dialogs().error(FaltaConfiguracaoEvento, u"Atenção"_s);
    return false;
}

// A note with a protocol reached the authority; one with a key but none may
// have: the authority is asked, and its protocol kept when it has the note.
EventosNFe::Alcance EventosNFe::alcance(int empresa, int orcamento) {
    const DocumentRow nfe = linhaDoEvento(db_, empresa, orcamento);
    // Without a row, or without a key in the file's name, there is no note to ask the authority
    // about.
    if (!nfe.found() || ChaveDoArquivo(nfe.text(u"NFE_ARQUIVO"_s)).isEmpty()) return Alcance::NaoChegou;
    if (!nfe.trimmed(u"NFE_PROTOCOLO"_s).isEmpty()) return Alcance::Chegou;
    try {
        switch (emissao_.ConsultaNaAutoridade(empresa, orcamento)) {
        case NFeEmissao::Situacao::Conhecida:
            return Alcance::Chegou;
        case NFeEmissao::Situacao::Desconhecida:
            return Alcance::NaoChegou;
        // The answer does not settle whether this note is there, so it counts as uncertain and
        // CancelaNFe stops.
        case NFeEmissao::Situacao::Divergente:
            return Alcance::Incerto;
        }
        return Alcance::Incerto;
    } catch (const std::exception& falha) {
        // A failed query does not prove that the note never arrived. Treating it as uncertain
        // keeps CancelaNFe from cancelling here a note that may be valid there. Inside this block
        // `falha` is the exception, not the function.
        dialogs().warning(SituacaoDesconhecida + QString::fromUtf8(falha.what()), u"ATENÇÃO"_s);
        return Alcance::Incerto;
    }
}

// Asks for the justification, sends the event and answers true only when it was registered. False
// means that the user gave up; a refusal by the authority is thrown with its code and reason.
bool EventosNFe::eventoCancelamento(int empresa, int orcamento) {
    TZEDuNFe& componente = emissao_.ZEDuNFe1();
    const NFeDocumento& doc = emissao_.documento();
    // Read after alcance(), which may just have had the protocol stored; the event needs that
    // protocol.
    const DocumentRow nfe = linhaDoEvento(db_, empresa, orcamento);
    componente.NotasFiscais().Clear();
    // The protocol and the key are the row's; the note's file, when kept, is read too.
    if (const QString arquivo = emissao_.ArquivoGuardado(nfe.text(u"NFE_ARQUIVO"_s)); QFileInfo::exists(arquivo))
        componente.NotasFiscais().LoadFromFile(arquivo);
    std::optional<QString> justificativa = dialogs().input(u"NF-e Cancelamento"_s, u"Justificativa"_s);
    // One the authority would refuse is asked again, as typed.
    for (QString recusa; justificativa && !(recusa = JustificativaRecusada(*justificativa)).isEmpty();) {
        // The typed text is offered again for correction. The loop ends with an acceptable text or
        // with the dialog closed, which leaves the optional empty.
        dialogs().warning(recusa, u"Atenção"_s);
        justificativa = dialogs().input(u"NF-e Cancelamento"_s, u"Justificativa"_s, *justificativa);
    }
    if (!justificativa) {
        dialogs().message(u"Esta nota não foi cancelada por falta de justificativa!"_s);
        return false;
    }
    // Emptied first, so the new event is the one at index 0, where cancelaAposRegistro looks for
    // it.
    componente.EventoNFe().Evento.Clear();
    TInfEvento& evento = componente.EventoNFe().Evento.New().InfEvento;
    evento.tpEvento = TdfTpEvento::teCancelamento;
    evento.chNFe = ChaveDoArquivo(nfe.text(u"NFE_ARQUIVO"_s));
    evento.CNPJ = SoNumeros(doc.empresaRow.text(u"EMP_CGC"_s));
    evento.dhEvento = dataDoEvento(empresa, orcamento);
    evento.detEvento.nProt = nfe.trimmed(u"NFE_PROTOCOLO"_s);
    evento.detEvento.xJust = justificativa->trimmed();
    const TNFeEnvEvento& envio = componente.WebServices().EnvEvento();
    // Two levels can fail: here the sending of the batch, and further down the event inside an
    // accepted batch, which has its own code.
    if (!componente.EnviarEvento(0))
        falha(QStringList{u"Ocorreram erros ao tentar efetuar o cancelamento:"_s,
                          u"Ambiente: "_s + TpAmbToStr(envio.retEnvEvento->tpAmb),
                          u"Órgão   : "_s + QString::number(envio.retEnvEvento->cOrgao),
                          u"Status  : "_s + QString::number(envio.cStat), u"Motivo  : "_s + envio.xMotivo}
                  .join(u"\r\n"_s));
    const TRetInfEvento* retorno = primeiroRetorno(componente);
    // Registered: 135, or 155 outside the deadline.
    const int cStat = retorno ? retorno->cStat : envio.cStat;
    if (cStat != 135 && cStat != 155)
        falha(u"Ocorreu o seguinte erro ao cancelar a nota fiscal eletrônica:\r\nCódigo:%1\r\nMotivo: %2"_s.arg(cStat)
                  .arg(retorno ? retorno->xMotivo : envio.xMotivo));
    return true;
}

// The cancellation the authority registered: where its event was saved, and
// what it answered.
void EventosNFe::cancelaAposRegistro(int empresa, int orcamento, Cancelamento cancelamento) {
    // Reads the event and the answer still held by the component, so it must directly follow a
    // successful eventoCancelamento().
    const TInfEventoCollectionItem& enviado = emissao_.ZEDuNFe1().EventoNFe().Evento.GetItem(0);
    const TRetInfEvento* retorno = primeiroRetorno(emissao_.ZEDuNFe1());
    // Both the item's answer and its file on disk are required before anything is changed in the
    // database.
    if (!retorno || !QFileInfo::exists(enviado.RetInfEvento.NomeArquivo)) {
        dialogs().message(NaoCancelada);
        return;
    }
    // The justification is copied from the event as it was sent, and the reason from the
    // authority's answer, so the row tells what was really exchanged.
    cancelamento.registro = CancelamentoRegistrado{enviado.InfEvento.detEvento.xJust, retorno->xMotivo};
    if (!CancelamentoLocal(db_, empresa, orcamento, cancelamento)) {
        dialogs().message(NaoCancelada);
        return;
    }
    // Reason and protocol go in a single arg() call, so a percent sign with a digit inside the
    // reason is not taken for the next placeholder.
    QString dito = CanceladaNoSefaz.arg(retorno->cStat).arg(retorno->xMotivo, retorno->nProt);
    // The new document is mentioned only when this run was to make one; the number is read back
    // from the database after the commit.
    if (const int novo = DocumentoDaReemissao(db_, empresa, orcamento); cancelamento.reemitir && novo > 0)
        dito += u"\r\n\r\n"_s + VendaReemitida.arg(novo);
    dialogs().info(dito);
}

// The cancellation without the authority: no `registro` is set, so the NFE row keeps its status.
bool EventosNFe::cancelaAqui(int empresa, int orcamento, const Cancelamento& cancelamento) {
    if (!CancelamentoLocal(db_, empresa, orcamento, cancelamento)) {
        dialogs().message(NaoCancelada);
        return false;
    }
    if (const int novo = DocumentoDaReemissao(db_, empresa, orcamento); cancelamento.reemitir && novo > 0)
        dialogs().info(VendaReemitida.arg(novo));
    return true;
}

// A note the authority authorised is cancelled there first, whatever the
// company's note model; only a note that never reached it is cancelled here
// alone.
int EventosNFe::CancelaNFe(int empresa, int orcamento) {
    const DocumentRow doc = documento(db_, empresa, orcamento);
    // A document without an invoice number has no note to cancel. Zero is also the answer when the
    // user gives up or no new document exists.
    if (doc.integer(u"ONF_NOTA"_s) <= 0) return 0;
    const bool temNFe = linhaDoEvento(db_, empresa, orcamento).found();
    if (!doc.date(u"ORC_DATACANCEL"_s).isValid()) {
        if (!dialogs().confirmDeletion(u"Deseja realmente cancelar esta nota?"_s)) return 0;
        // Money received on the sale stays with it, the cash its closing took
        // too: the sale is not cancelled before it is given back, but its
        // note may be, to be issued again.
        const PaidReceivables recebido = receivedOnDocument(db_, empresa, orcamento, ReceivedScope::AnyPayment);
        // Received money turns the cancellation into a re-issue. With none, the sale is cancelled
        // along with its note.
        const bool reemitir = !recebido.isEmpty();
        if (reemitir && dialogs().ask(PerguntaReemissao.arg(recebido.lines.join(u"\r\n"_s)), u"Cancelamento"_s,
                                      DialogButtons::YesNo, DialogIcon::Question, Answer::No) != Answer::Yes) {
            // The answer is not used: the user declined the re-issue, and the cancellation ends
            // here either way.
            receivablesMayGo(db_, empresa, orcamento, ReceivedScope::AnyPayment);
            return 0;
        }
        // Built before the authority is contacted, so the day and time of the cancellation are
        // those of the user's confirmation.
        const Cancelamento c = cancelamento(empresa, orcamento, reemitir);
        if (temNFe) {
            if (!preparar(empresa, orcamento)) return 0;
            // Uncertain stops with nothing changed. A note that arrived is cancelled at the
            // authority first and here only if that was registered. One that never arrived leaves
            // the switch for the local cancellation below, as does a document without an NFE row.
            switch (alcance(empresa, orcamento)) {
            case Alcance::Incerto:
                return 0;
            case Alcance::Chegou:
                if (eventoCancelamento(empresa, orcamento)) cancelaAposRegistro(empresa, orcamento, c);
                return DocumentoDaReemissao(db_, empresa, orcamento);
            case Alcance::NaoChegou:
                break;
            }
        }
        cancelaAqui(empresa, orcamento, c);
        return DocumentoDaReemissao(db_, empresa, orcamento);
    }
    // From here on the document already has a cancel date, and the run only repeats the
    // cancellation. Its receivables are checked again, since CancelamentoLocal deletes them on
    // this way.
    if (!receivablesMayGo(db_, empresa, orcamento, ReceivedScope::AnyPayment)) return 0;
    if (dialogs().ask(u"Esta nota já foi cancelada, deseja refazer o cancelamento?"_s, u"Atenção"_s,
                      DialogButtons::YesNo, DialogIcon::Question, Answer::No) != Answer::Yes)
        return 0;
    // Repeating serves to register the event at the authority; without an NFE row there is no note
    // to send it for.
    if (!temNFe) {
        dialogs().message(NaoCancelada);
        return 0;
    }
    // Never as a re-issue: the copy of the sale belongs to the first cancellation.
    if (preparar(empresa, orcamento) && eventoCancelamento(empresa, orcamento))
        cancelaAposRegistro(empresa, orcamento, cancelamento(empresa, orcamento, false));
    return 0;
}

// Asks the authority about the note, first by the key in the stored file name and, if that fails,
// by the key inside the file itself. True also means that the component's Consulta holds a fresh
// answer, which EnviaCartaCorrecao uses for its sequence.
bool EventosNFe::ConsultaNota(int empresa, int orcamento) {
    if (!preparar(empresa, orcamento)) return false;
    TZEDuNFe& componente = emissao_.ZEDuNFe1();
    componente.NotasFiscais().Clear();
    const QString nfeArquivo = linhaDoEvento(db_, empresa, orcamento).trimmed(u"NFE_ARQUIVO"_s);
    const QString arquivo = emissao_.ArquivoGuardado(nfeArquivo);
    TNFeConsulta& consulta = componente.WebServices().Consulta();
    bool consultada = false;
    if (nfeArquivo.size() >= 11) {
        consulta.SetNFeChave(nfeArquivo);
        // The second call runs only when the first has failed: a single retry.
        consultada = consulta.Executar() || consulta.Executar();
    }
    if (!consultada && QFileInfo::exists(arquivo)) {
        componente.NotasFiscais().LoadFromFile(arquivo);
        // The Id in the XML is "NFe" followed by the 44 digits of the key, so the first three
        // characters are skipped.
        consulta.SetNFeChave(componente.NotasFiscais()[0].NFe().infNFe.Id.mid(3, 44));
        consultada = consulta.Executar();
    }
    // 656: the authority refuses the key for excess use; no event may go.
    if (consulta.cStat == 656) consultada = false;
    if (!consultada) dialogs().message(u"Não foi possível executar este evento! "_s + consulta.xMotivo.trimmed());
    return consultada;
}

// Answers false when the batch could not be sent, and throws when the query fails or the authority
// refuses the letter. The letter is recorded only after its acceptance.
bool EventosNFe::EnviaCartaCorrecao(int empresa, int orcamento, const QString& correcao) {
    WaitCursor espera;
    TZEDuNFe& componente = emissao_.ZEDuNFe1();
    const TNFeEnvEvento& envio = componente.WebServices().EnvEvento();
    // The query does more than test the connection: it loads the document read below and brings
    // the events already registered for the note.
    if (!ConsultaNota(empresa, orcamento))
        falha(QStringList{u"Ocorreram erros ao enviar a Carta de Correção:"_s,
                          u"Lote: "_s + QString::number(envio.idLote), u"Ambiente: "_s + TpAmbToStr(envio.tpAmb),
                          u"Orgao: "_s + QString::number(envio.retEnvEvento->cOrgao), QString(),
                          u"Status: "_s + QString::number(envio.cStat), u"Motivo: "_s + envio.xMotivo}
                  .join(u"\r\n"_s));
    const NFeDocumento& doc = emissao_.documento();
    // One more than the events in the query's answer: with two there, the letter goes as number 3.
    int sequencia = int(componente.WebServices().Consulta().procEventoNFe().Count()) + 1;
    bool ok = false;
    // The first two digits of an IBGE city code are its state: 3550308 gives 35. A code that
    // cannot be read falls back to 35, São Paulo.
    int orgao = doc.cidadeEmpresa.trimmed(u"CID_IBGE"_s).left(2).toInt(&ok);
    if (!ok) orgao = 35;
    // Taken once, so the event, a second sending and the CARTA row all carry the same time.
    const QDateTime quando = dataDoEvento(empresa, orcamento);
    const QString chave = linhaDoEvento(db_, empresa, orcamento).trimmed(u"NFE_ARQUIVO"_s);
    // Captures by reference, so a second call sends the sequence as raised in between.
    auto envia = [&] {
        componente.EventoNFe().Evento.Clear();
        TInfEvento& evento = componente.EventoNFe().Evento.New().InfEvento;
        evento.tpEvento = TdfTpEvento::teCCe;
        evento.chNFe = chave;
        evento.cOrgao = orgao;
        evento.CNPJ = SoNumeros(doc.empresaRow.text(u"EMP_CGC"_s));
        evento.dhEvento = quando;
        evento.nSeqEvento = sequencia;
        evento.detEvento.descEvento = u"Carta de Correção"_s;
        evento.detEvento.xCorrecao = correcao;
        evento.detEvento.SetxCondUso(CondicaoDeUsoCCe);
        return componente.EnviarEvento(0);
    };
    // Writes the sequence as it stands at the call; for a number found already in use it must
    // therefore run before the increment.
    auto registra = [&](const QString& texto) {
        db_.execute(
            u"insert into carta (emp_codigo, onf_nota, onf_serie, cce_seq, cce_livre, cce_data) "
            "values (:emp, :nota, :serie, :seq, :livre, :data)"_s,
            {{u"emp"_s, empresa},
             {u"nota"_s, doc.orca.value(u"ONF_NOTA"_s)},
             {u"serie"_s, doc.orca.trimmed(u"ONF_SERIE"_s)},
             {u"seq"_s, sequencia},
             {u"livre"_s, texto},
             {u"data"_s, quando}});
    };
    if (!envia()) return false;
    const TRetInfEvento* retorno = primeiroRetorno(componente);
    if (retorno && retorno->cStat == 573) {
        // The authority already has this sequence: it is recorded as used
        // and the letter goes under the next one.
        registra(QString());
        // One further attempt only: a second refusal falls through to the test of the code below
        // and is thrown.
        ++sequencia;
        if (!envia()) return false;
        retorno = primeiroRetorno(componente);
    }
    // 135 is an event registered and tied to the note, 136 one registered without that tie; both
    // count as accepted.
    const int cStat = retorno ? retorno->cStat : envio.cStat;
    if (cStat != 135 && cStat != 136)
        falha(u"Ocorreu o seguinte erro ao enviar a carta de correção:\r\nCódigo:%1\r\nMotivo: %2"_s.arg(cStat).arg(
            retorno ? retorno->xMotivo : envio.xMotivo));
    registra(correcao);
    return true;
}

// Voids a range of numbers that no note will use. The answers typed come back in `r` together with
// the protocol. It is prepared with document 0, as only the company and its configuration are
// needed.
void EventosNFe::Inutiliza(int empresa, RespostasInutilizacao& r) {
    if (!preparar(empresa, 0)) return;
    const NFeDocumento& doc = emissao_.documento();
    TZEDuNFe& componente = emissao_.ZEDuNFe1();
    componente.Configuracoes().Arquivos().PathEvento = doc.configuracao.text(u"CFG_RESPOSTA"_s);
    // Proposed values, model 55 being the NF-e; the dialogs below let the user change them.
    r.modelo = u"55"_s;
    r.serie = u"1"_s;
    const QString titulo = u"WebServices Inutilização "_s;
    for (auto [prompt, resposta] :
         {std::pair{u"Ano"_s, &r.ano}, std::pair{u"Modelo"_s, &r.modelo}, std::pair{u"Série"_s, &r.serie},
          std::pair{u"Número Inicial"_s, &r.inicial}, std::pair{u"Número Final"_s, &r.final},
          std::pair{u"Justificativa"_s, &r.justificativa}}) {
        // Each answer is written straight into `r`, so closing a dialog halfway keeps the earlier
        // answers there but sends nothing.
        const std::optional<QString> digitado = dialogs().input(titulo, prompt, *resposta);
        if (!digitado) return;
        *resposta = *digitado;
    }
    // A number a document of this system took is not free to void: its note
    // may have reached the authority, which refuses the range then. A note
    // cancelled here with no protocol never went out: its number is a gap
    // the law has the shop void.
    const QString serie = QString::number(numero(r.serie));
    // Converted before the database or the authority is asked, so an entry that is not a number
    // throws first. The series becomes text without leading zeros: 001 typed is searched as 1.
    const int inicial = numero(r.inicial), final = numero(r.final);
    if (r.modelo.trimmed() == u"55"_s) {
        // Gives the lowest number used within the range, both ends included, or null when all are
        // free. The coupon mark is left out because it is not an invoice number.
        const QVariant usado = db_.value(
            u"select min(o.onf_nota) from orcamento o where o.emp_codigo = :emp and trim(o.onf_serie) = :serie and "
            "o.onf_nota between :ini and :fim and o.onf_nota <> :marca and (o.orc_datacancel is null or exists "
            "(select 1 from nfe n where n.emp_codigo = o.emp_codigo and n.orc_numero = o.orc_numero and "
            "trim(coalesce(n.nfe_protocolo, '')) <> ''))"_s,
            {{u"emp"_s, empresa},
             {u"serie"_s, serie},
             {u"ini"_s, inicial},
             {u"fim"_s, final},
             {u"marca"_s, MarcaCupom}});
        // The whole range is refused for a single used number, and the message names the lowest.
        if (!usado.isNull()) {
            dialogs().warning(
                u"O número %1 desta numeração já foi usado em nota fiscal: ela não pode ser "
                "inutilizada."_s.arg(usado.toInt()),
                u"ATENÇÃO"_s);
            return;
        }
    }
    status(u"Acessando o Sefaz para inutilizar a numeração..."_s);
    componente.Configuracoes().Geral().SetModeloDF(r.modelo == u"55"_s ? TdfModeloDF::moNFe : TdfModeloDF::moNFCe);
    TNFeInutilizacao& inutilizacao = componente.WebServices().Inutilizacao();
    inutilizacao.CNPJ = SoNumeros(doc.empresaRow.text(u"EMP_CGC"_s));
    inutilizacao.mod = numero(r.modelo);
    inutilizacao.serie = numero(r.serie);
    inutilizacao.ano = numero(r.ano);
    inutilizacao.nNFIni = numero(r.inicial);
    inutilizacao.nNFFin = numero(r.final);
    inutilizacao.SetJustificativa(r.justificativa);
    if (inutilizacao.Executar()) {
        r.protocolo = inutilizacao.nProt;
        // Only voidings of model 55 are kept in the table. The matching clause replaces the row of
        // the same company, model, series and first number, so repeating a voiding does not
        // duplicate it.
        if (r.modelo.trimmed() == u"55"_s)
            db_.execute(
                u"update or insert into inutilizacao (emp_codigo, inu_modelo, inu_serie, inu_inicial, inu_final, "
                "inu_ano, inu_protocolo, inu_justificativa, inu_data) values (:emp, 55, :serie, :ini, :fim, :ano, "
                ":prot, :just, :data) matching (emp_codigo, inu_modelo, inu_serie, inu_inicial)"_s,
                {{u"emp"_s, empresa},
                 {u"serie"_s, serie},
                 {u"ini"_s, inicial},
                 {u"fim"_s, final},
                 {u"ano"_s, numero(r.ano)},
                 {u"prot"_s, r.protocolo},
                 {u"just"_s, r.justificativa.left(255)},
                 {u"data"_s, Agora()}});
        dialogs().info(u"Numeração inutilizada pelo SEFAZ: série %1, de %2 a %3.\r\nProtocolo: %4"_s.arg(serie)
                           .arg(inicial)
                           .arg(final)
                           .arg(r.protocolo));
        // Sent after the voiding is recorded; a failed e-mail is only reported and undoes nothing.
        EnviaEmailInutilizacao(r);
    } else {
        dialogs().message(u"Esta nota não foi inutilizada - Motivo: "_s + inutilizacao.xMotivo);
    }
    status(u"Tecle F2 para acrescentar um número de nota para o registro selecionado"_s);
}

// Tells of the voiding by e-mail, using the configuration and company loaded for Inutiliza. Each
// way out shows a message, so the user knows whether it went.
void EventosNFe::EnviaEmailInutilizacao(const RespostasInutilizacao& r) {
    const NFeDocumento& doc = emissao_.documento();
    if (doc.configuracao.trimmed(u"CFG_SMTP"_s).isEmpty()) {
        // Said, not silent: the accountant must hear of the voiding.
        dialogs().message(u"O e-mail NÃO foi enviado!"_s);
        return;
    }
    WaitCursor espera;
    status(u"Enviando e-mail para o contador e para o emitente"_s);
    const QString fantasia = doc.empresaRow.text(u"EMP_FANTASIA"_s);
    TREZoRodo mail;
    ConfiguraRemetente(mail, doc.configuracao, fantasia);
    const QStringList linhas{u"Inutilização do Número de Nota Fiscal Eletrônica,"_s,
                             u" "_s,
                             u"Modelo       : "_s + r.modelo,
                             u"Série        : "_s + r.serie,
                             u"Nota Inicial : "_s + r.inicial,
                             u"Nota Final   : "_s + r.final,
                             u"Justificativa: "_s + r.justificativa,
                             u"Protocolo    : "_s + r.protocolo,
                             u" "_s,
                             u"Estas notas devem ser escrituradas normalmente sem valor conforme regulamento"_s,
                             u"Sds,"_s,
                             fantasia,
                             u" "_s,
                             u" "_s};
    // The recipient's address is read from EMP_HP; when it is empty there is nobody to send to.
    const QString para = doc.empresaRow.trimmed(u"EMP_HP"_s);
    if (para.isEmpty()) {
        dialogs().message(u"O e-mail não foi enviado, falta endereço do destinatário!"_s);
        return;
    }
    MailMessage mensagem;
    mensagem.to << para;
    // The first line of the body without its final comma.
    mensagem.subject = linhas.first().chopped(1);
    mensagem.body = linhas.join(u"\r\n"_s);
    try {
        mail.Enviar(mensagem);
    } catch (const std::exception&) {
        // The error stops here instead of reaching the caller, because the numbers are already
        // void at the authority and only the notice is lacking.
        dialogs().message(u"O e-mail NÃO foi enviado!"_s);
        return;
    }
    dialogs().message(u"O e-mail foi enviado com sucesso!"_s);
}
