/*
 * Holds the settings a receipt form reads from its printer, plus an overridable method that words
 * a payment by the selected parts.
 */
#pragma once
// The NFC-e (model 65) printer base: roll settings and the payment texts of
// the consumer receipt.

#include "nfe/transmission/danfe/dfedanfereport.h"

#include <set>

struct TpagCollectionItem;

enum class TDescricaoPagamento { icaTipo, icaBandeira, icaAutorizacao };

class TZEDuNFeDANFCEClass : public TZEDuDFeDANFeReport {
public:
    QString ClassName() const override { return QStringLiteral("TZEDuNFeDANFCEClass"); }

    int LarguraBobina = 302;
    bool ImprimeDescAcrescItem = true;
    bool ImprimeItens = true;
    bool ImprimeQRCodeLateral = false;
    bool ImprimeLogoLateral = false;
    int EspacoFinal = 38;
    // Being a set, it selects parts but not their order, which DescricaoPagamento fixes; the
    // authorization is left out by default.
    std::set<TDescricaoPagamento> DescricaoPagamentos{TDescricaoPagamento::icaTipo, TDescricaoPagamento::icaBandeira};
    bool CopiaDoConsumidor = false;
    Currency TrocoInformado;

    virtual QString DescricaoPagamento(const TpagCollectionItem& pagamento) const;
};
