#pragma once
// Manages the taxpayer's NFC-e security codes (CSC) with the state
// authority: queries the active codes, asks for a new one or revokes one,
// as the caller chooses; the answer stays in retAdmCscNFCe.

#include "nfe/model/generalcodes.h"
#include "nfe/transmission/nfewebservice.h"

#include <memory>

class TRetAdmCSCNFCe;

class TAdministrarCSCNFCe : public TNFeWebService {
public:
    explicit TAdministrarCSCNFCe(TZEDuNFe& dono);
    ~TAdministrarCSCNFCe() override;

    QString ClassName() const override { return QStringLiteral("TAdministrarCSCNFCe"); }
    void Clear() override;

    QString raizCNPJ;  // the first eight digits of the CNPJ
    TdfIndOperacao indOp = TdfIndOperacao::ioConsultaCSC;
    int idCsc = 0;
    QString codigoCsc;
    std::unique_ptr<TRetAdmCSCNFCe> retAdmCscNFCe;

protected:
    // The built-in table knows no address for this service: without one in
    // the services file the call stops here with a message naming the state,
    // before anything is built or sent.
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // True for the answers 150 to 153 (codes listed, created or revoked).
    bool TratarResposta() override;
    QString GerarMsgLog() const override;
    QString GerarMsgErro(const std::exception& erro) const override;
};
