#include "finance/latecharges.h"

#include "app/globals.h"
#include "finance/receivablerows.h"
#include "platform/db/connection.h"

#include <QDateTime>
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

struct CompanyRates {
    int grace = 0;
    Currency fine;  // per cent per started month
    Currency interest;  // per cent per day
    bool charges() const { return fine > Currency() || interest > Currency(); }
};

// An entry of a company that cannot be found gets no charge.
std::optional<CompanyRates> ratesOf(Connection& db, const QVariant& company) {
    const ResultSet rows = db.query(
        u"select emp_carencia, emp_multa, emp_juros from empresa where emp_empresa = :emp"_s, {{u"emp"_s, company}});
    if (rows.rows.isEmpty()) return std::nullopt;
    const QVariantList& row = rows.rows.front();
    auto money = [](const QVariant& v) {
        if (v.isNull()) return Currency();
        return holdsCurrency(v) ? v.value<Currency>() : Currency::fromDouble(v.toDouble());
    };
    return CompanyRates{row[0].toInt(), money(row[1]), money(row[2])};
}

Currency percentOf(Currency base, Currency rate, int times) { return (base / 100 * rate * times).rounded(4); }

// Keeps the balance procedure of the shared receivables dataset off during a
// pass, and back on whatever way the pass ends.
class BalanceUpdatesHeld {
public:
    BalanceUpdatesHeld() { gNaoAtualizaSaldo = u"S"_s; }
    ~BalanceUpdatesHeld() { gNaoAtualizaSaldo.clear(); }
};

}  // namespace

OverduePeriod overduePeriod(QDate start, QDate today) {
    OverduePeriod period;
    QDate at = today;
    while (at.addMonths(-12) >= start) {
        at = at.addMonths(-12);
        ++period.years;
    }
    while (at.addMonths(-1) >= start) {
        at = at.addMonths(-1);
        ++period.months;
    }
    period.days = int(start.daysTo(today));
    return period;
}

bool applySurcharges(Connection& db, int client, QDate today, bool wholeReais) {
    BalanceUpdatesHeld held;
    const ResultSet owing = db.query(
        u"select emp_codigo, ctr_lcto, ctr_vencto, ctr_debito, coalesce(ctr_acrescimo, 0), "
        "(ctr_debito - coalesce(ctr_acrescimo, 0)) - coalesce(ctr_credito, 0) as saldo, "
        "coalesce(ctr_dias, -1) from receber where cli_codigo = :cli and (ctr_debito - coalesce(ctr_credito, 0)) > 0 "
        "and ctr_tipo is distinct from 1 "  // a separate charge entry is lateness already charged
        "order by cli_codigo, ctr_vencto, his_codigo, ctr_lcto"_s,
        {{u"cli"_s, client}});
    QHash<int, std::optional<CompanyRates>> companies;
    bool written = false;
    for (const QVariantList& row : owing.rows) {
        const int company = row[0].toInt();
        if (!companies.contains(company)) companies.insert(company, ratesOf(db, company));
        const std::optional<CompanyRates>& rates = companies[company];
        if (!rates || !rates->charges() || row[2].isNull()) continue;
        const QDate limit = row[2].toDate().addDays(rates->grace);
        if (today <= limit) continue;
        const OverduePeriod period = overduePeriod(limit, today);
        const Currency open = row[5].value<Currency>();
        Currency charge =
            percentOf(open, rates->fine, period.wholeMonths() + 1) + percentOf(open, rates->interest, period.days);
        if (wholeReais) charge = charge.rounded(0, Rounding::Truncate);
        charge = charge.rounded(2);  // as the column keeps it
        // Charged already today: writing the same values again would change nothing.
        if (row[4].value<Currency>() == charge && row[6].toInt() == period.days) continue;
        const Currency debit = row[3].value<Currency>() - row[4].value<Currency>() + charge;
        updateReceivable(db, row[0], row[1],
                         {{u"CTR_DEBITO"_s, currencyValue(debit)},
                          {u"CTR_ACRESCIMO"_s, currencyValue(charge)},
                          {u"CTR_DIAS"_s, period.days},
                          {u"CTR_JUROS"_s, currencyValue(charge)}});
        written = true;
    }
    return written;
}

bool applySeparateCharges(Connection& db, int client, QDate today) {
    const ResultSet groups = db.query(
        u"select emp_codigo, ctr_vencto, sum(coalesce(ctr_debito, 0)) - sum(coalesce(ctr_credito, 0)) as saldo, "
        "max(ctr_lcto) as lcto from receber where cli_codigo = :cli and ctr_dias is null "
        "group by emp_codigo, cli_codigo, ctr_vencto "
        "having sum(coalesce(ctr_debito, 0)) - sum(coalesce(ctr_credito, 0)) > 0 order by ctr_vencto"_s,
        {{u"cli"_s, client}});
    bool written = false;
    for (const QVariantList& group : groups.rows) {
        const std::optional<CompanyRates> rates = ratesOf(db, group[0]);
        if (!rates || !rates->charges() || group[1].isNull()) continue;
        const QDate due = group[1].toDate();
        // Nothing is charged before a whole day is late, whatever the grace.
        if (due >= today || due.addDays(rates->grace - 1) >= today) continue;
        const OverduePeriod period = overduePeriod(due, today);
        const Currency open = group[2].value<Currency>();
        Currency charge =
            percentOf(open, rates->fine, period.wholeMonths()) + percentOf(open, rates->interest, period.days);
        if (charge.isNegative()) charge = -charge;
        // A charge too small for a cent is no charge entry.
        if (charge.rounded(2).isZero()) continue;

        const Params charged = loadReceivable(db, group[0], group[3]);
        // The group's charge entry hangs from the entry that was last when it
        // was written; a remainder written since then is last now.
        const ResultSet existing = db.query(
            u"select first 1 emp_codigo, ctr_lcto from receber where cli_codigo = :cli and emp_codigo = :emp and ctr_tipo = 1 "
            "and ctr_pai in (select ctr_lcto from receber where cli_codigo = :cli and emp_codigo = :emp "
            "and ctr_vencto = :vencto and ctr_dias is null) order by ctr_lcto desc"_s,
            {{u"cli"_s, client}, {u"emp"_s, group[0]}, {u"vencto"_s, group[1]}});
        if (!existing.rows.isEmpty()) {
            updateReceivable(db, existing.rows.front()[0], existing.rows.front()[1],
                             {{u"CTR_DATA"_s, QDateTime(today, QTime())},
                              {u"CTR_DEBITO"_s, currencyValue(charge)},
                              {u"CTR_OBSV"_s, charged.value(u"CTR_OBSV"_s)},
                              {u"CTR_PGTO"_s, QVariant()},
                              {u"HIS_CODIGO"_s, 9999999}});
        } else {
            Params copy = charged;
            copy.remove(u"CTR_HORA"_s);
            copy.insert(u"CTR_OBSV"_s, u"MULTA E JUROS POR ATRASO"_s);
            copy.insert(u"CTR_DEBITO"_s, currencyValue(charge));
            copy.insert(u"CTR_CREDITO"_s, currencyValue(Currency()));
            copy.insert(u"CTR_TIPO"_s, 1);
            copy.insert(u"CTR_DATA"_s, QDateTime(today, QTime()));
            copy.insert(u"CTR_PAI"_s, group[3]);
            copy.insert(u"CTR_DIAS"_s, period.days);
            copy.insert(u"CTR_PGTO"_s, QVariant());
            copy.insert(u"HIS_CODIGO"_s, 9999999);
            insertReceivable(db, copy);
        }
        written = true;
    }
    return written;
}

bool chargeOnOpening(Connection& db, int client, bool surchargeVariant, QDate today, bool wholeReais) {
    if (client <= 1) return false;
    TransactionGuard transaction(db);
    const bool written =
        surchargeVariant ? applySurcharges(db, client, today, wholeReais) : applySeparateCharges(db, client, today);
    if (written) recomputeClientBalance(db, client);
    transaction.commit();
    return written;
}
