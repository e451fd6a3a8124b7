/*
 * Fits numbers, amounts, dates and a payer's CEP to their remittance fields or throws BoletoError.
 * An amount becomes whole centavos and passes through the integer overload, which rejects
 * negatives, to the text overload, which checks the width. Records made by registroRemessa are
 * given the same refusal text and thrower.
 */
#include "boleto/engine/cnabcampos.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/fieldformat.h"
#include "boleto/engine/zedusacado.h"
#include "platform/text/cep.h"
#include "platform/text/currency.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

const QString kRecusa = u"O valor \"%1\" não cabe no campo %2 (%3 posições) do arquivo de remessa."_s;

[[noreturn]] void lancar(const QString& mensagem) { throw BoletoError(mensagem); }

[[noreturn]] void recusar(QStringView valor, int n, const QString& campo) {
    // The three-text form of arg replaces all markers in one pass, so a "%2" inside the value
    // stays literal.
    lancar(kRecusa.arg(valor.toString(), campo, QString::number(n)));
}

}  // namespace

FixedWidthRecord registroRemessa(int largura) {
    return FixedWidthRecord(largura, FixedWidthRecord::Overflow::Refuse, {kRecusa, lancar});
}

QString numeroNoCampo(QStringView valor, int n, const QString& campo, QChar fill) {
    if (valor.size() <= n) return CompletarEsquerda(valor, n, fill);
    // For four positions "000123" has the excess "00" and gives "0123"; "12345" has the excess "1"
    // and is refused.
    const QStringView excesso = valor.left(valor.size() - n);
    if (excesso.count(u'0') != excesso.size()) recusar(valor, n, campo);
    return valor.right(n).toString();
}

QString numeroNoCampo(std::int64_t valor, int n, const QString& campo) {
    if (valor < 0) recusar(QString::number(valor), n, campo);
    return numeroNoCampo(QString::number(valor), n, campo);
}

QString centavosNoCampo(Currency valor, int n, const QString& campo) {
    return numeroNoCampo(valor.rounded(2, Rounding::HalfEven).units() / 100, n, campo);
}

QString dataNoCampo(const QDate& data, int n) {
    if (!data.isValid()) return QString(n, u'0');
    return data.toString(n == 8 ? u"ddMMyyyy"_s : u"ddMMyy"_s);
}

QString cepDoSacado(const TZEDuSacado& sacado) {
    const QString cep = bankCep(sacado.CEP);
    if (cep.isEmpty()) lancar(missingCepMessage({sacado.NomeSacado}));
    return cep;
}
