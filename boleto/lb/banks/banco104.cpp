/*
 * Print rules of Caixa, which split on whether the carteira is "1". That choice sets the width of
 * the nosso número, 18 digits or 10, and with it the check digit, the free field and the printed
 * payee code. The check digit and free field test the title's carteira, while FormatarBoleto tests
 * the preset text, so both must agree when it is called.
 */
#include "boleto/lb/banks/banco104.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

namespace {

// Carteira "1" (registered collection) carries an 18-digit nosso número.
bool isCarteiraRegistrada(const QString& carteira) { return carteira == u"1"; }

}  // namespace

QString TLBanco104::GetNomeBanco() const { return u"Caixa Econ. Federal"_s; }

std::uint8_t TLBanco104::GetImagem() const { return 4; }

QString TLBanco104::CalcularDigitoNossoNumero(const TLBTitulo& titulo) const {
    // The width matters to the caller too: a number of more than 10 digits is refused unless the
    // carteira is "1".
    return Modulo11(nossoNumeroField(titulo, isCarteiraRegistrada(titulo.Carteira) ? 18 : 10), 9, false);
}

QString TLBanco104::GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const {
    const QString& cedente = titulo.Cedente.CodigoCedente;
    // 1 + 6 + 18 = 25 characters here and 10 + 4 + 11 = 25 below. Only the last 6 digits of the
    // payee code, or the last 11 below, are kept.
    if (isCarteiraRegistrada(titulo.Carteira)) return u'1' + zeroFill(cedente, 6) + nossoNumeroField(titulo, 18);
    return nossoNumeroField(titulo, 10) + zeroFill(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) +
           zeroFill(cedente, 11);
}

// Chooses by the carteira text it is given, which the engine presets from the title.
void TLBanco104::FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const {
    const QString agencia = zeroFill(titulo.Cedente.ContaBancaria.CodigoAgencia, 4);
    const QString& cedente = titulo.Cedente.CodigoCedente;
    const QString& digitoCedente = titulo.Cedente.DigitoCodigoCedente;
    // Calculated before any text is written, so a number too long for its carteira throws with the
    // texts still unchanged.
    const QString digito = CalcularDigitoNossoNumero(titulo);
    // The branch overwrites this text with "SR", so the preset must be renewed before formatting
    // the same texts again; "SR" would take the other branch.
    if (isCarteiraRegistrada(textos.TextoCarteira)) {
        textos.TextoAgenciaCodigo = agencia + u'/' + zeroFill(cedente, 6) + u'-' + digitoCedente;
        textos.TextoNossoNumero = nossoNumeroField(titulo, 18) + u'-' + digito;
        textos.TextoCarteira = u"SR"_s;
    } else {
        // Operation and code, as the 11 digits the bar code carries.
        const QString codigo = zeroFill(cedente, 11);
        // Agency 1234, code 87000000012 and digit 3 print as "1234.870.00000012-3".
        textos.TextoAgenciaCodigo = agencia + u'.' + codigo.left(3) + u'.' + codigo.mid(3) + u'-' + digitoCedente;
        textos.TextoNossoNumero = nossoNumeroField(titulo, 10) + u'-' + digito;
        textos.TextoCarteira = leftFit(titulo.Carteira, 2);
    }
    textos.TextoEspecieDoc = especieDocPadrao(titulo.EspecieDocumento);
}
