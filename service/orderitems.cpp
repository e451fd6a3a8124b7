/*
 * Keeps three stored figures in step: the item rows in itos, the product counts in produtos and
 * the order's ord_total. Posting or deleting an item reads the old quantity, writes the row, moves
 * stock by the difference unless the stored order is a quote, then sums the items again and checks
 * the total against money received, with the commit last. The order matters: the sum must see the
 * changed row, and a refusal must come before the commit.
 */
#include "service/orderitems.h"

#include "app/stockmovement.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Reads the saved row instead of taking a status from the caller, so stock follows what is stored.
QString storedStatus(Connection& db, int order) {
    return toText(db.value(u"select ord_status from ordemserv where ord_numero = :ord"_s, {{u"ord"_s, order}}));
}

// By the stock rule of every document: a kit moves its components, a
// group that keeps no stock nothing.
void moveStock(Connection& db, int product, Currency delta) {
    // A change of price alone ends here, without touching produtos.
    if (delta.isZero()) return;
    for (const StockMove& move : stockMoves(db, product, delta))
        db.execute(u"update produtos set qtdatual = coalesce(qtdatual, 0) + :delta where pro_codigo = :pro"_s,
                   {{u"delta"_s, currencyValue(move.quantity)}, {u"pro"_s, move.product}});
}

// The keys are the parameter names itemWhere uses; callers add their own values to a copy.
const QVariantMap itemKey(int order, int product, int number) {
    return {{u"ord"_s, order}, {u"pro"_s, product}, {u"item"_s, number}};
}

// Starts with a blank because it is appended straight to a table name or a set list.
const QString itemWhere = u" where ord_numero = :ord and pro_codigo = :pro and ite_nitem = :item"_s;

// An order whose money was received keeps items worth at least that much;
// its total follows its items.
void afterItemsChanged(Connection& db, int order) {
    const ResultSet os = db.query(u"select ord_desconto from ordemserv where ord_numero = :ord"_s, {{u"ord"_s, order}});
    if (os.rows.isEmpty()) return;
    const Currency total = orderTotal(db, order, toCurrency(os.rows[0][0]));
    // Called for its exception, before ord_total is written; the answer is not needed here.
    paidWithin(db, order, total, u"alterar seus itens"_s);
    db.execute(u"update ordemserv set ord_total = :total where ord_numero = :ord"_s,
               {{u"total"_s, currencyValue(total)}, {u"ord"_s, order}});
}

}  // namespace

// Items 1, 2 and 5 give 6; an order without items gives 1.
int nextItemNumber(Connection& db, int order) {
    return int(toInt64(
        db.value(u"select coalesce(max(ite_nitem), 0) + 1 from itos where ord_numero = :ord"_s, {{u"ord"_s, order}})));
}

// SQL's sum over no rows is null, which coalesce turns into 0.
Currency itemsTotal(Connection& db, int order) {
    return toCurrency(
        db.value(u"select coalesce(sum(ite_total), 0) from itos where ord_numero = :ord"_s, {{u"ord"_s, order}}));
}

Currency orderTotal(Connection& db, int order, Currency discount) {
    // Items of 100 with a discount of 120 give 0, not -20.
    return std::max(Currency(), itemsTotal(db, order) - discount);
}

PaidReceivables paidOnOrder(Connection& db, int order) {
    PaidReceivables paid;
    const ResultSet companies = db.query(
        u"select distinct emp_codigo from receber where ord_numero = :ord order by emp_codigo"_s, {{u"ord"_s, order}});
    // paidOnServiceOrder looks at one company at a time, so the lines and amounts are gathered
    // company by company.
    for (const QVariantList& company : companies.rows) {
        const PaidReceivables inCompany = paidOnServiceOrder(db, int(toInt64(company.at(0))), order);
        paid.lines << inCompany.lines;
        paid.debit += inCompany.debit;
    }
    return paid;
}

PaidReceivables paidWithin(Connection& db, int order, Currency total, const QString& action) {
    const PaidReceivables paid = paidOnOrder(db, order);
    // An equal amount passes: 80 carried against a new total of 80 is accepted, 80.01 is refused.
    if (paid.debit > total)
        throw PaidReceivablesRefusal(u"Esta O.S. tem parcelas já pagas que somam mais que o novo total de %1:\n%2\n"
                                     "Estorne esses pagamentos antes de %3."_s.arg(
                                         formatFloat(u"##,##0.00", total), paid.lines.join(u'\n'), action));
    return paid;
}

void postServiceItem(Connection& db, const ServiceItem& item) {
    TransactionGuard transaction(db);
    Params params = itemKey(item.order, item.product, item.number);
    // The lock holds an existing row until the transaction ends, so oldQuantity cannot change
    // under the stock difference worked out from it.
    const ResultSet old = db.query(u"select ite_quantidade from itos"_s + itemWhere + u" with lock"_s, params);
    const Currency oldQuantity = old.rows.isEmpty() ? Currency() : toCurrency(old.rows.first().first());

    params.insert(u"qtd"_s, currencyValue(item.quantity));
    params.insert(u"unit"_s, currencyValue(item.unitPrice));
    // Rounded after multiplying: 3.33 times 1.25 is 4.1625, stored as 4.16.
    params.insert(u"total"_s, currencyValue((item.unitPrice * item.quantity).rounded(2)));
    params.insert(u"custo"_s, currencyValue((item.unitCost * item.quantity).rounded(2)));
    if (old.rows.isEmpty()) {
        // Bound on insert alone: updating an existing item keeps the description it was stored
        // with.
        params.insert(u"descr"_s, item.description);
        db.execute(
            u"insert into itos (ord_numero, pro_codigo, ite_nitem, pro_descricao, ite_quantidade, "
            "ite_unitario, ite_total, ite_totcusto) values (:ord, :pro, :item, :descr, :qtd, :unit, :total, "
            ":custo)"_s,
            params);
    } else {
        db.execute(
            u"update itos set ite_quantidade = :qtd, ite_unitario = :unit, ite_total = :total, "
            "ite_totcusto = :custo"_s +
                itemWhere,
            params);
    }
    // Going from 5 to 8 moves -3 out of stock, from 5 to 2 moves 3 back; a new item counts its old
    // quantity as 0.
    if (storedStatus(db, item.order) != QuoteStatus) moveStock(db, item.product, oldQuantity - item.quantity);
    afterItemsChanged(db, item.order);
    transaction.commit();
}

bool deleteServiceItem(Connection& db, int order, int product, int number) {
    TransactionGuard transaction(db);
    const Params key = itemKey(order, product, number);
    // The quantity has to be read before the row goes, as it is what returns to stock.
    const ResultSet item = db.query(u"select ite_quantidade from itos"_s + itemWhere, key);
    if (item.rows.isEmpty()) return false;
    db.execute(u"delete from itos"_s + itemWhere, key);
    if (storedStatus(db, order) != QuoteStatus) moveStock(db, product, toCurrency(item.rows.first().first()));
    afterItemsChanged(db, order);
    transaction.commit();
    return true;
}

void moveOrderStock(Connection& db, int order, int sign) {
    const ResultSet items =
        db.query(u"select pro_codigo, ite_quantidade from itos where ord_numero = :ord"_s, {{u"ord"_s, order}});
    for (const QVariantList& row : items.rows) moveStock(db, int(toInt64(row.at(0))), toCurrency(row.at(1)) * sign);
}

void setQuoteState(Connection& db, int order, bool quote) {
    TransactionGuard transaction(db);
    // Must be read before the update below overwrites it, or a change of state could not be told
    // from a repeat.
    const bool wasQuote = storedStatus(db, order) == QuoteStatus;
    db.execute(u"update ordemserv set ord_status = :status where ord_numero = :ord"_s,
               {{u"status"_s, quote ? QuoteStatus : u"0"_s}, {u"ord"_s, order}});
    if (quote != wasQuote) moveOrderStock(db, order, quote ? 1 : -1);
    transaction.commit();
}

bool isHandedOver(const QDateTime& mark) {
    // The start of 2010 itself still counts as none; a mark must be later.
    static const QDateTime none(QDate(2010, 1, 1), QTime(0, 0));
    return mark.isValid() && mark > none;
}

QDateTime toggledHandOver(const QDateTime& mark, const QDateTime& now) {
    return isHandedOver(mark) ? QDateTime() : now;
}

QDateTime toggleHandOver(Connection& db, int order, int product, int number, const QDateTime& now) {
    TransactionGuard transaction(db);
    const Params key = itemKey(order, product, number);
    const QDateTime mark = toDateTime(db.value(u"select ite_entregue from itos"_s + itemWhere, key));
    const QDateTime next = toggledHandOver(mark, now);
    Params params = key;
    // A mark taken back is bound as an empty QVariant, not as one holding an invalid date.
    params.insert(u"mark"_s, next.isValid() ? QVariant(next) : QVariant());
    db.execute(u"update itos set ite_entregue = :mark"_s + itemWhere, params);
    transaction.commit();
    return next;
}
