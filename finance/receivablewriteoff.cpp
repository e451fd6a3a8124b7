#include "finance/receivablewriteoff.h"

#include "finance/entryamounts.h"
#include "finance/latecharges.h"
#include "finance/receivablerows.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/text/dates.h"
#include "platform/text/numberformat.h"

#include <QDateTime>

#include <stdexcept>

using namespace Qt::StringLiterals;

ReceivableWriteOff::ReceivableWriteOff(Connection& db, int client, PaymentDetails payment, QString companyForNewRows,
                                       ChargeOptions charges)
    : db_(db), client_(client), payment_(std::move(payment)), companyForNewRows_(std::move(companyForNewRows)),
      charges_(charges) {}

QString ReceivableWriteOff::notesWithName(const QVariant& notes, const QString& name) {
    return (notes.toString() + u" - "_s + name).left(50);
}

void ReceivableWriteOff::stampShift(Params& row, const QVariant& cashDate) const {
    row.insert(u"CAX_CODIGO"_s, payment_.shift.cashier);
    row.insert(u"CAX_TURNO"_s, payment_.shift.turn);
    row.insert(u"CAX_DATA"_s, cashDate);
}

// The changes that pay a row in full on the payment's date.
Params ReceivableWriteOff::paidInFull(const Params& row) const {
    Params changes{{u"CTR_CREDITO"_s, row.value(u"CTR_DEBITO"_s)},
                   {u"CTR_PGTO"_s, dayValue(payment_.date)},
                   {u"FPG_CODIGO"_s, payment_.form},
                   {u"CTR_OBSV"_s, notesWithName(row.value(u"CTR_OBSV"_s), payment_.operatorName)}};
    stampShift(changes, dayValue(payment_.date));
    return changes;
}

QString ReceivableWriteOff::paidMessage(const QDate& due) {
    return u"A parcela com vencimento em %1 já está paga!"_s.arg(formatShortDate(due));
}

// Another terminal changed the entry's amount since the screen read it.
void ReceivableWriteOff::requireShownDebit(const Params& row, std::optional<Currency> shownDebit) {
    const Currency debit = amountOf(row, u"CTR_DEBITO"_s);
    if (!shownDebit || *shownDebit == debit) return;
    throw EntryChanged(
        u"A parcela com vencimento em %1 foi alterada em outro terminal: o valor de R$ %2 passou a R$ %3. "
        "Nada foi baixado; confira a conta e faça a baixa de novo."_s.arg(
            formatShortDate(dateOf(row, u"CTR_VENCTO"_s)), formatFloat(u"###,##0.00", *shownDebit),
            formatFloat(u"###,##0.00", debit)));
}

// An instalment the cash desk pays in full now: the shift, terminal and
// moment that took the money stamped on it.
Params ReceivableWriteOff::paidInFullHere(const Params& row) const {
    Params changes = paidInFull(row);
    stampShift(changes, payment_.shift.date);
    changes.insert(u"CTR_TERM"_s, payment_.terminal);
    changes.insert(u"CTR_HORA"_s, shopTime());
    changes.insert(u"DTLCT"_s, dayValue(shopToday()));
    return changes;
}

bool ReceivableWriteOff::payInFull(const EntryKey& entry, std::optional<Currency> shownDebit) {
    TransactionGuard transaction(db_);
    const Params row = lockReceivable(db_, entry.company, entry.entry);
    if (hasPayment(row)) return false;
    requireShownDebit(row, shownDebit);
    settleChargeEntry(db_, row, charges_);
    updateReceivable(db_, entry.company, entry.entry, paidInFullHere(row));
    recomputeClientBalance(db_, client_);
    transaction.commit();
    return true;
}

bool ReceivableWriteOff::companyExists(const QVariant& company) {
    return !db_.value(u"select emp_empresa from empresa where emp_empresa = :emp"_s, {{u"emp"_s, company}}).isNull();
}

// A company that does not exist takes no row: the rest then stays in the
// entry's own company rather than vanish.
QVariant ReceivableWriteOff::companyForNewRow(const QVariant& entryCompany) {
    return companyExists(companyForNewRows_) ? QVariant(companyForNewRows_.toInt()) : entryCompany;
}

// The rest stays in the company of the entry it is left of: another company
// would owe it apart from the sale it came from.
void ReceivableWriteOff::addRemainder(Params copy, Currency remainder, const QVariant& form, const Params& charges) {
    copy.insert(u"CTR_DEBITO"_s, currencyValue(remainder));
    copy.insert(u"CTR_CREDITO"_s, currencyValue(Currency()));
    copy.insert(charges);
    copy.insert(u"CTR_DESCONTO"_s, currencyValue(Currency()));
    copy.insert(u"CTR_PGTO"_s, QVariant());
    copy.insert(u"CAX_DATA"_s, QVariant());
    copy.insert(u"CAX_TURNO"_s, payment_.shift.turn);
    copy.insert(u"FPG_CODIGO"_s, form);
    insertReceivable(db_, copy);
    chargeAfterRemainder();
}

// A company that keeps its charges in entries of their own writes them when
// the account opens: surcharging the rest too would charge its days twice.
void ReceivableWriteOff::chargeAfterRemainder() {
    if (charges_.surchargesInstalments()) applySurcharges(db_, client_, charges_.today, charges_.wholeReais);
}

void ReceivableWriteOff::payPart(const EntryKey& entry, Params edited, Currency oldDebit) {
    TransactionGuard transaction(db_);
    const Params stored = lockReceivable(db_, entry.company, entry.entry);
    // Paying part of an entry paid already would drop that payment.
    if (hasPayment(stored)) throw EntryChanged(paidMessage(dateOf(stored, u"CTR_VENCTO"_s)));
    requireShownDebit(stored, oldDebit);
    for (auto it = edited.begin(); it != edited.end();) it = stored.contains(it.key()) ? ++it : edited.erase(it);
    const Currency credit = amountOf(edited, u"CTR_CREDITO"_s);
    if (const std::optional<EntryAmountRefusal> refusal = partPaymentRefusal(credit))
        throw std::invalid_argument(refusal->text.toStdString());
    const Currency remainder = oldDebit - credit;
    settleChargeEntry(db_, stored, charges_);
    const PartPaymentCharges charges = chargesOfPartPayment(db_, stored, credit);
    if (credit > Currency()) stampShift(edited, payment_.shift.date);
    edited.insert(u"CTR_DEBITO"_s, currencyValue(credit));
    edited.insert(u"CTR_ACRESCIMO"_s, currencyValue(charges.paidSurcharge));
    edited.insert(u"CTR_DESCONTO"_s, currencyValue(Currency()));
    edited.remove(u"CTR_SALDO"_s);  // the balance procedure's
    updateReceivable(db_, entry.company, entry.entry, edited);
    if (remainder > Currency()) {
        const Params paid = loadReceivable(db_, entry.company, entry.entry);
        Params copy;
        for (const QString& column : receivableColumnsUpToHora()) copy.insert(column, paid.value(column));
        addRemainder(copy, remainder, stored.value(u"FPG_CODIGO"_s), charges.rest);
    }
    recomputeClientBalance(db_, client_);
    transaction.commit();
}

SpreadResult ReceivableWriteOff::spread(Currency amount, const EntryKey& template_,
                                        const std::optional<DueDateGroup>& group) {
    TransactionGuard transaction(db_);
    Params params{{u"cli"_s, client_}};
    QString sql =
        u"select emp_codigo, ctr_lcto from receber where cli_codigo = :cli "
        "and coalesce(ctr_credito, 0) = 0 and ctr_debito > 0"_s;
    if (group) {
        // A group without a boleto number is found too.
        sql += u" and ctr_vencto = :vencto and ctr_nossonum is not distinct from :nosso"_s;
        params.insert(u"vencto"_s, group->dueDate);
        params.insert(u"nosso"_s, group->boletoNumber);
    }
    sql += u" order by cli_codigo, ctr_vencto, his_codigo, ctr_lcto"_s;
    const ResultSet open = db_.query(sql, params);

    SpreadResult result;
    Currency rest = amount.isNegative() ? -amount : amount;
    for (const QVariantList& key : open.rows) {
        if (rest.isZero()) break;
        const Params row = lockReceivable(db_, key[0], key[1]);
        if (hasPayment(row)) continue;  // paid by another terminal since the list was read
        if (result.firstEntry.isNull()) result.firstEntry = key[1];
        const Currency debit = amountOf(row, u"CTR_DEBITO"_s);
        settleChargeEntry(db_, row, charges_);
        Params changes = paidInFullHere(row);
        if (rest >= debit) {
            updateReceivable(db_, key[0], key[1], changes);
            rest -= debit;
            result.settled += debit;
            continue;
        }
        const PartPaymentCharges charges = chargesOfPartPayment(db_, row, rest);
        changes.insert(u"CTR_CREDITO"_s, currencyValue(rest));
        changes.insert(u"CTR_DEBITO"_s, currencyValue(rest));
        changes.insert(u"CTR_ACRESCIMO"_s, currencyValue(charges.paidSurcharge));
        updateReceivable(db_, key[0], key[1], changes);
        result.settled += rest;
        // The rest carries the paid part's notes, the operator named once.
        Params copy = row;
        copy.insert(changes);
        addRemainder(copy, debit - rest, row.value(u"FPG_CODIGO"_s), charges.rest);
        rest = Currency();
    }
    // Money received above every open instalment stays on the account as a
    // payment; a group's own balance is no money received.
    if (!group && rest > Currency()) {
        Params row = paymentRowFrom(loadReceivable(db_, template_.company, template_.entry), shopToday());
        row.insert(u"EMP_CODIGO"_s, companyForNewRow(template_.company));
        row.insert(u"CTR_CREDITO"_s, currencyValue(rest));
        row.insert(u"CTR_PGTO"_s, dayValue(payment_.date));
        row.insert(u"FPG_CODIGO"_s, payment_.form);
        row.insert(u"CTR_TERM"_s, payment_.terminal);
        row.insert(u"DTLCT"_s, dayValue(shopToday()));
        row.insert(u"CTR_HORA"_s, shopTime());
        stampShift(row, payment_.shift.date);
        insertReceivable(db_, row);
        result.settled += rest;
    }
    recomputeClientBalance(db_, client_);
    transaction.commit();
    return result;
}

std::optional<QDate> ReceivableWriteOff::paySelection(const QList<int>& entries, const QList<Currency>& shown) {
    TransactionGuard transaction(db_);
    const QList<Params> rows = lockClientEntries(db_, client_, entries);
    // Paying one again would move money received on its day to this one.
    if (const std::optional<QDate> paid = firstPaidDueDate(rows)) return paid;
    for (const Params& row : rows) {
        const qsizetype at = entries.indexOf(row.value(u"CTR_LCTO"_s).toInt());
        if (at < shown.size()) requireShownDebit(row, shown[at]);
    }
    for (const Params& row : rows) {
        settleChargeEntry(db_, row, charges_);
        Params changes = paidInFull(row);
        changes.insert(u"SELECIONADO"_s, u"N"_s);
        changes.insert(u"CTR_TERM"_s, payment_.terminal);
        updateReceivable(db_, row.value(u"EMP_CODIGO"_s), row.value(u"CTR_LCTO"_s), changes);
    }
    recomputeClientBalance(db_, client_);
    transaction.commit();
    return std::nullopt;
}

Params ReceivableWriteOff::paymentRowFrom(const Params& entry, QDate today) {
    Params row;
    for (const QString& column : receivableColumnsUpToHora()) row.insert(column, entry.value(column));
    row.insert(u"CTR_DEBITO"_s, currencyValue(Currency()));
    row.insert(u"CTR_ACRESCIMO"_s, currencyValue(Currency()));  // a payment owes no charge
    row.insert(u"CTR_DATA"_s, dayValue(today));
    row.insert(u"CTR_PGTO"_s, dayValue(today));
    return row;
}
