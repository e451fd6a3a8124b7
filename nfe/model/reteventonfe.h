#pragma once
// Reader of the answers to an event request: retEnvEvento, a bare retEvento
// or a processed event procEventoNFe (the signed event and its answer).

#include "nfe/model/generalcodes.h"
#include "nfe/model/infevento.h"
#include "nfe/model/leitor.h"
#include "nfe/model/listaitens.h"
#include "nfe/model/signature.h"

class TRetInfEventoCollectionItem {
public:
    TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TListaItens<TRetInfEventoCollectionItem>;

class TRetEventoNFe {
public:
    TLeitor Leitor;  // the caller puts the XML text in Leitor.Arquivo
    QString MensagemErro;  // why the last reading failed
    qint64 idLote = 0;  // up to 15 digits
    QString versao;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    TRetInfEventoCollection retEvento;
    TInfEvento InfEvento;  // the echoed request
    TSignature Signature;  // its signature
    QString XML;  // not filled here: the protocol query keeps the raw document in it

    // True when the request part or the answer part was found; false when
    // neither was, when the text is malformed or a field cannot be read.
    // Adds to retEvento without clearing it: one instance reads one document.
    bool LerXml();

private:
    bool lerPedido();
    bool lerResposta();
    void lerDetalhe();
    void lerResultado(TRetInfEvento& resultado);
};
