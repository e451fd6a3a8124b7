/*
 * Stateless helpers that fit text to a width, round amounts, tidy path ends and read whole
 * numbers.
 */
#include "boleto/engine/fieldformat.h"

#include "platform/text/currency.h"

using namespace Qt::StringLiterals;

QString ZerosAEsquerda(std::int64_t value, int width) { return CompletarEsquerda(QString::number(value), width, u'0'); }

QString CompletarEsquerda(QStringView text, int width, QChar fill) {
    // A zero or negative width ends here, so the lengths computed below are never negative.
    if (width <= 0) return {};
    if (text.size() >= width) return text.left(width).toString();
    return QString(width - text.size(), fill).append(text);
}

QString CompletarDireita(QStringView text, int width, QChar fill) {
    if (width <= 0) return {};
    if (text.size() >= width) return text.left(width).toString();
    return text.toString().append(QString(width - text.size(), fill));
}

// On a tie the kept digit becomes even: 0.125 gives 0.12 and 0.135 gives 0.14 at two decimals.
Currency ArredondarABNT(Currency value, int decimals) { return value.rounded(decimals, Rounding::HalfEven); }

Currency TruncarDecimais(Currency value, int decimals) { return value.rounded(decimals, Rounding::Truncate); }

QString CaminhoComBarra(QStringView path) {
    QString p = path.trimmed().toString();
    // An empty path stays empty; a separator added to it would name the root folder.
    if (!p.isEmpty() && !p.endsWith(u'/') && !p.endsWith(u'\\')) p += u'/';
    return p;
}

QString CaminhoSemBarra(QStringView path) {
    QString p = path.trimmed().toString();
    while (p.endsWith(u'/') || p.endsWith(u'\\')) p.chop(1);
    return p;
}

bool LerInteiro(QStringView text, std::int64_t& value) {
    text = text.trimmed();
    // Eighteen digits always fit in 64 bits, so the loop cannot overflow.
    if (text.isEmpty() || text.size() > 18) return false;
    std::int64_t n = 0;
    for (QChar ch : text) {
        // A sign or an inner blank fails too, and `value` is left untouched.
        if (ch < u'0' || ch > u'9') return false;
        n = n * 10 + (ch.unicode() - u'0');
    }
    value = n;
    return true;
}
