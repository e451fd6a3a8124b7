/*
 * Runs an SSL facade against a loopback server whose reply delay is known, to pin down its
 * time-out behaviour. A send goes from the fixture through the facade to a socket transport, and
 * the server numbers its answers so that a test can tell which request it got back. With the
 * per-thread time-out on, a fresh transport does the sending on another thread while the caller
 * waits for the deadline. The tests cover an answer in time, one too late and a refused
 * connection.
 */
#include "nfe/model/dfexception.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/dfesslhttpclass.h"

#include <QUrl>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using namespace std::chrono;

// An HTTP server on loopback that answers every POST after a delay.
class ServidorLento {
public:
    explicit ServidorLento(milliseconds atraso) : atraso_(atraso) {
        escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
        ::listen(escuta_, 8);
        // The address was bound with port 0, so the system picked a free port; reading the socket
        // name back is what reveals it for Url().
        socklen_t tamanho = sizeof endereco;
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
        porta_ = ntohs(endereco.sin_port);
        // Started last, once the socket is listening, because Atender goes straight to accept on
        // it.
        thread_ = std::thread([this] { Atender(); });
    }
    ~ServidorLento() {
        // The flag alone would not end a thread blocked in accept; shutting the socket down makes
        // accept fail, and Atender returns. The join also waits out a delay still running for a
        // current request.
        parar_ = true;
        ::shutdown(escuta_, SHUT_RDWR);
        ::close(escuta_);
        thread_.join();
    }
    QString Url() const { return u"http://127.0.0.1:%1/ws/NFeAutorizacao4"_s.arg(porta_); }
    int Pedidos() const { return pedidos_; }

private:
    void Atender() {
        while (!parar_) {
            const int conexao = ::accept(escuta_, nullptr, nullptr);
            if (conexao < 0) return;
            QByteArray pedido;
            char bloco[4096];
            ssize_t lidos;
            // The client keeps its side open while it waits for the answer, so reading until end
            // of stream would block both ends. The closing tag of the test envelope marks the end
            // of the request instead.
            while (!pedido.contains("</env>") && (lidos = ::recv(conexao, bloco, sizeof bloco, 0)) > 0)
                pedido.append(bloco, lidos);
            // Counted before the delay, so a request whose client gives up still uses a number.
            ++pedidos_;
            std::this_thread::sleep_for(atraso_);
            const QByteArray corpo = "<retorno>" + QByteArray::number(pedidos_) + "</retorno>";
            const QByteArray resposta = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(corpo.size()) +
                                        "\r\nConnection: close\r\n\r\n" + corpo;
            ::send(conexao, resposta.constData(), resposta.size(), MSG_NOSIGNAL);
            ::close(conexao);
        }
    }

    milliseconds atraso_;
    int escuta_ = -1;
    int porta_ = 0;
    std::atomic<bool> parar_{false};
    std::atomic<int> pedidos_{0};
    std::thread thread_;
};

// A plain HTTP transport over a socket, standing in for the HTTPS transports,
// which have tests of their own.
class TransporteSocket : public TDFeSSLHttpClass {
public:
    using TDFeSSLHttpClass::TDFeSSLHttpClass;

    QString ClassName() const override { return u"TransporteSocket"_s; }
    // Gives a sending thread a transport of its own, with its own socket and status, bound to the
    // same facade.
    std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL& dfeSSL) const override {
        return std::make_unique<TransporteSocket>(dfeSSL);
    }
    int HTTPResultCode() const override { return status_; }

    QString Enviar(const QString& envelope, const QString& url, const QString& soapAction,
                   const QString& mimeType) override {
        const QUrl endereco(url);
        conexao_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in destino{};
        destino.sin_family = AF_INET;
        destino.sin_port = htons(quint16(endereco.port()));
        destino.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(conexao_, reinterpret_cast<sockaddr*>(&destino), sizeof destino) != 0) {
            ::close(conexao_);
            throw EZEDuDFeException(u"Conexão recusada"_s);
        }
        const QByteArray corpo = envelope.toUtf8();
        const QByteArray pedido =
            "POST " + endereco.path().toUtf8() + " HTTP/1.1\r\nContent-Type: " + mimeType.toUtf8() + ";action=\"" +
            soapAction.toUtf8() + "\"\r\nContent-Length: " + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo;
        ::send(conexao_, pedido.constData(), pedido.size(), MSG_NOSIGNAL);
        QByteArray resposta;
        char bloco[4096];
        ssize_t lidos;
        while ((lidos = ::recv(conexao_, bloco, sizeof bloco, 0)) > 0) resposta.append(bloco, lidos);
        ::close(conexao_);
        // In "HTTP/1.1 200 OK" the three characters from position 9 are "200". When the connection
        // ends with no bytes received, the slice is empty and the status becomes 0.
        status_ = resposta.mid(9, 3).toInt();
        return QString::fromUtf8(resposta.mid(resposta.indexOf("\r\n\r\n") + 4));
    }
    // Shutting down, rather than closing, wakes a recv blocked in Enviar, which then closes the
    // descriptor itself. The descriptor is atomic because this may run on a different thread from
    // Enviar.
    void Abortar() override { ::shutdown(conexao_, SHUT_RDWR); }

private:
    std::atomic<int> conexao_{-1};
    std::atomic<int> status_{0};
};

class EnviarTest : public testing::Test {
protected:
    void SetUp() override {
        ssl.UseCertificateHTTP = false;
        ssl.TimeOutPorThread = true;
        ssl.SetSSLHttpClass(std::make_unique<TransporteSocket>(ssl));
    }

    QString Enviar(const QString& url) { return ssl.Enviar(u"<env>nota</env>"_s, url, u"nfeAutorizacaoLote"_s); }

    TDFeSSL ssl;
};

TEST_F(EnviarTest, AnAnswerInTimeComesBackWithTheStatusOfTheTransportThatSent) {
    ServidorLento servidor(milliseconds(150));
    ssl.TimeOut = 999;  // under a second: counted in milliseconds, not as 0 s
    EXPECT_EQ(Enviar(servidor.Url()), u"<retorno>1</retorno>"_s);
    EXPECT_EQ(ssl.HTTPResultCode(), 200);
    // The facade's own transport did not send.
    EXPECT_EQ(ssl.SSLHttpClass().HTTPResultCode(), 0);

    // Without the thread the facade must give the same result; the 2 in the answer proves that a
    // second request reached the server.
    ssl.TimeOutPorThread = false;
    EXPECT_EQ(Enviar(servidor.Url()), u"<retorno>2</retorno>"_s);
    EXPECT_EQ(ssl.HTTPResultCode(), 200);
}

TEST_F(EnviarTest, AnAnswerAfterTheDeadlineIsATimeOutAndTheNextSendStillWorks) {
    ServidorLento servidor(milliseconds(1500));
    ssl.TimeOut = 400;
    const auto inicio = steady_clock::now();
    try {
        Enviar(servidor.Url());
        FAIL() << "no time-out";
    } catch (const EZEDuDFeException& e) {
        EXPECT_EQ(e.Message(), u"Timeout - Não foi possível obter a resposta do servidor"_s);
    }
    const auto esperou = duration_cast<milliseconds>(steady_clock::now() - inicio);
    EXPECT_GE(esperou.count(), 400);
    // The server answers after 1500 ms, so returning before 1400 ms shows that the caller did not
    // wait for the delayed send to finish.
    EXPECT_LT(esperou.count(), 1400);
    EXPECT_EQ(ssl.HTTPResultCode(), 0);

    // The abandoned send was cut off, so the lock is free for the next one.
    ssl.TimeOut = 5000;
    // The answer is number 2 because the abandoned request was counted as 1. The server handles
    // one connection at a time: it is busy until about 1500 ms and replies to this one near 3000
    // ms. Sent at about 400 ms, the request waits some 2600 ms, well inside the 5000 ms limit.
    EXPECT_EQ(Enviar(servidor.Url()), u"<retorno>2</retorno>"_s);
}

TEST_F(EnviarTest, AFailureOfTheSendThreadIsReportedAsSuch) {
    int porta;
    {
        ServidorLento fechado(milliseconds(0));
        // Keeps the port of a server that is gone when the block ends, so the connect finds no
        // listener and the transport throws.
        porta = QUrl(fechado.Url()).port();
    }
    try {
        Enviar(u"http://127.0.0.1:%1/ws"_s.arg(porta));
        FAIL() << "no error";
    } catch (const EZEDuDFeException& e) {
        EXPECT_EQ(e.Message(), u"Erro na thread de envio: Conexão recusada"_s);
    }
    EXPECT_THROW(ssl.Enviar({}, u"http://127.0.0.1/ws"_s, u"acao"_s), EZEDuDFeException);
}

}  // namespace
