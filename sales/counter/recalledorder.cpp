#include "sales/counter/recalledorder.h"

#include "platform/db/valueconversion.h"
#include "sales/counter/countermoney.h"

#include <algorithm>

using namespace Qt::StringLiterals;

void RecalledOrder::hold(Connection& db, int number, int company) {
    closed_ = DocumentSnapshot::take(db, number, company);
}

void RecalledOrder::drop(Connection& db) {
    if (closed_) closed_->restoreAll(db);
    closed_.reset();
}

bool RecalledOrder::closedBefore() const { return closed_ && wasClosed(*closed_); }

std::optional<Currency> RecalledOrder::closedDiscount() const {
    if (!closedBefore()) return std::nullopt;
    return valueconversion::toCurrency(closed_->headerValue(u"ORC_DESCONTO"_s));
}

bool RecalledOrder::leave(Connection& db) {
    const bool goesBack = closedBefore();
    if (goesBack) closed_->restoreAll(db);
    closed_.reset();
    return goesBack;
}

KeptPayments RecalledOrder::kept() const { return closed_ ? keptPaymentsOf(*closed_) : KeptPayments{}; }

namespace {

// The highest value of `column` among `rows`, -1 when there is none.
int highest(const ResultSet& rows, const QString& column) {
    const int index = rows.indexOf(column);
    int last = -1;
    for (const QVariantList& row : rows.rows) last = std::max(last, row.at(index).toInt());
    return last;
}

}  // namespace

bool wasClosed(const DocumentSnapshot& order) { return order.headerValue(u"ORC_PEDIDO"_s).toInt() > 0; }

KeptPayments keptPaymentsOf(const DocumentSnapshot& order) {
    if (!wasClosed(order)) return {};
    using Part = DocumentSnapshot::Part;
    const ResultSet& payments = order.rows(Part::Payments);
    KeptPayments kept{highest(payments, u"OPG_ORDEM"_s), highest(order.rows(Part::Instalments), u"PAG_ORDEM"_s), {}};
    const int real = payments.indexOf(u"OPG_REAL"_s);
    for (const QVariantList& row : payments.rows) kept.amount += valueconversion::toCurrency(row.at(real));
    return kept;
}

QString belowKeptRefusal(const KeptPayments& kept, Currency toPay) {
    if (!(toPay < kept.amount)) return {};
    return u"Este pedido já foi fechado com R$ %1 em pagamentos, que ficam como estão: o novo total de R$ %2 não "
           "pode ficar abaixo disso.\nTecle \"Desistir\" para deixar o pedido como estava."_s
        .arg(counterMoney(kept.amount), counterMoney(toPay));
}
