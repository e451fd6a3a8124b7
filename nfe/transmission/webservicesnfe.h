#pragma once
// The web-service calls of one NF-e component, and the whole road of a
// batch: reception, then receipt polling.

#include <QString>
#include <functional>
#include <memory>

class TAdministrarCSCNFCe;
class TDistribuicaoDFe;
class TNFeConsulta;
class TNFeConsultaCadastro;
class TNFeEnvEvento;
class TNFeEnvioWebService;
class TNFeInutilizacao;
class TNFeRecepcao;
class TNFeRetRecepcao;
class TNFeRecibo;
class TNFeStatusServico;
class TZEDuNFe;

class TWebServices {
public:
    explicit TWebServices(TZEDuNFe& dono);
    ~TWebServices();
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TZEDuNFe& ZEDuNFe() const { return dono_; }
    TNFeStatusServico& StatusServico() const { return *statusServico_; }
    TNFeRecepcao& Recepcao() const { return *recepcao_; }
    TNFeRetRecepcao& RetRecepcao() const { return *retRecepcao_; }
    TNFeRecibo& Recibo() const { return *recibo_; }
    TNFeConsulta& Consulta() const { return *consulta_; }
    TNFeInutilizacao& Inutilizacao() const { return *inutilizacao_; }
    TNFeConsultaCadastro& ConsultaCadastro() const { return *consultaCadastro_; }
    TNFeEnvEvento& EnvEvento() const { return *envEvento_; }
    TAdministrarCSCNFCe& AdministrarCSCNFCe() const { return *administrarCSCNFCe_; }
    TDistribuicaoDFe& DistribuicaoDFe() const { return *distribuicaoDFe_; }
    TNFeEnvioWebService& EnvioWebService() const { return *envioWebService_; }

    // True whenever it returns; every failure raises. A batch that left with
    // no answer back raises as not known: the notes must be queried before
    // they are sent again.
    bool Envia(int lote, bool sincrono = false, bool zipado = false);
    // Told the receipt of a lot the authority took, before its result is
    // asked, so the caller keeps it whatever follows.
    std::function<void(const QString& recibo)> OnRecibo;
    bool Envia(const QString& lote, bool sincrono = false, bool zipado = false);
    // The last batch certainly never reached the authority (name not
    // resolved, connection refused, TLS handshake failed): its numbers are
    // still the issuer's, and contingency may take them at once.
    bool LoteNaoEntregue() const;

private:
    TZEDuNFe& dono_;
    std::unique_ptr<TNFeStatusServico> statusServico_;
    std::unique_ptr<TNFeRecepcao> recepcao_;
    std::unique_ptr<TNFeRetRecepcao> retRecepcao_;
    std::unique_ptr<TNFeRecibo> recibo_;
    std::unique_ptr<TNFeConsulta> consulta_;
    std::unique_ptr<TNFeInutilizacao> inutilizacao_;
    std::unique_ptr<TNFeConsultaCadastro> consultaCadastro_;
    std::unique_ptr<TNFeEnvEvento> envEvento_;
    std::unique_ptr<TAdministrarCSCNFCe> administrarCSCNFCe_;
    std::unique_ptr<TDistribuicaoDFe> distribuicaoDFe_;
    std::unique_ptr<TNFeEnvioWebService> envioWebService_;
};
