#pragma once
// One operation of the card window against the provider, without the window:
// the day's key, the card's validation (with one retry when the key is not
// released for today), then the authorisation of a payment, its
// cancellation or a balance query. Each call to the provider runs through
// CardRunView::wait, where the operator may give it up; progress lines and
// messages go to the window through the view too.
//
// A sale or a cancellation is settled at the provider before the run ends:
// approved and confirmed, refused, or undone. One given up (by the operator,
// a lost or unreadable answer) is undone at once; when even that gets no
// answer it stays in PendingCardTransactions and is undone before the next
// sale or cancellation of the form, which does not go out before.

#include "sales/counter/solucard/cardpaymentform.h"
#include "sales/counter/solucard/cardpending.h"
#include "sales/counter/solucard/cardsale.h"

#include <QString>
#include <functional>
#include <stop_token>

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
    // Runs a call to the provider, saying `what` is being done, while the
    // operator may give it up: false when he did (the call is asked to stop
    // through its token). A call that failed otherwise throws.
    virtual bool wait(const QString& what, const std::function<void(std::stop_token)>& call) = 0;
};

// The sale result of a run: 0 the sale may go on, 1 failed or abandoned.
enum CardResult { CardOk = 0, CardFailed = 1, CardKeyNotReleased = 2 };

struct CardRunContext {
    Connection& db;
    const ServicosSoap& service;
    ProtectedStore& store;
    QString cachePath;  // chavedia.xml
    CardRunView& view;
    int terminal = 0;  // whose unsettled transactions are undone first
};

class SolucardRun {
public:
    SolucardRun(CardRunContext context, CardPaymentForm form) : c_(context), form_(std::move(form)) {}

    int resultado() const { return resultado_; }
    const CardPaymentForm& form() const { return form_; }
    const QString& autorizacao() const { return autorizacao_; }
    const QString& nsu() const { return nsu_; }

    // "Pegar Chave Diária": a new key for today, in the cache and the form;
    // false (told) when none came.
    bool fetchNewKey();

    // Mode 1: authorises `amount` of the sale's `items`; once the provider
    // has approved and confirmed it, the payment row holds the NSU, the
    // authorisation and the card (`paymentRow` is refreshed).
    void authorise(const QString& cartao, int senha, Currency amount, Dataset& items, const Prescription& prescription,
                   Dataset& paymentRow);
    // Mode 2: cancels the payment of the payment row.
    void cancel(const QString& cartao, const Dataset& paymentRow);
    // "Consultar Saldo".
    void balance(const QString& cartao);

private:
    enum class CallEnd { Answered, GaveUp, NoAnswer, Unreadable };

    CallEnd ask(const QString& what, const std::function<void(std::stop_token)>& call);
    // What the operator is told of a call not answered: `noAnswer`, the
    // answer that could not be read, or nothing when he gave it up.
    QString whyNotAnswered(CallEnd end, const QString& noAnswer) const;
    // True when the call was answered; otherwise the run fails, told with
    // `noAnswer` or the unreadable answer (nothing when the operator gave up).
    bool answered(CallEnd end, const QString& noAnswer);
    bool prepareKey();
    bool requestKey(QString& key);
    bool validate(const QString& cartao);
    // Undoes at the provider what went out before and was left unsettled;
    // false (told) when something stays.
    bool settleLeftovers();
    // Undoes `transaction` at the provider (a sale it confirmed is
    // cancelled); false when that got no answer or was refused.
    bool undo(const PendingCardTransaction& transaction);
    // A transaction given up: undone, and the run fails with `why` (and what
    // stays pending, when the undo did not go through).
    void giveUp(const PendingCardTransaction& transaction, const QString& why);
    void keepInPaymentRow(const PendingCardTransaction& sale, const QString& cartao, Dataset& paymentRow);

    CardRunContext c_;
    CardPaymentForm form_;
    int resultado_ = CardOk;
    int codigoTipoVenda_ = 0;
    QString autorizacao_, nsu_;
    QString unreadable_;  // what could not be read in the last answer
};
