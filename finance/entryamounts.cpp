/*
 * Checks the amounts of an entry before it is stored and returns the first refusal with the field
 * to mend, or nullopt when they pass; the wording of the sign checks comes from the shared
 * typed-amount helpers.
 */
#include "finance/entryamounts.h"

#include "app/typedamount.h"

#include <utility>

using namespace Qt::StringLiterals;

std::optional<EntryAmountRefusal> entryAmountRefusal(Currency debit, Currency credit, Currency surcharge) {
    const std::pair<EntryAmount, Currency> amounts[] = {
        {EntryAmount::Debit, debit}, {EntryAmount::Credit, credit}, {EntryAmount::Surcharge, surcharge}};
    // The list order decides which field is named: a debit of -5 with a credit of -3 reports the
    // debit alone.
    for (const auto& [which, amount] : amounts) {
        const QStringView caption = which == EntryAmount::Debit    ? u"Débito"
                                    : which == EntryAmount::Credit ? u"Crédito"
                                                                   : u"Acréscimo";
        if (QString refusal = negativeAmountRefusal(amount, caption); !refusal.isEmpty())
            return EntryAmountRefusal{which, refusal};
    }
    // A surcharge does not count as an amount here: 0, 0 and 2 is refused too.
    if (debit.isZero() && credit.isZero())
        return EntryAmountRefusal{EntryAmount::Debit, u"Informe o valor do lançamento em Débito ou Crédito!"_s};
    return std::nullopt;
}

std::optional<EntryAmountRefusal> partPaymentRefusal(Currency credit) {
    // In cents, as the column keeps it: 0,004 would be stored as 0,00.
    if (QString refusal = amountRefusal(credit.rounded(2), AmountRule::Positive, u"Crédito"); !refusal.isEmpty())
        return EntryAmountRefusal{EntryAmount::Credit, refusal};
    return std::nullopt;
}
