/*
 * Works out new sale prices from a purchase receipt and writes the accepted ones to the products.
 * loadPriceChangeReceipt and priceChangeCompany read the inputs, suggestPrices turns them into one
 * row per item, and toggleRow, setRowPrice and raiseCurrentPrice edit those rows in memory. The
 * database changes only in confirmPriceChanges, in one transaction. Money is rounded to four
 * places after each step, so the order of the operations affects the last digits.
 */
#include "purchasing/pricechanges.h"

#include "app/typedamount.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "purchasing/receiptheader.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

Currency fourPlaces(Currency value) { return value.rounded(4); }
const Currency Hundred(100);

// A zero divisor gives zero, which lets callers divide by a quantity or price that may be missing.
Currency divided(Currency a, Currency b) { return b.isZero() ? Currency() : fourPlaces(a / b); }

// A rate applied on its base percentage (the whole when none is given).
Currency onBase(Currency rate, Currency basePercent) {
    // A rate of 15 on a base of 8 percent counts as 15 * 8 / 100 = 1.2.
    return basePercent.isZero() ? rate : fourPlaces(rate * basePercent / 100);
}

// The price that leaves `price` after `rate` percent of taxes; none at 100 or more.
std::optional<Currency> grossedUp(Currency price, Currency rate) {
    // At 100 percent the divisor below would be zero, and above it negative; callers keep the
    // untaxed price then.
    if (rate >= Hundred) return std::nullopt;
    // The tax is a share of the final price, not an addition to the old one: 100 at 20 percent
    // becomes 100 * 100 / 80 = 125, and 125 less 20 percent is 100 again.
    return fourPlaces(price * 100 / (Hundred - rate));
}

// `value` raised by `percent`.
Currency raised(Currency value, Currency percent) { return fourPlaces(value * (Hundred + percent) / 100); }

// The term price keeps its margin over the current cash price.
void followTermPrice(PriceChangeRow& row, Currency storedTerm) {
    if (storedTerm <= Currency()) {
        row.mgprazo = row.prprazo = Currency();
        return;
    }
    row.mgprazo = divided((storedTerm - row.precoa) * 100, row.precoa);
    row.prprazo = raised(row.precon, row.mgprazo);
}

}  // namespace

// The key lacks the company, so when several companies hold the same supplier, number and series,
// the lowest company code is taken. Returns nothing when there is no such receipt. Items whose
// product no longer exists drop out through the join.
std::optional<PriceChangeReceipt> loadPriceChangeReceipt(Connection& db, int supplier, const QString& number,
                                                         const QString& series) {
    const Params key{{u"forn"_s, supplier}, {u"nota"_s, number}, {u"serie"_s, series}};
    const ResultSet header = db.query(
        u"select first 1 emp_codigo, com_frete, com_outras, com_alterpr from compra where for_codigo = :forn "
        "and com_nota = :nota and com_serie = :serie order by emp_codigo"_s,
        key);
    if (header.rows.isEmpty()) return std::nullopt;
    const QVariantList& h = header.rows.first();
    PriceChangeReceipt receipt;
    receipt.key = {int(toInt64(h.at(0))), supplier, number, series};
    receipt.freight = toCurrency(h.at(1));
    receipt.otherExpenses = toCurrency(h.at(2));
    receipt.alreadyAdjusted = toText(h.at(3)) == u"S";
    const ResultSet lines = db.query(
        u"select i.pro_codigo, p.descricao, i.ico_quantidade, i.ico_unitario, i.ico_total, i.ico_ipi, "
        "i.ico_icmssub, i.ico_icms, i.ico_custo, p.preco, p.margem, p.prprazo, p.aliquota, p.reducao "
        "from itenscompra i join produtos p on p.pro_codigo = i.pro_codigo where i.emp_codigo = :emp and "
        "i.for_codigo = :forn and i.com_nota = :nota and i.com_serie = :serie order by i.ico_item"_s,
        receipt.key.params());
    for (const QVariantList& l : lines.rows) {
        PriceChangeItem item;
        item.product = int(toInt64(l.at(0)));
        item.description = toText(l.at(1));
        item.quantity = toCurrency(l.at(2));
        item.unitCost = toCurrency(l.at(3));
        item.total = toCurrency(l.at(4));
        item.ipi = toCurrency(l.at(5));
        item.substitutionIcms = toCurrency(l.at(6));
        item.icms = toCurrency(l.at(7));
        item.landedCost = toCurrency(l.at(8));
        item.price = toCurrency(l.at(9));
        item.margin = toCurrency(l.at(10));
        item.termPrice = toCurrency(l.at(11));
        item.icmsRate = toCurrency(l.at(12));
        item.icmsReduction = toCurrency(l.at(13));
        receipt.items << item;
    }
    return receipt;
}

PriceChangeCompany priceChangeCompany(Connection& db, int company) {
    const ResultSet row = db.query(
        u"select emp_simples, emp_alsimples, emp_baseir, emp_aliir, emp_basecsl, emp_alicsl, emp_pis, emp_cofins "
        "from empresa where emp_empresa = :emp"_s,
        {{u"emp"_s, company}});
    // An unknown company yields default values instead of an error.
    if (row.rows.isEmpty()) return {};
    const QVariantList& r = row.rows.first();
    // Filled by position, so the select list and the fields of PriceChangeCompany have to keep the
    // same order.
    return {toText(r.at(0)).trimmed(), toCurrency(r.at(1)), toCurrency(r.at(2)), toCurrency(r.at(3)),
            toCurrency(r.at(4)),       toCurrency(r.at(5)), toCurrency(r.at(6)), toCurrency(r.at(7))};
}

// `inverted` swaps the meaning of the flag: "1" is then the regime that does not count as Simples.
bool isSimples(const QString& regime, bool inverted) { return (regime == u"1") != inverted; }

QList<PriceChangeRow> suggestPrices(const PriceChangeReceipt& receipt, const PriceChangeCompany& company,
                                    bool simples) {
    // Summed up front because each item's share of freight and other expenses is measured against
    // the whole receipt.
    Currency itemsTotal;
    for (const PriceChangeItem& item : receipt.items) itemsTotal += item.total;
    const Currency otherRates = onBase(company.irRate, company.irBase) + onBase(company.cslRate, company.cslBase) +
                                company.pis + company.cofins;
    QList<PriceChangeRow> rows;
    for (const PriceChangeItem& item : receipt.items) {
        PriceChangeRow row;
        const Currency q = item.quantity;
        const Currency share = divided(item.total * 100, itemsTotal);
        row.codigo = item.product;
        row.descricao = item.description;
        row.custoa = item.unitCost;
        // The receipt's expenses are spread by value, then by unit: with freight 50, an item of
        // 200 in a total of 1000 has a share of 20 percent, so 10, and at quantity 4 that is 2.50
        // a unit. Without a quantity these parts stay at their defaults.
        if (q > Currency()) {
            row.ipi = fourPlaces(item.ipi / q);
            row.frete = fourPlaces(fourPlaces(receipt.freight * share / 100) / q);
            row.outras = fourPlaces(fourPlaces(receipt.otherExpenses * share / 100) / q);
        }
        row.subtrib = divided(item.substitutionIcms, q);
        row.precoa = item.price;
        row.margem = item.margin;
        // A product without a margin gets the one its current price gives over the landed cost:
        // 150 over 100 is 50 percent. Without a landed cost 100 percent is assumed.
        if (row.margem.isZero())
            row.margem = item.landedCost > Currency()
                             ? fourPlaces((row.precoa - item.landedCost) * 100 / item.landedCost)
                             : Hundred;
        row.custon = fourPlaces(row.custoa + row.frete + row.outras + row.ipi + row.subtrib);
        row.precon = raised(row.custon, row.margem);
        followTermPrice(row, item.termPrice);
        if (simples) {
            if (const auto gross = grossedUp(row.precon, company.simplesRate)) {
                // The tax is the difference to the untaxed price, so it must be taken before
                // precon is overwritten.
                row.impostos = *gross - row.precon;
                row.precon = *gross;
            }
        } else {
            const Currency rate = onBase(item.icmsRate, item.icmsReduction) + otherRates;
            if (const auto gross = grossedUp(row.precon, rate)) {
                // The ICMS already paid on the unit is not charged again.
                row.impostos = *gross - row.precon - divided(item.icms, q) - row.subtrib;
                row.precon = row.precon + row.impostos;
            }
            followTermPrice(row, item.termPrice);
        }
        rows << row;
    }
    return rows;
}

// Flips the mark and derives the term price again, so that it matches a precon edited in the
// meantime.
void toggleRow(PriceChangeRow& row) {
    row.alterar = !row.alterar;
    row.prprazo = raised(row.precon, row.mgprazo);
}

// A price set by hand marks the row as well, and the term price follows at the margin kept in
// mgprazo.
void setRowPrice(PriceChangeRow& row, Currency price) {
    row.precon = price;
    row.prprazo = raised(row.precon, row.mgprazo);
    row.alterar = true;
}

// Starts from the current price instead of the new cost. Only precon changes here; prprazo follows
// at the next toggleRow or setRowPrice.
void raiseCurrentPrice(PriceChangeRow& row) { row.precon = raised(row.precoa, row.margem); }

void confirmPriceChanges(Connection& db, const ReceiptKey& key, const QList<PriceChangeRow>& rows) {
    // All marked rows are checked before the transaction opens, so one refused amount stops the
    // whole confirmation with nothing written. Unmarked rows are skipped, as their prices are not
    // stored.
    for (const PriceChangeRow& row : rows) {
        if (!row.alterar) continue;
        for (Currency price : {row.precon, row.prprazo})
            if (const QString refusal = negativeAmountRefusal(price); !refusal.isEmpty())
                throw std::invalid_argument(u"Produto %1: %2"_s.arg(row.codigo).arg(refusal).toStdString());
    }
    TransactionGuard transaction(db);
    // The mark that loadPriceChangeReceipt reads back as alreadyAdjusted; it is committed together
    // with the prices.
    db.execute(u"update compra set com_alterpr = 'S' where "_s + receiptCondition(), key.params());
    for (const PriceChangeRow& row : rows) {
        // The lock keeps other transactions from changing the product between this read and the
        // update below, which matters where the margin is based on the stored price.
        const ResultSet stored =
            db.query(u"select preco from produtos where pro_codigo = :pro with lock"_s, {{u"pro"_s, row.codigo}});
        if (stored.rows.isEmpty()) continue;  // the product is gone
        // An unmarked row keeps its stored price but still gets the new cost, so its margin is
        // measured again: a price of 150 over a cost of 120 gives 25 percent. A zero cost gives a
        // margin of zero.
        const Currency price = row.alterar ? row.precon : toCurrency(stored.rows.first().first());
        const Currency margin = row.custon.isZero()
                                    ? Currency()
                                    : Currency::fromDouble((price.toDouble() / row.custon.toDouble() - 1) * 100);
        Params params{
            {u"pro"_s, row.codigo}, {u"custo"_s, currencyValue(row.custon)}, {u"margem"_s, currencyValue(margin)}};
        QString prices;
        // The price columns join the statement only for marked rows, together with their
        // parameters; cost and margin are written for both kinds.
        if (row.alterar) {
            prices = u"preco = :preco, prprazo = :prprazo, "_s;
            params.insert(u"preco"_s, currencyValue(row.precon));
            params.insert(u"prprazo"_s, currencyValue(row.prprazo));
        }
        db.execute(u"update produtos set "_s + prices +
                       u"custo = :custo, margem = :margem, pro_enviar = 1 "
                       "where pro_codigo = :pro"_s,
                   params);
    }
    transaction.commit();
}
