/*
 * Keeps a counter document's header in step with its lines and payments, working by SQL on company
 * 1. Giving a document up removes its payments but leaves its lines; the totals are summed from
 * the stored lines, so a line must be posted before it counts.
 */
#include "sales/counter/weighingdocument.h"

#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

Params document(int number) { return {{u"emp"_s, 1}, {u"orca"_s, number}}; }

// A sum over no lines is null and counts as zero.
Currency weighedCurrency(const QVariant& value) { return value.isNull() ? Currency() : value.value<Currency>(); }

}  // namespace

void giveUpCounterDocument(Connection& db, int number, const QDate& date, bool cancel) {
    TransactionGuard transaction(db);
    // The lock holds the header until the transaction ends, so orc_pedido can't change between
    // this test and the deletes.
    const QVariant pedido = db.value(
        u"select coalesce(orc_pedido, 0) from orcamento where emp_codigo = :emp and orc_numero = :orca with lock"_s,
        document(number));
    // Null means there is no such document, as coalesce turns an empty orc_pedido into 0. Any
    // other number leaves everything untouched.
    if (pedido.isNull() || pedido.toInt() != 0) return;
    db.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orca"_s, document(number));
    db.execute(u"delete from pagamento where emp_numero = :emp and orc_numero = :orca"_s, document(number));
    if (cancel) {
        Params p = document(number);
        p.insert(u"data"_s, date);
        db.execute(u"update orcamento set orc_datacancel = :data, orc_pedido = 0 "
                   "where emp_codigo = :emp and orc_numero = :orca"_s,
                   p);
    }
    transaction.commit();
}

// Lines of 25,00 and 15,00 with a discount of 5,00 store 40,00, or 35,00 with `lessDiscount`.
void storeCounterDocumentTotal(Connection& db, int number, bool lessDiscount) {
    Params p = document(number);
    p.insert(u"less"_s, lessDiscount ? 1 : 0);
    db.execute(
        u"update orcamento o set onf_total = "
        "(select coalesce(sum(i.ite_total), 0) from itensorca i "
        " where i.emp_codigo = o.emp_codigo and i.orc_numero = o.orc_numero) "
        "- iif(:less = 1, coalesce(o.orc_desconto, 0), 0) "
        "where o.emp_codigo = :emp and o.orc_numero = :orca"_s,
        p);
}

CounterDocumentTotals counterDocumentTotals(Connection& db, int number) {
    // The third sum counts items: 3 units add 3, but 1,25 or any KG or scale product adds 1.
    const ResultSet r = db.query(
        u"select sum(i.ite_total), sum(i.ite_totcusto), "
        "sum(iif(i.ite_quantidade <> floor(i.ite_quantidade) or p.balanca = 'S' "
        "or upper(trim(p.unidade)) = 'KG', 1, i.ite_quantidade)), "
        "(select orc_desconto from orcamento where emp_codigo = :emp and orc_numero = :orca) "
        "from itensorca i left join produtos p on p.pro_codigo = i.pro_codigo "
        "where i.emp_codigo = :emp and i.orc_numero = :orca"_s,
        document(number));
    // Without a group by there is one row even for no lines.
    const QVariantList& row = r.rows.at(0);
    return {weighedCurrency(row.at(0)), weighedCurrency(row.at(1)), weighedCurrency(row.at(2)),
            weighedCurrency(row.at(3))};
}
