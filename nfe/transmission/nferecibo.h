#pragma once
// Queries the outcome of a batch by its receipt once, without touching the
// notes; the caller reads the protocols from RetornoRecibo.

#include "nfe/transmission/nfelotewebservice.h"

#include <memory>

class TRetConsReciDFe;

class TNFeRecibo : public TNFeLoteWebService {
public:
    TNFeRecibo(TZEDuNFe& dono, TNotasFiscais& notas);
    ~TNFeRecibo() override;

    QString ClassName() const override { return QStringLiteral("TNFeRecibo"); }
    void Clear() override;

    QString nRec;  // the receipt to query
    QString GetRecibo() const { return nRec.trimmed(); }

    int cMsg = 0;
    QString xMsg;
    std::unique_ptr<TRetConsReciDFe> RetornoRecibo;

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // True when the batch was processed (104).
    bool TratarResposta() override;
    QString GerarMsgLog() const override;

    void LerRetornoRecibo();
};
