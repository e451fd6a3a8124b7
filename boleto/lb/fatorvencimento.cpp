#include "boleto/lb/fatorvencimento.h"

#include "boleto/lb/lberror.h"

QString FatorVencimento(const QDate& vencimento) {
    if (vencimento.isNull()) return QStringLiteral("0000");
    static const QDate base(1997, 10, 7);
    qint64 days = base.daysTo(vencimento);
    if (days < 0)
        throw LBError(QStringLiteral("A data de vencimento %1 é anterior a 07/10/1997 e não tem fator de vencimento.")
                          .arg(vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
    if (days >= 10000) days = (days - 1000) % 9000 + 1000;
    return QString::number(days).rightJustified(4, u'0');
}
