/*
 * Holds closing groups of the note as plain structs, with repeated elements kept in TColecao
 * lists. TNFeR::LerXml runs the readers named after these groups once items, totals, transport,
 * billing and payment are done.
 */
#pragma once
// Additional information, export, purchase, sugar cane and technical
// responsible groups of the NF-e.

#include "nfe/model/colecao.h"
#include "nfe/model/decimal10.h"
#include "nfe/model/generalcodes.h"
#include "platform/text/currency.h"

#include <QString>

struct TobsContCollectionItem {
    QString xCampo;
    QString xTexto;
};
using TobsContCollection = TColecao<TobsContCollectionItem>;
// Same fields as TobsContCollectionItem but a distinct type, so the compiler keeps the two
// observation lists from being mixed.
struct TobsFiscoCollectionItem {
    QString xCampo;
    QString xTexto;
};
using TobsFiscoCollection = TColecao<TobsFiscoCollectionItem>;
struct TprocRefCollectionItem {
    QString nProc;
    TdfIndicadorProcesso indProc{};
};
using TprocRefCollection = TColecao<TprocRefCollectionItem>;

struct TInfAdic {
    QString infAdFisco;
    QString infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

struct TExporta {
    QString UFEmbarq;
    QString xLocEmbarq;
    QString UFSaidaPais;
    QString xLocExporta;
    QString xLocDespacho;
};

struct TCompra {
    QString xNEmp;
    QString xPed;
    QString xCont;
};

// dia starts at 0, which is no day of a month, so an unfilled entry can be told from a real one.
struct TForDiaCollectionItem {
    int dia = 0;
    Currency qtde;
};
using TForDiaCollection = TColecao<TForDiaCollectionItem>;
struct TDeducCollectionItem {
    QString xDed;
    Currency vDed;
};
using TDeducCollection = TColecao<TDeducCollectionItem>;

// The daily quantities in forDia are Currency while the totals are Decimal10, so comparing a sum
// of days with qTotMes crosses two numeric types.
struct TCana {
    QString safra;
    QString ref;
    TForDiaCollection forDia;
    Decimal10 qTotMes;  // quantities with up to ten decimals
    Decimal10 qTotAnt;
    Decimal10 qTotGer;
    TDeducCollection deduc;
    Currency vFor;
    Currency vTotDed;
    Currency vLiqFor;
};

struct TinfRespTec {
    QString CNPJ;
    QString xContato;
    QString email;
    QString fone;
};
