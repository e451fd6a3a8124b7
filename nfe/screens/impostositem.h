#pragma once
// The taxes of an item of a note, one rule for every way an item comes onto
// the invoice emission screen (typed, brought in from a counter sale, a quote
// or order, a service order or a transfer) and for every change of its
// discount, freight and other expenses. The ICMS base is the item's value
// less its unconditional discount plus its share of freight, insurance and
// other charges, reduced by the product's reduction; for a final consumer
// the item's IPI is part of it. The substitution base is the same value with
// the IPI, reduced by its own reduction and raised by the margin.

#include "nfe/screens/itemnota.h"
#include "platform/text/currency.h"

#include <optional>

class Connection;
class DocumentRow;

// The rates an item is taxed at.
struct AliquotasDoItem {
    Currency alicms, reducao;  // ICMS rate; reduction of its base (the product's REDUCAO, %)
    Currency aliqipi;
    Currency reducst, mva, aliqst;  // substitution: base reduction, margin, rate
    Currency alinterna, interna, destino, funpobr;  // the destination state's rates
};

struct ValoresDoItem {
    Currency quantidade, total, desconto, frete, seguro, outras;
    bool pauta = false;  // substitution by a price list (IVAPAUTA "P"): the margin is a price per unit
    AliquotasDoItem aliquotas;
    GrupoIcms grupo;
    bool tributa = true;  // the document's CFOP charges ICMS (CFO_IMPOSTO "S")
    bool consumidorFinal = false;  // indFinal 1: the IPI is part of the ICMS base
    // What the operator typed over a computed value of the item.
    std::optional<Currency> baseDigitada, ipiDigitado, baseSubstDigitada, icmsSubstDigitado;
    // A substitution charged before (CST 60, CSOSN 500) is kept as it is.
    Currency baseSubstRetida, icmsSubstRetido;
};

// Every value at two decimals, as the note carries it; none below zero, and
// a tax of zero takes its base with it.
ImpostosDoItem CalculaImpostos(const ValoresDoItem& v);

// indFinal 1 of a note by its recipient: a CPF (or no document), no state
// registration or an exempt one, or a recipient registered as a final consumer.
bool ConsumidorFinal(const QString& cnpjCpf, const QString& inscricao, const QString& consumidorFinal);

// The rates of a product (PRODUTOS) for the recipient's state: the margin,
// the internal and substitution rates of the CFOP's row for that state
// (CFOESTADO) when there is one, else the product's own.
AliquotasDoItem AliquotasDoProduto(const DocumentRow& produto, const DocumentRow& estadoDoCfop);

// Where the rates of a document's items come from when their taxes are
// computed again: the products (items brought in from another document) or
// the items themselves (rates the operator may have typed).
enum class FonteDasAliquotas { Produto, Item };

// Every item of the document taxed again by the rule, in one transaction
// with the document's totals.
void RecalculaImpostos(Connection& db, int empresa, int orcamento, FonteDasAliquotas fonte);
