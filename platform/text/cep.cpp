/*
 * Reduces a stored CEP to its bare digits, from which the printed form is cut, and words the
 * refusal for payers who lack one.
 */
#include "platform/text/cep.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype CepDigits = 8;

bool isMaskSign(QChar c) { return c == u' ' || c == u'.' || c == u'-' || c == u'/' || c == u'\\'; }

}  // namespace

QString bankCep(QStringView stored) {
    QString digits;
    for (QChar c : stored) {
        if (c >= u'0' && c <= u'9') digits += c;
        else if (!isMaskSign(c)) return {};
    }
    // With no digits both counts are 0, so empty text and text of mask signs alone are refused
    // here too.
    if (digits.size() > CepDigits || digits.count(u'0') == digits.size()) return {};
    return digits.rightJustified(CepDigits, u'0');
}

QString printedCep(QStringView stored) {
    const QString digits = bankCep(stored);
    // bankCep gives nothing or exactly eight digits, so both parts are there.
    return digits.isEmpty() ? QString() : digits.left(5) + u'-' + digits.mid(5);
}

QString missingCepMessage(const QStringList& payers) {
    QStringList names;
    for (const QString& payer : payers)
        if (!names.contains(payer.trimmed())) names << payer.trimmed();
    return u"Sem CEP válido no endereço de %1: o banco recusa boleto sem o CEP do pagador. "
           "Informe o CEP no cadastro do cliente."_s.arg(names.join(u", "_s));
}
