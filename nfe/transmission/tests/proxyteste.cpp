/*
 * Runs a small threaded CONNECT proxy on blocking sockets. One thread waits on the listening
 * socket and starts another for each client, which reads the request header, records it, answers
 * with a status and, after a 200, relays bytes until one side closes. The loops wait in poll with
 * a short timeout so that they notice the stop flag, and the destructor joins the threads before
 * it closes the listening socket. The recorded requests are shared under a mutex, while the
 * forwarding table has no lock and must be filled before clients connect.
 */
#include "nfe/transmission/tests/proxyteste.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Bounds how long an idle thread waits before it looks at `parar_` again, and so how long the
// destructor waits for it.
constexpr int esperaMs = 50;

int ouvirLoopback(quint16& porta) {
    // Close-on-exec keeps the socket out of programs that a test may start.
    const int escuta = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (escuta < 0 || bind(escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
        listen(escuta, 16) != 0)
        throw std::runtime_error("proxy de teste: não abriu a porta");
    // The address was bound with port 0, so the system chose a free port; getsockname tells which
    // one.
    socklen_t tamanho = sizeof endereco;
    getsockname(escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    porta = ntohs(endereco.sin_port);
    return escuta;
}

// Returns a connected socket that the caller must close, or -1 with nothing left open.
int conectarLoopback(quint16 porta) {
    const int destino = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = htons(porta);
    if (destino >= 0 && connect(destino, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0) return destino;
    if (destino >= 0) close(destino);
    return -1;
}

// send may take only part of the data, so the rest is sent again: of 16384 bytes with 10000 taken,
// 6384 remain. MSG_NOSIGNAL turns a closed peer into an error instead of a signal that would end
// the test program.
bool enviarTudo(int socket, const char* dados, qsizetype tamanho) {
    while (tamanho > 0) {
        const ssize_t n = send(socket, dados, size_t(tamanho), MSG_NOSIGNAL);
        if (n <= 0) return false;
        dados += n;
        tamanho -= n;
    }
    return true;
}

bool enviarTudo(int socket, const QByteArray& texto) { return enviarTudo(socket, texto.constData(), texto.size()); }

QByteArray cabecalho(const QByteArray& pedido, const QByteArray& nome) {
    for (const QByteArray& linha : pedido.split('\n')) {
        const qsizetype doisPontos = linha.indexOf(':');
        // The name is compared without regard to case, and only the first colon splits the line,
        // so a value may hold more of them. Trimming also removes the "\r" left by the split.
        if (doisPontos > 0 && linha.left(doisPontos).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
            return linha.mid(doisPontos + 1).trimmed();
    }
    return {};
}

}  // namespace

ProxyTeste::ProxyTeste(QByteArray autorizacaoExigida) : autorizacaoExigida_(std::move(autorizacaoExigida)) {
    // The port is known before the thread starts; if listening fails, the constructor throws with
    // no thread running.
    escuta_ = ouvirLoopback(porta_);
    aceitador_ = std::thread([this] { Aceitar(); });
}

ProxyTeste::~ProxyTeste() {
    parar_ = true;
    // The accepting thread goes first, since it alone adds to `conexoes_`; after that the vector
    // can be walked without a lock.
    aceitador_.join();
    for (std::thread& conexao : conexoes_) conexao.join();
    close(escuta_);
}

void ProxyTeste::Encaminhar(const QByteArray& host, quint16 porta) { encaminhados_.emplace_back(host, porta); }

std::vector<PedidoProxy> ProxyTeste::Pedidos() const {
    std::lock_guard trava(trava_);
    return pedidos_;
}

void ProxyTeste::Aceitar() {
    while (!parar_) {
        pollfd pfd{escuta_, POLLIN, 0};
        if (poll(&pfd, 1, esperaMs) <= 0) continue;
        const int cliente = accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
        // The new thread owns `cliente` and closes it at the end of Atender.
        if (cliente >= 0) conexoes_.emplace_back([this, cliente] { Atender(cliente); });
    }
}

void ProxyTeste::Atender(int cliente) {
    QByteArray pedido;
    char bloco[16384];
    // The header may arrive in pieces and is complete at the blank line. A client that closes
    // earlier is still recorded with what it sent.
    while (!parar_ && !pedido.contains("\r\n\r\n")) {
        pollfd pfd{cliente, POLLIN, 0};
        if (poll(&pfd, 1, esperaMs) <= 0) continue;
        const ssize_t n = recv(cliente, bloco, sizeof bloco, 0);
        if (n <= 0) break;
        pedido.append(bloco, n);
    }
    const QByteArray linha = pedido.left(pedido.indexOf("\r\n"));
    const QByteArray autorizacao = cabecalho(pedido, "Proxy-Authorization");
    {
        std::lock_guard trava(trava_);
        pedidos_.push_back({linha, autorizacao});
    }
    // Only CONNECT to a port of this machine: the test proxy reaches nothing else.
    const QList<QByteArray> partes = linha.split(' ');
    const QByteArray alvo = partes.value(1);
    // "localhost:443" gives host "localhost" and port 443; a port that is not a number becomes 0.
    const QByteArray host = alvo.left(alvo.lastIndexOf(':'));
    quint16 porta = quint16(alvo.mid(alvo.lastIndexOf(':') + 1).toUShort());
    bool encaminhado = false;
    // The table replaces the requested port. If a host was added twice, the last entry wins.
    for (const auto& [nome, portaLocal] : encaminhados_) {
        if (nome != host) continue;
        porta = portaLocal;
        encaminhado = true;
    }
    const bool local = encaminhado || host == "localhost" || host == "127.0.0.1";
    int destino = -1;
    // The order decides the answer: a wrong method or target gets 403 before the authorization is
    // looked at, and the connection is tried only after both pass.
    if (partes.value(0) != "CONNECT" || !local) {
        enviarTudo(cliente, QByteArray("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"));
    } else if (!autorizacaoExigida_.isEmpty() && autorizacao != autorizacaoExigida_) {
        const QByteArray negado =
            "HTTP/1.1 407 Proxy Authentication Required\r\n"
            "Proxy-Authenticate: Basic realm=\"teste\"\r\nContent-Length: 0\r\n\r\n";
        enviarTudo(cliente, negado);
    } else if ((destino = conectarLoopback(porta)) < 0) {
        enviarTudo(cliente, QByteArray("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n"));
    } else {
        enviarTudo(cliente, QByteArray("HTTP/1.1 200 Connection established\r\n\r\n"));
        pollfd pares[2] = {{cliente, POLLIN, 0}, {destino, POLLIN, 0}};
        bool aberto = true;
        while (aberto && !parar_) {
            if (poll(pares, 2, esperaMs) <= 0) continue;
            for (int i = 0; i < 2 && aberto; ++i) {
                // A hang-up or error is also read, because recv then returns 0 or less once no
                // data is left, and that ends the tunnel.
                if (!(pares[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = recv(pares[i].fd, bloco, sizeof bloco, 0);
                // `1 - i` is the opposite side. The end of either direction closes both.
                aberto = n > 0 && enviarTudo(pares[1 - i].fd, bloco, n);
            }
        }
        close(destino);
    }
    close(cliente);
}
