#pragma once
// The card provider on loopback over TLS, its certificate issued by a CA
// that the settings it writes trust, judging as the provider does: it
// releases one key a day (or refuses it), knows the integrator key and the
// cards with their balances, and keeps every sale by its NSU: approved and
// held until it is confirmed or undone, a held one staying open; a confirmed
// one only cancelled. A sale it approved is held even when its answer goes
// late, is lost or cannot be read. Every request is in its log (`requests`).
//
//   CardProvider provider(folder);
//   writeSettings(provider.settings());
//   provider.answerNext(u"Vender0310"_s, CardProvider::Delivery::Late);
//   ... a sale through the card window ...
//   EXPECT_TRUE(provider.open().isEmpty());

#include "nfe/transmission/tests/httpsservidorteste.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <mutex>

class CardProvider {
public:
    static inline const QString Namespace = QStringLiteral("http://www.solucard.com.br/servicos");
    static inline const QString IntegratorKey = QStringLiteral("INTEG-7731");
    static inline const QString Card = QStringLiteral("6037 1234 5678");
    // How long the client waits, in the settings; a late answer comes after it.
    static constexpr int TimeoutSeconds = 3;

    // The CA's certificate is written into `folder`.
    explicit CardProvider(const QString& folder);
    ~CardProvider();

    // The [SOLUCARD] section of juxdados.ini that reaches it.
    QString settings() const;
    HttpsServidorTeste& server() { return *server_; }

    // How the next answer of an operation travels; it is judged all the
    // same, but for Unavailable (503, the request never reached the service).
    enum class Delivery { Late, Lost, Unreadable, Unavailable };
    void answerNext(const QString& operation, Delivery how);
    // The day's key is refused with `why` (empty: released again).
    void refuseKeys(const QString& why);
    // The key it releases from now on; the one released before no longer serves.
    void releaseNewKey(const QString& key);
    QString releasedKey() const;
    void setBalance(const QString& card, double reais);

    enum class State { Held, Confirmed, Undone, Cancelled };
    struct Sale {
        int nsu = 0;
        QString card, autorizacao;
        double amount = 0;
        State state = State::Held;
    };
    std::vector<Sale> sales() const;
    // NSUs ("000004") of the sales approved and neither confirmed nor undone.
    QStringList open() const;
    // NSUs of the sales approved, confirmed and not cancelled.
    QStringList standing() const;

    // The log: requests received for the operation, in order.
    std::vector<PedidoRecebido> requests(const QString& operation) const;
    // The text of element `name` in a request's body.
    static QString sent(const PedidoRecebido& request, const QString& name);
    // A SOAP answer of `operation` whose result holds `fields` (XML).
    static RespostaTeste answer(const QString& operation, const QByteArray& fields);

private:
    RespostaTeste judge(const PedidoRecebido& request);
    RespostaTeste judged(const QString& operation, const PedidoRecebido& request);
    RespostaTeste delivered(const QString& operation, RespostaTeste answer);
    QStringList nsusIn(State state) const;

    TestCertificate ca_;
    QString caFile_;
    std::unique_ptr<HttpsServidorTeste> server_;
    mutable std::mutex lock_;
    QString key_ = QStringLiteral("CHAVE-DO-DIA");
    QString keyRefusal_;
    QMap<QString, double> balances_;
    QMap<QString, std::deque<Delivery>> deliveries_;
    std::vector<Sale> sales_;
    int authorisations_ = 0;
};
