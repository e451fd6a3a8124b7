#pragma once
// Asks the tax authority whether its NF-e services are in operation (107).

#include "nfe/transmission/identificacaoresposta.h"
#include "nfe/transmission/nfewebservice.h"

#include <QDateTime>

class TNFeStatusServico : public TNFeWebService, public TIdentificacaoResposta {
public:
    explicit TNFeStatusServico(TZEDuNFe& dono);

    QString ClassName() const override { return QStringLiteral("TNFeStatusServico"); }
    void Clear() override;

    // Host of the virtual state authority, whose clock may run an hour off.
    QString HostAutorizadoraVirtual = QStringLiteral("svrs.rs.gov.br");

    QDateTime dhRecbto;
    int tMed = 0;
    QDateTime dhRetorno;
    QString xObs;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarMsgErro(const std::exception& erro) const override;
};
