#include "finance/latecharges.h"

#include "app/globals.h"
#include "finance/receivablerows.h"
#include "platform/db/connection.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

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

// A surcharge fines every started month; a charge entry every whole month.
enum class FineMonths { Started, Whole };

// Months fined and days of interest of a lateness from `start` up to `day`.
struct LateCounts {
    int months = 0;
    int days = 0;
};

LateCounts lateCounts(QDate start, QDate day, FineMonths fined) {
    if (!day.isValid() || day <= start) return {};
    const OverduePeriod period = overduePeriod(start, day);
    return {fined == FineMonths::Started ? period.wholeMonths() + 1 : period.wholeMonths(), period.days};
}

// The charge on `principal` for its lateness from `start` to `today`, less
// what was settled up to `settled` (counted in the carried charges).
Currency lateCharge(Currency principal, const CompanyRates& rates, QDate start, QDate today, QDate settled,
                    FineMonths fined) {
    const LateCounts now = lateCounts(start, today, fined);
    const LateCounts before = lateCounts(start, settled, fined);
    return percentOf(principal, rates.fine, std::max(0, now.months - before.months)) +
           percentOf(principal, rates.interest, std::max(0, now.days - before.days));
}

QDate dayOf(const QVariant& value) { return value.isNull() ? QDate() : value.toDate(); }

Currency moneyOf(const QVariant& value) { return value.isNull() ? Currency() : value.value<Currency>(); }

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
        "coalesce(ctr_dias, -1), coalesce(ctr_jurosant, 0), ctr_jurosate "
        "from receber where cli_codigo = :cli and (ctr_debito - coalesce(ctr_credito, 0)) > 0 "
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
        Currency charge =
            lateCharge(row[5].value<Currency>(), *rates, limit, today, dayOf(row[8]), FineMonths::Started);
        if (wholeReais) charge = charge.rounded(0, Rounding::Truncate);
        charge = (row[7].value<Currency>() + charge).rounded(2);  // as the column keeps it
        const int days = overduePeriod(limit, today).days;
        // Charged already today: writing the same values again would change nothing.
        if (row[4].value<Currency>() == charge && row[6].toInt() == days) continue;
        const Currency debit = row[3].value<Currency>() - row[4].value<Currency>() + charge;
        updateReceivable(db, row[0], row[1],
                         {{u"CTR_DEBITO"_s, currencyValue(debit)},
                          {u"CTR_ACRESCIMO"_s, currencyValue(charge)},
                          {u"CTR_DIAS"_s, days},
                          {u"CTR_JUROS"_s, currencyValue(charge)}});
        written = true;
    }
    return written;
}

namespace {

// The client's due dates still owing, for charge entries: company, due date,
// what they owe and their last entry; with `due`, only that one of `company`.
ResultSet owingDueDates(Connection& db, int client, const QVariant& company = {}, const QVariant& due = {}) {
    Params params{{u"cli"_s, client}};
    QString only;
    if (!due.isNull()) {
        only = u" and emp_codigo = :emp and ctr_vencto = :vencto"_s;
        params.insert(u"emp"_s, company);
        params.insert(u"vencto"_s, due);
    }
    return db.query(
        u"select emp_codigo, ctr_vencto, sum(coalesce(ctr_debito, 0)) - sum(coalesce(ctr_credito, 0)) as saldo, "
        "max(ctr_lcto) as lcto from receber where cli_codigo = :cli and ctr_dias is null%1 "
        "group by emp_codigo, cli_codigo, ctr_vencto "
        "having sum(coalesce(ctr_debito, 0)) - sum(coalesce(ctr_credito, 0)) > 0 order by ctr_vencto"_s.arg(only),
        params);
}

// The day a charge entry (key, carried, settled day, credit, date) was
// counted to: the day it was last written, or settled when later.
QDate countedTo(const QVariantList& chargeEntry) {
    const QDate written = dayOf(chargeEntry[5]), settled = dayOf(chargeEntry[3]);
    return settled.isValid() && settled > written ? settled : written;
}

// Writes the charge entry of one due date (company, due date, owed, last
// entry); `settle` keeps the charge counted up to today apart, for a payment
// or a split about to change what the due date owes.
bool chargeDueDate(Connection& db, int client, const QVariantList& group, QDate today, bool settle) {
    const std::optional<CompanyRates> rates = ratesOf(db, group[0]);
    if (!rates || !rates->charges() || group[1].isNull()) return false;
    const QDate due = group[1].toDate();
    // Nothing is charged before a whole day is late, whatever the grace.
    if (due >= today || due.addDays(rates->grace - 1) >= today) return false;

    // The due date's charge entry is the last one of that due date: the
    // charges counted there stay with it when its instalments move to
    // another (a split, a new due date), which are charged there anew.
    const ResultSet existing = db.query(
        u"select first 1 emp_codigo, ctr_lcto, ctr_jurosant, ctr_jurosate, coalesce(ctr_credito, 0), ctr_data "
        "from receber where cli_codigo = :cli and emp_codigo = :emp and ctr_tipo = 1 and ctr_vencto = :vencto "
        "order by ctr_lcto desc"_s,
        {{u"cli"_s, client}, {u"emp"_s, group[0]}, {u"vencto"_s, group[1]}});
    const QVariantList* last = existing.rows.isEmpty() ? nullptr : &existing.rows.front();
    // Money received on a charge entry is never written over: it stays as
    // paid, and what is charged after the day it was counted to goes to a
    // new charge entry.
    const bool lastPaid = last && moneyOf((*last)[4]) > Currency();
    const QVariantList* entry = lastPaid ? nullptr : last;
    const Currency carried = entry ? moneyOf((*entry)[2]) : Currency();
    const QDate settled = entry ? dayOf((*entry)[3]) : lastPaid ? countedTo(*last) : QDate();
    Currency charge = carried + lateCharge(group[2].value<Currency>(), *rates, due, today, settled, FineMonths::Whole);
    if (charge.isNegative()) charge = -charge;
    // A charge too small for a cent is no charge entry.
    if (!entry && charge.rounded(2).isZero()) return false;

    Params columns;
    if (settle) columns = {{u"CTR_JUROSANT"_s, currencyValue(charge)}, {u"CTR_JUROSATE"_s, dayValue(today)}};
    else if (lastPaid) columns = {{u"CTR_JUROSATE"_s, dayValue(settled)}};
    columns.insert(u"CTR_DEBITO"_s, currencyValue(charge.rounded(2)));
    columns.insert(u"CTR_DATA"_s, QDateTime(today, QTime()));
    columns.insert(u"CTR_PGTO"_s, QVariant());
    columns.insert(u"HIS_CODIGO"_s, 9999999);
    const Params charged = loadReceivable(db, group[0], group[3]);
    if (entry) {
        columns.insert(u"CTR_OBSV"_s, charged.value(u"CTR_OBSV"_s));
        updateReceivable(db, (*entry)[0], (*entry)[1], columns);
    } else {
        Params copy = charged;
        copy.remove(u"CTR_HORA"_s);
        copy.insert(columns);
        copy.insert(u"CTR_OBSV"_s, u"MULTA E JUROS POR ATRASO"_s);
        copy.insert(u"CTR_CREDITO"_s, currencyValue(Currency()));
        copy.insert(u"CTR_TIPO"_s, 1);
        copy.insert(u"CTR_PAI"_s, group[3]);
        copy.insert(u"CTR_DIAS"_s, overduePeriod(due, today).days);
        insertReceivable(db, copy);
    }
    return true;
}

}  // namespace

bool applySeparateCharges(Connection& db, int client, QDate today) {
    bool written = false;
    for (const QVariantList& group : owingDueDates(db, client).rows)
        written = chargeDueDate(db, client, group, today, false) || written;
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

void settleChargeEntry(Connection& db, const Params& instalment, const ChargeOptions& options) {
    if (!options.keepsChargeEntries() || instalment.value(u"CTR_TIPO"_s).toInt() == 1 ||
        instalment.value(u"CTR_VENCTO"_s).isNull())
        return;
    const ResultSet group = owingDueDates(db, instalment.value(u"CLI_CODIGO"_s).toInt(),
                                          instalment.value(u"EMP_CODIGO"_s), instalment.value(u"CTR_VENCTO"_s));
    if (!group.rows.isEmpty())
        chargeDueDate(db, instalment.value(u"CLI_CODIGO"_s).toInt(), group.rows.front(), options.today, true);
}

Params carriedChargeColumns(Currency carried, QDate through) {
    const bool carries = !carried.isZero() || through.isValid();
    return {{u"CTR_ACRESCIMO"_s, currencyValue(carried)},
            {u"CTR_JUROSANT"_s, carries ? currencyValue(carried) : QVariant()},
            {u"CTR_JUROSATE"_s, through.isValid() ? dayValue(through) : QVariant()},
            {u"CTR_DIAS"_s, QVariant()}};
}

QDate chargesCountedTo(Connection& db, const Params& instalment) {
    const QDate settled = dateOf(instalment, u"CTR_JUROSATE"_s);
    const QVariant days = instalment.value(u"CTR_DIAS"_s);
    const QDate due = dateOf(instalment, u"CTR_VENCTO"_s);
    if (days.isNull() || !due.isValid() || instalment.value(u"CTR_TIPO"_s).toInt() == 1) return settled;
    const std::optional<CompanyRates> rates = ratesOf(db, instalment.value(u"EMP_CODIGO"_s));
    if (!rates) return settled;
    const QDate charged = due.addDays(rates->grace + days.toInt());
    return settled.isValid() ? std::max(settled, charged) : charged;
}

PartPaymentCharges chargesOfPartPayment(Connection& db, const Params& instalment, Currency paid) {
    const Currency surcharge = amountOf(instalment, u"CTR_ACRESCIMO"_s);
    const Currency paidSurcharge = std::clamp(paid, Currency(), std::max(surcharge, Currency()));
    return {paidSurcharge, carriedChargeColumns(surcharge - paidSurcharge, chargesCountedTo(db, instalment))};
}
