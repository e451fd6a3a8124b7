#pragma once
// A stand-in for São Paulo's NF-e services in homologation that judges every
// request as the authority does and keeps what it authorised, so a test
// sees the answer the real service would give:
//
//  - lots (nfeAutorizacaoLote, synchronous or with a receipt) and their
//    results (nfeRetAutorizacaoLote): each note checked against the
//    official schema (225), São Paulo's homologation (252, 226, 598), its
//    signature and certificate (297, 298, 290, 291, 213), its access key
//    composed from its fields (502, 253), dhEmi against the stand-in's
//    clock (703, 228), the totals of ICMSTot against the sum of the items
//    (531-538, 564, 601-604, 795) and vNF against its parts (610); an
//    authorised note is kept, a note whose key is already kept answers 204,
//    one with the same number under another key 539, a voided number 206
//    (regrasautoridade.h has the rules);
//  - the protocol query by key (nfeConsultaProtocolo): 100 with the
//    protocol (digVal = the kept note's DigestValue), 101/151 after a
//    cancellation, 217 for a key it does not know;
//  - events (nfeRecepcaoEvento): refused when dated before the note (577) or
//    after their receipt on the stand-in's clock (578;
//    ToleranciaRelogioSegundos of leeway), for a note it does not keep (217) or keeps
//    cancelled (218), twice (573), a cancellation 110111 with another
//    protocol than the note's (222); registered 135, or 155 for a
//    cancellation more than 24 hours after the authorisation, after which
//    the key queries as cancelled;
//  - number voiding (nfeInutilizacao): 102, or 241 over a number it
//    authorised, 256 over a voided one; and the service status (107).
//
// It answers what the server has no canned answer for, so a test may still
// can an answer of one service and leave the rest to the stand-in:
//
//   CertificadosTeste certificados;
//   HttpsServidorTeste servidor{HttpsServidorTeste::CertificadoLocalhost(certificados.ac), certificados.ac};
//   SefazJulgadora sefaz{servidor, certificados.ac};
//   sefaz.PerderProximaResposta(SefazJulgadora::Servico::Autorizacao);   // authorised, never told
//   ... send through the program ...
//   EXPECT_EQ(sefaz.Julgamentos().back().cStat, 100);
//   EXPECT_EQ(sefaz.Nota(chave)->situacao, 100);
//
// AutoridadeDeHomologacao (nfe/screens/tests/nfefixture.h) carries one as
// `julgadora`, so the screens and the shop's day reach it under the real
// host name: configure the screen's service with Configura() and can
// nothing (EsquecerRespostas() drops what an earlier step canned).

#include "nfe/transmission/tests/httpsservidorteste.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <libxml/tree.h>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class SefazJulgadora {
public:
    enum class Servico { Autorizacao, RetAutorizacao, ConsultaProtocolo, Evento, Inutilizacao, StatusServico };
    // How an answer is lost: the connection closed at once, or held open
    // without a word until the client gives up (its own time-out).
    enum class Perda { ConexaoFechada, TempoEsgotado };

    // A note the authority authorised, as it keeps it.
    struct NotaRegistrada {
        QString chave;
        QString xml;  // the NFe element as received
        QString digVal;  // its DigestValue
        QString nProt;
        QString nRec;  // the lot's receipt; empty for a synchronous lot
        QDateTime dhRecbto;
        QDateTime dhEmi;
        int situacao = 100;  // 100 authorised, 101 cancelled, 151 cancelled outside the deadline
        QStringList eventos;  // procEventoNFe of each registered event
    };

    // One request and the stand-in's verdict: for a lot and its result, that
    // of its last note; `detalhe` says what exactly failed.
    struct Julgamento {
        Servico servico;
        QString mensagem;  // the message received (enviNFe, envEvento, ...)
        int cStat = 0;
        QString xMotivo;
        QString detalhe;
        bool respostaPerdida = false;
    };

    struct Inutilizacao {
        QString cnpj, serie;
        int nNFIni = 0, nNFFin = 0;
        QString nProt;
    };

    // Answers the requests of `servidor` that have no canned answer; every
    // signature must come from a certificate of `ac`.
    SefazJulgadora(HttpsServidorTeste& servidor, const TestCertificate& ac);
    ~SefazJulgadora();
    SefazJulgadora(const SefazJulgadora&) = delete;
    SefazJulgadora& operator=(const SefazJulgadora&) = delete;

    // The stand-in's clock moves on from `agora` (the computer's by default).
    void DefinirRelogio(const QDateTime& agora);
    QDateTime Agora() const;

    // The next request of `servico` is processed in full (a lot's notes
    // authorised, an event registered) and its answer lost. Each call loses
    // one more.
    void PerderProximaResposta(Servico servico, Perda perda = Perda::ConexaoFechada);

    std::vector<Julgamento> Julgamentos() const;
    std::optional<NotaRegistrada> Nota(const QString& chave) const;
    std::vector<NotaRegistrada> Notas() const;
    std::vector<Inutilizacao> Inutilizacoes() const;

    // The answer the stand-in gives to `pedido`; the server calls it.
    RespostaTeste Atender(const PedidoRecebido& pedido);

private:
    struct Veredito;
    struct Lote {
        QDateTime dhRecbto;
        QStringList protocolos;  // protNFe of each note
        int cStat = 0;  // the last note's verdict
        QString xMotivo, detalhe;
    };

    Veredito ReceberLote(const QString& mensagem);
    Veredito ConsultarRecibo(const QString& mensagem);
    Veredito ConsultarProtocolo(const QString& mensagem);
    Veredito ReceberEventos(const QString& mensagem);
    Veredito Inutilizar(const QString& mensagem);
    Veredito Status();

    Veredito JulgarNota(xmlNodePtr nfe, const QDateTime& recebimento, const QString& nRec);
    Veredito JulgarEvento(xmlNodePtr evento, const QDateTime& recebimento);
    QString NovoProtocolo();
    QDateTime Relogio() const;  // Agora() with the lock held

    HttpsServidorTeste& servidor_;
    std::shared_ptr<X509> ac_;
    mutable std::mutex trava_;
    qint64 deslocamentoRelogio_ = 0;  // seconds ahead of the computer's clock
    std::map<Servico, std::vector<Perda>> perdas_;
    std::vector<Julgamento> julgamentos_;
    std::map<QString, NotaRegistrada> notas_;
    std::map<QString, Lote> lotes_;
    std::vector<Inutilizacao> inutilizacoes_;
    std::set<QString> eventosRegistrados_;  // tpEvento + chNFe + nSeqEvento
    qint64 sequencia_ = 0;
};
