#pragma once
// The card window's tests: the data module on a test database with a card
// payment form, a sale of two items paid by it, and the provider's service
// on loopback over TLS, its certificate issued by a CA the settings trust.

#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "nfe/transmission/tests/httpsservidorteste.h"
#include "platform/ui/screens.h"
#include "sales/counter/solucard/frmsolucard.h"

#include <QByteArray>
#include <QString>

class SolucardFixture : public BooksChecked<DataModuleFixture> {
protected:
    static constexpr int FormCode = 5;
    static constexpr int Document = 77;
    static inline const QString Namespace = QStringLiteral("http://www.solucard.com.br/servicos");
    static inline const QString IntegratorKey = QStringLiteral("INTEG-7731");

    SolucardFixture();
    ~SolucardFixture() override;
    void SetUp() override;

    // A SOAP answer of `operation` whose result holds `fields` (XML).
    static RespostaTeste answer(const QString& operation, const QByteArray& fields);
    // The usual answers: a key, an accepted card, an authorised sale.
    void answerNormally(const QString& key = QStringLiteral("CHAVE-DO-DIA"));

    // Requests received for the operation, in order.
    std::vector<PedidoRecebido> requests(const QString& operation) const;
    // The text of element `name` in a request's body.
    static QString sent(const PedidoRecebido& request, const QString& name);

    // The window set up as an opener does and shown.
    FormHandle<Tfrmsolucard> openCard(int modo, const QString& origem = QStringLiteral("BALCAO"));
    // A card authorisation of the sale through the window; its result.
    int authorise(const QString& card = QStringLiteral("6037 1234 5678"));

    QString cachePath() const;
    // The payment row's column, read from the database.
    QVariant paymentColumn(const QString& column) const;
    QVariant formColumn(const QString& column) const;

    TestCertificate ca;
    std::unique_ptr<HttpsServidorTeste> server;

private:
    QString previousFolder_;
};
