/*
 * Carries out a card sale, a cancellation or a balance query against the card provider and keeps
 * track of what may be left half done. A run gets the day's key, validates the card with it,
 * settles earlier pending transactions (not for a balance) and then makes its own call. Calls go
 * through ask, which turns exceptions and the operator giving up into a CallEnd; failures end up
 * in resultado_. A sale or cancellation is added to PendingCardTransactions before it is sent and
 * removed once its outcome is known, so a later run can still undo it.
 */
#include "sales/counter/solucard/solucardrun.h"

#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/settings/protectedstore.h"
#include "platform/text/currency.h"
#include "platform/text/numberformat.h"
#include "sales/counter/solucard/dailykeycache.h"
#include "sales/counter/solucard/servicossoap.h"

using namespace Qt::StringLiterals;

namespace {

const QString noConnection =
    u"Não foi possível conectar-se com a operadora do cartão, verifique se há conexão com a internet!"_s;
const QString saleNotRegistered =
    u"Não foi possível registrar o pedido na operadora do cartão, verifique se há conexão com a internet!"_s;
const QString saleNotCancelled =
    u"Não foi possível cancelar o pedido na operadora do cartão, verifique se há conexão com a internet!"_s;
// Compared character for character with the provider's trimmed message, so the missing accents
// matter: with any other spelling validate would stop fetching a new key and retrying.
const QString keyNotReleased = u"CHAVE NAO ESTA LIBERADA PARA HOJE"_s;

// What the provider said, or, when it said nothing, what was not done.
QString refusal(const QString& message, const QString& whenSilent = u"A operadora do cartão não aprovou a venda."_s) {
    // A message of blanks counts as silence; any other is passed on untrimmed.
    return message.trimmed().isEmpty() ? whenSilent : message;
}

QString stillPending(const PendingCardTransaction& transaction) {
    return u"A transação de NSU %1 ainda não foi desfeita na operadora do cartão: ela será desfeita antes da "
           "próxima operação com esta forma de pagamento."_s.arg(transaction.nsu);
}

// The service takes the NSU as a number: "000123" goes out as 123, and text that is no number as
// 0.
int nsuNumber(const QString& nsu) { return nsu.trimmed().toInt(); }

}  // namespace

// Does not touch resultado_; the caller decides what an unanswered call means, since a sale has to
// be undone while a query simply fails.
SolucardRun::CallEnd SolucardRun::ask(const QString& what, const std::function<void(std::stop_token)>& call) {
    try {
        return c_.view.wait(what, call) ? CallEnd::Answered : CallEnd::GaveUp;
    } catch (const SoapError& error) {
        // SoapError is itself a std::exception, so it has to be caught first. Its text is kept for
        // whyNotAnswered until the next unreadable answer replaces it.
        unreadable_ = QString::fromUtf8(error.what());
        return CallEnd::Unreadable;
    } catch (const std::exception&) {
        return CallEnd::NoAnswer;
    }
}

// Reads unreadable_, so it must be called before another ask. The calls to giveUp respect this:
// their argument is built before giveUp starts the undo, which may overwrite the text.
QString SolucardRun::whyNotAnswered(CallEnd end, const QString& noAnswer) const {
    switch (end) {
    case CallEnd::NoAnswer: return noAnswer;
    case CallEnd::Unreadable: return u"Não foi possível ler a resposta da operadora do cartão!\n"_s + unreadable_;
    default: return {};  // answered, or the operator gave it up
    }
}

// For calls that leave nothing to undo at the provider: key, validation and balance. Sales and
// cancellations go to giveUp instead.
bool SolucardRun::answered(CallEnd end, const QString& noAnswer) {
    if (end == CallEnd::Answered) return true;
    resultado_ = CardFailed;
    if (const QString why = whyNotAnswered(end, noAnswer); !why.isEmpty()) c_.view.showMessage(why);
    return false;
}

// A key the provider released; a refusal is told with its reason and
// nothing is kept of it.
bool SolucardRun::requestKey(QString& key) {
    RetornaChaveDiaria answer;
    const CallEnd end = ask(u"Solicitando a chave diária..."_s,
                            [&](std::stop_token stop) { answer = c_.service.GetChaveDiaria(form_.op, stop); });
    if (!answered(end, noConnection)) return false;
    // Code 0 with a blank key is treated as a refusal too, so an empty key never reaches the cache
    // or the form.
    if (answer.CodigoRetorno != 0 || answer.Chave.trimmed().isEmpty()) {
        resultado_ = CardFailed;
        c_.view.showMessage(refusal(answer.Mensagem, u"A operadora do cartão não liberou a chave diária."_s));
        return false;
    }
    key = answer.Chave;
    return true;
}

// The day's key: from the cache when it has today's row, else asked for and
// cached; the payment form takes it once a day.
bool SolucardRun::prepareKey() {
    // Clears the result of an earlier run on the same object; from here on only a failure changes
    // it.
    resultado_ = CardOk;
    c_.view.clearLines();
    DailyKeyCache cache = DailyKeyCache::load(c_.cachePath);
    c_.view.addLine(u"Solicitando a chave diária..."_s);
    const QDate today = shopToday();
    QString key;
    if (const auto stored = cache.storedKey(today)) {
        key = c_.store.reveal(*stored);
    } else {
        if (!requestKey(key)) return false;
        cache.setKey(today, key, c_.store);
        cache.save(c_.cachePath);
    }
    // The cache and the form keep the key separately, so a key found in the cache may still be new
    // to the form. Without a match on DATA_CHAVE the later calls would go out with the form's old
    // chaveDiaria.
    if (form_.DATA_CHAVE != today) form_.storeDailyKey(c_.db, key, today, c_.store);
    return true;
}

// Skips the cached key and the DATA_CHAVE check of prepareKey, because it replaces a key that may
// already be stored under today's date. Nothing is overwritten until the provider has released the
// new one.
bool SolucardRun::fetchNewKey() {
    QString key;
    if (!requestKey(key)) return false;
    const QDate today = shopToday();
    DailyKeyCache cache = DailyKeyCache::load(c_.cachePath);
    cache.setKey(today, key, c_.store);
    cache.save(c_.cachePath);
    form_.storeDailyKey(c_.db, key, today, c_.store);
    c_.view.clearLines();
    return true;
}

// Makes at most two attempts. The second follows only a "not released" answer to the first, after
// fetchNewKey has changed form_.chaveDiaria, which the lambda reads afresh. If the new key is
// turned down as well, firstAttempt is false and the message is shown as an ordinary refusal.
bool SolucardRun::validate(const QString& cartao) {
    c_.view.addLine(u"Validando o Cartão..."_s);
    for (bool firstAttempt = true;; firstAttempt = false) {
        RetornoValidacaoCartao answer;
        const CallEnd end = ask(u"Validando o Cartão..."_s, [&](std::stop_token stop) {
            answer = c_.service.ValidacaoCartao0110(form_.op, form_.chaveDiaria, cartao.trimmed(), stop);
        });
        if (!answered(end, noConnection)) return false;
        if (answer.CodigoRetorno == 0) {
            // Kept for authorise, which sends it as the sale's type; validate must therefore come
            // before the sale is filled in.
            codigoTipoVenda_ = answer.TiposVenda[0].CodigoTipovenda;
            return true;
        }
        if (firstAttempt && answer.Mensagem.trimmed() == keyNotReleased) {
            resultado_ = CardKeyNotReleased;
            // requestKey has already set CardFailed and told the operator when this returns false.
            if (!fetchNewKey()) return false;
            resultado_ = CardOk;
            continue;
        }
        c_.view.showMessage(refusal(answer.Mensagem));
        resultado_ = CardFailed;
        return false;
    }
}

// Needs a current form_.chaveDiaria, so prepareKey must have run. The pending entry is removed
// here, and only on code 0 from the undo or from the cancellation that stands in for it; with any
// other outcome it stays for settleLeftovers.
bool SolucardRun::undo(const PendingCardTransaction& transaction) {
    RetornoDesfazimento undone;
    const CallEnd end = ask(u"Desfazendo a transação..."_s, [&](std::stop_token stop) {
        undone = c_.service.DesfazimentoDeTransacao5901(form_.op, form_.chaveDiaria, transaction.kind,
                                                        nsuNumber(transaction.nsu), stop);
    });
    // Without an answer nobody knows whether the undo took effect, so the entry stays and the undo
    // is sent again later.
    if (end != CallEnd::Answered) return false;
    // Undone, or never done there.
    bool settled = undone.CodigoRetorno == 0;
    // A sale the provider holds as confirmed is no longer undone: it is cancelled.
    if (!settled && transaction.kind == CardSale && !transaction.autorizacao.trimmed().isEmpty()) {
        RetornoCancelamento cancelled;
        const CallEnd cancelEnd = ask(u"Cancelando a Venda..."_s, [&](std::stop_token stop) {
            cancelled = c_.service.CancelarVenda0607(form_.op, form_.chaveDiaria, nsuNumber(transaction.nsu),
                                                     transaction.cartao.trimmed(), transaction.autorizacao.trimmed(),
                                                     cardAmount(transaction.valor), stop);
        });
        settled = cancelEnd == CallEnd::Answered && cancelled.CodigoRetorno == 0;
    }
    if (settled) PendingCardTransactions(c_.db, c_.terminal).remove(transaction);
    return settled;
}

// Sets CardFailed even when the undo succeeds, as the operation itself did not go through. With an
// empty `why` (the operator gave up) and a successful undo, no message is shown.
void SolucardRun::giveUp(const PendingCardTransaction& transaction, const QString& why) {
    resultado_ = CardFailed;
    QStringList told;
    if (!why.isEmpty()) told << why;
    if (!undo(transaction)) told << stillPending(transaction);
    if (!told.isEmpty()) c_.view.showMessage(told.join(u'\n'));
}

// Stops at the first transaction that cannot be undone; those already undone have left the table,
// so the next try resumes with this one.
bool SolucardRun::settleLeftovers() {
    for (const PendingCardTransaction& left : PendingCardTransactions(c_.db, c_.terminal).ofForm(form_.FPG_CODIGO)) {
        if (undo(left)) continue;
        resultado_ = CardFailed;
        c_.view.showMessage(stillPending(left) + u"\nNenhuma outra será enviada antes disso: tente de novo."_s);
        return false;
    }
    return true;
}

void SolucardRun::authorise(const QString& cartao, int senha, Currency amount, Dataset& items,
                            const Prescription& prescription, Dataset& paymentRow) {
    // The order matters: validate needs the key and may renew it, and settleLeftovers then undoes
    // with a key the provider has just accepted.
    if (!prepareKey() || !validate(cartao) || !settleLeftovers()) return;
    Venda0310 venda;
    venda.ProdutosFarmacia = receiptLines(items, prescription, shopNow());
    venda.QuantidadeDeProdutos = int(venda.ProdutosFarmacia.size());
    venda.Cartao = cartao.trimmed();
    venda.CodigoTipoVenda = codigoTipoVenda_;
    venda.ValorDaVenda = cardAmount(amount);
    venda.SenhaCartao = senha;
    venda.Nsu_Guest = nextCardNsu(c_.db);
    // The authorisation is still empty here, which tells undo that a cancellation cannot stand in
    // for a refused undo.
    PendingCardTransaction sale{venda.Nsu_Guest, CardSale, form_.FPG_CODIGO, venda.Cartao, amount.rounded(2), {}};
    PendingCardTransactions pending(c_.db, c_.terminal);
    // Added before the call goes out, so a sale whose answer never arrives can still be found and
    // undone by its NSU.
    pending.add(sale);

    c_.view.addLine(u"Autorizando a transação..."_s);
    RetornoDaVenda answer;
    CallEnd end = ask(u"Autorizando a transação..."_s, [&](std::stop_token stop) {
        answer = c_.service.Vender0310(form_.op, form_.chaveDiaria, venda, stop);
    });
    if (end != CallEnd::Answered) return giveUp(sale, whyNotAnswered(end, saleNotRegistered));
    // Only an approval with its authorisation approves. A plain refusal
    // left nothing there; an answer that says neither may hide an approval.
    if (answer.CodigoRetorno != 0 || answer.NumeroDaAutorizacao.trimmed().isEmpty()) {
        // For example, code 12 is a plain refusal: the entry is removed and nothing is undone.
        // Code 0 without an authorisation, or SemCodigoRetorno, goes to giveUp, which sends an
        // undo.
        if (answer.CodigoRetorno != 0 && answer.CodigoRetorno != SemCodigoRetorno) {
            resultado_ = CardFailed;
            pending.remove(sale);
            c_.view.showMessage(refusal(answer.Mensagem));
            return;
        }
        return giveUp(sale, refusal(answer.Mensagem));
    }
    sale.autorizacao = answer.NumeroDaAutorizacao;
    // Stored before the confirmation is sent. If the confirmation reaches the provider but its
    // answer is lost, the undo may be refused, and undo then needs this number to cancel the sale.
    pending.setAuthorisation(sale, sale.autorizacao);

    end = ask(u"Confirmando a transação..."_s, [&](std::stop_token stop) {
        c_.service.ConfirmacaoDeTransacao3501(form_.op, form_.chaveDiaria, CardSale, sale.autorizacao, stop);
    });
    // Only the arrival of an answer counts; the confirmation yields no code that is looked at
    // here.
    if (end != CallEnd::Answered) return giveUp(sale, whyNotAnswered(end, saleNotRegistered));

    // autorizacao_ and nsu_ are set after the payment row is written, so a caller finds them
    // filled only for a sale that is on record.
    keepInPaymentRow(sale, cartao, paymentRow);
    autorizacao_ = sale.autorizacao;
    nsu_ = sale.nsu;
}

// Confirmed: the payment row takes the sale, which is no longer pending.
void SolucardRun::keepInPaymentRow(const PendingCardTransaction& sale, const QString& cartao, Dataset& paymentRow) {
    {
        // The update and the removal are committed together. A sale in the payment row that was
        // still pending would be undone by the next run, and one removed without the update would
        // lose its NSU and authorisation.
        TransactionGuard written(c_.db);
        c_.db.execute(u"update ORCAPG set FPG_NSU = :nsu, FPG_AUTORIZA = :autoriza, FPG_CARTAO = :cartao "
                      "where EMP_CODIGO = :emp and ORC_NUMERO = :orc and FPG_CODIGO = :fpg and OPG_ORDEM = :ordem"_s,
                      {{u"nsu"_s, sale.nsu},
                       {u"autoriza"_s, sale.autorizacao},
                       {u"cartao"_s, cartao},
                       {u"emp"_s, paymentRow.fieldByName(u"EMP_CODIGO"_s).value()},
                       {u"orc"_s, paymentRow.fieldByName(u"ORC_NUMERO"_s).value()},
                       {u"fpg"_s, paymentRow.fieldByName(u"FPG_CODIGO"_s).value()},
                       {u"ordem"_s, paymentRow.fieldByName(u"OPG_ORDEM"_s).value()}});
        PendingCardTransactions(c_.db, c_.terminal).remove(sale);
        written.commit();
    }
    // Read again after the commit, so the caller's dataset shows the three new values.
    paymentRow.refresh();
}

void SolucardRun::cancel(const QString& cartao, const Dataset& paymentRow) {
    if (!prepareKey() || !validate(cartao) || !settleLeftovers()) return;
    // Everything sent comes from the payment row; the `cartao` handed in serves only for the
    // validation. The authorisation is filled, but undo does not fall back to a cancellation for
    // this kind.
    PendingCardTransaction cancellation{paymentRow.fieldByName(u"FPG_NSU"_s).asString().trimmed(),
                                        CardCancellation,
                                        form_.FPG_CODIGO,
                                        paymentRow.fieldByName(u"FPG_CARTAO"_s).asString().trimmed(),
                                        paymentRow.fieldByName(u"OPG_REAL"_s).asCurrency().rounded(2),
                                        paymentRow.fieldByName(u"FPG_AUTORIZA"_s).asString().trimmed()};
    PendingCardTransactions pending(c_.db, c_.terminal);
    pending.add(cancellation);
    c_.view.addLine(u"Cancelando a Venda..."_s);
    RetornoCancelamento answer;
    const CallEnd end = ask(u"Cancelando a Venda..."_s, [&](std::stop_token stop) {
        answer = c_.service.CancelarVenda0607(form_.op, form_.chaveDiaria, nsuNumber(cancellation.nsu),
                                              cancellation.cartao, cancellation.autorizacao,
                                              cardAmount(cancellation.valor), stop);
    });
    // The sale stands at the provider as the payment row does.
    if (end != CallEnd::Answered) return giveUp(cancellation, whyNotAnswered(end, saleNotCancelled));
    const QString notCancelled = refusal(answer.Mensagem, u"A operadora do cartão não confirmou o cancelamento."_s);
    // An answer without a readable code may hide a cancellation.
    if (answer.CodigoRetorno == SemCodigoRetorno) return giveUp(cancellation, notCancelled);
    // Any readable code settles the matter: 0 means cancelled, another means the sale still
    // stands. Neither leaves anything to undo.
    pending.remove(cancellation);
    if (answer.CodigoRetorno != 0) {
        c_.view.showMessage(notCancelled);
        resultado_ = CardFailed;
    }
}

// Leaves earlier pending transactions alone, since a query sends nothing that would have to wait
// for them.
void SolucardRun::balance(const QString& cartao) {
    if (!prepareKey() || !validate(cartao)) return;
    c_.view.addLine(u"Aguardando Saldo..."_s);
    RetornoSaldo answer;
    const CallEnd end = ask(u"Aguardando Saldo..."_s, [&](std::stop_token stop) {
        answer = c_.service.ConsultarSaldo0907(form_.op, form_.chaveDiaria, cartao.trimmed(), stop);
    });
    if (!answered(end, noConnection)) return;
    // The service answers in cents.
    const Currency saldo = Currency::fromDouble(double(answer.ValorSaldo)) / 100;
    c_.view.addLine(u"Saldo: "_s + formatFloat(u"###,#####0.00", saldo));
    c_.view.addLine(answer.Mensagem);
}
