/*
 * Print rules of Itaú, which TLBanco000 also inherits for the generic layout. Small helpers fit
 * the agency, account and carteira once, so the check digits, the free field and the printed texts
 * work from the same digits. Two separate modulo 10 digits are used: one for the nosso número and
 * one for the account.
 */
#include "boleto/lb/banks/banco341.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

namespace {

QString agencia(const TLBTitulo& titulo) { return zeroFill(titulo.Cedente.ContaBancaria.CodigoAgencia, 4); }
// Keeps the last five digits: account "1234567" is used as "34567", in the check digits as well.
QString conta(const TLBTitulo& titulo) { return zeroFill(titulo.Cedente.ContaBancaria.NumeroConta, 5); }
QString carteira(const TLBTitulo& titulo) { return zeroFill(titulo.Carteira, 3); }
// The account's check digit (DAC), which the bar code carries after it.
QString dacConta(const TLBTitulo& titulo) { return Modulo10(agencia(titulo) + conta(titulo)); }

}  // namespace

QString TLBanco341::GetNomeBanco() const { return u"Banco Itaú S.A."_s; }

std::uint8_t TLBanco341::GetImagem() const { return 10; }

QString TLBanco341::CalcularDigitoNossoNumero(const TLBTitulo& titulo) const {
    // Covers 4 + 5 + 3 + 8 = 20 digits, so the same number gets another digit under a different
    // account or carteira.
    return Modulo10(agencia(titulo) + conta(titulo) + carteira(titulo) + nossoNumeroField(titulo, 8));
}

QString TLBanco341::GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const {
    // 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25 characters; the closing zeros complete the width.
    return carteira(titulo) + nossoNumeroField(titulo, 8) + CalcularDigitoNossoNumero(titulo) + agencia(titulo) +
           conta(titulo) + dacConta(titulo) + u"000"_s;
}

// The payee's code printed is the account the bar code carries, with its DAC.
void TLBanco341::FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const {
    textos.TextoAgenciaCodigo = agencia(titulo) + u'/' + conta(titulo) + u'-' + dacConta(titulo);
    textos.TextoNossoNumero =
        carteira(titulo) + u'/' + nossoNumeroField(titulo, 8) + u'-' + CalcularDigitoNossoNumero(titulo);
    // Three digits, matching the prefix of the printed number and the start of the free field.
    textos.TextoCarteira = carteira(titulo);
    textos.TextoEspecieDoc = especieDocPadrao(titulo.EspecieDocumento);
}
