#pragma once
// The receipt query consReci<kind>: the outcome of a batch sent earlier.

#include "nfe/model/generalcodes.h"
#include "nfe/model/gerador.h"

class TConsReciDFe {
public:
    TConsReciDFe(const QString& Versao, const QString& TagGrupo, const QString& Namespace);

    TGerador Gerador;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString nRec;
    QString Versao;
    QString Namespace;  // the whole attribute, xmlns="..."
    QString TagGrupo;  // root-tag suffix ("NFe")

    // True when the generator recorded no alert.
    bool GerarXml();
};
