#pragma once
// The CSC administration request admCscNFCe: query the issuer's active
// security codes, ask for a new one or revoke one.

#include "nfe/model/generalcodes.h"
#include "nfe/model/gerador.h"

class TAdmCSCNFCe {
public:
    TGerador Gerador;
    QString Versao;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    TdfIndOperacao indOp = TdfIndOperacao::ioConsultaCSC;
    QString raizCNPJ;  // the first eight digits of the CNPJ
    int idCsc = 0;  // the code being revoked
    QString codigoCsc;

    // True when the generator recorded no alert.
    bool GerarXml();
};
