#pragma once
// The card window's tests: the data module on a test database with a card
// payment form, a sale of two items paid by it, and the card provider on
// loopback (CardProvider).

#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "platform/ui/screens.h"
#include "sales/counter/solucard/frmsolucard.h"
#include "sales/counter/solucard/tests/cardprovider.h"

#include <QByteArray>
#include <QString>

class SolucardFixture : public BooksChecked<DataModuleFixture> {
protected:
    static constexpr int FormCode = 5;
    static constexpr int Document = 77;
    static inline const QString& Namespace = CardProvider::Namespace;
    static inline const QString& IntegratorKey = CardProvider::IntegratorKey;

    SolucardFixture();
    ~SolucardFixture() override;
    void SetUp() override;

    static RespostaTeste answer(const QString& operation, const QByteArray& fields) {
        return CardProvider::answer(operation, fields);
    }
    std::vector<PedidoRecebido> requests(const QString& operation) const { return provider->requests(operation); }
    static QString sent(const PedidoRecebido& request, const QString& name) { return CardProvider::sent(request, name); }

    // The window set up as an opener does and shown.
    FormHandle<Tfrmsolucard> openCard(int modo, const QString& origem = QStringLiteral("BALCAO"));
    // A card authorisation of the sale through the window, the card number
    // typed and Enter through the fields; its result.
    int authorise(const QString& card = CardProvider::Card);

    QString cachePath() const;
    // The payment row's column, read from the database.
    QVariant paymentColumn(const QString& column) const;
    QVariant formColumn(const QString& column) const;
    // Card transactions left unsettled at the provider (CARTAOPENDENTE).
    int pendingTransactions() const;

    std::unique_ptr<CardProvider> provider;
    HttpsServidorTeste* server = nullptr;  // the provider's

private:
    QString previousFolder_;
};
