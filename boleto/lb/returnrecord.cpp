/*
 * Cuts one return line into typed values by 1-based positions with both ends included. The
 * constructor checks the length once, and the field readers then build on text: number converts
 * the slice, while amount and date throw LBError for a slice that makes no valid value. Unfilled
 * fields are recognised by isEmpty, which lets amountOrZero and the date readers return an empty
 * value instead of failing.
 */
#include "boleto/lb/returnrecord.h"

#include "boleto/lb/checkdigits.h"
#include "boleto/lb/formatarcampo.h"
#include "boleto/lb/lberror.h"

#include <algorithm>

using namespace Qt::StringLiterals;

ReturnRecord::ReturnRecord(const QString& line, int length) : line_(line) {
    if (line.size() != length) throw retorno::tamanhoDiferente(length, line.size());
}

// Positions 3 to 5 become mid(2, 3).
QString ReturnRecord::text(int first, int last) const { return line_.mid(first - 1, last - first + 1); }

std::int64_t ReturnRecord::number(int first, int last) const { return integerValue(text(first, last)); }

bool ReturnRecord::isEmpty(int first, int last) const {
    const int width = last - first + 1;
    // FormatarCampo refits the slice to its own width with "0" as filler, and the result is
    // compared with a text of zeros.
    return FormatarCampo(text(first, last), width, false, u'0') == QString(width, u'0');
}

Currency ReturnRecord::amount(int first, int last) const {
    // Amounts are unsigned: a sign or anything but digits is a damaged record.
    const QString digits = trimmed(first, last);
    // all_of is true for an empty text, so emptiness is tested apart. A blank field is therefore
    // refused here; amountOrZero is the reader for optional amounts.
    const bool onlyDigits =
        !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!onlyDigits)
        throw LBError(u"Valor inválido nas posições %1 a %2: '%3'"_s.arg(first).arg(last).arg(text(first, last)));
    // The digits count cents and Scale / 100 is the units in one cent: "0000000123456" is R$
    // 1.234,56.
    return Currency::fromUnits(integerValue(digits) * (Currency::Scale / 100));
}

Currency ReturnRecord::amountOrZero(int first, int last) const {
    return isEmpty(first, last) ? Currency() : amount(first, last);
}

QDate ReturnRecord::date(int first, Year yearKind) const {
    // Inclusive end: eight characters with a four-digit year, six otherwise.
    const int last = first + (yearKind == Year::FourDigits ? 7 : 5);
    // Banks fill a date they have not got with zeros (or blanks).
    if (isEmpty(first, last)) return {};
    const int day = int(number(first, first + 1));
    const int month = int(number(first + 2, first + 3));
    int year = int(number(first + 4, last));
    // 70 becomes 1970 and 69 becomes 2069.
    if (yearKind == Year::Pivot69) year += year > 69 ? 1900 : 2000;
    if (yearKind == Year::In2000s) year += 2000;
    const QDate result(year, month, day);
    // Catches days that do not exist, such as 31/02.
    if (!result.isValid()) throw LBError(u"'%1' não é uma data válida"_s.arg(text(first, last)));
    return result;
}

QDate ReturnRecord::dateDDMMYY(int first) const { return date(first, Year::Pivot69); }
QDate ReturnRecord::dateDDMMYY2000(int first) const { return date(first, Year::In2000s); }
QDate ReturnRecord::dateDDMMAAAA(int first) const { return date(first, Year::FourDigits); }

TTipoInscricao tipoInscricao(const QString& code, const QString& fisica, const QString& juridica) {
    if (code == fisica) return tiPessoaFisica;
    if (code == juridica) return tiPessoaJuridica;
    // An unknown code is not refused.
    return tiOutro;
}

namespace retorno {

LBError vazio() { return LBError(u"O retorno está vazio. Não há dados para processar"_s); }

LBError tamanhoDiferente(int expected, qsizetype length) {
    return LBError(u"Tamanho de registro diferente de %1 bytes. Tamanho = %2 bytes"_s.arg(expected).arg(length));
}

LBError tamanhoInvalido(qsizetype length) { return LBError(u"Tamanho de registro inválido: %1"_s.arg(length)); }

LBError outroBanco(const QString& codigo, const QString& nome) {
    return LBError(u"Este não é um retorno de cobrança do banco %1 - %2"_s.arg(codigo, nome));
}

}  // namespace retorno
