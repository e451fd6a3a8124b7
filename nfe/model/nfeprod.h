/*
 * Models the product of an item, with TProd as the root and the detail groups nested in it.
 * TNFeR::LerProd fills the plain fields first and then hands the same TProd to one reader per
 * detail group. Repeated groups are TColecao lists, where an empty list means none was read;
 * veicProd and comb are single values, so their absence shows only as default contents.
 */
#pragma once
// Products of the NF-e items with their import, export, tracking, vehicle,
// medicine, weapon and fuel details.

#include "nfe/model/colecao.h"
#include "nfe/model/decimal10.h"
#include "nfe/model/nfecodes.h"
#include "nfe/model/taxcodes.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QString>

struct TNVECollectionItem {
    QString NVE;
};
using TNVECollection = TColecao<TNVECollectionItem>;

struct TAdiCollectionItem {
    int nAdicao = 0;
    int nSeqAdic = 0;
    QString cFabricante;
    Currency vDescDI;
    QString nDraw;
};
using TAdiCollection = TColecao<TAdiCollectionItem>;

// Maps a level 3 group of the XML, and its adi list the level 4 groups inside it, so each addition
// stays with its own declaration.
struct TDICollectionItem {
    QString nDI;
    QDate dDI;
    QString xLocDesemb;
    QString UFDesemb;
    QDate dDesemb;
    TdfTipoViaTransporte tpViaTransp{};
    Currency vAFRMM;
    TdfTipoIntermedio tpIntermedio{};
    QString CNPJ;
    QString UFTerceiro;
    QString cExportador;
    TAdiCollection adi;
};
using TDICollection = TColecao<TDICollectionItem>;

// nRE, chNFe and qExport come from the nested exportInd group and are flattened here beside nDraw;
// they stay at their defaults when exportInd is absent.
struct TdetExportCollectionItem {
    QString nDraw;
    QString nRE;
    QString chNFe;
    Currency qExport;
};
using TdetExportCollection = TColecao<TdetExportCollectionItem>;

struct TRastroCollectionItem {
    QString nLote;
    Currency qLote;
    QDate dFab;
    QDate dVal;
    QString cAgreg;
};
using TRastroCollection = TColecao<TRastroCollectionItem>;

// Codes kept as QString preserve leading zeros, those kept as int do not: an element holding 06
// becomes 6 in tpVeic, while tpComb can hold 06. Changing a field's type changes what can be
// written back.
struct TveicProd {
    TdfTipoOperacao tpOp{};
    QString chassi;
    QString cCor;
    QString xCor;
    QString pot;
    QString cilin;
    QString pesoL;
    QString pesoB;
    QString nSerie;
    QString tpComb;
    QString nMotor;
    QString CMT;
    QString dist;
    int anoMod = 0;
    int anoFab = 0;
    QString tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    QString VIN;
    TdfCondicaoVeiculo condVeic{};
    QString cMod;
    QString cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;
};

struct TmedCollectionItem {
    QString cProdANVISA;
    QString xMotivoIsencao;
    QString nLote;
    Currency qLote;
    QDate dFab;
    QDate dVal;
    Currency vPMC;
};
using TmedCollection = TColecao<TmedCollectionItem>;

struct TarmaCollectionItem {
    TdfTipoArma tpArma{};
    QString nSerie;
    QString nCano;
    QString descr;
};
using TarmaCollection = TColecao<TarmaCollectionItem>;

struct TCIDE {
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;
};

struct TICMSComb {
    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;
};

struct TICMSInter {
    Currency vBCICMSSTDest;
    Currency vICMSSTDest;
};

struct TICMSCons {
    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    // The reader first copies the fuel's own UFcons here and replaces it when an ICMSCons group is
    // present, so both fields agree unless that group says otherwise.
    QString UFcons;
};

struct Tencerrante {
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    Currency vEncIni;
    Currency vEncFin;
};

struct TComb {
    int cProdANP = 0;
    Currency pMixGN;
    QString descANP;
    Currency pGLP;
    Currency pGNn;
    Currency pGNi;
    Currency vPart;
    QString CODIF;
    Currency qTemp;
    QString UFcons;
    TCIDE CIDE;
    TICMSComb ICMSComb;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
};

struct TProd {
    QString cProd;
    // When read from XML this is the item's place in the document, counted from 1, and not the
    // value of the nItem attribute.
    int nItem = 0;
    QString cEAN;
    QString xProd;
    QString NCM;
    QString EXTIPI;
    QString CFOP;
    QString uCom;
    Currency qCom;
    Decimal10 vUnCom;  // up to ten decimals
    Currency vProd;
    QString cEANTrib;
    QString uTrib;
    Currency qTrib;
    Decimal10 vUnTrib;  // up to ten decimals
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    TdfIndicadorTotal indTot{};
    TDICollection DI;
    QString xPed;
    QString nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    QString nRECOPI;
    QString nFCI;
    TNVECollection NVE;
    QString CEST;
    // Layouts before 4.00 are read without this element, so esNenhum has to be the starting value;
    // {} would claim esRelevante.
    TdfIndicadorEscala indEscala = TdfIndicadorEscala::esNenhum;
    QString CNPJFab;
    QString cBenef;

    // Stored as given; the writer keeps only the digits.
    void SetCFOP(const QString& valor) { CFOP = valor; }
};
