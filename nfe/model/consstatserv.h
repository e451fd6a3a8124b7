#pragma once
// The service status request consStatServ: is the authority's service up?

#include "nfe/model/generalcodes.h"
#include "nfe/model/gerador.h"

class TConsStatServ {
public:
    TConsStatServ(const QString& Versao, const QString& Namespace, const QString& TagGrupo, bool GerarcUF);

    TGerador Gerador;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    int cUF = 0;
    QString Versao;
    QString Namespace;  // the whole attribute, xmlns="..."
    QString TagGrupo;  // root-tag suffix
    bool GerarcUF;

    // True when the generator recorded no alert.
    bool GerarXml();
};
