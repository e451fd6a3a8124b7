#pragma once
// One operation of the card window against the provider, without the window:
// the day's key, the card's validation (with one retry when the key is not
// released for today), then the authorisation of a payment, its
// cancellation or a balance query. Progress lines and messages go to the
// window through CardRunView.
//
// Key requests are not guarded: when one fails its error leaves the run and
// the window stays open. The other calls failing end the run with result 1
// and the provider's "no connection" message.

#include "sales/counter/solucard/cardpaymentform.h"
#include "sales/counter/solucard/cardsale.h"

#include <QString>

class Connection;
class Dataset;
class ProtectedStore;
class ServicosSoap;

class CardRunView {
public:
    virtual ~CardRunView() = default;
    virtual void clearLines() = 0;
    virtual void addLine(const QString& line) = 0;
    virtual void showMessage(const QString& text) = 0;
};

// The sale result of a run: 0 the sale may go on, 1 failed or abandoned.
enum CardResult { CardOk = 0, CardFailed = 1, CardKeyNotReleased = 2 };

struct CardRunContext {
    Connection& db;
    const ServicosSoap& service;
    ProtectedStore& store;
    QString cachePath;  // chavedia.xml
    CardRunView& view;
};

class SolucardRun {
public:
    SolucardRun(CardRunContext context, CardPaymentForm form) : c_(context), form_(std::move(form)) {}

    int resultado() const { return resultado_; }
    const CardPaymentForm& form() const { return form_; }
    const QString& autorizacao() const { return autorizacao_; }
    const QString& nsu() const { return nsu_; }

    // "Pegar Chave Diária": a new key for today, in the cache and the form.
    void fetchNewKey();

    // Mode 1: authorises `amount` of the sale's `items` and writes the NSU,
    // authorisation and card into the payment row, posted.
    void authorise(const QString& cartao, int senha, Currency amount, Dataset& items, const Prescription& prescription,
                   Dataset& paymentRow);
    // Mode 2: cancels the payment of the payment row.
    void cancel(const QString& cartao, const Dataset& paymentRow);
    // "Consultar Saldo".
    void balance(const QString& cartao);

private:
    void prepareKey();
    bool validate(const QString& cartao);

    CardRunContext c_;
    CardPaymentForm form_;
    int resultado_ = CardOk;
    int codigoTipoVenda_ = 0;
    QString autorizacao_, nsu_;
};
