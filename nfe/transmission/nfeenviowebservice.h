#pragma once
// Sends a request that the caller built whole to the address and SOAP action
// the caller gives, and hands back the content of the answer's SOAP body
// without reading it. Nothing is saved to files.

#include "nfe/transmission/nfewebservice.h"

class TNFeEnvioWebService : public TNFeWebService {
public:
    explicit TNFeEnvioWebService(TZEDuNFe& dono);

    QString ClassName() const override { return QStringLiteral("TNFeEnvioWebService"); }
    void Clear() override;

    QString XMLParaEnviar;  // the body content, sent unchanged
    QString URLDestino;
    QString versao;  // the versao attribute of XMLParaEnviar's root

protected:
    void DefinirURL() override;
    // The body element carries the caller's SOAP action as its namespace.
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    QString GerarVersaoDadosSoap() override;
    // True for any answer with a non-empty body.
    bool TratarResposta() override;
    QString GerarMsgErro(const std::exception& erro) const override;
};
