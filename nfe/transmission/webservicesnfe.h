#pragma once
// The web-service calls of one NF-e component, and the whole road of a
// batch: reception, then receipt polling.

#include <QString>
#include <memory>

class TNFeConsulta;
class TNFeEnvEvento;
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
    TNFeEnvEvento& EnvEvento() const { return *envEvento_; }

    // True whenever it returns; every failure raises. A batch that left with
    // no answer back raises as not known: the notes must be queried before
    // they are sent again.
    bool Envia(int lote, bool sincrono = false, bool zipado = false);
    bool Envia(const QString& lote, bool sincrono = false, bool zipado = false);

private:
    TZEDuNFe& dono_;
    std::unique_ptr<TNFeStatusServico> statusServico_;
    std::unique_ptr<TNFeRecepcao> recepcao_;
    std::unique_ptr<TNFeRetRecepcao> retRecepcao_;
    std::unique_ptr<TNFeRecibo> recibo_;
    std::unique_ptr<TNFeConsulta> consulta_;
    std::unique_ptr<TNFeEnvEvento> envEvento_;
};
