/*
 * Serves HTTPS on loopback, one request per connection. The constructor sets up the TLS context
 * and the listening socket, then starts a thread that accepts clients and gives each connection a
 * thread of its own. That thread does the handshake, reads and records the request, picks an
 * answer, sends it and closes. Answers and records are shared with the test's thread under a
 * mutex. The destructor raises a stop flag that the waits look at, then joins the threads.
 */
#include "nfe/transmission/tests/httpsservidorteste.h"

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Serves both as the acceptor's poll period and as the socket time-out of the connections. Atender
// multiplies it by 1000 to fill the microseconds of a timeval, so it must stay below 1000.
constexpr int esperaPollMs = 50;

// An SSL call on a socket with short time-outs, repeated until it gets
// somewhere or the server stops.
template <typename Chamada>
int repetirSsl(SSL* ssl, const std::atomic<bool>& parar, Chamada chamada) {
    while (true) {
        const int n = chamada();
        if (n > 0) return n;
        // A socket time-out comes back as WANT_READ or WANT_WRITE, which only means "call again".
        // Any other error, including the peer closing, ends in 0, so callers need only tell
        // positive from 0. The stop flag counts only after a call that got nowhere.
        const int erro = SSL_get_error(ssl, n);
        if ((erro != SSL_ERROR_WANT_READ && erro != SSL_ERROR_WANT_WRITE) || parar) return 0;
    }
}

void exigir(bool ok, const char* oque) {
    if (!ok) throw std::runtime_error(std::string("servidor de teste: ") + oque);
}

// Waits until the socket has data or the server stops; false when stopping.
bool aguardarDados(int socket, const std::atomic<bool>& parar) {
    while (!parar) {
        pollfd pfd{socket, POLLIN, 0};
        // A result of 0 means 50 ms passed without data, and the loop looks at the stop flag
        // again.
        const int pronto = poll(&pfd, 1, esperaPollMs);
        if (pronto > 0) return true;
        if (pronto < 0) return false;
    }
    return false;
}

bool escrever(SSL* ssl, const std::atomic<bool>& parar, const QByteArray& dados) {
    qsizetype enviado = 0;
    while (enviado < dados.size()) {
        // OpenSSL wants a repeated SSL_write to get the same data again. That holds here because
        // `enviado` moves only after a call succeeded.
        const int n = repetirSsl(
            ssl, parar, [&] { return SSL_write(ssl, dados.constData() + enviado, int(dados.size() - enviado)); });
        if (n <= 0) return false;
        enviado += n;
    }
    return true;
}

QByteArray textoStatus(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray acaoSoap(const PedidoRecebido& pedido) {
    QByteArray acao = pedido.Cabecalho("SOAPAction").trimmed();
    if (acao.isEmpty()) {
        const QByteArray tipo = pedido.Cabecalho("Content-Type");
        const qsizetype inicio = tipo.indexOf("action=");
        if (inicio >= 0) {
            // 7 is the length of "action=".
            acao = tipo.mid(inicio + 7);
            const qsizetype fim = acao.indexOf(';');
            if (fim >= 0) acao.truncate(fim);
        }
    }
    // Without this the closing quote would be the last character, and the endsWith tests in
    // RespostaEnlatada would not match a key.
    if (acao.startsWith('"')) acao = acao.mid(1);
    if (acao.endsWith('"')) acao.chop(1);
    return acao;
}

// Reads the request line, the headers and a body of Content-Length bytes,
// answering "100 Continue" when the client waits for it.
bool lerPedido(SSL* ssl, const std::atomic<bool>& parar, PedidoRecebido& pedido) {
    QByteArray recebido;
    char bloco[16384];
    auto ler = [&] { return repetirSsl(ssl, parar, [&] { return SSL_read(ssl, bloco, sizeof bloco); }); };
    qsizetype fimCabecalho = -1;
    // The blank line may be split between two reads, so the search runs over all that has arrived,
    // not just the last block.
    while ((fimCabecalho = recebido.indexOf("\r\n\r\n")) < 0) {
        const int n = ler();
        if (n <= 0) return false;
        recebido.append(bloco, n);
    }
    // Each line keeps its '\r' here; the trimmed() calls below take it off.
    const QList<QByteArray> linhas = recebido.left(fimCabecalho).split('\n');
    // value() gives an empty array for a missing part, so a short request line leaves fields empty
    // instead of reading out of range.
    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
    pedido.metodo = inicio.value(0);
    pedido.caminho = inicio.value(1);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        // Only the first colon separates, so a value such as a URL keeps its own colons.
        const qsizetype doisPontos = linhas[i].indexOf(':');
        if (doisPontos > 0)
            pedido.cabecalhos.append({linhas[i].left(doisPontos).trimmed(), linhas[i].mid(doisPontos + 1).trimmed()});
    }
    // Without the header this is 0, and the body loop below does not read further.
    const qsizetype tamanho = pedido.Cabecalho("Content-Length").toLongLong();
    // Such a client holds its body back until it gets this line, so it must go out before the body
    // is read.
    if (pedido.Cabecalho("Expect").toLower() == "100-continue" &&
        !escrever(ssl, parar, "HTTP/1.1 100 Continue\r\n\r\n"))
        return false;
    // The read that completed the headers may already have brought the start of the body. The 4
    // skips the blank line's "\r\n\r\n".
    pedido.corpo = recebido.mid(fimCabecalho + 4);
    while (pedido.corpo.size() < tamanho) {
        const int n = ler();
        if (n <= 0) return false;
        pedido.corpo.append(bloco, n);
    }
    return true;
}

// Looks without waiting, since the time-out is 0. POLLRDHUP reports that the peer closed its
// sending side; poll reports POLLHUP and POLLERR even when not asked for.
bool clienteDesligou(int socket) {
    pollfd pfd{socket, POLLRDHUP, 0};
    return poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

void registrarCertificadoCliente(SSL* ssl, PedidoRecebido& pedido) {
    pedido.versaoTls = QString::fromLatin1(SSL_get_version(ssl));
    // This call hands over a reference of our own, hence the X509_free at the end. Null means that
    // the client showed no certificate, and both certificate fields stay empty.
    X509* certificado = SSL_get1_peer_certificate(ssl);
    if (!certificado) return;
    // Starting from null makes i2d_X509 allocate the buffer, which then has to be released with
    // OPENSSL_free.
    unsigned char* der = nullptr;
    const int tamanho = i2d_X509(certificado, &der);
    pedido.certificadoClienteDer = QByteArray(reinterpret_cast<const char*>(der), tamanho);
    OPENSSL_free(der);
    char* assunto = X509_NAME_oneline(X509_get_subject_name(certificado), nullptr, 0);
    pedido.assuntoCertificadoCliente = QString::fromUtf8(assunto);
    OPENSSL_free(assunto);
    X509_free(certificado);
}

}  // namespace

QByteArray PedidoRecebido::Cabecalho(const QByteArray& nome) const {
    for (const auto& [chave, valor] : cabecalhos)
        if (chave.compare(nome, Qt::CaseInsensitive) == 0) return valor;
    return {};
}

// Tells a header sent with an empty value from one not sent, which Cabecalho returns alike.
bool PedidoRecebido::TemCabecalho(const QByteArray& nome) const {
    for (const auto& cabecalho : cabecalhos)
        if (cabecalho.first.compare(nome, Qt::CaseInsensitive) == 0) return true;
    return false;
}

TestCertificate HttpsServidorTeste::CertificadoLocalhost(const TestCertificate& ac) {
    // Clients compare the host they call with these alternative names, so both ways of writing the
    // loopback address are listed.
    return makeTestCertificate(ac, certificateFields(u"localhost"_s, u"5E1F"_s, u"DNS:localhost,IP:127.0.0.1"_s));
}

TestCertificate HttpsServidorTeste::CertificadoDoHost(const TestCertificate& ac, const QString& host) {
    return makeTestCertificate(ac, certificateFields(host, u"5E20"_s, u"DNS:"_s + host));
}

HttpsServidorTeste::HttpsServidorTeste(const TestCertificate& certificadoServidor, const TestCertificate& acClientes,
                                       bool exigirCertificadoCliente, int versaoMaximaTls) {
    // A client that hangs up mid-answer must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);

    // The deleter is handed over here, so the header gets by with a forward declaration of
    // SSL_CTX.
    contexto_.reset(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    SSL_CTX* ctx = contexto_.get();
    exigir(ctx != nullptr, "SSL_CTX_new");
    if (versaoMaximaTls) {
        // Old protocols need the lowest security level to be offered at all.
        SSL_CTX_set_security_level(ctx, 0);
        // 0 stands for the lowest version the library supports.
        SSL_CTX_set_min_proto_version(ctx, 0);
        SSL_CTX_set_max_proto_version(ctx, versaoMaximaTls);
    }
    exigir(SSL_CTX_use_certificate(ctx, certificadoServidor.certificate.get()) == 1, "certificado");
    exigir(SSL_CTX_use_PrivateKey(ctx, certificadoServidor.key.get()) == 1, "chave");
    exigir(X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx), acClientes.certificate.get()) == 1, "AC");
    // The names go to the client with the certificate request, to help it choose a certificate.
    // The context takes over the list and its entries, so the subject is duplicated and nothing is
    // freed here.
    STACK_OF(X509_NAME)* nomes = sk_X509_NAME_new_null();
    sk_X509_NAME_push(nomes, X509_NAME_dup(X509_get_subject_name(acClientes.certificate.get())));
    SSL_CTX_set_client_CA_list(ctx, nomes);
    // SSL_VERIFY_PEER alone asks for a certificate but lets a client without one go on. One that
    // is shown and does not verify fails the handshake either way.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | (exigirCertificadoCliente ? SSL_VERIFY_FAIL_IF_NO_PEER_CERT : 0),
                       nullptr);

    escuta_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    exigir(escuta_ >= 0, "socket");
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    // The port stays 0, so the system picks a free one and getsockname below tells which. Servers
    // of several tests can thus run side by side.
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    exigir(bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0, "bind");
    exigir(listen(escuta_, 16) == 0, "listen");
    socklen_t tamanho = sizeof endereco;
    getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    porta_ = ntohs(endereco.sin_port);
    // Comes last because the thread uses the socket and the context at once.
    aceitador_ = std::thread([this] { Aceitar(); });
}

// The order matters: the acceptor adds to `conexoes_`, so it must have ended before that list is
// walked. The listening socket is closed once no thread polls it.
HttpsServidorTeste::~HttpsServidorTeste() {
    parar_ = true;
    if (aceitador_.joinable()) aceitador_.join();
    for (std::thread& conexao : conexoes_) conexao.join();
    close(escuta_);
}

QString HttpsServidorTeste::Url(const QString& caminho) const {
    // The path is filled in last, so a percent sign in it, as in "/a%20b", is not taken for a
    // place marker.
    return u"https://localhost:%1%2"_s.arg(porta_).arg(caminho);
}

// Answers are tried in the order given and the first match wins. A second one for the same key has
// no effect until EsquecerRespostas drops the first.
void HttpsServidorTeste::Responder(const QString& chave, const RespostaTeste& resposta) {
    std::lock_guard trava(trava_);
    respostas_.emplace_back(chave, resposta);
}

void HttpsServidorTeste::EsquecerRespostas() {
    std::lock_guard trava(trava_);
    respostas_.clear();
    sequencias_.clear();
}

void HttpsServidorTeste::ResponderEmSequencia(const QString& chave, const std::vector<RespostaTeste>& respostas) {
    std::lock_guard trava(trava_);
    sequencias_.push_back({chave, respostas});
}

void HttpsServidorTeste::RespostaPadrao(const RespostaTeste& resposta) {
    std::lock_guard trava(trava_);
    padrao_ = resposta;
}

std::vector<PedidoRecebido> HttpsServidorTeste::Pedidos() const {
    std::lock_guard trava(trava_);
    return pedidos_;
}

void HttpsServidorTeste::DefinirAtendente(Atendente atendente) {
    // This mutex is held while the attendant answers, so a change waits for a running call to end.
    // For the same reason the attendant must not call this method itself.
    std::lock_guard trava(travaAtendente_);
    atendente_ = std::move(atendente);
}

// Tries sequences by action, then single answers by action, then single answers by path, which
// must match in full. False leaves `resposta` as it was.
bool HttpsServidorTeste::RespostaEnlatada(const PedidoRecebido& pedido, RespostaTeste& resposta) const {
    const QString acao = QString::fromUtf8(acaoSoap(pedido));
    std::lock_guard trava(trava_);
    if (!acao.isEmpty())
        for (Sequencia& sequencia : sequencias_)
            if (acao.endsWith(sequencia.chave) && !sequencia.respostas.empty()) {
                // With two answers `proxima` runs 0, 1, 2, 3 and the index is 0, 1, 1, 1, so the
                // last answer repeats.
                const size_t vez = std::min(sequencia.proxima++, sequencia.respostas.size() - 1);
                resposta = sequencia.respostas[vez];
                return true;
            }
    if (!acao.isEmpty())
        for (const auto& [chave, enlatada] : respostas_)
            if (acao.endsWith(chave)) {
                resposta = enlatada;
                return true;
            }
    for (const auto& [chave, enlatada] : respostas_)
        if (QString::fromUtf8(pedido.caminho) == chave) {
            resposta = enlatada;
            return true;
        }
    return false;
}

RespostaTeste HttpsServidorTeste::RespostaPara(const PedidoRecebido& pedido) const {
    RespostaTeste resposta;
    if (RespostaEnlatada(pedido, resposta)) return resposta;
    {
        // `trava_` is not held here, so an attendant may call methods such as Responder or Pedidos
        // without blocking itself.
        std::lock_guard trava(travaAtendente_);
        if (atendente_) return atendente_(pedido);
    }
    std::lock_guard trava(trava_);
    return padrao_;
}

void HttpsServidorTeste::Aceitar() {
    while (aguardarDados(escuta_, parar_)) {
        const int conexao = accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
        if (conexao < 0) continue;
        std::lock_guard trava(trava_);
        conexoes_.emplace_back([this, conexao] { Atender(conexao); });
    }
}

// Owns the descriptor: SSL_set_fd does not make the SSL object close it, so each way out closes it
// here.
void HttpsServidorTeste::Atender(int conexao) {
    // Short socket time-outs let every wait notice that the server stops.
    const timeval espera{0, esperaPollMs * 1000};
    setsockopt(conexao, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
    setsockopt(conexao, SOL_SOCKET, SO_SNDTIMEO, &espera, sizeof espera);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(contexto_.get()), SSL_free);
    SSL_set_fd(ssl.get(), conexao);
    const bool handshake = repetirSsl(ssl.get(), parar_, [&] { return SSL_accept(ssl.get()); }) == 1;
    // Errors left in the thread's OpenSSL queue could mislead a later SSL_get_error.
    ERR_clear_error();
    if (!handshake) {
        ++handshakesRecusados_;
        close(conexao);
        return;
    }

    PedidoRecebido pedido;
    registrarCertificadoCliente(ssl.get(), pedido);
    if (lerPedido(ssl.get(), parar_, pedido)) {
        {
            // Recorded before the answer goes out, so a test that has its answer finds the request
            // in Pedidos().
            std::lock_guard trava(trava_);
            pedidos_.push_back(pedido);
        }
        const RespostaTeste resposta = RespostaPara(pedido);
        // A delay ends early when the client gives up waiting and hangs up.
        for (int esperado = 0; esperado < resposta.atrasoMs && !parar_ && !clienteDesligou(conexao); esperado += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (resposta.fecharSemResponder) {
            close(conexao);
            return;
        }
        // Content-Length gives the full size even when only half the body is sent; that is how the
        // client can tell the answer was cut.
        const QByteArray cabecalho = "HTTP/1.1 " + QByteArray::number(resposta.status) + ' ' +
                                     textoStatus(resposta.status) + "\r\nContent-Type: " + resposta.tipoConteudo +
                                     "\r\nContent-Length: " + QByteArray::number(resposta.corpo.size()) +
                                     "\r\nConnection: close\r\n\r\n";
        if (resposta.fecharNoMeio)
            escrever(ssl.get(), parar_, cabecalho + resposta.corpo.left(resposta.corpo.size() / 2));
        else if (escrever(ssl.get(), parar_, cabecalho + resposta.corpo)) SSL_shutdown(ssl.get());
    }
    ERR_clear_error();
    close(conexao);
}
