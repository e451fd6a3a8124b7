/*
 * Applies the payables rules to the current record of a dataset: starting values, payment date,
 * cash shift and entry number. The functions set fields and leave the posting to the caller. The
 * check for a payment made elsewhere compares the values first read with the stored row, and has
 * to share the transaction of the save.
 */
#include "finance/payables.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/text/dates.h"

using namespace Qt::StringLiterals;

namespace {

bool paid(const QVariant& credit, const QVariant& paidOn) {
    return valueconversion::toCurrency(credit) != Currency() || !paidOn.isNull();
}

void stampShift(Dataset& payable, const std::optional<ShiftStamp>& shift) {
    if (!shift) return;
    payable.fieldByName(u"CAX_CODIGO"_s).setValue(shift->cashier);
    payable.fieldByName(u"CAX_TURNO"_s).setValue(shift->shift);
    payable.fieldByName(u"CAX_DATA"_s).setValue(shift->date);
}

}  // namespace

std::optional<ShiftStamp> currentShift(const Dataset& caixa) {
    if (!caixa.isActive() || caixa.isEmpty()) return std::nullopt;
    return ShiftStamp{caixa.fieldByName(u"CAX_DATA"_s).asDate(), caixa.fieldByName(u"CAX_CODIGO"_s).asInteger(),
                      caixa.fieldByName(u"CAX_TURNO"_s).asInteger()};
}

bool mayWorkOnPayables(int terminal, const std::optional<ShiftStamp>& shift, const QDate& today) {
    return terminal > 100 || (shift && shift->date == today);
}

void startPayable(Dataset& payable, bool currentAccountSupplier, const QDate& today) {
    payable.fieldByName(u"CTP_LCTO"_s).setValue(99999999);
    payable.fieldByName(u"CTP_DOCAIXA"_s).setValue(u"N"_s);
    if (!currentAccountSupplier) return;
    for (const QString& date : {u"CTP_VENCTO"_s, u"CTP_DATA"_s, u"CTP_DTPG"_s})
        payable.fieldByName(date).setValue(today);
}

void stampPaymentDate(Dataset& payable, const QDate& today) {
    Field& paid = payable.fieldByName(u"CTP_DTPG"_s);
    const Currency credit = payable.fieldByName(u"CTP_CREDITO"_s).asCurrency();
    // A negative amount matches neither branch and leaves the date as it stands.
    if (credit.isZero()) paid.clear();
    else if (credit > Currency(0) && (paid.isNull() || paid.asDate() < QDate(2000, 1, 1))) paid.setValue(today);
}

void stampPayable(Dataset& payable, Connection& db, bool inserting, int supplier, int terminal,
                  const std::optional<ShiftStamp>& shift, const QDate& today) {
    payable.fieldByName(u"CTP_TERM"_s).setValue(terminal);
    // The date is settled first because the shift test below reads it: an amount of 50 without a
    // date is dated today, and takes the shift if that is also the shift's day.
    stampPaymentDate(payable, today);
    const Field& paid = payable.fieldByName(u"CTP_DTPG"_s);
    if (shift && !paid.isNull() && paid.asDate() == shift->date) stampShift(payable, shift);
    if (!inserting) return;
    payable.fieldByName(u"FOR_CODIGO"_s).setValue(supplier);
    payable.fieldByName(u"CTP_DTTRAB"_s).setValue(today);
    // Replaces the placeholder 99999999 set by startPayable.
    payable.fieldByName(u"CTP_LCTO"_s).setValue(db.nextGeneratorValue(u"PAGLCTO"_s));
    stampShift(payable, shift);
}

void refusePaidSinceRead(Connection& db, const Dataset& payable) {
    if (payable.state() != Dataset::State::Edit) return;
    const Field& credit = payable.fieldByName(u"CTP_CREDITO"_s);
    const Field& paidOn = payable.fieldByName(u"CTP_DTPG"_s);
    // The old values are what the screen read; the current ones may already hold the payment being
    // saved.
    if (paid(credit.oldValue(), paidOn.oldValue())) return;
    // "with lock" holds the row until the transaction ends, so no other terminal can pay it
    // between this check and the save.
    const ResultSet stored = db.query(
        u"select ctp_credito, ctp_dtpg, ctp_vencto from pagar where emp_codigo = :emp and ctp_lcto = :lcto with lock"_s,
        {{u"emp"_s, payable.fieldByName(u"EMP_CODIGO"_s).oldValue()},
         {u"lcto"_s, payable.fieldByName(u"CTP_LCTO"_s).oldValue()}});
    // An entry no longer stored passes as well.
    if (stored.rows.isEmpty() || !paid(stored.rows[0][0], stored.rows[0][1])) return;
    throw PayablePaidElsewhere(u"A conta com vencimento em %1 já está paga!"_s.arg(
        formatShortDate(valueconversion::toDate(stored.rows[0][2]))));
}
