#pragma once
// The protocol query consSitNFe: the current situation of one NF-e.

#include "nfe/model/generalcodes.h"
#include "nfe/model/gerador.h"

class TConsSitNFe {
public:
    TGerador Gerador;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString chNFe;
    QString Versao;

    // True when the generator recorded no alert.
    bool GerarXml();
};
