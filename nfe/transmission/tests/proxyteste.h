#pragma once
// An HTTP proxy on loopback for the tests of the web-service calls: it
// accepts CONNECT to a loopback port (or to a host name it is told to lead
// to one), records the request line and the Proxy-Authorization header, and
// relays the bytes both ways.

#include <QByteArray>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct PedidoProxy {
    QByteArray linha;  // "CONNECT localhost:443 HTTP/1.1"
    QByteArray autorizacao;  // value of Proxy-Authorization, empty when absent
};

class ProxyTeste {
public:
    // With `autorizacaoExigida` (e.g. "Basic dXN1YXJpbzpzZW5oYQ==") a CONNECT
    // without exactly that header gets 407.
    explicit ProxyTeste(QByteArray autorizacaoExigida = {});
    ~ProxyTeste();
    ProxyTeste(const ProxyTeste&) = delete;
    ProxyTeste& operator=(const ProxyTeste&) = delete;

    quint16 Porta() const { return porta_; }
    // A CONNECT to `host` (any port) goes to this loopback port. Before the
    // first connection.
    void Encaminhar(const QByteArray& host, quint16 porta);
    std::vector<PedidoProxy> Pedidos() const;

private:
    void Aceitar();
    void Atender(int cliente);

    QByteArray autorizacaoExigida_;
    std::vector<std::pair<QByteArray, quint16>> encaminhados_;
    int escuta_ = -1;
    quint16 porta_ = 0;
    std::atomic<bool> parar_{false};
    mutable std::mutex trava_;
    std::vector<PedidoProxy> pedidos_;
    std::vector<std::thread> conexoes_;
    std::thread aceitador_;
};
