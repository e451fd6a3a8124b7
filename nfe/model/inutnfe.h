#pragma once
// The number-voiding request inutNFe: a range of NF-e numbers of one series
// that will not be used.

#include "nfe/model/generalcodes.h"
#include "nfe/model/gerador.h"
#include "nfe/model/retinutnfe.h"
#include "nfe/model/signature.h"

class TinutNFe {
public:
    TGerador Gerador;
    TSignature Signature;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    int cUF = 0;
    int ano = 0;  // two or four digits; kept as two once written
    QString CNPJ;  // digits or formatted
    int mod = 55;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QString xJust;
    QString ID;  // built by GerarXml
    QString Versao;
    TRetInutNFe retInutNFe;  // the authority's answer, as the voiding print reads it

    // Builds ID and the message; true when the generator recorded no alert.
    bool GerarXml();
};
