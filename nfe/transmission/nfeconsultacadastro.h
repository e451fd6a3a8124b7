#pragma once
// Asks a state's taxpayer registry for the registration data of a company
// or person, by state registration, CNPJ or CPF. The registrations found
// stay in RetornoCadastro for the caller. Mato Grosso's layout 4.00 service
// wants its own body element, the message wrapped in nfeDadosMsg and the
// message version 2.00.

#include "nfe/transmission/nfewebservice.h"

#include <QDateTime>
#include <memory>

class TRetConsCad;

class TNFeConsultaCadastro : public TNFeWebService {
public:
    explicit TNFeConsultaCadastro(TZEDuNFe& dono);
    ~TNFeConsultaCadastro() override;

    QString ClassName() const override { return QStringLiteral("TNFeConsultaCadastro"); }
    void Clear() override;

    QString UF;  // empty: the configured state
    QString IE;
    QString CNPJ;
    QString CPF;

    QString versao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhCons;
    std::unique_ptr<TRetConsCad> RetornoCadastro;

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // True when the registry found one registration (111) or more (112).
    bool TratarResposta() override;
    QString GerarUFSoap() const override;
    QString GerarMsgLog() const override;
    void FinalizarServico() override;

private:
    bool ServicoMatoGrosso() const;

    QString ElementoCorpoSalvo;
};
