#pragma once
// The client of the card provider's transactions service "Servicos", port
// "ServicosSoap": the operations this program uses, each a document/literal
// SOAP call over HTTPS with the server's certificate verified. The SOAP
// action of an operation is the namespace, "/" and the operation's name.
//
// Every call throws std::runtime_error when no valid answer came (no
// connection, an untrusted server, an HTTP error, a SOAP fault).

#include "sales/counter/solucard/servicossoaptypes.h"
#include "sales/counter/solucard/soapmessage.h"

#include <QString>

// Where the service is; juxdados.ini, section [SOLUCARD].
struct SolucardEndpoint {
    QString url;  // URL: the service's HTTPS address
    QString serviceNamespace;  // NAMESPACE: the provider's namespace URI
    QString caFile;  // CA: extra trusted certificates (PEM); empty: the system's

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

    RetornaChaveDiaria GetChaveDiaria(const CardOperator& op) const;
    RetornoSaldo ConsultarSaldo0907(const CardOperator& op, const QString& chaveDiaria, const QString& cartao) const;
    RetornoValidacaoCartao ValidacaoCartao0110(const CardOperator& op, const QString& chaveDiaria,
                                               const QString& cartao) const;
    RetornoDaVenda Vender0310(const CardOperator& op, const QString& chaveDiaria, const Venda0310& venda) const;
    void ConfirmacaoDeTransacao3501(const CardOperator& op, const QString& chaveDiaria, int tipoDeTransacao,
                                    const QString& autorizacao) const;
    RetornoCancelamento CancelarVenda0607(const CardOperator& op, const QString& chaveDiaria, int nsuGuest,
                                          const QString& cartao, const QString& autorizacaoDaVenda,
                                          float valorDaVenda) const;

private:
    SoapNode call(const QString& operation, const std::vector<SoapParameter>& parameters) const;

    SolucardEndpoint endpoint_;
};
