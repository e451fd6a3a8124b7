/*
 * Reads and writes the header row of a goods receipt in COMPRA and adds up its lines from
 * ITENSCOMPRA. Both tables carry the same four key columns, so one condition text and one set of
 * bound values serve nearly every statement here. createReceipt leaves the header flagged
 * incomplete; the two mark functions change that flag, and incompleteReceipts with its notice
 * turns the flagged rows into text for the user. The totals are computed from the lines at each
 * call and never cached.
 */
#include "purchasing/receiptheader.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "purchasing/receiptkey.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

Params ReceiptKey::params() const {
    return {{u"emp"_s, company}, {u"forn"_s, supplier}, {u"nota"_s, number}, {u"serie"_s, series}};
}

// The bind names must match those ReceiptKey::params supplies. The text has no WHERE and no alias,
// so callers can append further conditions with "and".
QString receiptCondition() {
    return u"emp_codigo = :emp and for_codigo = :forn and com_nota = :nota and com_serie = :serie"_s;
}

bool receiptExists(Connection& db, const ReceiptKey& key) {
    return db.value(u"select count(*) from compra where "_s + receiptCondition(), key.params()).toInt() > 0;
}

void createReceipt(Connection& db, const ReceiptKey& key) {
    db.execute(
        u"insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_desconto, com_icms, com_ipi, "
        "com_frete, com_outras, com_incomplete) values (:emp, :forn, :nota, :serie, 0, 0, 0, 0, 0, 1)"_s,
        key.params());
}

void markReceiptWhole(Connection& db, const ReceiptKey& key) {
    db.execute(u"update compra set com_incomplete = null where "_s + receiptCondition(), key.params());
}

void markReceiptIncomplete(Connection& db, const ReceiptKey& key) {
    db.execute(u"update compra set com_incomplete = 1 where "_s + receiptCondition(), key.params());
}

// markReceiptWhole writes null, not 0, and null reads as 0 here, so only a stored 1 counts as
// incomplete.
bool receiptIncomplete(Connection& db, const ReceiptKey& key) {
    return db.value(u"select com_incomplete from compra where "_s + receiptCondition(), key.params()).toInt() == 1;
}

QList<IncompleteReceipt> incompleteReceipts(Connection& db) {
    // The left join keeps a receipt whose supplier row is missing.
    const ResultSet rows = db.query(
        u"select c.emp_codigo, c.for_codigo, c.com_nota, c.com_serie, f.for_nome from compra c "
        "left join fornecedor f on f.for_codigo = c.for_codigo where c.com_incomplete = 1 "
        "order by c.com_datalcto nulls first, c.com_data, c.com_nota"_s);
    QList<IncompleteReceipt> receipts;
    for (const QVariantList& row : rows.rows)
        receipts.append({{int(toInt64(row.at(0))), int(toInt64(row.at(1))), toText(row.at(2)), toText(row.at(3))},
                         toText(row.at(4)).trimmed()});
    return receipts;
}

QString incompleteReceiptsNotice(const QList<IncompleteReceipt>& receipts) {
    if (receipts.isEmpty()) return {};
    constexpr int Named = 4;
    QStringList names;
    for (const IncompleteReceipt& receipt : receipts.mid(0, Named))
        names << u"%1/%2 %3 (empresa %4)"_s.arg(receipt.key.number.trimmed(), receipt.key.series.trimmed(),
                                                receipt.supplierName, QString::number(receipt.key.company));
    // Four are named and the rest counted: 6 receipts give four entries and then "e mais 2".
    if (receipts.size() > Named) names << u"e mais %1"_s.arg(receipts.size() - Named);
    return (receipts.size() == 1 ? u"Nota incompleta: "_s : u"Notas incompletas: "_s) + names.join(u"; "_s) +
           (receipts.size() == 1 ? u". Abra-a e grave-a com \"Confirmar\""_s
                                 : u". Abra cada uma e grave-a com \"Confirmar\""_s) +
           u" para lançar os preços e as contas a pagar."_s;
}

Currency receiptProductsTotal(Connection& db, const ReceiptKey& key) {
    return toCurrency(
        db.value(u"select coalesce(sum(ico_total), 0) from itenscompra where "_s + receiptCondition(), key.params()));
}

// Leaves the stored copy of the line out of the sum before adding the new total. With lines of 100
// and 50, changing the second to 70 gives 100 + 70 = 170; a line not stored yet excludes nothing
// and gives 150 + 70 = 220.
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
    // An aggregate without GROUP BY returns one row even for a receipt without lines, so first()
    // has a row. The column order must stay that of the fields of ReceiptTaxes.
    const QVariantList& row = sums.rows.first();
    return {toCurrency(row.at(0)), toCurrency(row.at(1)), toCurrency(row.at(2)), toCurrency(row.at(3)),
            toCurrency(row.at(4))};
}

Currency invoiceTotal(Currency ipi, Currency products, Currency freight, Currency otherExpenses,
                      Currency substitutionIcms, Currency discount) {
    return ipi + products + freight + otherExpenses + substitutionIcms - discount;
}
