/*
 * Carries out the operator's actions on the electronic note of a document: recovering its
 * protocol, sending it again or out of contingency, printing the DANFE, querying the authority and
 * mailing it. Apart from BuscaProtocolo, the actions go through preparar, which loads the document
 * and settings into the shared emission object; its documento() and component are read after that.
 * Reenvia and EnviaContingencia share envia, and where an earlier send may have arrived they first
 * ask the authority through naoConstaNoSefaz. The outcome is kept in the nfe row, which later
 * actions read to decide what is still allowed.
 */
#include "nfe/screens/acoesnfe.h"

#include "app/globals.h"
#include "nfe/model/nfe.h"
#include "nfe/screens/arquivonfe.h"
#include "nfe/screens/documentrow.h"
#include "nfe/screens/nfedocumento.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/nfeconsulta.h"
#include "nfe/transmission/nferecepcao.h"
#include "nfe/transmission/nferetrecepcao.h"
#include "nfe/transmission/nfestatusservico.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/webservicesnfe.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/db/connection.h"
#include "platform/device/printerport.h"
#include "platform/mail/mailclient.h"
#include "platform/mail/mailmessage.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "app/textreportoutput.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString FaltaConfiguracao = u"Falta configuração da nota fiscal eletrônica!"_s;
const QString NotaDenegadaSemDanfe =
    u"O uso desta nota foi DENEGADO pela SEFAZ: ela não tem DANFE de nota autorizada."_s;
const QString NotaDenegadaNaoReenvia =
    u"O uso desta nota foi DENEGADO pela SEFAZ: o seu número não pode ser usado de novo."_s;
const QString FalhaTransmissao = u"Problemas durante a transmissão!Esta nota não foi enviada, tente novamente!"_s;
const QString SemNumeroDeNota =
    u"Este documento não tem número de nota fiscal: emita a nota pela tela Emissão de Notas Fiscais."_s;
const QString SemChaveParaConsultar =
    u"Esta nota não tem chave de acesso guardada: ela não chegou a ser assinada nem enviada ao SEFAZ. Envie-a por "
    "\"Reenviar Nota para o SEFAZ\"."_s;
// Ends in a blank line because naoConstaNoSefaz appends the text of the failure to it.
const QString NaoConsultada =
    u"Não foi possível consultar esta nota no SEFAZ, e ela pode ter sido recebida: nada foi enviado. Tente de novo "
    "quando o serviço responder.\r\n\r\n"_s;
const QString JaNoSefaz =
    u"Esta nota já consta no SEFAZ (%1 - %2): o protocolo %3 foi guardado e nada foi enviado de novo."_s;
const QString RecusadaNoReenvio = u"O SEFAZ recusou esta nota: %1 - %2"_s;

// Read from the database at each call, so a caller that asks again after a query or a send sees
// what that step stored.
DocumentRow linhaNFe(Connection& db, int empresa, int orcamento) {
    return DocumentRow::first(db, u"select * from nfe where emp_codigo = :emp and orc_numero = :orca"_s,
                              {{u"emp"_s, empresa}, {u"orca"_s, orcamento}});
}

QString nome(const xmlNode* no) { return QString::fromUtf8(reinterpret_cast<const char*>(no->name)); }

// xmlNodeGetContent hands over a buffer that the caller must release with xmlFree; the pointer
// does so once the text is copied into the QString.
QString textoDoNo(const xmlNode* no) {
    std::unique_ptr<xmlChar, void (*)(void*)> conteudo(xmlNodeGetContent(no), xmlFree);
    return conteudo ? QString::fromUtf8(reinterpret_cast<const char*>(conteudo.get())) : QString();
}

// Looks at direct children only and accepts a null parent, so a search that found nothing can be
// passed straight on. libxml2 keeps a namespace prefix apart from the name, so the bare name is
// compared.
const xmlNode* filho(const xmlNode* pai, const QString& procurado) {
    for (const xmlNode* no = pai ? pai->children : nullptr; no; no = no->next)
        if (no->type == XML_ELEMENT_NODE && nome(no) == procurado) return no;
    return nullptr;
}

// Goes depth first in document order and answers the first match; the starting node itself is not
// tested.
const xmlNode* descendente(const xmlNode* pai, const QString& procurado) {
    for (const xmlNode* no = pai ? pai->children : nullptr; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE) continue;
        if (nome(no) == procurado) return no;
        if (const xmlNode* achado = descendente(no, procurado)) return achado;
    }
    return nullptr;
}

QString textoDe(const xmlNode* no) { return no ? textoDoNo(no) : QString(); }

}  // namespace

// Throws when the file cannot be opened or is not well-formed XML; an element that is merely
// absent gives an empty field instead.
RespostaConsulta LerConsulta(const QString& arquivo) {
    QFile entrada(arquivo);
    if (!entrada.open(QIODevice::ReadOnly)) throw std::runtime_error("Não foi possível ler " + arquivo.toStdString());
    const QByteArray conteudo = entrada.readAll();
    // Parsed from memory with network access off. The tree lives as long as doc, and the fields
    // returned are copies, so no node pointer outlives it.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(xmlReadMemory(conteudo.constData(), int(conteudo.size()), nullptr,
                                                                   nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS),
                                                     xmlFreeDoc);
    if (!doc) throw std::runtime_error("Resposta da consulta inválida: " + arquivo.toStdString());
    const xmlNode* raiz = xmlDocGetRootElement(doc.get());
    // The date and the protocol come from infProt at whatever depth it lies, while cStat and
    // xMotivo are taken from the root's own children. They are thus the answer to the query
    // itself, not elements of the same name further down.
    const xmlNode* protocolo = descendente(raiz, u"infProt"_s);
    return {textoDe(filho(protocolo, u"dhRecbto"_s)), textoDe(filho(protocolo, u"nProt"_s)),
            textoDe(filho(raiz, u"cStat"_s)), textoDe(filho(raiz, u"xMotivo"_s))};
}

TextReport RelatorioConsulta(const QString& empresa, const QDateTime& agora, const QString& nfeArquivo,
                             const RespostaConsulta& resposta) {
    TextReportSettings ajustes;
    ajustes.columns = 132;
    ajustes.pageLines = 66;
    ajustes.preview = true;
    ajustes.plainLetters = true;
    ajustes.title = u"Orçamento/Pedido"_s;
    TextReport relatorio(ajustes);
    relatorio.print(1, 1, empresa);
    // The label and the date take 6 + 19 = 25 characters, so starting at column 108 they end
    // exactly at column 132, the last of the page. A longer date format would need an earlier
    // column.
    relatorio.print(1, 108, u"Data: "_s + agora.toString(u"dd/MM/yyyy hh:mm:ss"_s));
    relatorio.print(2, 1, u"Resultado da Consulta a Nota Fiscal Eletronica"_s);
    relatorio.rule(3, 1, 132);
    relatorio.print(5, 1, u"Chave NFE  : "_s + nfeArquivo);
    relatorio.print(6, 1, u"Protocolo  : "_s + resposta.nProt);
    relatorio.print(7, 1, u"Recebimento: "_s + resposta.dhRecbto);
    relatorio.print(8, 1, u"Descricao  : "_s + resposta.xMotivo);
    relatorio.print(9, 1, u"Status     : "_s + resposta.cStat);
    return relatorio;
}

// openInMailClient is only the starting value: EnviaEmail calls whatever AbreClienteEmail holds by
// then. email is built over the same emission object that preparar loads.
AcoesNFe::AcoesNFe(NFeEmissao& emissao, Connection& db)
    : AbreClienteEmail(openInMailClient), email(emissao), emissao_(emissao), db_(db) {}

// The handler is optional; with none set the text is dropped and the action goes on.
void AcoesNFe::status(const QString& texto) const {
    if (OnStatus) OnStatus(texto);
}

void AcoesNFe::servico(const QString& texto) const {
    if (OnServico) OnServico(texto);
}

// On false the operator has already seen the message, so callers just return.
bool AcoesNFe::preparar(int empresa, int orcamento) {
    if (emissao_.Preparar(empresa, orcamento)) return true;
    dialogs().error(FaltaConfiguracao, u"Atenção"_s);
    return false;
}

// Runs after preparar. The list is emptied first, so that only this document's note is printed or
// mailed and none left from an earlier action.
void AcoesNFe::carregaNota(int empresa, int orcamento) {
    TZEDuNFe& componente = emissao_.ZEDuNFe1();
    componente.NotasFiscais().Clear();
    componente.NotasFiscais().LoadFromFile(
        emissao_.ArquivoGuardado(linhaNFe(db_, empresa, orcamento).text(u"NFE_ARQUIVO"_s)));
}

bool AcoesNFe::BuscaProtocolo(int empresa, int orcamento) {
    const DocumentRow doc =
        DocumentRow::first(db_, u"select onf_nota from orcamento where emp_codigo = :emp and orc_numero = :orca"_s,
                           {{u"emp"_s, empresa}, {u"orca"_s, orcamento}});
    if (!doc.found()) return false;
    PedidoNFe pedido;
    pedido.empresa = empresa;
    pedido.orcamento = orcamento;
    // The number already on the document is reused, so recovering a protocol does not give the
    // note another one.
    pedido.numeroNota = int(doc.integer(u"ONF_NOTA"_s));
    pedido.apenasGerarXML = true;
    emissao_.GeraNFe(pedido);
    // Success is judged by the row read again after GeraNFe: only a stored protocol counts.
    if (linhaNFe(db_, empresa, orcamento).trimmed(u"NFE_PROTOCOLO"_s).isEmpty()) return false;
    dialogs().info(
        u"Protocolo recuperado, clique com o botão direito do mouse em cima da nota e \r\ncom o botão "
        "esquerdo clique em IMPRIMIR."_s);
    return true;
}

void AcoesNFe::EnviaContingencia(int empresa, int orcamento) {
    const DocumentRow linha = linhaNFe(db_, empresa, orcamento);
    // The status is tested first, so a note that is not in contingency is left without a message
    // about settings.
    if (linha.trimmed(u"NFE_STATUS"_s) != u"C"_s || !preparar(empresa, orcamento)) return;
    // A send of it left already (its receipt kept): the authority is asked
    // first, and a note it holds is sent, not sent again.
    if (!linha.trimmed(u"NFE_RECIBO"_s).isEmpty() || !linha.trimmed(u"NFE_PROTOCOLO"_s).isEmpty()) {
        // False covers both a note the authority holds and a query that failed, so the row is read
        // again: with a protocol stored the note becomes 'E', without one it stays in contingency
        // for another try.
        if (!naoConstaNoSefaz(empresa, orcamento)) {
            if (!linhaNFe(db_, empresa, orcamento).trimmed(u"NFE_PROTOCOLO"_s).isEmpty())
                db_.execute(u"update nfe set nfe_status = 'E' where emp_codigo = :emp and orc_numero = :orca"_s,
                            {{u"emp"_s, empresa}, {u"orca"_s, orcamento}});
            return;
        }
    }
    // The path depends on the settings preparar loaded, so it is built only now.
    envia(empresa, orcamento,
          ArquivoDeContingencia(emissao_.ZEDuNFe1().Configuracoes().Arquivos().PathSalvar(), linha.text(u"NFE_ARQUIVO"_s)),
          true);
}

void AcoesNFe::Reenvia(int empresa, int orcamento) {
    const DocumentRow linha = linhaNFe(db_, empresa, orcamento);
    const QString situacao = linha.trimmed(u"NFE_STATUS"_s);
    // A note in contingency belongs to EnviaContingencia, which sends its own file.
    if (situacao == u"C"_s) return;
    // A denied number cannot be used again, so this stops before the authority is contacted.
    if (situacao == u"D"_s) {
        dialogs().warning(NotaDenegadaNaoReenvia, u"ATENÇÃO"_s);
        return;
    }
    if (!preparar(empresa, orcamento)) return;
    const QString nfeArquivo = linha.text(u"NFE_ARQUIVO"_s);
    // A note with a key may have reached the authority: it is asked first.
    if (!ChaveDoArquivo(nfeArquivo).isEmpty() && !naoConstaNoSefaz(empresa, orcamento)) return;
    const QString arquivo = emissao_.ArquivoGuardado(nfeArquivo);
    // The kept file is preferred. The note is built again only when the row names no file or the
    // file is gone, and, if it has a key, only after the authority said it does not know it.
    if (nfeArquivo.trimmed().isEmpty() || !QFileInfo::exists(arquivo)) reemite(empresa, orcamento);
    else envia(empresa, orcamento, arquivo, false);
}

// Answers true only when the authority stated that it does not know the note. A failed query or a
// different answer gives false, so in doubt nothing is sent.
bool AcoesNFe::naoConstaNoSefaz(int empresa, int orcamento) {
    NFeEmissao::Situacao situacao;
    try {
        situacao = emissao_.ConsultaNaAutoridade(empresa, orcamento);
    } catch (const std::exception& falha) {
        dialogs().warning(NaoConsultada + QString::fromUtf8(falha.what()), u"ATENÇÃO"_s);
        return false;
    }
    if (situacao == NFeEmissao::Situacao::Conhecida) {
        // ConsultaNaAutoridade leaves its answer in this object, which is why the texts are read
        // from here.
        const TNFeConsulta& consulta = emissao_.ZEDuNFe1().WebServices().Consulta();
        // The reason and the protocol go in through one arg call, so a percent sign followed by a
        // digit inside the reason is not taken for a place to fill.
        dialogs().info(JaNoSefaz.arg(consulta.cStat).arg(consulta.xMotivo, consulta.nProt));
    }
    return situacao == NFeEmissao::Situacao::Desconhecida;
}

// A note whose send stopped before any file of it was kept is built again
// from its document, under the order and the number it keeps, and sent.
void AcoesNFe::reemite(int empresa, int orcamento) {
    // Relies on the document that preparar loaded in Reenvia; called without it, this would read
    // another document or none.
    const DocumentRow& doc = emissao_.documento().orca;
    PedidoNFe pedido;
    pedido.empresa = empresa;
    pedido.orcamento = orcamento;
    pedido.numeroNota = int(doc.integer(u"ONF_NOTA"_s));
    pedido.serieNota = doc.trimmed(u"ONF_SERIE"_s);
    // Without a number nothing is built: this path sends a note under the number it has and does
    // not draw a new one.
    if (pedido.numeroNota <= 0) {
        dialogs().warning(SemNumeroDeNota, u"ATENÇÃO"_s);
        return;
    }
    emissao_.GeraNFe(pedido);
}

void AcoesNFe::envia(int empresa, int orcamento, const QString& arquivo, bool contingencia) {
    // The destructor clears the service panel on every way out, the early returns and exceptions
    // included.
    struct LimpaPainel {
        const AcoesNFe& acoes;
        ~LimpaPainel() { acoes.servico(QString()); }
    } limpa{*this};
    TZEDuNFe& componente = emissao_.ZEDuNFe1();
    // Read before the send, so it holds the earlier file, receipt, status and reason that serve as
    // fallbacks in the update further down.
    const DocumentRow linha = linhaNFe(db_, empresa, orcamento);
    TNotasFiscais& notas = componente.NotasFiscais();
    // Emptied first so that notas[0] below is the note of this file.
    notas.Clear();
    notas.LoadFromFile(arquivo);
    servico(u"Verificando Status do serviço..."_s);
    bool operando = false;
    try {
        // A status query that throws is treated like a service that is down: the note stays unsent
        // and its row unchanged.
        operando = componente.WebServices().StatusServico().Executar();
    } catch (const std::exception&) {
        operando = false;
    }
    if (!operando) {
        // Said, not silent: the operator must know the note did not leave.
        dialogs().warning(FalhaTransmissao, u"ATENÇÃO"_s);
        return;
    }
    // A contingency file goes out exactly as stored. Otherwise only a note without a digest, that
    // is, not yet signed, is signed here, and validation runs in both cases.
    if (!contingencia) {
        // The file sent goes as it was signed: a note the authority may
        // hold is never signed, nor written, anew.
        if (notas[0].NFe().Signature.DigestValue.isEmpty()) notas.Assinar();
        notas.Validar();
    }
    bool semProtocolo = false;
    TWebServices& ws = componente.WebServices();
    // The receipt of a lot the authority took is kept at once.
    ws.OnRecibo = [&](const QString& recibo) {
        // Runs from inside Envia. If waiting for the result fails afterwards, the stored receipt
        // is what makes EnviaContingencia ask the authority before sending again.
        db_.execute(u"update nfe set nfe_recibo = :recibo where emp_codigo = :emp and orc_numero = :orca"_s,
                    {{u"recibo"_s, recibo}, {u"emp"_s, empresa}, {u"orca"_s, orcamento}});
    };
    // The handler refers to this call's parameters, so it must be detached before they go out of
    // scope, whether the send returns or throws.
    const auto solta = qScopeGuard([&ws] { ws.OnRecibo = nullptr; });
    try {
        ws.Envia(0, false, false);
    } catch (const std::exception& falha) {
        // The lot did not reach the authority, so the row is left as it was and the operator can
        // simply try again.
        if (ws.LoteNaoEntregue()) {
            dialogs().warning(FalhaTransmissao, u"ATENÇÃO"_s);
            return;
        }
        const NotaFiscal& nota = notas[0];
        // If the query then says the note is unknown, the two answers contradict each other, and
        // the operator is warned that it may have been received.
        if (Duplicidade(nota.cStat(), nota.Msg(), nota.NumID())) {
            // The authority has the key: its protocol query settles the note.
            if (naoConstaNoSefaz(empresa, orcamento)) dialogs().warning(AvisoTalvezRecebida, u"ATENÇÃO"_s);
            return;
        }
        // A known refusal ends here with only its reason stored; the text of the exception stands
        // in when the authority gave no message.
        if (!DesfechoDesconhecido(ws)) {
            guardaRecusa(empresa, orcamento, nota.cStat(), nota.Msg().isEmpty() ? QString::fromUtf8(falha.what())
                                                                                 : nota.Msg());
            return;
        }
        // The outcome is unknown, so the code goes on to the update without a protocol instead of
        // recording a refusal.
        semProtocolo = true;
    }
    if (!linha.found()) return;
    const TNFeRetRecepcao& resultado = ws.RetRecepcao();
    // A send that ended without an exception but brought no protocol is treated the same way as an
    // unknown outcome.
    semProtocolo = semProtocolo || resultado.nProt.trimmed().isEmpty();
    // A note in contingency stays so until a protocol proves it authorised;
    // a denial is stored as such.
    const bool autorizada = !contingencia || !semProtocolo;
    // A normal send is stored as 'E' even without a protocol, while a contingency note without one
    // keeps its status. A denial carries a protocol too, so it would also pass as authorised; the
    // update therefore tests denegada first.
    const bool denegada = !semProtocolo && NotaDenegada(resultado.cStat);
    // The reason kept is the authority's last answer, not an earlier failure.
    const QVariant motivo = resultado.xMotivo.isEmpty() ? linha.value(u"NFE_MOTIVO"_s) : resultado.xMotivo.left(150);
    // The receipt of a lot the authority took is kept, answered or not.
    const QString recibo = ws.Recepcao().GetRecibo().isEmpty() ? linha.text(u"NFE_RECIBO"_s) : ws.Recepcao().GetRecibo();
    // The file name changes to the key in the answer only when there is one and the note counts as
    // authorised; otherwise the stored name stays, so the kept file can still be found.
    db_.execute(
        u"update nfe set nfe_status = :status, nfe_arquivo = :arquivo, nfe_recibo = :recibo, "
        "nfe_protocolo = :protocolo, nfe_motivo = :motivo where emp_codigo = :emp and orc_numero = :orca"_s,
        {{u"status"_s, denegada ? u"D"_s : autorizada ? u"E"_s : linha.text(u"NFE_STATUS"_s)},
         {u"arquivo"_s, autorizada && !resultado.chNFe.isEmpty() ? resultado.chNFe : linha.text(u"NFE_ARQUIVO"_s)},
         {u"recibo"_s, recibo},
         {u"protocolo"_s, resultado.nProt},
         {u"motivo"_s, motivo},
         {u"emp"_s, empresa},
         {u"orca"_s, orcamento}});
    // At most one warning appears, since a denial requires a protocol.
    if (semProtocolo) dialogs().warning(AvisoTalvezRecebida, u"ATENÇÃO"_s);
    else if (denegada) dialogs().warning(AvisoDenegada.arg(resultado.cStat).arg(resultado.xMotivo), u"ATENÇÃO"_s);
}

void AcoesNFe::ImprimeDanfe(int empresa, int orcamento) {
    // Checked before preparar, so a denied note is refused whatever the settings are.
    if (linhaNFe(db_, empresa, orcamento).trimmed(u"NFE_STATUS"_s) == u"D"_s) {
        dialogs().warning(NotaDenegadaSemDanfe, u"ATENÇÃO"_s);
        return;
    }
    if (!preparar(empresa, orcamento)) return;
    TZEDuNFeDANFeRL& danfe = emissao_.danfe();
    // The component prints through the DANFE object attached here, so this comes before Imprimir
    // and ImprimirPDF.
    emissao_.ZEDuNFe1().SetDANFE(&danfe);
    danfe.SetTipoDANFE(TdfTipoImpressao::tiRetrato);
    carregaNota(empresa, orcamento);
    const NFeDocumento& doc = emissao_.documento();
    // An empty date, or one up to 1 January 2000, does not count as a cancellation.
    danfe.NFeCancelada = doc.orca.date(u"ORC_DATACANCEL"_s) > QDate(2000, 1, 1);
    // The PDF folder comes from the settings just loaded and must be set before ImprimirPDF.
    danfe.SetPathPDF(PastaDosPdf(doc.configuracao.text(u"CFG_ENVIO"_s)));
    danfe.CasasDecimais.Formato = TDetFormato::tdetInteger;
    danfe.CasasDecimais.SetvUnCom(3);
    TNotasFiscais& notas = emissao_.ZEDuNFe1().NotasFiscais();
    notas.Imprimir();
    notas.ImprimirPDF();
}

void AcoesNFe::Consulta(int empresa, int orcamento, const QDateTime& agora) {
    if (!preparar(empresa, orcamento)) return;
    const QString nfeArquivo = linhaNFe(db_, empresa, orcamento).trimmed(u"NFE_ARQUIVO"_s);
    // Without a key there is nothing to ask the authority. The message depends on whether the
    // document has a number: numbered, it still has to be sent; unnumbered, it has yet to be
    // issued.
    if (ChaveDoArquivo(nfeArquivo).isEmpty()) {
        const bool numerada = emissao_.documento().orca.integer(u"ONF_NOTA"_s) > 0;
        dialogs().warning(numerada ? SemChaveParaConsultar : SemNumeroDeNota, u"ATENÇÃO"_s);
        return;
    }
    status(u"Gerando a consulta.."_s);
    // The kept note takes the protocol of its own digest; the row a protocol it lacks.
    if (emissao_.ConsultaNaAutoridade(empresa, orcamento) == NFeEmissao::Situacao::Divergente) return;
    TZEDuNFe& componente = emissao_.ZEDuNFe1();
    QString salvar = componente.Configuracoes().Arquivos().PathSalvar();
    // The setting may come with or without its final slash: "notas" and "notas/" both lead to
    // "notas/" followed by the key and "-con.xml".
    if (!salvar.endsWith(u'/')) salvar += u'/';
    const QString arquivo = salvar + nfeArquivo + u"-con.xml"_s;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an earlier answer intact. The commit must come before LerConsulta, which reads the
    // file from disk.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly) ||
        saida.write(componente.WebServices().Consulta().RespostaXML.toUtf8()) < 0 || !saida.commit())
        throw std::runtime_error("Não foi possível gravar " + arquivo.toStdString());
    status(u"Lendo o arquivo.."_s);
    // These texts only inform the operator; the reading and the searches happen together in
    // LerConsulta.
    status(u"Procurando chave 1.."_s);
    status(u"Procurando chave 2.."_s);
    // The report is made from the saved file, so what is shown is what was kept.
    const RespostaConsulta resposta = LerConsulta(arquivo);
    status(u"Recebendo motivo.."_s);
    status(u"Visualizando..."_s);
    TextReport relatorio =
        RelatorioConsulta(emissao_.documento().empresaRow.text(u"EMP_DESCRICAO"_s), agora, nfeArquivo, resposta);
    PrinterPort porta(programPorts());
    porta.setPortName(u"LPT1"_s);
    relatorio.close(porta);
}

// Only the reason is written: status, file and receipt stay, so the note can be sent again once
// corrected. The stored text is cut to 150 characters, while the dialog shows it whole.
void AcoesNFe::guardaRecusa(int empresa, int orcamento, int cStat, const QString& motivo) {
    db_.execute(u"update nfe set nfe_motivo = :motivo where emp_codigo = :emp and orc_numero = :orca"_s,
                {{u"motivo"_s, motivo.left(150)}, {u"emp"_s, empresa}, {u"orca"_s, orcamento}});
    dialogs().warning(RecusadaNoReenvio.arg(cStat).arg(motivo), u"ATENÇÃO"_s);
}

void AcoesNFe::EnviaEmail(int empresa, int orcamento) {
    if (!preparar(empresa, orcamento)) return;
    const NFeDocumento& doc = emissao_.documento();
    const std::optional<QString> resposta =
        dialogs().input(u"Enviar para"_s, u"Pressione OK ou digite o email do destinatário"_s, email.Destinatario());
    // No value means the operator closed the dialog, which ends the action quietly; an emptied
    // field is a value and goes on to the address check.
    if (!resposta) return;
    const QString para = resposta->trimmed();
    if (!EmailValido(para)) {
        dialogs().warning(u"O e-mail não é válido, verifique se digitou corretamente!"_s, u"Atenção!!!"_s);
        return;
    }
    // This route hands the message to the mail client and needs no SMTP settings, so it comes
    // before the test for them.
    if (doc.empresaRow.trimmed(u"EMP_LOTES"_s) == u"O"_s) {
        status(u"Enviando e-mail..."_s);
        MailMessage mensagem = email.MensagemMapi(emissao_.ZEDuNFe1().Configuracoes().Arquivos().PathSalvar());
        // The address typed by the operator replaces whatever recipient the prepared message had.
        mensagem.to = QStringList{para};
        AbreClienteEmail(mensagem);
        status(QString());
        return;
    }
    // Without an SMTP server the operator is told that nothing was sent, before a note is loaded.
    if (doc.configuracao.trimmed(u"CFG_SMTP"_s).isEmpty()) {
        dialogs().message(u"O e-mail NÃO foi enviado!"_s);
        return;
    }
    carregaNota(empresa, orcamento);
    // The handler is passed on before the send, so the progress of the mail shows in the same
    // place as the other actions.
    email.OnStatus = OnStatus;
    email.EnviaEmailSmtp(para);
}
