#pragma once
// The model of one NF-e event: what is requested (TInfEvento with its
// detail) and what the authority answered for it (TRetInfEvento).

#include "nfe/model/eventcodes.h"
#include "nfe/model/generalcodes.h"
#include "nfe/model/listaitens.h"
#include "platform/text/currency.h"

#include <QDateTime>
#include <QString>

class TDestinatario {
public:
    QString UF;
    QString CNPJCPF;
    QString idEstrangeiro;
    QString IE;
};

class TitemPedidoCollectionItem {
public:
    int numItem = 0;  // item number in the NF-e
    Currency qtdeItem;
};
using TitemPedidoCollection = TListaItens<TitemPedidoCollectionItem>;

class TDetEvento {
public:
    QString descEvento;
    QString xCorrecao;
    QString nProt;
    QString xJust;
    int cOrgaoAutor = 0;
    TdfTipoAutor tpAutor = TdfTipoAutor::atEmpresaEmitente;
    QString verAplic;
    QDateTime dhEmi;
    TdfTipoNFe tpNF = TdfTipoNFe::tnEntrada;
    QString IE;
    TDestinatario dest;
    Currency vNF;
    Currency vICMS;
    Currency vST;
    TitemPedidoCollection itemPedido;
    QString idPedidoCancelado;
    QString chNFeRef;

    const QString& xCondUso() const { return xCondUso_; }
    // An empty text stores the fixed condition of use of the correction letter.
    void SetxCondUso(const QString& valor);

private:
    QString xCondUso_;
};

class TInfEvento {
public:
    QString Id;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString CNPJ;  // CNPJ or CPF of the author
    int cOrgao = 0;  // 0: taken from the access key
    QString chNFe;
    QDateTime dhEvento;  // local time
    TdfTpEvento tpEvento = TdfTpEvento::teNaoMapeado;
    int nSeqEvento = 0;
    QString verEvento;
    TDetEvento detEvento;

    int GetcOrgao() const;
    // The six-digit code of tpEvento; empty for a type without one.
    QString GetTipoEvento() const;
    QString GetDescEvento() const;
};

class TRetchNFePendCollectionItem {
public:
    QString chNFePend;
};
using TRetchNFePendCollection = TListaItens<TRetchNFePendCollectionItem>;

class TRetInfEvento {
public:
    QString Id;
    QString NomeArquivo;  // the processed-event file, set by the sending call
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chNFe;
    TdfTpEvento tpEvento = TdfTpEvento::teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;  // CNPJDest, or CPFDest when that is absent
    QString emailDest;
    int cOrgaoAutor = 0;
    QDateTime dhRegEvento;
    QString nProt;
    TRetchNFePendCollection chNFePend;
    QString XML;  // the answer's infEvento element as read (no comments, CDATA as text)
};
