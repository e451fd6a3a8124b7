#pragma once
// The authorisation protocol of a note (protNFe) and the builder of the
// processed document nfeProc: the signed NFe followed by its protNFe.

#include "nfe/model/generalcodes.h"
#include "nfe/model/gerador.h"

#include <QDateTime>
#include <QString>

class TProcNFe {
public:
    TGerador Gerador;
    QString ArquivoNFe;
    QString ArquivoRetConsReci;
    QString ArquivoRetConsSit;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString verAplic;
    QString chNFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString Versao;
    int cMsg = 0;
    QString xMsg;
    QString DocumentoNFe;
    QString DocumentoProt;

    // Writes nfeProc into Gerador.ArquivoFormatoXML; false when an alert was
    // recorded (then nothing is written).
    bool GerarXml();

private:
    QString protocoloDoRecibo();
    QString protocoloDaSituacao();
    QString protocoloDosCampos() const;
};
