/*
 * Turns raw documents, postal codes, telephones, amounts and dates into printed text. Documents
 * and telephones are first reduced to digits by SoDigitos, so input that already carries
 * punctuation gives the same result as bare digits. Telephones then choose a mask by length, which
 * preencherDaDireita fills.
 */
#include "nfe/transmission/danfe/formatos.h"

#include "platform/text/currency.h"
#include "platform/text/numberformat.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// The digits laid into a mask of '*' from its right end; the places left of
// the first digit are dropped.
QString preencherDaDireita(const QString& digitos, const QString& mascara) {
    // With the mask ****-****, "2345678" gives 234-5678 and "1234" gives just 1234. Once the
    // digits run out, a literal is kept only if no '*' stands to its left: that drops the dash of
    // a short number but keeps the opening parenthesis of a full (**) mask.
    QString saida;
    qsizetype d = digitos.size() - 1;
    for (qsizetype m = mascara.size() - 1; m >= 0; --m) {
        if (mascara[m] == u'*') {
            if (d < 0) break;
            saida.prepend(digitos[d--]);
        } else if (d >= 0 || !mascara.left(m).contains(u'*')) {
            saida.prepend(mascara[m]);
        }
    }
    return saida;
}

}  // namespace

QString SoDigitos(const QString& texto) {
    QString digitos;
    for (QChar c : texto)
        if (c.isDigit()) digitos += c;
    return digitos;
}

QString FormatarCNPJouCPF(const QString& documento) {
    const QString d = SoDigitos(documento);
    if (d.isEmpty()) return {};
    if (d.size() == 14)
        return u"%1.%2.%3/%4-%5"_s.arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
    // "191" becomes 00000000191 and prints as 000.000.001-91.
    const QString c = d.rightJustified(11, u'0');
    return u"%1.%2.%3-%4"_s.arg(c.mid(0, 3), c.mid(3, 3), c.mid(6, 3), c.mid(9));
}

QString FormatarCEP(int cep) {
    if (cep <= 0) return {};
    // The integer has lost its leading zeros, and the first padding must come before the test for
    // five digits: 1310 becomes 01310, then 01310000, and prints 01310-000. A 7-digit 1310100
    // becomes 01310100 and prints 01310-100.
    QString d = QString::number(cep);
    if (d.size() < 5) d = d.rightJustified(5, u'0');
    if (d.size() == 5) d = d.leftJustified(8, u'0');
    else d = d.rightJustified(8, u'0');
    return d.left(5) + u'-' + d.mid(5);
}

QString FormatarFone(const QString& fone) {
    const QString original = SoDigitos(fone);
    QString d = original;
    while (d.startsWith(u'0')) d.remove(0, 1);
    if (d.isEmpty()) return {};
    switch (d.size()) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        return preencherDaDireita(d, u"****-****"_s);
    case 9:
        return preencherDaDireita(d, u"*****-****"_s);
    // "08001234567" counts ten digits once its zero is dropped. The third and fourth digits of the
    // original are 00, so all eleven go into the mask: 0800-123-4567.
    case 10:
        // 0800, 0300 and the like keep their leading zero.
        if (original.startsWith(u'0') && original.mid(2, 2) == u"00"_s)
            return preencherDaDireita(original, u"****-***-****"_s);
        return preencherDaDireita(d, u"(**)****-****"_s);
    case 11:
        return preencherDaDireita(d, u"(**)*****-****"_s);
    case 12:
        return preencherDaDireita(d, u"+**(**)****-****"_s);
    default:
        // Beyond 13 digits only the last 13 are printed.
        return preencherDaDireita(d.right(13), u"+**(**)*****-****"_s);
    }
}

QString FormatarDinheiro(Currency valor) { return formatFloat(u",0.00", valor); }

QString FormatarDataHora(const QDateTime& momento) {
    return momento.isValid() ? momento.toString(u"dd/MM/yyyy HH:mm:ss"_s) : QString();
}

QString FormatarData(const QDateTime& momento) {
    return momento.isValid() ? momento.toString(u"dd/MM/yyyy"_s) : QString();
}

QString FormatarNumeroNF(int numero) { return formatFloat(u"000,000,000", Currency(numero)); }
