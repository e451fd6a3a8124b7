/*
 * Holds the transport data of a note as plain values gathered in TTransp, which TNFeR::LerTransp
 * fills. Trailers and volumes are lists, and each volume owns its own list of seals.
 */
#pragma once
// Transport of the NF-e: carrier, retained ICMS, vehicles and volumes.

#include "nfe/model/colecao.h"
#include "nfe/model/nfecodes.h"
#include "platform/text/currency.h"

#include <QString>

struct TTransporta {
    QString CNPJCPF;
    QString xNome;
    QString IE;
    QString xEnder;
    QString xMun;
    QString UF;
};

struct TretTransp {
    Currency vServ;
    Currency vBCRet;
    Currency pICMSRet;
    Currency vICMSRet;
    QString CFOP;
    // Starts at 0 because a plain int has no empty state of its own, unlike the texts around it.
    int cMunFG = 0;
};

struct TveicTransp {
    QString placa;
    QString UF;
    QString RNTC;
};

struct TreboqueCollectionItem {
    QString placa;
    QString UF;
    QString RNTC;
};
using TreboqueCollection = TColecao<TreboqueCollectionItem>;

struct TLacresCollectionItem {
    QString nLacre;
};
using TLacresCollection = TColecao<TLacresCollectionItem>;

struct TVolCollectionItem {
    int qVol = 0;
    QString esp;
    QString marca;
    QString nVol;
    Currency pesoL;
    Currency pesoB;
    TLacresCollection lacres;
};
using TVolCollection = TColecao<TVolCollectionItem>;

struct TTransp {
    // The braces give the enumeration its zero value until the XML is read.
    TdfModalidadeFrete modFrete{};
    TTransporta transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection vol;
    TreboqueCollection reboque;
    QString vagao;
    QString balsa;
};
