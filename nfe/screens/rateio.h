#pragma once
// Apportioning of the document's discount, freight and other expenses over
// its items, which the NF-e carries per item, and the item taxes that depend
// on them. The arithmetic works on plain item values; RateioNota reads the
// items of a document, applies it and stores items and totals at once.

#include "nfe/model/totaisnota.h"
#include "platform/text/currency.h"

#include <optional>
#include <vector>

class Connection;

struct ItemRateio {
    int item = 0;  // ITE_ITEM
    int produto = 0;  // PRO_CODIGO
    Currency total, desconto, descupom, frete, outras, ipi, reducst, alicms, baseicms, icms, baseicmssub, icmssub;
    bool cfoFrete = false;  // the item's CFOP keeps its substitution base when freight is spread
    GrupoIcms grupo;  // what its tax situation carries: ICMS and substitution are computed only for that
    std::optional<Currency> reducao;  // the product's REDUCAO; none when the product is gone
};

// The fiscal context of the document: the CFOP's rules for the recipient's state.
struct ContextoRateio {
    Currency mva, aliqInterna, aliqSubst;  // MvaEstado, AliqInternaEstado, AliqSubstEstado
    bool naBase = false;  // "Na base": other expenses enter the ICMS base
    bool modoCupom = false;  // the note is being filled from fiscal coupons
};

// The base percentage of an item: 100 − REDUCAO (0 counting as 100) when
// the item pays ICMS, else 0; `anterior` when the product is gone.
Currency FatoresProduto(const ItemRateio& item, Currency anterior);

void RateiaDesconto(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos, const ContextoRateio& c);
void RateiaFrete(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos, const ContextoRateio& c);
void RateiaOutras(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos, const ContextoRateio& c);

// Sums of a document's items (tbltotitens) as the note carries them: each
// value at two decimals, ICMS of the items whose group carries it,
// substitution of those charged on this sale.
struct TotaisItens {
    Currency total, base, icms, basesub, icmssub, ipi, frete, outras, desconto;
};
TotaisItens LerTotaisItens(Connection& db, int empresa, int orcamento);

// One document's items read, apportioned and stored with the document's
// totals in one transaction.
class RateioNota {
public:
    RateioNota(Connection& db, int empresa, int orcamento) : db_(db), empresa_(empresa), orcamento_(orcamento) {}

    std::vector<ItemRateio> itens() const;
    // The discount that the items' own discounts do not cover; items only.
    void Desconto(Currency valor, const ContextoRateio& c);
    // ONF_VALORFRETE or ONF_OUTRAS spread, then the document totals.
    void Frete(Currency valor, const ContextoRateio& c);
    void Outras(Currency valor, const ContextoRateio& c);

private:
    enum class Total { Frete, Outras, Nenhum };
    void gravar(const std::vector<ItemRateio>& itens, Total qual);

    Connection& db_;
    int empresa_, orcamento_;
};

// The document totals after the items changed: ONF_BASEICMS and ONF_ICMS
// when the CFOP taxes, substitution, IPI and ONF_TOTAL (vNF); with
// `comFrete`/`comOutras` also ONF_VALORFRETE/ONF_OUTRAS from the items.
void AtualizaTotaisNota(Connection& db, int empresa, int orcamento, bool comFrete, bool comOutras);
