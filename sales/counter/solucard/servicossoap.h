#pragma once
// The client of the card provider's transactions service "Servicos", port
// "ServicosSoap": the operations this program uses, each a document/literal
// SOAP call over HTTPS with the server's certificate verified. The SOAP
// action of an operation is the namespace, "/" and the operation's name.
//
// Every call throws SoapError when the answer cannot be read as the
// operation's (not SOAP, a fault, another operation's), and
// std::runtime_error when no answer came (no connection, an untrusted
// server, an HTTP error, the wait over, a stop asked through `stop`).

#include "sales/counter/solucard/servicossoaptypes.h"
#include "sales/counter/solucard/soapmessage.h"

#include <QString>
#include <stop_token>

// Where the service is; juxdados.ini, section [SOLUCARD].
struct SolucardEndpoint {
    QString url;  // URL: the service's HTTPS address
    QString serviceNamespace;  // NAMESPACE: the provider's namespace URI
    QString caFile;  // CA: extra trusted certificates (PEM); empty: the system's
    int timeoutSeconds = 60;  // TIMEOUT: the longest wait for an answer

    static SolucardEndpoint fromSettings(const QString& programFolder);
};

// What identifies this shop to the provider, sent first in every call.
struct CardOperator {
    int codOperadora = 0;
    int codigoEstabelecimento = 0;
    QString chaveIntegrador;  // plain, only in memory
};

class ServicosSoap {
public:
    static constexpr auto NumeroTerminal = "00000001";

    explicit ServicosSoap(SolucardEndpoint endpoint) : endpoint_(std::move(endpoint)) {}

    RetornaChaveDiaria GetChaveDiaria(const CardOperator& op, std::stop_token stop = {}) const;
    RetornoSaldo ConsultarSaldo0907(const CardOperator& op, const QString& chaveDiaria, const QString& cartao,
                                    std::stop_token stop = {}) const;
    RetornoValidacaoCartao ValidacaoCartao0110(const CardOperator& op, const QString& chaveDiaria,
                                               const QString& cartao, std::stop_token stop = {}) const;
    RetornoDaVenda Vender0310(const CardOperator& op, const QString& chaveDiaria, const Venda0310& venda,
                              std::stop_token stop = {}) const;
    void ConfirmacaoDeTransacao3501(const CardOperator& op, const QString& chaveDiaria, int tipoDeTransacao,
                                    const QString& autorizacao, std::stop_token stop = {}) const;
    // Undoes a transaction not confirmed, found by the NSU it was sent with.
    RetornoDesfazimento DesfazimentoDeTransacao5901(const CardOperator& op, const QString& chaveDiaria,
                                                    int tipoDeTransacao, int nsuGuest,
                                                    std::stop_token stop = {}) const;
    RetornoCancelamento CancelarVenda0607(const CardOperator& op, const QString& chaveDiaria, int nsuGuest,
                                          const QString& cartao, const QString& autorizacaoDaVenda,
                                          float valorDaVenda, std::stop_token stop = {}) const;

private:
    SoapNode call(const QString& operation, const std::vector<SoapParameter>& parameters,
                  std::stop_token stop) const;

    SolucardEndpoint endpoint_;
};
