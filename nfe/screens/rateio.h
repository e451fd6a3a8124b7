#pragma once
// Apportioning of the document's discount, freight and other expenses over
// its items, which the NF-e carries per item; each item's taxes are then
// computed again, since its ICMS base holds them. The arithmetic works on
// plain item values; RateioNota reads the items of a document, applies it
// and stores items, taxes and totals at once.

#include "platform/text/currency.h"

#include <vector>

class Connection;

struct ItemRateio {
    int item = 0;  // ITE_ITEM
    int produto = 0;  // PRO_CODIGO
    Currency total, desconto, descupom, frete, outras;
};

struct ContextoRateio {
    bool modoCupom = false;  // the note is being filled from fiscal coupons: their discounts go with it
};

// Each item's part of `valor` by its share of `totalProdutos`, in cents; the
// discount's difference goes to the first item, the freight's and the other
// expenses' to the last.
void RateiaDesconto(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos, const ContextoRateio& c);
void RateiaFrete(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos);
void RateiaOutras(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos);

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
    // The discount that the items' own discounts do not cover.
    void Desconto(Currency valor, const ContextoRateio& c);
    // ONF_VALORFRETE or ONF_OUTRAS spread, then the document totals.
    void Frete(Currency valor);
    void Outras(Currency valor);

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
