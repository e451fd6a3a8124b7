#pragma once
// Billing (invoice and instalments) and payments of the NF-e.

#include "nfe/model/colecao.h"
#include "nfe/model/generalcodes.h"
#include "nfe/model/paymentcodes.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QString>

struct TFat {
    QString nFat;
    Currency vOrig;
    Currency vDesc;
    Currency vLiq;
};

struct TDupCollectionItem {
    QString nDup;
    QDate dVenc;
    Currency vDup;
};
using TDupCollection = TColecao<TDupCollectionItem>;

struct TCobr {
    TFat fat;
    TDupCollection dup;
};

struct TpagCollectionItem {
    TdfFormaPagamento tPag{};
    Currency vPag;
    TdfTipoIntegracao tpIntegra{};
    QString CNPJ;
    TdfBandeiraCartao tBand{};
    QString cAut;
    TdfIndicadorPagamento indPag = TdfIndicadorPagamento::ipNenhum;
};

// The payments, and the change given, held by the list itself.
class TpagCollection : public TColecao<TpagCollectionItem> {
public:
    Currency vTroco;
};
