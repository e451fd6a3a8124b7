/*
 * Turns a due date into a fixed-width day count that wraps.
 */
#include "boleto/lb/fatorvencimento.h"

#include "boleto/lb/lberror.h"

using namespace Qt::StringLiterals;

QString FatorVencimento(const QDate& vencimento) {
    if (vencimento.isNull()) return u"0000"_s;
    static const QDate base(1997, 10, 7);
    qint64 days = base.daysTo(vencimento);
    if (days < 0)
        throw LBError(u"A data de vencimento %1 é anterior a 07/10/1997 e não tem fator de vencimento."_s.arg(
            vencimento.toString(u"dd/MM/yyyy"_s)));
    // Wraps into 1000 to 9999: day 10000 gives 1000, 18999 gives 9999 and 19000 gives 1000.
    if (days >= 10000) days = (days - 1000) % 9000 + 1000;
    return QString::number(days).rightJustified(4, u'0');
}
