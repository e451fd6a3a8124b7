#pragma once
// The answer retConsStatServ to the service status request.

#include "nfe/model/generalcodes.h"
#include "nfe/model/leitor.h"

#include <QDateTime>

class TRetConsStatServ {
public:
    explicit TRetConsStatServ(const QString& TagGrupo);

    TLeitor Leitor;  // the caller puts the answer in Leitor.Arquivo
    QString MensagemErro;  // why the last reading failed
    QString TagGrupo;
    QString versao;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhRecbto;
    int tMed = 0;  // mean answer time, seconds
    QDateTime dhRetorno;  // when the service is expected back
    QString xObs;

    // False when the answer is malformed, has no root element or a field
    // cannot be read.
    bool LerXml();
};
