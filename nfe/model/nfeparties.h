#pragma once
// The parties of the NF-e: emitter, tax office, recipient, pickup and
// delivery places and the readers authorised to download the XML.

#include "nfe/model/colecao.h"
#include "nfe/model/generalcodes.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QString>

// Address of the emitter or the recipient; Brazil unless told otherwise.
struct TEndereco {
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    int CEP = 0;
    int cPais = 1058;
    QString xPais = QStringLiteral("BRASIL");
    QString fone;
};
struct TenderEmit : TEndereco {};
struct TenderDest : TEndereco {};

struct TEmit {
    QString CNPJCPF;
    QString xNome;
    QString xFant;
    TenderEmit enderEmit;
    QString IE;
    QString IEST;
    QString IM;
    QString CNAE;
    TdfCRT CRT = TdfCRT::crtRegimeNormal;
};

struct TAvulsa {
    QString CNPJ;
    QString xOrgao;
    QString matr;
    QString xAgente;
    QString fone;
    QString UF;
    QString nDAR;
    QDate dEmi;
    Currency vDAR;
    QString repEmi;
    QDate dPag;
};

struct TDest {
    QString CNPJCPF;
    QString idEstrangeiro;
    QString xNome;
    TenderDest enderDest;
    TdfIndIEDest indIEDest{};
    QString IE;
    QString ISUF;
    QString IM;
    QString email;
};

// Pickup or delivery place.
struct TLocal {
    QString CNPJCPF;
    QString xNome;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    int CEP = 0;
    int cPais = 0;
    QString xPais;
    QString fone;
    QString email;
    QString IE;
};
struct TRetirada : TLocal {};
struct TEntrega : TLocal {};

struct TautXMLCollectionItem {
    QString CNPJCPF;
};
using TautXMLCollection = TColecao<TautXMLCollectionItem>;

// A party abroad is written with these values.
inline constexpr int CMUN_EXTERIOR = 9999999;
inline constexpr QStringView XMUN_EXTERIOR = u"EXTERIOR";
inline constexpr QStringView UF_EXTERIOR = u"EX";
