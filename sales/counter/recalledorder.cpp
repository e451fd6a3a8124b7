/*
 * Keeps a snapshot of a document while it is worked on again, and guards what it was closed with.
 * hold takes the snapshot, and drop, leave or closed ends it, the first two able to write the old
 * rows back. The kept payments are worked out from the snapshot at each call, not from the current
 * tables. The refusal functions return a message for the operator, or an empty text when the
 * change is allowed.
 */
#include "sales/counter/recalledorder.h"

#include "app/receivedmoney.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "sales/counter/countermoney.h"

#include <QMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The payment lines and instalments of forms that take no money go: the
// sale pays afresh what they stood for. The order held has them to put back.
void releaseMoneylessPayments(Connection& db, int number, int company) {
    // A transaction is opened only when the caller has none, so that both deletes take effect
    // together. Inside a caller's transaction nothing is committed here: that is left to the
    // caller.
    std::optional<TransactionGuard> transaction;
    if (!db.inTransaction()) transaction.emplace(db);
    const QString moneyless =
        u" in (select f.fpg_codigo from formapg f where not ("_s + formTakesMoneySql(u"f.fpg_credito"_s) + u"))"_s;
    const Params key{{u"emp"_s, company}, {u"orc"_s, number}};
    db.execute(u"delete from orcapg where emp_codigo = :emp and orc_numero = :orc and fpg_codigo"_s + moneyless, key);
    db.execute(u"delete from pagamento where emp_numero = :emp and orc_numero = :orc and fpg_codigo"_s + moneyless,
               key);
    if (transaction) transaction->commit();
}

}  // namespace

void RecalledOrder::hold(Connection& db, int number, int company) {
    // The snapshot must come before the deletes, or restoreAll would have no moneyless rows to put
    // back. It replaces one already held without restoring it, so end the previous order first. A
    // tab never closed loses no rows.
    closed_ = DocumentSnapshot::take(db, number, company);
    if (wasClosed(*closed_)) releaseMoneylessPayments(db, number, company);
}

void RecalledOrder::drop(Connection& db) {
    // Unlike leave, this also restores a tab that was never closed.
    if (closed_) closed_->restoreAll(db);
    closed_.reset();
}

bool RecalledOrder::closedBefore() const { return closed_ && wasClosed(*closed_); }

bool RecalledOrder::keepsPayments() const { return !kept().isEmpty(); }

std::optional<Currency> RecalledOrder::closedDiscount() const {
    if (!keepsPayments()) return std::nullopt;
    return valueconversion::toCurrency(closed_->headerValue(u"ORC_DESCONTO"_s));
}

bool RecalledOrder::leave(Connection& db) {
    // Read before the reset, since closedBefore looks at the snapshot that the reset discards.
    const bool goesBack = closedBefore();
    if (goesBack) closed_->restoreAll(db);
    closed_.reset();
    return goesBack;
}

KeptPayments RecalledOrder::kept() const { return closed_ ? keptPaymentsOf(*closed_) : KeptPayments{}; }

namespace {

// The highest value of `column` among the rows of `part` that hold money,
// -1 when there is none.
int highestWithMoney(const DocumentSnapshot& order, DocumentSnapshot::Part part, const QString& column) {
    const ResultSet& rows = order.rows(part);
    const int index = rows.indexOf(column), form = rows.indexOf(u"FPG_CODIGO"_s);
    int last = -1;
    for (const QVariantList& row : rows.rows)
        if (order.holdsMoney(row.at(form))) last = std::max(last, row.at(index).toInt());
    return last;
}

}  // namespace

bool wasClosed(const DocumentSnapshot& order) { return order.headerValue(u"ORC_PEDIDO"_s).toInt() > 0; }

KeptPayments keptPaymentsOf(const DocumentSnapshot& order) {
    if (!wasClosed(order)) return {};
    using Part = DocumentSnapshot::Part;
    const ResultSet& payments = order.rows(Part::Payments);
    KeptPayments kept{highestWithMoney(order, Part::Payments, u"OPG_ORDEM"_s),
                      highestWithMoney(order, Part::Instalments, u"PAG_ORDEM"_s), {}};
    const int real = payments.indexOf(u"OPG_REAL"_s), form = payments.indexOf(u"FPG_CODIGO"_s);
    for (const QVariantList& row : payments.rows)
        if (order.holdsMoney(row.at(form))) kept.amount += valueconversion::toCurrency(row.at(real));
    return kept;
}

QString belowKeptRefusal(const KeptPayments& kept, Currency toPay) {
    // Paying exactly the kept amount is allowed: with 30.00 kept, 30.00 passes and 29.99 is
    // refused.
    if (!(toPay < kept.amount)) return {};
    return u"Este pedido já foi fechado com R$ %1 em pagamentos, que ficam como estão: o novo total de R$ %2 não "
           "pode ficar abaixo disso.\nTecle \"Desistir\" para deixar o pedido como estava."_s
        .arg(counterMoney(kept.amount), counterMoney(toPay));
}

QString keptInstalmentRefusal(Currency amount, const QDate& due) {
    return u"Este pedido já foi fechado com a parcela de R$ %1 com vencimento em %2, que fica como está: ela não "
           "pode ser excluída nem alterada.\nTecle \"Desistir\" para deixar o pedido como estava."_s
        .arg(counterMoney(amount), due.toString(u"dd/MM/yyyy"_s));
}

namespace {

// What an instalment charges: its due date, amount and payment form.
struct Charge {
    QDate due;
    Currency amount;
    int form = 0;
    // Compares all three fields, so a new date, amount or form alone makes an instalment count as
    // changed.
    bool operator==(const Charge&) const = default;
};

// The charges of `rows` (instalment rows) by their order.
QMap<int, Charge> chargesOf(const ResultSet& rows) {
    const int ordem = rows.indexOf(u"PAG_ORDEM"_s), due = rows.indexOf(u"PAG_VENCIMENTO"_s),
              amount = rows.indexOf(u"PAG_VALOR"_s), form = rows.indexOf(u"FPG_CODIGO"_s);
    QMap<int, Charge> charges;
    for (const QVariantList& row : rows.rows)
        charges.insert(row.at(ordem).toInt(),
                       {row.at(due).toDate(), valueconversion::toCurrency(row.at(amount)), row.at(form).toInt()});
    return charges;
}

}  // namespace

QString changedKeptRefusal(const DocumentSnapshot& order, const ResultSet& now) {
    if (!wasClosed(order)) return {};
    const QMap<int, Charge> standing = chargesOf(now);
    const QMap<int, Charge> closed = chargesOf(order.rows(DocumentSnapshot::Part::Instalments));
    for (auto was = closed.cbegin(); was != closed.cend(); ++was) {
        // Moneyless instalments are skipped because hold has deleted them, and their absence is no
        // change by the operator.
        if (!order.holdsMoney(was->form)) continue;
        // Instalments are matched by PAG_ORDEM, so one added since under a new number is not
        // looked at. If number 1 was closed at 50.00 and now stands at 45.00, the refusal names
        // the old 50.00 and its old due date.
        if (standing.contains(was.key()) && standing.value(was.key()) == was.value()) continue;
        return keptInstalmentRefusal(was->amount, was->due);
    }
    return {};
}
