#include "sales/counter/solucard/solucardrun.h"

#include "platform/clock/shopclock.h"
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
const QString keyNotReleased = u"CHAVE NAO ESTA LIBERADA PARA HOJE"_s;

// What the provider said, or, when it said nothing, what was not done.
QString refusal(const QString& message, const QString& whenSilent = u"A operadora do cartão não aprovou a venda."_s) {
    return message.trimmed().isEmpty() ? whenSilent : message;
}

}  // namespace

// The day's key: from the cache when it has today's row, else asked for and
// cached whatever the answer; the payment form takes it once a day.
void SolucardRun::prepareKey() {
    resultado_ = CardOk;
    c_.view.clearLines();
    DailyKeyCache cache = DailyKeyCache::load(c_.cachePath);
    c_.view.addLine(u"Solicitando a chave diária..."_s);
    const QDate today = shopToday();
    QString key;
    if (const auto stored = cache.storedKey(today)) {
        key = c_.store.reveal(*stored);
    } else {
        key = c_.service.GetChaveDiaria(form_.op).Chave;
        cache.setKey(today, key, c_.store);
        cache.save(c_.cachePath);
    }
    if (form_.DATA_CHAVE != today) form_.storeDailyKey(c_.db, key, today, c_.store);
}

void SolucardRun::fetchNewKey() {
    const RetornaChaveDiaria answer = c_.service.GetChaveDiaria(form_.op);
    if (answer.CodigoRetorno != 0) return;
    const QDate today = shopToday();
    DailyKeyCache cache = DailyKeyCache::load(c_.cachePath);
    cache.setKey(today, answer.Chave, c_.store);
    cache.save(c_.cachePath);
    form_.storeDailyKey(c_.db, answer.Chave, today, c_.store);
    c_.view.clearLines();
}

bool SolucardRun::validate(const QString& cartao) {
    c_.view.addLine(u"Validando o Cartão..."_s);
    for (bool firstAttempt = true;; firstAttempt = false) {
        RetornoValidacaoCartao answer;
        try {
            answer = c_.service.ValidacaoCartao0110(form_.op, form_.chaveDiaria, cartao.trimmed());
        } catch (const std::exception&) {
            c_.view.showMessage(noConnection);
            resultado_ = CardFailed;
            return false;
        }
        if (answer.CodigoRetorno == 0) {
            codigoTipoVenda_ = answer.TiposVenda[0].CodigoTipovenda;
            return true;
        }
        if (firstAttempt && answer.Mensagem.trimmed() == keyNotReleased) {
            resultado_ = CardKeyNotReleased;
            fetchNewKey();
            resultado_ = CardOk;
            continue;
        }
        c_.view.showMessage(refusal(answer.Mensagem));
        resultado_ = CardFailed;
        return false;
    }
}

void SolucardRun::authorise(const QString& cartao, int senha, Currency amount, Dataset& items,
                            const Prescription& prescription, Dataset& paymentRow) {
    prepareKey();
    if (!validate(cartao)) return;
    Venda0310 venda;
    venda.ProdutosFarmacia = receiptLines(items, prescription, shopNow());
    venda.QuantidadeDeProdutos = int(venda.ProdutosFarmacia.size());
    venda.Cartao = cartao.trimmed();
    venda.CodigoTipoVenda = codigoTipoVenda_;
    venda.ValorDaVenda = cardAmount(amount);
    venda.SenhaCartao = senha;
    try {
        venda.Nsu_Guest = nextCardNsu(c_.db);
        c_.view.addLine(u"Autorizando a transação..."_s);
        const RetornoDaVenda answer = c_.service.Vender0310(form_.op, form_.chaveDiaria, venda);
        // Only an approval with its authorisation approves: anything else,
        // an answer without a readable code included, is a refusal.
        if (answer.CodigoRetorno != 0 || answer.NumeroDaAutorizacao.trimmed().isEmpty()) {
            resultado_ = CardFailed;
            c_.view.showMessage(refusal(answer.Mensagem));
            return;
        }
        autorizacao_ = answer.NumeroDaAutorizacao;
        nsu_ = venda.Nsu_Guest;
        paymentRow.edit();
        paymentRow.fieldByName(u"FPG_NSU"_s).setValue(nsu_);
        paymentRow.fieldByName(u"FPG_AUTORIZA"_s).setValue(autorizacao_);
        paymentRow.fieldByName(u"FPG_CARTAO"_s).setValue(cartao);
        paymentRow.post();
        c_.service.ConfirmacaoDeTransacao3501(form_.op, form_.chaveDiaria, 1, autorizacao_);
    } catch (const std::exception&) {
        if (paymentRow.state() != Dataset::State::Browse) paymentRow.cancel();
        c_.view.showMessage(
            u"Não foi possível registrar o pedido na operadora do cartão, verifique se há conexão com a internet!"_s);
        resultado_ = CardFailed;
    }
}

void SolucardRun::cancel(const QString& cartao, const Dataset& paymentRow) {
    prepareKey();
    if (!validate(cartao)) return;
    c_.view.addLine(u"Cancelando a Venda..."_s);
    try {
        const RetornoCancelamento answer = c_.service.CancelarVenda0607(
            form_.op, form_.chaveDiaria, paymentRow.fieldByName(u"FPG_NSU"_s).asString().trimmed().toInt(),
            paymentRow.fieldByName(u"FPG_CARTAO"_s).asString().trimmed(),
            paymentRow.fieldByName(u"FPG_AUTORIZA"_s).asString().trimmed(),
            cardAmount(paymentRow.fieldByName(u"OPG_REAL"_s).asCurrency()));
        if (answer.CodigoRetorno != 0) {
            c_.view.showMessage(refusal(answer.Mensagem, u"A operadora do cartão não confirmou o cancelamento."_s));
            resultado_ = CardFailed;
        }
    } catch (const std::exception&) {
        c_.view.showMessage(
            u"Não foi possível cancelar o pedido na operadora do cartão, verifique se há conexão com a internet!"_s);
        resultado_ = CardFailed;
    }
}

void SolucardRun::balance(const QString& cartao) {
    prepareKey();
    if (!validate(cartao)) return;
    c_.view.addLine(u"Aguardando Saldo..."_s);
    try {
        const RetornoSaldo answer = c_.service.ConsultarSaldo0907(form_.op, form_.chaveDiaria, cartao.trimmed());
        // The service answers in cents.
        const Currency saldo = Currency::fromDouble(double(answer.ValorSaldo)) / 100;
        c_.view.addLine(u"Saldo: "_s + formatFloat(u"###,#####0.00", saldo));
        c_.view.addLine(answer.Mensagem);
    } catch (const std::exception&) {
        c_.view.showMessage(noConnection);
        resultado_ = CardFailed;
    }
}
