#pragma once
// The answer retConsReci<kind> to the receipt query: one protocol per
// document of the batch once the batch is processed.

#include "nfe/model/generalcodes.h"
#include "nfe/model/leitor.h"
#include "nfe/model/listaitens.h"

#include <QDateTime>

class TProtDFeCollectionItem {
public:
    QString Id;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString verAplic;
    QString chDFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString XML;  // the protocol element as received, for the processed document
};
using TProtDFeCollection = TListaItens<TProtDFeCollectionItem>;

class TRetConsReciDFe {
public:
    explicit TRetConsReciDFe(const QString& TagGrupo);

    TLeitor Leitor;  // the caller puts the answer in Leitor.Arquivo
    QString MensagemErro;  // why the last reading failed
    QString TagGrupo;
    QString versao;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString verAplic;
    QString nRec;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    int cMsg = 0;
    QString xMsg;
    TProtDFeCollection ProtDFe;

    // False when the answer is malformed, has no root element or a field
    // cannot be read.
    bool LerXml();
};
