/*
 * Holds the price arithmetic of products, the recalculation of composed costs and the guarded
 * deletion. The arithmetic functions are pure and round to four decimals at their steps, so
 * intermediate rounding is part of the result. processComposedCosts applies composedCost to a
 * dataset row by row, and deleteUnusedProduct asks productInUse before it deletes.
 */
#include "masterdata/productpricing.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;

namespace {

const Currency hundred = 100;

Currency round4(Currency value) { return value.rounded(4); }

}  // namespace

// Price 15 over cost 12 gives 3 * 100 / 12 = 25. A cost of zero or less has no margin, which also
// keeps the division from failing.
std::optional<Currency> marginOverCost(Currency price, Currency cost) {
    if (cost <= Currency()) return std::nullopt;
    return round4((price - cost) * hundred / cost);
}

Currency priceFromMargin(Currency cost, Currency margin) { return round4(cost + cost * margin / hundred); }

// With cost 12, margin 25 and rates adding up to 20, the price 15 is divided by 0.80 and becomes
// 18.75. The csl rate counts for a third. At 100 percent or more nothing is left to divide by, and
// the plain margin price is returned.
Currency suggestedPrice(Currency cost, Currency margin, const TaxBurden& burden) {
    Currency price = priceFromMargin(cost, margin);
    Currency total;
    for (Currency part : {burden.aliquota, burden.ipi, burden.frete, burden.outras, burden.pis, burden.cofins,
                          burden.simples, burden.ir, burden.csl / 3})
        total = round4(total + part);
    const Currency left = round4((hundred - total) / hundred);
    if (left > Currency()) price = round4(price / left);
    return price;
}

void updateComponentDescription(Connection& db, int component, const QString& description) {
    // COMPOSICAO keeps 40 characters of the description.
    db.execute(u"update composicao set pro_descricao = :descricao where com_produto = :produto"_s,
               {{u"descricao"_s, description.left(40)}, {u"produto"_s, component}});
}

// Two units at 3.50 and one at 5.00 cost 12.00; freight of 10 percent gives 13.20, and other costs
// of 5 percent on top of that give 13.86. Components count with their stored CUSTO, which is not
// worked out again from their own parts.
std::optional<Currency> composedCost(Connection& db, int product, Currency frete, Currency outras) {
    const ResultSet components = db.query(
        u"select c.com_qtde, p.custo from composicao c left join produtos p on p.pro_codigo = c.com_produto "
        u"where c.pro_codigo = :pro order by c.com_produto"_s,
        {{u"pro"_s, product}});
    Currency cost;
    for (const QVariantList& row : components.rows) {
        cost = round4(cost + valueconversion::toCurrency(row.at(0)) * valueconversion::toCurrency(row.at(1)));
    }
    if (cost <= Currency()) return std::nullopt;
    cost = round4(cost * (1 + frete / hundred));
    return round4(cost * (1 + outras / hundred));
}

void processComposedCosts(Dataset& products, const std::function<void(int done)>& progress) {
    Connection& db = *products.connection();
    int done = 0;
    // Moves the dataset's own cursor and leaves it at the end. Rows without a composed cost keep
    // their CUSTO but still count as progress.
    for (products.first(); !products.eof(); products.next()) {
        const std::optional<Currency> cost =
            composedCost(db, products.fieldByName(u"PRO_CODIGO"_s).asInteger(),
                         products.fieldByName(u"FRETE"_s).asCurrency(), products.fieldByName(u"OUTRAS"_s).asCurrency());
        if (cost) {
            products.edit();
            products.fieldByName(u"CUSTO"_s).setValue(*cost);
            products.post();
        }
        if (progress) progress(++done);
    }
}

std::optional<QString> productInUse(Connection& db, int product) {
    struct Use {
        QString sql;
        QString what;
    };
    // COMPOSICAO is searched both ways, as a component and as the composed product. All four
    // tables are asked, so the message names every place found.
    const Use uses[] = {
        {u"select first 1 1 from itensorca where pro_codigo = :pro"_s, u"vendas, orçamentos ou pedidos"_s},
        {u"select first 1 1 from itenscompra where pro_codigo = :pro"_s, u"compras"_s},
        {u"select first 1 1 from itpedcompra where pro_codigo = :pro"_s, u"pedidos de compra"_s},
        {u"select first 1 1 from composicao where com_produto = :pro or pro_codigo = :pro"_s, u"composições"_s},
    };
    QStringList found;
    for (const Use& use : uses)
        if (!db.query(use.sql, {{u"pro"_s, product}}).rows.isEmpty()) found << use.what;
    if (found.isEmpty()) return std::nullopt;
    return u"Este produto não pode ser excluído: ele consta em %1."_s.arg(found.join(u", "_s));
}

// `product` must be the code of the dataset's current row, because deleteRecord() removes that row
// while the check uses the code. Returning early leaves the transaction uncommitted.
std::optional<QString> deleteUnusedProduct(Dataset& products, int product) {
    Connection& db = *products.connection();
    TransactionGuard deletion(db);
    if (auto use = productInUse(db, product)) return use;
    products.deleteRecord();
    deletion.commit();
    return std::nullopt;
}
