#pragma once
// The answer retInutNFe to a number voiding; also reads a stored processed
// voiding that holds both the request and the answer.

#include "nfe/model/generalcodes.h"
#include "nfe/model/leitor.h"

#include <QDateTime>

class TRetInutNFe {
public:
    TLeitor Leitor;  // the caller puts the answer in Leitor.Arquivo
    QString MensagemErro;  // why the last reading failed
    QString Id;
    QString versao;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString xJust;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int mod = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QDateTime dhRecbto;
    QString nProt;

    // False when the text is malformed, holds neither retInutNFe nor infInut,
    // or a field cannot be read.
    bool LerXml();
};
