/*
 * Holds the ide group of a note as plain data, filled by TNFeR::LerIde and, for the referenced
 * documents, TNFeR::LerNFref.
 */
#pragma once
// Identification of the NF-e (ide) and its referenced documents.

#include "nfe/model/colecao.h"
#include "nfe/model/generalcodes.h"
#include "nfe/model/nfecodes.h"

#include <QDateTime>
#include <QString>

struct TRefNF {
    int cUF = 0;
    QString AAMM;
    QString CNPJ;
    int mod = 0;
    int serie = 0;
    int nNF = 0;
};

struct TRefECF {
    TdfECFModRef mod{};
    QString nECF;
    QString nCOO;
};

struct TRefNFP {
    int cUF = 0;
    QString AAMM;
    QString CNPJCPF;
    QString IE;
    QString mod;
    int serie = 0;
    int nNF = 0;
};

// One item has room for each kind of reference and no field telling which is meant; the reader
// leaves the refNF and refNFP parts at their defaults when their groups are absent.
struct TNFrefCollectionItem {
    QString refNFe;
    QString refCTe;
    TRefNF refNF;
    TRefECF refECF;
    TRefNFP refNFP;
};
using TNFrefCollection = TColecao<TNFrefCollectionItem>;

struct TIde {
    int cUF = 0;
    int cNF = 0;
    QString natOp;
    TdfIndicadorPagamento indPag{};
    int mod = 0;
    int serie = 0;
    int nNF = 0;
    // From layout 3.00 on, dEmi and dSaiEnt carry date and time; older notes give dates, with the
    // exit time apart in hSaiEnt.
    QDateTime dEmi;
    QDateTime dSaiEnt;
    QDateTime hSaiEnt;
    TdfTipoNFe tpNF{};
    TdfDestinoOperacao idDest{};
    int cMunFG = 0;
    TNFrefCollection NFref;
    TdfTipoImpressao tpImp{};
    TdfTipoEmissao tpEmis{};
    int cDV = 0;
    TdfTipoAmbiente tpAmb{};
    TdfFinalidadeNFe finNFe{};
    TdfConsumidorFinal indFinal{};
    TdfIndicadorPresenca indPres{};
    TdfProcessoEmissao procEmi{};
    QString verProc;
    QDateTime dhCont;
    QString xJust;
};
