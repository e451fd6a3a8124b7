#pragma once
// The answer retConsSitNFe to the protocol query: the note's protocol, a
// cancellation record of the old layouts and the events registered for it.

#include "nfe/model/generalcodes.h"
#include "nfe/model/leitor.h"
#include "nfe/model/listaitens.h"
#include "nfe/model/procnfe.h"
#include "nfe/model/reteventonfe.h"

#include <QDateTime>

class TRetCancNFe {
public:
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QString chNFe;
    QDateTime dhRecbto;
    QString nProt;
};

class TRetEventoNFeCollectionItem {
public:
    TRetEventoNFe RetEventoNFe;
};
using TRetEventoNFeCollection = TListaItens<TRetEventoNFeCollectionItem>;

class TRetConsSitNFe {
public:
    TLeitor Leitor;  // the caller puts the answer in Leitor.Arquivo
    QString MensagemErro;  // why the last reading failed
    QString versao;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString verAplic;
    QString nRec;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QDateTime dhRecbto;
    QString chNFe;
    TProcNFe protNFe;  // holder of the protocol's fields
    QString XMLprotNFe;  // the protNFe element as received
    TRetCancNFe retCancNFe;
    TRetEventoNFeCollection procEventoNFe;  // made anew by every reading

    // False when the answer is malformed, has no retConsSitNFe or a field
    // cannot be read.
    bool LerXml();

private:
    void lerProtocolo();
    void lerCancelamento();
    void lerEventos();
};
