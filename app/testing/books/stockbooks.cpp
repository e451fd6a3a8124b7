// Stock: each product's stock is what its movements give, by the one rule the
// movement extract and the stock conference read (purchasing/stockmovements).

#include "app/testing/books/booksqueries.h"
#include "purchasing/stockmovements.h"

using namespace Qt::StringLiterals;

QList<RowCheck> stockChecks() {
    const Statement movements = movementExpression(u"p.pro_codigo"_s, {}, MovementMeasure::Net);
    // The rule reads the receipts' moments, the counts' saves, the service
    // orders' parts and when they moved, whether and when a document's save
    // moved stock and the lines taken off it: a database without them keeps
    // no stock by the rule.
    return {
        // By how much they differ: a day checked after every step names a
        // product once, at the step that made its stock part from its movements.
        {Invariant::Stock,
         u"select s.product, s.stock - s.moved, null, null from (select p.pro_codigo as product, "
         "cast(coalesce(p.qtdatual, 0) as numeric(18, 3)) as stock, cast(%1 as numeric(18, 3)) as moved "
         "from produtos p) s where s.stock <> s.moved"_s.arg(movements.sql),
         u"product %1 holds %2 in stock beyond what its movements give"_s,
         {u"ITENSCOMPRA.ICO_DTAPLICADO"_s, u"INVENTARIO.INV_GRAVADO"_s, u"ITOS.ITE_MOVIDO"_s,
          u"ORCAMENTO.ORC_ESTOQUE"_s, u"ORCAMENTO.ORC_ESTORNADO"_s, u"ITENSDEVOLVIDOS.DEV_DATA"_s}},
    };
}
