/*
 * Checks the payee's codes one after another against their sizes and throws a BoletoError for the
 * first that fails, quoting the value held.
 */
#include "boleto/banks/bancoobcedente.h"

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/zeducedente.h"

using namespace Qt::StringLiterals;

namespace {

bool somenteDigitos(const QString& texto, int minimo, int maximo) {
    if (texto.size() < minimo || texto.size() > maximo) return false;
    // The comparison admits the ASCII digits alone, and an empty text passes when `minimo` is 0.
    for (QChar ch : texto)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

}  // namespace

void ValidarCedenteBancoob(const TZEDuCedente& cedente) {
    const QString& agencia = cedente.Agencia();
    if (!somenteDigitos(agencia, 1, 4) || agencia.count(u'0') == agencia.size())
        throw BoletoError(
            u"Agência inválida para o SICOOB: \"%1\". Informe até 4 dígitos, apenas números."_s.arg(agencia));
    if (!somenteDigitos(cedente.CodigoCedente, 1, 7))
        throw BoletoError(
            u"Código do cedente inválido para o SICOOB: \"%1\". Informe de 1 a 7 dígitos, apenas números."_s.arg(
                cedente.CodigoCedente));
    // Unlike the other two, the modality may be empty or have blanks around it.
    if (!somenteDigitos(cedente.Modalidade.trimmed(), 0, 2))
        throw BoletoError(
            u"Modalidade inválida para o SICOOB: \"%1\". Informe até 2 dígitos."_s.arg(cedente.Modalidade));
}
