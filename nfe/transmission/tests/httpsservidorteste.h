#pragma once
// An HTTPS server on loopback for the tests of the web-service calls: TLS by
// OpenSSL with certificates made at test time, a client certificate asked
// for (and required unless told otherwise), canned answers chosen by SOAP
// action or path, an attendant for the rest (e.g. SefazJulgadora), and a
// record of every request it got.
//
//   TestCertificate ac = makeTestCa();
//   HttpsServidorTeste servidor(HttpsServidorTeste::CertificadoLocalhost(ac), ac);
//   servidor.Responder(u"nfeStatusServicoNF"_s, {200, "<retorno/>"});
//   ... post to servidor.Url(u"/ws/NFeStatusServico4.asmx"_s), trusting ac.pem() ...
//   servidor.Pedidos().back().Cabecalho("SOAPAction")

#include "platform/security/tests/testcertificates.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

struct RespostaTeste {
    int status = 200;
    QByteArray corpo;
    QByteArray tipoConteudo = "application/soap+xml; charset=utf-8";
    int atrasoMs = 0;  // wait before answering (ends early when the server stops)
    bool fecharNoMeio = false;  // send the headers and half the body, then close
    bool fecharSemResponder = false;  // close the connection without a byte of answer
};

struct PedidoRecebido {
    QByteArray metodo;
    QByteArray caminho;
    QList<QPair<QByteArray, QByteArray>> cabecalhos;  // as sent, in order
    QByteArray corpo;
    QByteArray certificadoClienteDer;  // empty: the client showed none
    QString assuntoCertificadoCliente;  // one-line subject, e.g. "CN=EMPRESA TESTE LTDA:11222333000181"
    QString versaoTls;  // "TLSv1.3"

    // Value of the first header of that name (any case); empty when absent.
    QByteArray Cabecalho(const QByteArray& nome) const;
    bool TemCabecalho(const QByteArray& nome) const;
};

class HttpsServidorTeste {
public:
    // `acClientes` signs the client certificates the server accepts.
    // `versaoMaximaTls` (TLS1_VERSION, ...; 0: the library's highest) lets a
    // test offer only an old protocol.
    HttpsServidorTeste(const TestCertificate& certificadoServidor, const TestCertificate& acClientes,
                       bool exigirCertificadoCliente = true, int versaoMaximaTls = 0);
    ~HttpsServidorTeste();
    HttpsServidorTeste(const HttpsServidorTeste&) = delete;
    HttpsServidorTeste& operator=(const HttpsServidorTeste&) = delete;

    // A server certificate of `ac` for "localhost" and 127.0.0.1.
    static TestCertificate CertificadoLocalhost(const TestCertificate& ac);
    // A server certificate of `ac` for the host name `host`.
    static TestCertificate CertificadoDoHost(const TestCertificate& ac, const QString& host);

    quint16 Porta() const { return porta_; }
    // "https://localhost:<porta><caminho>"
    QString Url(const QString& caminho = u"/"_s) const;

    // The answer to a request whose SOAP action (SOAPAction header or the
    // action parameter of the content type) ends with `chave`, or whose path
    // is `chave`; the action is tried first. Others get the default answer
    // (200 with an empty body unless set).
    void Responder(const QString& chave, const RespostaTeste& resposta);
    // As Responder, with one answer per request in turn; the last one repeats.
    void ResponderEmSequencia(const QString& chave, const std::vector<RespostaTeste>& respostas);
    // Drops every answer given so far (the default answer stays).
    void EsquecerRespostas();
    void RespostaPadrao(const RespostaTeste& resposta);
    // Who answers the requests no canned answer matches, before the default
    // answer; called one request at a time. An empty function removes it,
    // and once that returns it is no longer called.
    using Atendente = std::function<RespostaTeste(const PedidoRecebido&)>;
    void DefinirAtendente(Atendente atendente);

    // Requests read in full, in the order they arrived.
    std::vector<PedidoRecebido> Pedidos() const;
    // Connections whose TLS handshake failed (no or untrusted client certificate, ...).
    int HandshakesRecusados() const { return handshakesRecusados_; }

private:
    void Aceitar();
    void Atender(int conexao);
    RespostaTeste RespostaPara(const PedidoRecebido& pedido) const;
    bool RespostaEnlatada(const PedidoRecebido& pedido, RespostaTeste& resposta) const;

    std::shared_ptr<SSL_CTX> contexto_;
    int escuta_ = -1;
    quint16 porta_ = 0;
    std::atomic<bool> parar_{false};
    std::atomic<int> handshakesRecusados_{0};
    mutable std::mutex trava_;
    std::vector<QPair<QString, RespostaTeste>> respostas_;
    struct Sequencia {
        QString chave;
        std::vector<RespostaTeste> respostas;
        size_t proxima = 0;
    };
    mutable std::vector<Sequencia> sequencias_;
    RespostaTeste padrao_;
    mutable std::mutex travaAtendente_;  // held while the attendant answers
    Atendente atendente_;
    std::vector<PedidoRecebido> pedidos_;
    std::vector<std::thread> conexoes_;
    std::thread aceitador_;
};
