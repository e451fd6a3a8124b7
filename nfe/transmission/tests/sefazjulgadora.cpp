/*
 * Plays São Paulo's note authority for the tests: judges each message the test server hands over
 * and remembers what it granted, so later answers agree with earlier ones. A request enters
 * through Atender, which picks the service by path, unpacks the SOAP message and passes it to that
 * service's method. The Veredito that comes back feeds both the SOAP answer and the log of
 * judgements. Notes, lots, events, voided ranges, the clock offset and the number sequence are
 * shared state under trava_. Receipt, protocol and event requests depend on a lot received
 * earlier.
 */
#include "nfe/transmission/tests/sefazjulgadora.h"

#include "nfe/model/textutils.h"
#include "nfe/transmission/tests/regrasautoridade.h"

#include <QRegularExpression>
#include <openssl/x509.h>

using namespace Qt::StringLiterals;

namespace {

const QString NamespaceNFe = u"http://www.portalfiscal.inf.br/nfe"_s;
const QString VersaoAplicativo = u"SP_NFE_PL009_V4"_s;
const QString VersaoAplicativoEventos = u"SP_EVENTOS_PL_100"_s;
// Compared with the time between the authority's receipt of the note and its receipt of the event,
// not with the dates the issuer states. Exactly 86400 seconds is still in time.
constexpr qint64 PrazoCancelamentoSegundos = 24 * 3600;

QString ambiente() { return u"<tpAmb>2</tpAmb>"_s; }

// The value goes in as given, without escaping, so it must already be valid as XML content.
QString elemento(const QString& nome, const QString& valor) {
    return u'<' + nome + u'>' + valor + u"</"_s + nome + u'>';
}

QString situacao(int cStat, const QString& xMotivo) {
    return elemento(u"cStat"_s, QString::number(cStat)) + elemento(u"xMotivo"_s, xMotivo);
}

// The message a SOAP request carries in nfeDadosMsg (a compressed one
// unpacked); empty when there is none.
QByteArray mensagemDoPedido(const QByteArray& corpo) {
    // Accepts any namespace prefix and any attributes on the element. The dot must match line
    // breaks too, since the message may span several lines. Group 1 is set only for the Zip form;
    // group 2 is the content.
    static const QRegularExpression dados(
        u"<(?:\\w+:)?nfeDadosMsg(Zip)?(?:\\s[^>]*)?>(.*)</(?:\\w+:)?nfeDadosMsg(?:Zip)?>"_s,
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch achado = dados.match(QString::fromUtf8(corpo));
    if (!achado.hasMatch()) return {};
    const QByteArray conteudo = achado.captured(2).trimmed().toUtf8();
    // The Zip form carries gzip data as Base64 text, so the Base64 layer comes off first.
    return achado.captured(1).isEmpty() ? conteudo : gzipDecompress(QByteArray::fromBase64(conteudo));
}

// Ties a fragment of the request path to the service that judges it and to the name that ends the
// namespace of its answer.
struct EnderecoServico {
    const char* caminho;  // of the service's address, in lower case
    SefazJulgadora::Servico servico;
    const char* wsdl;
};

// No fragment here is contained in another, so the order of the entries does not decide which
// service a path naming one of them reaches.
const EnderecoServico enderecos[] = {
    {"nferetautorizacao4", SefazJulgadora::Servico::RetAutorizacao, "NFeRetAutorizacao4"},
    {"nfeautorizacao4", SefazJulgadora::Servico::Autorizacao, "NFeAutorizacao4"},
    {"nfeconsultaprotocolo4", SefazJulgadora::Servico::ConsultaProtocolo, "NFeConsultaProtocolo4"},
    {"nferecepcaoevento4", SefazJulgadora::Servico::Evento, "NFeRecepcaoEvento4"},
    {"nfeinutilizacao4", SefazJulgadora::Servico::Inutilizacao, "NFeInutilizacao4"},
    {"nfestatusservico4", SefazJulgadora::Servico::StatusServico, "NFeStatusServico4"},
};

// The answer is placed as markup, not as escaped text, so it must be a complete element. The
// namespace of nfeResultMsg changes with the service, hence the wsdl parameter.
QByteArray envelope(const char* wsdl, const QString& resposta) {
    return (u"<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
            "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"_s +
            QString::fromLatin1(wsdl) + u"\">"_s + resposta + u"</nfeResultMsg></soap:Body></soap:Envelope>"_s)
        .toUtf8();
}

// Builds a fragment without a namespace of its own; it takes the one declared by the retEnviNFe,
// retConsReciNFe or retConsSitNFe around it. An empty nProt, as in a refusal, leaves the element
// out instead of writing it empty, and digVal is treated the same way.
QString protNFe(const QString& chave, const QDateTime& recebimento, const QString& nProt, const QString& digVal,
                int cStat, const QString& xMotivo) {
    return u"<protNFe versao=\"4.00\"><infProt>"_s + ambiente() + elemento(u"verAplic"_s, VersaoAplicativo) +
           elemento(u"chNFe"_s, chave) + elemento(u"dhRecbto"_s, HoraSP(recebimento)) +
           (nProt.isEmpty() ? QString() : elemento(u"nProt"_s, nProt)) +
           (digVal.isEmpty() ? QString() : elemento(u"digVal"_s, digVal)) + situacao(cStat, xMotivo) +
           u"</infProt></protNFe>"_s;
}

// The cStat here is the lot's. The outcome of a note travels inside resultado, which holds a
// protNFe for a synchronous lot or the receipt number for an asynchronous one.
QString retEnviNFe(int cStat, const QString& xMotivo, const QDateTime& recebimento, const QString& resultado = {}) {
    return u"<retEnviNFe versao=\"4.00\" xmlns=\""_s + NamespaceNFe + u"\">"_s + ambiente() +
           elemento(u"verAplic"_s, VersaoAplicativo) + situacao(cStat, xMotivo) + elemento(u"cUF"_s, u"35"_s) +
           elemento(u"dhRecbto"_s, HoraSP(recebimento)) + resultado + u"</retEnviNFe>"_s;
}

QString retConsReciNFe(const QString& nRec, int cStat, const QString& xMotivo, const QDateTime& recebimento,
                       const QStringList& protocolos = {}) {
    return u"<retConsReciNFe versao=\"4.00\" xmlns=\""_s + NamespaceNFe + u"\">"_s + ambiente() +
           elemento(u"verAplic"_s, VersaoAplicativo) + elemento(u"nRec"_s, nRec) + situacao(cStat, xMotivo) +
           elemento(u"cUF"_s, u"35"_s) + elemento(u"dhRecbto"_s, HoraSP(recebimento)) + protocolos.join(QString()) +
           u"</retConsReciNFe>"_s;
}

// The cStat is the note's current situation, while protocolo keeps the original authorization; a
// cancelled note therefore shows 101 or 151 outside and 100 inside.
QString retConsSitNFe(int cStat, const QString& xMotivo, const QDateTime& agora, const QString& chave,
                      const QString& protocolo = {}, const QStringList& eventos = {}) {
    return u"<retConsSitNFe versao=\"4.00\" xmlns=\""_s + NamespaceNFe + u"\">"_s + ambiente() +
           elemento(u"verAplic"_s, VersaoAplicativo) + situacao(cStat, xMotivo) + elemento(u"cUF"_s, u"35"_s) +
           elemento(u"dhRecbto"_s, HoraSP(agora)) + elemento(u"chNFe"_s, chave) + protocolo + eventos.join(QString()) +
           u"</retConsSitNFe>"_s;
}

QString retEnvEvento(const QString& idLote, int cStat, const QString& xMotivo, const QStringList& retEventos = {}) {
    return u"<retEnvEvento versao=\"1.00\" xmlns=\""_s + NamespaceNFe + u"\">"_s + elemento(u"idLote"_s, idLote) +
           ambiente() + elemento(u"verAplic"_s, VersaoAplicativoEventos) + elemento(u"cOrgao"_s, u"35"_s) +
           situacao(cStat, xMotivo) + retEventos.join(QString()) + u"</retEnvEvento>"_s;
}

QString retInutNFe(int cStat, const QString& xMotivo, const QDateTime& agora, const QString& nProt = {}) {
    return u"<retInutNFe versao=\"4.00\" xmlns=\""_s + NamespaceNFe + u"\"><infInut>"_s + ambiente() +
           elemento(u"verAplic"_s, VersaoAplicativo) + situacao(cStat, xMotivo) + elemento(u"cUF"_s, u"35"_s) +
           elemento(u"dhRecbto"_s, HoraSP(agora)) + (nProt.isEmpty() ? QString() : elemento(u"nProt"_s, nProt)) +
           u"</infInut></retInutNFe>"_s;
}

// Any situation other than the two cancelled ones reads as authorized, so a new situation needs
// its own case here.
QString motivoDaSituacao(int situacao) {
    switch (situacao) {
    case 101:
        return u"Cancelamento de NF-e homologado"_s;
    case 151:
        return u"Cancelamento de NF-e homologado fora de prazo"_s;
    default:
        return u"Autorizado o uso da NF-e"_s;
    }
}

QString descricaoEvento(const QString& tpEvento) {
    if (tpEvento == u"110111"_s) return u"Cancelamento registrado"_s;
    if (tpEvento == u"110110"_s) return u"Carta de Correção registrada"_s;
    return u"Evento registrado"_s;
}

// Each event type has the schema of its own detail.
QString schemaDoEvento(const QString& tpEvento) {
    // A type without a schema of its own, or the empty type of a lot with no event, falls back to
    // the generic schema.
    if (tpEvento == u"110111"_s) return u"envEventoCancNFe_v1.00.xsd"_s;
    if (tpEvento == u"110110"_s) return u"envCCe_v1.00.xsd"_s;
    return u"envEvento_v1.00.xsd"_s;
}

}  // namespace

// What a service method hands back to Atender. From JulgarNota and JulgarEvento, resposta is only
// a fragment that the lot's method wraps. The other fields go to the log of judgements; for a
// processed lot they are those of its last note or event, not the lot's own 103, 104 or 128.
struct SefazJulgadora::Veredito {
    QString resposta;  // the answer message
    int cStat = 0;
    QString xMotivo;
    QString detalhe;
};

// The handler captures this, so the object must stay at its address while the server can call it.
SefazJulgadora::SefazJulgadora(HttpsServidorTeste& servidor, const TestCertificate& ac)
    : servidor_(servidor), ac_(ac.certificate) {
    servidor_.DefinirAtendente([this](const PedidoRecebido& pedido) { return Atender(pedido); });
}

// Takes the handler away so that the server, which outlives this object, no longer holds a pointer
// to it.
SefazJulgadora::~SefazJulgadora() { servidor_.DefinirAtendente({}); }

// Stores the distance from the real clock, not the instant itself, so the authority's time goes on
// running after it is set. Setting it an hour ahead keeps it an hour ahead.
void SefazJulgadora::DefinirRelogio(const QDateTime& agora) {
    std::lock_guard bloqueio(trava_);
    deslocamentoRelogio_ = QDateTime::currentDateTimeUtc().secsTo(agora);
}

QDateTime SefazJulgadora::Agora() const {
    std::lock_guard bloqueio(trava_);
    return Relogio();
}

// Takes no lock: the caller must already hold trava_. The judging methods run under Atender's lock
// and so call this one, not Agora, which would lock trava_ again.
QDateTime SefazJulgadora::Relogio() const { return QDateTime::currentDateTimeUtc().addSecs(deslocamentoRelogio_); }

// Losses queue up per service, and each request to that service uses up one, in the order they
// were added. Two calls lose the next two answers.
void SefazJulgadora::PerderProximaResposta(Servico servico, Perda perda) {
    std::lock_guard bloqueio(trava_);
    perdas_[servico].push_back(perda);
}

// Returns a copy taken under the lock, so a test can read it while the server goes on judging.
std::vector<SefazJulgadora::Julgamento> SefazJulgadora::Julgamentos() const {
    std::lock_guard bloqueio(trava_);
    return julgamentos_;
}

std::optional<SefazJulgadora::NotaRegistrada> SefazJulgadora::Nota(const QString& chave) const {
    std::lock_guard bloqueio(trava_);
    const auto nota = notas_.find(chave);
    if (nota == notas_.end()) return std::nullopt;
    return nota->second;
}

std::vector<SefazJulgadora::NotaRegistrada> SefazJulgadora::Notas() const {
    std::lock_guard bloqueio(trava_);
    std::vector<NotaRegistrada> notas;
    for (const auto& [chave, nota] : notas_) notas.push_back(nota);
    return notas;
}

std::vector<SefazJulgadora::Inutilizacao> SefazJulgadora::Inutilizacoes() const {
    std::lock_guard bloqueio(trava_);
    return inutilizacoes_;
}

// Judges one request and records it, even when its answer is then lost.
RespostaTeste SefazJulgadora::Atender(const PedidoRecebido& pedido) {
    const QByteArray caminho = pedido.caminho.toLower();
    const EnderecoServico* endereco = nullptr;
    for (const EnderecoServico& candidato : enderecos)
        if (caminho.contains(candidato.caminho)) {
            endereco = &candidato;
            break;
        }
    // An unknown path is turned away before the lock and the log, so it leaves no judgement and
    // uses up no loss.
    if (!endereco) return {404, "Not Found", "text/plain"};

    const QString mensagem = QString::fromUtf8(mensagemDoPedido(pedido.corpo));
    // Held until the judgement is recorded, so requests are judged one at a time. Two copies of
    // the same note arriving together cannot both pass the duplicate checks.
    std::lock_guard bloqueio(trava_);
    Veredito veredito;
    switch (endereco->servico) {
    case Servico::Autorizacao:
        veredito = ReceberLote(mensagem);
        break;
    case Servico::RetAutorizacao:
        veredito = ConsultarRecibo(mensagem);
        break;
    case Servico::ConsultaProtocolo:
        veredito = ConsultarProtocolo(mensagem);
        break;
    case Servico::Evento:
        veredito = ReceberEventos(mensagem);
        break;
    case Servico::Inutilizacao:
        veredito = Inutilizar(mensagem);
        break;
    case Servico::StatusServico:
        veredito = Status();
        break;
    }

    RespostaTeste resposta{200, envelope(endereco->wsdl, veredito.resposta)};
    Julgamento julgamento{endereco->servico, mensagem, veredito.cStat, veredito.xMotivo, veredito.detalhe};
    std::vector<Perda>& perdas = perdas_[endereco->servico];
    // The loss comes after the judging, so whatever the request changed stays changed. A note
    // whose answer is lost is still authorized: sending it again gets 204, and a protocol query
    // finds it.
    if (!perdas.empty()) {
        julgamento.respostaPerdida = true;
        if (perdas.front() == Perda::ConexaoFechada) resposta.fecharSemResponder = true;
        else resposta.atrasoMs = 10 * 60 * 1000;  // the client gives up first
        perdas.erase(perdas.begin());
    }
    julgamentos_.push_back(julgamento);
    return resposta;
}

// Gives 15 digits: 135, the two-digit year of the authority's clock and ten digits of the
// sequence. In 2026, sequence number 7 gives 135260000000007. The sequence is shared with the
// receipt numbers, so protocols may skip values. Needs trava_ held.
QString SefazJulgadora::NovoProtocolo() {
    return u"135"_s + Relogio().toString(u"yy"_s) + QString::number(++sequencia_).rightJustified(10, u'0');
}

// Checks the lot as a whole, then judges each of its notes. A refusal of the whole lot registers
// nothing and uses up no receipt number.
SefazJulgadora::Veredito SefazJulgadora::ReceberLote(const QString& mensagem) {
    const QDateTime recebimento = Relogio();
    const auto recusar = [&](const Rejeicao& r) {
        return Veredito{retEnviNFe(r.cStat, r.xMotivo, recebimento), r.cStat, r.xMotivo, r.detalhe};
    };
    const DocumentoXml documento = LerXml(mensagem.toUtf8());
    if (!documento) return recusar({243, u"Rejeição: XML Mal Formado"_s});
    // Must pass before any field is read, since the code below takes the elements of the lot and
    // of its notes for granted.
    if (auto erro =
            ValidarSchema(documento.get(), u"enviNFe_v4.00.xsd"_s, 225, u"Falha no Schema XML do lote de NFe"_s))
        return recusar(*erro);
    const xmlNodePtr lote = xmlDocGetRootElement(documento.get());
    const std::vector<xmlNodePtr> nfes = Filhos(lote, "NFe");
    const bool sincrono = Texto(lote, {"indSinc"}) == u"1"_s;
    if (sincrono && nfes.size() > 1)
        return recusar({452, u"Rejeição: Solicitada resposta síncrona para Lote com mais de uma NF-e"_s});

    // A receipt number is given to synchronous lots as well: JulgarNota stores it with the note,
    // and the 204 and 539 refusals quote it later.
    const QString nRec = u"351"_s + QString::number(++sequencia_).rightJustified(12, u'0');
    Lote& registrado = lotes_[nRec];
    registrado.dhRecbto = recebimento;
    Veredito ultimo;
    for (xmlNodePtr nfe : nfes) {
        // Each accepted note is stored before the next is judged, so a key repeated within one lot
        // is refused at its second appearance.
        ultimo = JulgarNota(nfe, recebimento, nRec);
        registrado.protocolos << ultimo.resposta;
    }
    registrado.cStat = ultimo.cStat;
    registrado.xMotivo = ultimo.xMotivo;
    registrado.detalhe = ultimo.detalhe;
    if (sincrono)
        return {retEnviNFe(104, u"Lote processado"_s, recebimento, ultimo.resposta), ultimo.cStat, ultimo.xMotivo,
                ultimo.detalhe};
    // The notes are already judged at this point, but the client learns only the receipt number;
    // the results wait in lotes_ for ConsultarRecibo.
    return {retEnviNFe(103, u"Lote recebido com sucesso"_s, recebimento,
                       u"<infRec><nRec>"_s + nRec + u"</nRec><tMed>1</tMed></infRec>"_s),
            ultimo.cStat, ultimo.xMotivo, ultimo.detalhe};
}

// Runs the rules in a fixed order and answers with the first that fails, so a note with several
// faults shows only one code. Only an accepted note is stored; a refused one leaves no trace in
// notas_, and its key and number can be sent again.
SefazJulgadora::Veredito SefazJulgadora::JulgarNota(xmlNodePtr nfe, const QDateTime& recebimento, const QString& nRec) {
    const xmlNodePtr infNFe = Filho(nfe, "infNFe");
    // Drops the three letters NFe that precede the 44 digits in the Id.
    const QString chave = Atributo(infNFe, "Id").mid(3);
    const QString digVal = DigestValue(infNFe);
    const xmlNodePtr ide = Filho(infNFe, "ide");
    const QString cnpj = Texto(infNFe, {"emit", "CNPJ"});
    const auto recusar = [&](const Rejeicao& r) {
        return Veredito{protNFe(chave, recebimento, {}, digVal, r.cStat, r.xMotivo), r.cStat, r.xMotivo, r.detalhe};
    };

    if (auto erro = VerificarAmbienteSP(infNFe)) return recusar(*erro);
    if (auto erro = VerificarAssinatura(infNFe, cnpj, ac_.get(), recebimento)) return recusar(*erro);
    // The comparisons below cut CNPJ, series and number out of the key by position, which is
    // meaningful only once the key is known to agree with the note's fields.
    if (auto erro = VerificarChave(infNFe)) return recusar(*erro);

    const auto mesmaNumeracao = [&](const QString& outra) {
        // CNPJ, mod, serie and nNF; cUF, AAMM, tpEmis, cNF and the check digit aside.
        return outra.mid(6, 28) == chave.mid(6, 28);
    };
    // The exact key has to be looked up first. An identical key also has the same numbering, so
    // with the two checks swapped a plain resend would get 539 instead of 204.
    if (const auto kept = notas_.find(chave); kept != notas_.end())
        return recusar({204, u"Rejeição: Duplicidade de NF-e [nRec:%1]"_s.arg(kept->second.nRec)});
    for (const auto& [outra, nota] : notas_)
        if (mesmaNumeracao(outra))
            return recusar(
                {539, u"Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso [chNFe:%1][nRec:%2]"_s.arg(
                          outra, nota.nRec)});
    const int nNF = Texto(ide, {"nNF"}).toInt();
    // Series are compared as numbers because one side may carry leading zeros. Both ends of the
    // range count as voided.
    for (const Inutilizacao& faixa : inutilizacoes_)
        if (faixa.cnpj == cnpj && faixa.serie.toInt() == Texto(ide, {"serie"}).toInt() && nNF >= faixa.nNFIni &&
            nNF <= faixa.nNFFin)
            return recusar({206, u"Rejeição: NF-e já está inutilizada na Base de dados da SEFAZ"_s});
    if (auto erro = VerificarDataEmissao(infNFe, recebimento)) return recusar(*erro);
    if (auto erro = VerificarTotais(infNFe)) return recusar(*erro);

    NotaRegistrada nota{chave,
                        Serializar(nfe),
                        digVal,
                        NovoProtocolo(),
                        nRec,
                        recebimento,
                        QDateTime::fromString(Texto(ide, {"dhEmi"}), Qt::ISODate)};
    notas_[chave] = nota;
    const QString motivo = motivoDaSituacao(100);
    return {protNFe(chave, recebimento, nota.nProt, digVal, 100, motivo), 100, motivo};
}

// Only reads what ReceberLote stored; asking again gives the same protocols and the lot's original
// time of receipt.
SefazJulgadora::Veredito SefazJulgadora::ConsultarRecibo(const QString& mensagem) {
    const QDateTime agora = Relogio();
    const DocumentoXml documento = LerXml(mensagem.toUtf8());
    if (!documento) return {retConsReciNFe({}, 243, u"Rejeição: XML Mal Formado"_s, agora), 243};
    // Read before the schema check so that a refusal can still repeat the number that was asked
    // for.
    const QString nRec = Texto(xmlDocGetRootElement(documento.get()), {"nRec"});
    if (auto erro = ValidarSchema(documento.get(), u"consReciNFe_v4.00.xsd"_s, 215, u"Falha no schema XML"_s))
        return {retConsReciNFe(nRec, erro->cStat, erro->xMotivo, agora), erro->cStat, erro->xMotivo, erro->detalhe};
    const auto lote = lotes_.find(nRec);
    if (lote == lotes_.end()) {
        const QString motivo = u"Rejeição: Lote não localizado"_s;
        return {retConsReciNFe(nRec, 106, motivo, agora), 106, motivo};
    }
    const Lote& processado = lote->second;
    return {retConsReciNFe(nRec, 104, u"Lote processado"_s, processado.dhRecbto, processado.protocolos),
            processado.cStat, processado.xMotivo, processado.detalhe};
}

// Answers from notas_ alone, so a note that was refused is reported as unknown, with 217.
SefazJulgadora::Veredito SefazJulgadora::ConsultarProtocolo(const QString& mensagem) {
    const QDateTime agora = Relogio();
    const DocumentoXml documento = LerXml(mensagem.toUtf8());
    if (!documento) return {retConsSitNFe(243, u"Rejeição: XML Mal Formado"_s, agora, {}), 243};
    const QString chave = Texto(xmlDocGetRootElement(documento.get()), {"chNFe"});
    if (auto erro = ValidarSchema(documento.get(), u"consSitNFe_v4.00.xsd"_s, 215, u"Falha no schema XML"_s))
        return {retConsSitNFe(erro->cStat, erro->xMotivo, agora, chave), erro->cStat, erro->xMotivo, erro->detalhe};
    const auto nota = notas_.find(chave);
    if (nota == notas_.end()) {
        const QString motivo = u"Rejeição: NF-e não consta na base de dados da SEFAZ"_s;
        return {retConsSitNFe(217, motivo, agora, chave), 217, motivo};
    }
    const NotaRegistrada& n = nota->second;
    const QString motivo = motivoDaSituacao(n.situacao);
    // Rebuilt with 100 whatever the current situation, because it is the protocol of the
    // authorization; a cancellation appears through n.situacao and the stored events.
    const QString autorizacao = protNFe(n.chave, n.dhRecbto, n.nProt, n.digVal, 100, motivoDaSituacao(100));
    return {retConsSitNFe(n.situacao, motivo, agora, chave, autorizacao, n.eventos), n.situacao, motivo};
}

// The reverse of the usual order: fields are read before validation, because the type of the first
// event decides which schema the whole lot is held to.
SefazJulgadora::Veredito SefazJulgadora::ReceberEventos(const QString& mensagem) {
    const QDateTime recebimento = Relogio();
    const DocumentoXml documento = LerXml(mensagem.toUtf8());
    // Without a readable document there is no idLote to repeat, so 0 stands in its place.
    if (!documento) return {retEnvEvento(u"0"_s, 243, u"Rejeição: XML Mal Formado"_s), 243};
    const xmlNodePtr lote = xmlDocGetRootElement(documento.get());
    const QString idLote = Texto(lote, {"idLote"});
    const std::vector<xmlNodePtr> eventos = Filhos(lote, "evento");
    const QString tpEvento = eventos.empty() ? QString() : Texto(eventos.front(), {"infEvento", "tpEvento"});
    if (auto erro = ValidarSchema(documento.get(), schemaDoEvento(tpEvento), 215, u"Falha no schema XML"_s))
        return {retEnvEvento(idLote, erro->cStat, erro->xMotivo), erro->cStat, erro->xMotivo, erro->detalhe};
    QStringList respostas;
    Veredito ultimo;
    for (xmlNodePtr evento : eventos) {
        ultimo = JulgarEvento(evento, recebimento);
        respostas << ultimo.resposta;
    }
    return {retEnvEvento(idLote, 128, u"Lote de Evento Processado"_s, respostas), ultimo.cStat, ultimo.xMotivo,
            ultimo.detalhe};
}

// Judges one event against the note it names. All refusals come before the first change of state,
// so a refused event can be corrected and sent again under the same sequence number.
SefazJulgadora::Veredito SefazJulgadora::JulgarEvento(xmlNodePtr evento, const QDateTime& recebimento) {
    const xmlNodePtr info = Filho(evento, "infEvento");
    const QString chave = Texto(info, {"chNFe"});
    const QString tpEvento = Texto(info, {"tpEvento"});
    const QString nSeqEvento = Texto(info, {"nSeqEvento"});
    const QString cnpj = Texto(info, {"CNPJ"});
    // An empty nProt marks a refusal, and then both nProt and xEvento are left out of the answer.
    const auto responder = [&](int cStat, const QString& xMotivo, const QString& nProt = {},
                               const QString& detalhe = {}) {
        const QString resposta =
            u"<retEvento versao=\"1.00\"><infEvento>"_s + ambiente() +
            elemento(u"verAplic"_s, VersaoAplicativoEventos) + elemento(u"cOrgao"_s, u"35"_s) +
            situacao(cStat, xMotivo) + elemento(u"chNFe"_s, chave) + elemento(u"tpEvento"_s, tpEvento) +
            (nProt.isEmpty() ? QString() : elemento(u"xEvento"_s, descricaoEvento(tpEvento))) +
            elemento(u"nSeqEvento"_s, nSeqEvento) + elemento(u"dhRegEvento"_s, HoraSP(recebimento)) +
            (nProt.isEmpty() ? QString() : elemento(u"nProt"_s, nProt)) + u"</infEvento></retEvento>"_s;
        return Veredito{resposta, cStat, xMotivo, detalhe};
    };
    const auto recusar = [&](const Rejeicao& r) { return responder(r.cStat, r.xMotivo, {}, r.detalhe); };

    if (Texto(info, {"tpAmb"}) != u"2"_s)
        return recusar({252, u"Rejeição: Ambiente informado diverge do Ambiente de recebimento"_s});
    if (auto erro = VerificarAssinatura(info, cnpj, ac_.get(), recebimento)) return recusar(*erro);
    const QString textoData = Texto(info, {"dhEvento"});
    const QDateTime dhEvento = QDateTime::fromString(textoData, Qt::ISODate);
    // With receipt at 10:00:00 and a tolerance of 300 seconds, an event dated 10:05:00 passes and
    // one dated 10:05:01 is refused.
    if (dhEvento > recebimento.addSecs(ToleranciaRelogioSegundos))
        return recusar({578, u"Rejeição: A data do evento não pode ser maior que a data do processamento"_s,
                        u"dhEvento "_s + textoData + u", recebimento "_s + HoraSP(recebimento)});
    const auto nota = notas_.find(chave);
    if (nota == notas_.end()) return recusar({217, u"Rejeição: NF-e não consta na base de dados da SEFAZ"_s});
    // A reference into the map, so the new situation and the added event below stay with the
    // stored note.
    NotaRegistrada& registrada = nota->second;
    if (dhEvento < registrada.dhEmi)
        return recusar({577, u"Rejeição: A data do evento não pode ser menor que a data de emissão da NF-e"_s,
                        u"dhEvento "_s + textoData + u", dhEmi "_s + HoraSP(registrada.dhEmi)});
    // Type, key and sequence number together identify an event. The padding makes 1 and 01 the
    // same event.
    const QString idEvento = tpEvento + chave + nSeqEvento.rightJustified(2, u'0');
    if (eventosRegistrados_.count(idEvento)) return recusar({573, u"Rejeição: Duplicidade de Evento"_s});
    // Comes after the duplicate check, so a repeated cancellation is answered 573, while another
    // event for a cancelled note gets 218. This holds for all types, correction letters included.
    if (registrada.situacao != 100)
        return recusar({218, u"Rejeição: NF-e já está cancelada na base de dados da SEFAZ"_s});

    int cStat = 135;
    QString xMotivo = u"Evento registrado e vinculado a NF-e"_s;
    if (tpEvento == u"110111"_s) {
        const QString nProtInformado = Texto(info, {"detEvento", "nProt"});
        if (nProtInformado != registrada.nProt)
            return recusar({222, u"Rejeição: Protocolo de Autorização de Uso difere do cadastrado"_s,
                            nProtInformado + u" / "_s + registrada.nProt});
        // A late cancellation is still granted, but under other codes: the event gets 155 and the
        // note 151, instead of 135 and 101. A note received at 10:00:00 and cancelled at 10:00:00
        // the next day is in time; one second later is late.
        if (registrada.dhRecbto.secsTo(recebimento) > PrazoCancelamentoSegundos) {
            cStat = 155;
            xMotivo = u"Cancelamento homologado fora de prazo"_s;
        }
        registrada.situacao = cStat == 135 ? 101 : 151;
    }
    eventosRegistrados_.insert(idEvento);
    Veredito registrado = responder(cStat, xMotivo, NovoProtocolo());
    // Keeps the event as sent together with its answer, the pair that ConsultarProtocolo returns
    // with the note.
    registrada.eventos << u"<procEventoNFe versao=\"1.00\">"_s + Serializar(evento) + registrado.resposta +
                              u"</procEventoNFe>"_s;
    return registrado;
}

// Voids a range of numbers in one series. It is the counterpart of the 206 check in JulgarNota: a
// used number cannot be voided, and a voided one cannot be used.
SefazJulgadora::Veredito SefazJulgadora::Inutilizar(const QString& mensagem) {
    const QDateTime agora = Relogio();
    const auto recusar = [&](const Rejeicao& r) {
        return Veredito{retInutNFe(r.cStat, r.xMotivo, agora), r.cStat, r.xMotivo, r.detalhe};
    };
    const DocumentoXml documento = LerXml(mensagem.toUtf8());
    if (!documento) return recusar({243, u"Rejeição: XML Mal Formado"_s});
    if (auto erro = ValidarSchema(documento.get(), u"inutNFe_v4.00.xsd"_s, 215, u"Falha no schema XML"_s))
        return recusar(*erro);
    const xmlNodePtr info = Filho(xmlDocGetRootElement(documento.get()), "infInut");
    // Nine-digit numbers fit in an int. The protocol is filled in only once the range is accepted.
    Inutilizacao faixa{Texto(info, {"CNPJ"}), Texto(info, {"serie"}), Texto(info, {"nNFIni"}).toInt(),
                       Texto(info, {"nNFFin"}).toInt()};
    if (Texto(info, {"tpAmb"}) != u"2"_s)
        return recusar({252, u"Rejeição: Ambiente informado diverge do Ambiente de recebimento"_s});
    if (auto erro = VerificarAssinatura(info, faixa.cnpj, ac_.get(), agora)) return recusar(*erro);
    const auto mesmaSerie = [&](const QString& cnpj, const QString& serie) {
        return cnpj == faixa.cnpj && serie.toInt() == faixa.serie.toInt();
    };
    // Two ranges overlap when each begins no later than the other ends. 10 to 20 and 20 to 30
    // share the number 20 and collide; 10 to 19 and 20 to 30 do not.
    for (const Inutilizacao& outra : inutilizacoes_)
        if (mesmaSerie(outra.cnpj, outra.serie) && outra.nNFIni <= faixa.nNFFin && faixa.nNFIni <= outra.nNFFin)
            return recusar({256, u"Rejeição: Uma NF-e da faixa já está inutilizada na Base de dados da SEFAZ"_s});
    for (const auto& [chave, nota] : notas_) {
        // Reads the number from its place in the stored key, positions 25 to 33; the CNPJ begins
        // at 6 and the series at 22. Cancelled notes remain in notas_, so their numbers count as
        // used too.
        const int nNF = chave.mid(25, 9).toInt();
        if (mesmaSerie(chave.mid(6, 14), chave.mid(22, 3)) && nNF >= faixa.nNFIni && nNF <= faixa.nNFFin)
            return recusar({241, u"Rejeição: Um número da faixa já foi utilizado"_s, chave});
    }
    faixa.nProt = NovoProtocolo();
    inutilizacoes_.push_back(faixa);
    const QString motivo = u"Inutilização de número homologado"_s;
    return {retInutNFe(102, motivo, agora, faixa.nProt), 102, motivo};
}

// Answers from the clock alone: the message is logged by Atender but neither parsed nor validated.
SefazJulgadora::Veredito SefazJulgadora::Status() {
    const QDateTime agora = Relogio();
    const QString motivo = u"Serviço em Operação"_s;
    return {u"<retConsStatServ versao=\"4.00\" xmlns=\""_s + NamespaceNFe + u"\">"_s + ambiente() +
                elemento(u"verAplic"_s, VersaoAplicativo) + situacao(107, motivo) + elemento(u"cUF"_s, u"35"_s) +
                elemento(u"dhRecbto"_s, HoraSP(agora)) + elemento(u"tMed"_s, u"1"_s) + u"</retConsStatServ>"_s,
            107, motivo};
}
