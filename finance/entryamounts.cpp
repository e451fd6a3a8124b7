#include "finance/entryamounts.h"

#include "app/typedamount.h"

using namespace Qt::StringLiterals;

QString entryAmountRefusal(Currency debit, Currency credit, Currency surcharge) {
    for (Currency amount : {debit, credit, surcharge})
        if (QString refusal = negativeAmountRefusal(amount); !refusal.isEmpty()) return refusal;
    if (debit.isZero() && credit.isZero()) return u"Informe o valor do lançamento em Débito ou Crédito!"_s;
    return {};
}
