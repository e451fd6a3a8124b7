/*
 * Divides receivable entries into monthly instalments. splitInstalments locks and checks all
 * entries first, then rewrites each one with amounts and dates from the two helpers, and commits
 * at the end.
 */
#include "finance/instalmentsplit.h"

#include "finance/receivablerows.h"
#include "platform/db/connection.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

QList<Currency> splitAmounts(Currency debit, int count) {
    // Cutting instead of rounding up keeps the rest from going negative: 100.00 in 3 gives 33.33
    // each, and the 0.01 left makes the first 33.34. count must be at least 1.
    const Currency part = (debit / count).rounded(4).rounded(2, Rounding::Truncate);
    QList<Currency> amounts(count, part);
    amounts.front() = part + (debit - part * count);
    return amounts;
}

QList<QDate> monthlyDueDates(QDate first, int count) {
    // From 31/01 the dates run 28/02, 28/03 in a common year.
    QList<QDate> dates{first};
    while (dates.size() < count) dates << dates.back().addMonths(1);
    return dates;
}

std::optional<PaidEntryInSplit> splitInstalments(Connection& db, int client,
                                                 const QList<std::pair<QVariant, QVariant>>& entries, int count,
                                                 QDate first, const ChargeOptions& charges) {
    TransactionGuard transaction(db);
    const QList<QDate> dueDates = monthlyDueDates(first, count);
    QList<Params> originals;
    for (const auto& [company, entry] : entries) {
        originals << lockReceivable(db, company, entry);
        const Params& original = originals.back();
        // Returns before any write, as the writing loop starts only once every entry has passed.
        if (hasPayment(original)) return PaidEntryInSplit{dateOf(original, u"CTR_VENCTO"_s)};
    }
    for (qsizetype e = 0; e < entries.size(); ++e) {
        const auto& [company, entry] = entries[e];
        const Params& original = originals[e];
        settleChargeEntry(db, original, charges);
        const Currency surcharge = amountOf(original, u"CTR_ACRESCIMO"_s);
        // CTR_DEBITO includes the surcharge. With 110.00, of which 10.00 surcharge, 3 parts are
        // 36.68, 36.66 and 36.66.
        const QList<Currency> principals = splitAmounts(amountOf(original, u"CTR_DEBITO"_s) - surcharge, count);
        const QList<Currency> surcharges = splitAmounts(surcharge, count);
        const QDate counted = chargesCountedTo(db, original);
        for (int i = 0; i < count; ++i) {
            Params part = carriedChargeColumns(surcharges[i], counted);
            part.insert(u"CTR_DEBITO"_s, currencyValue(principals[i] + surcharges[i]));
            part.insert(u"CTR_VENCTO"_s, QDateTime(dueDates[i], QTime()));
            part.insert(u"SELECIONADO"_s, u"N"_s);
            // The first part reuses the existing row; the others are copies of the locked
            // original, with the part's values replacing the copied ones.
            if (i == 0) {
                updateReceivable(db, company, entry, part);
                continue;
            }
            Params copy = original;
            copy.remove(u"CTR_HORA"_s);
            copy.insert(part);
            insertReceivable(db, copy);
        }
    }
    recomputeClientBalance(db, client);
    transaction.commit();
    return std::nullopt;
}
