#include "sales/counter/recalledorder.h"

#include "platform/db/valueconversion.h"
#include "sales/counter/countermoney.h"

#include <QMap>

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
        if (standing.contains(was.key()) && standing.value(was.key()) == was.value()) continue;
        return keptInstalmentRefusal(was->amount, was->due);
    }
    return {};
}
