#include "sales/counter/counterrules.h"

using namespace Qt::StringLiterals;

Currency Arredonda(Currency value, int decimals) {
    return value.rounded(decimals + 1, Rounding::Truncate).rounded(decimals, Rounding::HalfEven);
}

QString stripSaleStartPrefix(const QString& code) {
    QString text = code.trimmed();
    if (text.startsWith(u"00111"_s)) text = text.mid(2, 13);
    text = text.trimmed();
    if (text.startsWith(u"0111"_s)) text = text.mid(1, 13);
    return text;
}
