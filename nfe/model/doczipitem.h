#pragma once
// One distributed document of a DF-e distribution answer, unpacked, with
// the record of its kind filled: a summary (resNFe or a processed note), an
// event summary or a processed event. Keys and CNPJ/CPF keep to digits:
// files are named after them.

#include "nfe/model/eventcodes.h"
#include "nfe/model/generalcodes.h"
#include "nfe/model/listaitens.h"
#include "platform/text/currency.h"

#include <QDateTime>
#include <QString>

class TresDFe {
public:
    QString chDFe;
    QString CNPJCPF;
    QString xNome;
    QString IE;
    QDateTime dhEmi;
    TdfTipoNFe tpNF = TdfTipoNFe::tnEntrada;
    Currency vNF;
    QString digVal;
    QDateTime dhRecbto;
    QString nProt;
    TdfSituacaoDFe cSitDFe = TdfSituacaoDFe::snAutorizado;
};

class TresEvento {
public:
    int cOrgao = 0;
    QString CNPJCPF;
    QString chDFe;
    QDateTime dhEvento;
    TdfTpEvento tpEvento = TdfTpEvento::teNaoMapeado;
    int nSeqEvento = 0;
    QString xEvento;
    QDateTime dhRecbto;
    QString nProt;
};

class TDetEventoCTe {
public:
    QString chCTe;
    TdfModal modal = TdfModal::mdRodoviario;
    QDateTime dhEmi;
    QString nProt;
    QDateTime dhRecbto;
};

class TDetEventoEmit {
public:
    QString CNPJ;
    QString IE;
    QString xNome;
};

class TprocEvento_DetEvento {
public:
    QString versao;
    QString descEvento;
    QString nProt;
    QString xJust;
    QString xCorrecao;
    TDetEventoCTe CTe;
    TDetEventoEmit Emit;  // "emit" is taken by Qt
};

class TprocEvento_RetInfEvento {
public:
    QString Id;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chDFe;
    TdfTpEvento tpEvento = TdfTpEvento::teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QDateTime dhRegEvento;
    QString nProt;
};

class TprocEvento {
public:
    QString Id;
    int cOrgao = 0;
    TdfTipoAmbiente tpAmb = TdfTipoAmbiente::taProducao;
    QString CNPJ;
    QString chDFe;
    QDateTime dhEvento;
    TdfTpEvento tpEvento = TdfTpEvento::teNaoMapeado;
    int nSeqEvento = 0;
    QString verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetInfEvento;
};

class TdocZipCollectionItem {
public:
    QString NSU;
    TSchemaDFe schema = TSchemaDFe::schresNFe;
    QString InfZip;  // the Base64 text as received
    QString XML;  // the unpacked document, with an XML declaration
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
};
using TdocZipCollection = TListaItens<TdocZipCollectionItem>;
