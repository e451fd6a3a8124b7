#include "purchasing/receiptheader.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "purchasing/receiptkey.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

Params ReceiptKey::params() const {
    return {{u"emp"_s, company}, {u"forn"_s, supplier}, {u"nota"_s, number}, {u"serie"_s, series}};
}

QString receiptCondition() {
    return u"emp_codigo = :emp and for_codigo = :forn and com_nota = :nota and com_serie = :serie"_s;
}

bool receiptExists(Connection& db, const ReceiptKey& key) {
    return db.value(u"select count(*) from compra where "_s + receiptCondition(), key.params()).toInt() > 0;
}

void createReceipt(Connection& db, const ReceiptKey& key) {
    db.execute(
        u"insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_desconto, com_icms, com_ipi, "
        "com_frete, com_outras) values (:emp, :forn, :nota, :serie, 0, 0, 0, 0, 0)"_s,
        key.params());
}

Currency receiptProductsTotal(Connection& db, const ReceiptKey& key) {
    return toCurrency(
        db.value(u"select coalesce(sum(ico_total), 0) from itenscompra where "_s + receiptCondition(), key.params()));
}

Currency receiptProductsTotalWith(Connection& db, const ReceiptKey& key, int product, int item, Currency lineTotal) {
    Params params = key.params();
    params.insert(u"pro"_s, product);
    params.insert(u"item"_s, item);
    return toCurrency(db.value(u"select coalesce(sum(ico_total), 0) from itenscompra where "_s + receiptCondition() +
                                   u" and not (pro_codigo = :pro and ico_item = :item)"_s,
                               params)) +
           lineTotal;
}

int receiptItemCount(Connection& db, const ReceiptKey& key) {
    return db.value(u"select count(*) from itenscompra where "_s + receiptCondition(), key.params()).toInt();
}

int nextReceiptItemNumber(Connection& db, const ReceiptKey& key) {
    return int(toInt64(db.value(u"select coalesce(max(ico_item), 0) + 1 from itenscompra where "_s + receiptCondition(),
                                key.params())));
}

ReceiptTaxes receiptTaxes(Connection& db, const ReceiptKey& key) {
    const ResultSet sums = db.query(
        u"select coalesce(sum(ico_total), 0), coalesce(sum(ico_ipi), 0), coalesce(sum(ico_basesub), 0), "
        "coalesce(sum(ico_icms), 0), coalesce(sum(ico_icmssub), 0) from itenscompra where "_s +
            receiptCondition(),
        key.params());
    const QVariantList& row = sums.rows.first();
    return {toCurrency(row.at(0)), toCurrency(row.at(1)), toCurrency(row.at(2)), toCurrency(row.at(3)),
            toCurrency(row.at(4))};
}

Currency invoiceTotal(Currency ipi, Currency products, Currency freight, Currency otherExpenses,
                      Currency substitutionIcms, Currency discount) {
    return ipi + products + freight + otherExpenses + substitutionIcms - discount;
}
