#pragma once
// The answer retEnviNFe to a batch reception: the receipt to poll.

#include "nfe/model/generalcodes.h"
#include "nfe/model/leitor.h"

#include <QDateTime>

class TInfREC {
public:
    QString nRec;
    QDateTime dhRecbto;
    int tMed = 0;  // mean processing time, seconds
};

class TretEnvNFe {
public:
    TLeitor Leitor;  // the caller puts the answer in Leitor.Arquivo
    QString MensagemErro;  // why the last reading failed
    QString versao;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    TInfREC infRec;

    // False when the answer is malformed, has no retEnviNFe or a field
    // cannot be read.
    bool LerXml();
};
