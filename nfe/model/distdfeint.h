#pragma once
// The DF-e distribution request distDFeInt: every document after the last
// NSU received, the document of one NSU, or the document of one key.

#include "nfe/model/generalcodes.h"
#include "nfe/model/gerador.h"

class TDistDFeInt {
public:
    TDistDFeInt(const QString& Versao, const QString& Namespace, const QString& TagGrupoMsg,
                const QString& TagConsChDFe, const QString& TagchDFe, bool GerarcUFAutor);

    TGerador Gerador;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    int cUFAutor = 0;
    QString CNPJCPF;
    QString ultNSU;
    QString NSU;
    QString chDFe;
    QString Versao;
    QString Namespace;  // the whole attribute, xmlns="..."
    QString TagGrupoMsg;  // outer element around the message, when not empty
    QString TagConsChDFe;  // group of a query by key ("consChNFe")
    QString TagchDFe;  // the key element ("chNFe")
    bool GerarcUFAutor;

    // Query by NSU when NSU is given, else by key when chDFe is given, else
    // by last NSU; true when the generator recorded no alert.
    bool GerarXml();
};
