/*
 * Plays the card provider for tests: a local HTTPS server that answers the SOAP operations and
 * keeps balances and sales in memory. Each request goes to judge, which has judged decide it and
 * change the state, and then lets delivered spoil the transport of the answer if a test queued
 * that with answerNext. Tests steer and inspect the same state through the public methods, and
 * lock_ guards it between them and the request handler. A sale starts as Held and becomes
 * Confirmed or Undone; a Confirmed one can become Cancelled, and back again when the cancellation
 * is undone.
 */
#include "sales/counter/solucard/tests/cardprovider.h"

#include <QDir>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The text is the one SolucardRun::validate compares with; a different wording would no longer set
// off its retry.
const QByteArray keyNotReleased = "<CodigoRetorno>9</CodigoRetorno><Mensagem>CHAVE NAO ESTA LIBERADA PARA HOJE</Mensagem>";

// The message goes into the XML as it stands, so it must hold no markup characters.
QByteArray code(int value, const QString& message = {}) {
    return "<CodigoRetorno>" + QByteArray::number(value) + "</CodigoRetorno><Mensagem>" + message.toUtf8() +
           "</Mensagem>";
}

// Pads to six digits, so 42 reads "000042" and can be compared with NSUs kept as text.
QString nsuText(int nsu) { return u"%1"_s.arg(nsu, 6, 10, QLatin1Char('0')); }

// The operation a request names in its SOAP action.
QString operationOf(const PedidoRecebido& request) {
    // The header's value is quoted, and the operation follows its last slash. Without a slash,
    // lastIndexOf gives -1 and the whole text is taken.
    const QString action = QString::fromUtf8(request.Cabecalho("SOAPAction")).remove(u'"');
    return action.mid(action.lastIndexOf(u'/') + 1);
}

}  // namespace

CardProvider::CardProvider(const QString& folder)
    : ca_(makeTestCa()), caFile_(QDir(folder).filePath(u"ca.pem"_s)),
      server_(std::make_unique<HttpsServidorTeste>(HttpsServidorTeste::CertificadoLocalhost(ca_), ca_, false)) {
    // The client reads the certificate authority from this file, which settings() names, so it has
    // to exist before the first call.
    writeTestFile(caFile_, ca_.pem());
    balances_.insert(Card, 1000);
    // The handler captures `this`, so the object must stay at one address while the server runs.
    server_->DefinirAtendente([this](const PedidoRecebido& request) { return judge(request); });
}

CardProvider::~CardProvider() = default;

QString CardProvider::settings() const {
    return u"[SOLUCARD]\nURL=%1\nNAMESPACE=%2\nCA=%3\nTIMEOUT=%4\n"_s.arg(server_->Url(u"/servicos.asmx"_s), Namespace,
                                                                          caFile_)
        .arg(TimeoutSeconds);
}

// Queued per operation and used up in order, one for each request; once the queue is empty,
// answers arrive normally again.
void CardProvider::answerNext(const QString& operation, Delivery how) {
    std::lock_guard guard(lock_);
    deliveries_[operation].push_back(how);
}

// An empty text lifts the refusal.
void CardProvider::refuseKeys(const QString& why) {
    std::lock_guard guard(lock_);
    keyRefusal_ = why;
}

// From now on, requests with the previous key are told it is not released, as happens to a client
// whose cached key is out of date.
void CardProvider::releaseNewKey(const QString& key) {
    std::lock_guard guard(lock_);
    key_ = key;
}

QString CardProvider::releasedKey() const {
    std::lock_guard guard(lock_);
    return key_;
}

// Also makes the card known: validation and sales accept only cards that have a balance entry.
void CardProvider::setBalance(const QString& card, double reais) {
    std::lock_guard guard(lock_);
    balances_.insert(card, reais);
}

// Returns a copy made under the lock, so a test can go through it while requests are still
// handled.
std::vector<CardProvider::Sale> CardProvider::sales() const {
    std::lock_guard guard(lock_);
    return sales_;
}

QStringList CardProvider::nsusIn(State state) const {
    std::lock_guard guard(lock_);
    QStringList nsus;
    for (const Sale& sale : sales_)
        if (sale.state == state) nsus << nsuText(sale.nsu);
    return nsus;
}

// Approved sales that were neither confirmed nor undone.
QStringList CardProvider::open() const { return nsusIn(State::Held); }

QStringList CardProvider::standing() const { return nsusIn(State::Confirmed); }

std::vector<PedidoRecebido> CardProvider::requests(const QString& operation) const {
    std::vector<PedidoRecebido> found;
    for (const PedidoRecebido& request : server_->Pedidos())
        if (operationOf(request) == operation) found.push_back(request);
    return found;
}

// Finds the first element of that local name, depth first. The two markers keep a broken request
// and a missing element apart from an element that is there but empty, which gives an empty text.
QString CardProvider::sent(const PedidoRecebido& request, const QString& name) {
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(request.corpo.constData(), int(request.corpo.size()), nullptr, nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    if (!document) return u"<not XML>"_s;
    const QByteArray wanted = name.toUtf8();
    std::function<xmlNode*(xmlNode*)> find = [&](xmlNode* node) -> xmlNode* {
        for (; node; node = node->next) {
            if (node->type == XML_ELEMENT_NODE && wanted == reinterpret_cast<const char*>(node->name)) return node;
            if (xmlNode* inner = find(node->children)) return inner;
        }
        return nullptr;
    };
    xmlNode* node = find(xmlDocGetRootElement(document.get()));
    if (!node) return u"<absent>"_s;
    // libxml2 allocates this copy, so it is freed once the QString has been made from it.
    xmlChar* text = xmlNodeGetContent(node);
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return value;
}

// `fields` is raw XML for inside the Result element; even when it is empty the element is written,
// so the answer remains a well-formed SOAP message.
RespostaTeste CardProvider::answer(const QString& operation, const QByteArray& fields) {
    RespostaTeste resposta;
    resposta.tipoConteudo = "text/xml; charset=utf-8";
    const QByteArray op = operation.toUtf8();
    resposta.corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                     "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
                     op + "Response xmlns=\"" + Namespace.toUtf8() + "\"><" + op + "Result>" + fields + "</" + op +
                     "Result></" + op + "Response></soap:Body></soap:Envelope>";
    return resposta;
}

RespostaTeste CardProvider::judge(const PedidoRecebido& request) {
    const QString operation = operationOf(request);
    // Held until the answer is ready, so judged and delivered must not lock again.
    std::lock_guard guard(lock_);
    std::deque<Delivery>& waiting = deliveries_[operation];
    // Unavailable is dealt with before judging, so the request has no effect on the state. The
    // other deliveries come after it: a sale may be booked although the client never hears of it.
    if (!waiting.empty() && waiting.front() == Delivery::Unavailable) {
        waiting.pop_front();
        return {503, "Service Unavailable"};
    }
    return delivered(operation, judged(operation, request));
}

RespostaTeste CardProvider::delivered(const QString& operation, RespostaTeste judgement) {
    std::deque<Delivery>& waiting = deliveries_[operation];
    if (waiting.empty()) return judgement;
    const Delivery how = waiting.front();
    waiting.pop_front();
    switch (how) {
    // Two seconds beyond the client's timeout; with a timeout of 1 second the answer waits 3000
    // ms.
    case Delivery::Late: judgement.atrasoMs = (TimeoutSeconds + 2) * 1000; break;
    case Delivery::Lost: judgement.fecharSemResponder = true; break;
    // Keeps the first third of the body, which leaves the envelope's elements unclosed.
    case Delivery::Unreadable: judgement.corpo = judgement.corpo.left(judgement.corpo.size() / 3); break;
    case Delivery::Unavailable: break;  // not judged at all
    }
    return judgement;
}

RespostaTeste CardProvider::judged(const QString& operation, const PedidoRecebido& request) {
    const auto field = [&request](const char* name) { return sent(request, QString::fromLatin1(name)); };
    // The integrator's key is checked for every operation. The daily key is checked only after
    // GetChaveDiaria has been dealt with, as that is where a client gets it.
    if (field("Chave_Integrador") != IntegratorKey)
        return answer(operation, code(8, u"INTEGRADOR NAO AUTORIZADO"_s));
    if (operation == u"GetChaveDiaria") {
        if (!keyRefusal_.isEmpty()) return answer(operation, code(5, keyRefusal_) + "<Chave></Chave>");
        return answer(operation, code(0) + "<Chave>" + key_.toUtf8() + "</Chave>");
    }
    if (field("ChaveAutorizacaoDiaria") != key_) return answer(operation, keyNotReleased);
    // The pointer leads into sales_ and is valid only until a sale is added.
    const auto saleOf = [this](int nsu) -> Sale* {
        for (Sale& sale : sales_)
            if (sale.nsu == nsu) return &sale;
        return nullptr;
    };
    // An operation without this element gets 0, because the "<absent>" marker is no number.
    const int nsu = field("Nsu_Guest").toInt();
    if (operation == u"ValidacaoCartao0110") {
        if (!balances_.contains(field("Cartao"))) return answer(operation, code(11, u"CARTAO INVALIDO"_s));
        return answer(operation, code(0) + "<NomeAssociado>ANA</NomeAssociado><CodigoTipovenda1>3</CodigoTipovenda1>"
                                           "<CodigoTipovenda2>4</CodigoTipovenda2>");
    }
    // Balances are kept in reais and answered in cents, rounded because a product may fall just
    // short: 0.29 * 100 would otherwise be cut to 28.
    if (operation == u"ConsultarSaldo0907")
        return answer(operation, code(0, u"SALDO DISPONIVEL"_s) + "<ValorSaldo>" +
                                     QByteArray::number(qRound(balances_.value(field("Cartao")) * 100)) +
                                     "</ValorSaldo>");
    if (operation == u"Vender0310") {
        const QString card = field("Cartao");
        const double amount = field("ValorDaVenda").toDouble();
        // An NSU is used up even when its sale was undone or cancelled.
        if (saleOf(nsu)) return answer(operation, code(14, u"NSU JA UTILIZADO"_s));
        if (!balances_.contains(card)) return answer(operation, code(11, u"CARTAO INVALIDO"_s));
        if (amount > balances_.value(card)) return answer(operation, code(12, u"SALDO INSUFICIENTE"_s));
        const QString autorizacao = u"A%1"_s.arg(++authorisations_, 5, 10, QLatin1Char('0'));
        sales_.push_back({nsu, card, autorizacao, amount, State::Held});
        // The amount is taken when the sale is held, not at its confirmation: 1000 less a sale of
        // 12.34 leaves 987.66 at once.
        balances_[card] -= amount;
        return answer(operation, code(0) + "<NumeroDaAutorizacao>" + autorizacao.toUtf8() + "</NumeroDaAutorizacao>");
    }
    if (operation == u"ConfirmacaoDeTransacao3501") {
        // Found by authorisation, not by NSU. Only a held sale changes, and the empty answer is
        // the same whether or not one was found.
        for (Sale& sale : sales_)
            if (sale.autorizacao == field("Autorizacao") && sale.state == State::Held) sale.state = State::Confirmed;
        return answer(operation, {});
    }
    if (operation == u"DesfazimentoDeTransacao5901") {
        Sale* sale = saleOf(nsu);
        // Type 2 undoes a cancellation: the sale stands again and its amount is taken once more.
        // With no cancellation to undo the code is still 0, so the client can regard the matter as
        // settled.
        if (field("TipoDeTransacao") == u"2") {
            if (!sale || sale->state != State::Cancelled) return answer(operation, code(0, u"NAO HA CANCELAMENTO"_s));
            sale->state = State::Confirmed;
            balances_[sale->card] -= sale->amount;
            return answer(operation, code(0, u"CANCELAMENTO DESFEITO"_s));
        }
        if (!sale) return answer(operation, code(0, u"TRANSACAO NAO ENCONTRADA"_s));
        // Sends the client on to CancelarVenda0607, the only way to end a confirmed sale.
        if (sale->state == State::Confirmed) return answer(operation, code(21, u"TRANSACAO JA CONFIRMADA"_s));
        // Credits the card only when leaving Held, so a repeated undo answers 0 without paying
        // back twice.
        if (sale->state == State::Held) {
            sale->state = State::Undone;
            balances_[sale->card] += sale->amount;
        }
        return answer(operation, code(0, u"TRANSACAO DESFEITA"_s));
    }
    if (operation == u"CancelarVenda0607") {
        Sale* sale = saleOf(nsu);
        if (sale && sale->state == State::Cancelled) return answer(operation, code(3, u"VENDA JA CANCELADA"_s));
        // Authorisation, card and amount must all match the confirmed sale; amounts are compared
        // in whole cents, so floating-point noise does not turn a cancellation down.
        if (!sale || sale->state != State::Confirmed || sale->autorizacao != field("AutorizacaoDaVenda") ||
            sale->card != field("Cartao") || qRound(sale->amount * 100) != qRound(field("ValorDaVenda").toDouble() * 100))
            return answer(operation, code(4, u"VENDA NAO ENCONTRADA"_s));
        sale->state = State::Cancelled;
        balances_[sale->card] += sale->amount;
        return answer(operation, code(0));
    }
    return answer(operation, code(99, u"OPERACAO DESCONHECIDA"_s));
}
