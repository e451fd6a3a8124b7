#pragma once
// The technical responsible's identifier and security code, used for the
// responsible-technician hash of the notes.

#include "nfe/transmission/ramoconf.h"

#include <QString>

class IniFile;

class TRespTecConf : public TRamoConf {
public:
    explicit TRespTecConf(TConfiguracoes& raiz);

    int IdCSRT = 0;
    QString CSRT;  // a secret

    virtual void Copiar(const TRespTecConf& origem);
    virtual void GravarIni(IniFile& ini) const;
    virtual void LerIni(IniFile& ini);
};
