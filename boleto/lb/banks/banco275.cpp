/*
 * Print rules of Banco Real. One check digit, taken over the nosso número, agency and account, is
 * printed after the number, while the free field carries the account's own digit instead. Filling
 * each piece to a fixed width keeps both the sum and the bar code aligned.
 */
#include "boleto/lb/banks/banco275.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

QString TLBanco275::GetNomeBanco() const { return u"Banco Real S.A."_s; }

std::uint8_t TLBanco275::GetImagem() const { return 8; }

QString TLBanco275::CalcularDigitoNossoNumero(const TLBTitulo& titulo) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    // The sum runs over 15 + 4 + 7 = 26 digits; changing a width moves the weights.
    return Modulo10(nossoNumeroField(titulo, 15) + zeroFill(conta.CodigoAgencia, 4) + zeroFill(conta.NumeroConta, 7));
}

QString TLBanco275::GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    // 4 + 7 + 1 + 13 = 25 characters. Filling the account digit to one character puts "0" where it
    // is empty, so the rest does not shift. The number gets 13 digits here, against 15 in the
    // check digit and the printed text.
    return zeroFill(conta.CodigoAgencia, 4) + zeroFill(conta.NumeroConta, 7) + zeroFill(conta.DigitoConta, 1) +
           nossoNumeroField(titulo, 13);
}

void TLBanco275::FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    textos.TextoAgenciaCodigo =
        zeroFill(conta.CodigoAgencia, 4) + u'/' + zeroFill(conta.NumeroConta, 7) + u'-' + conta.DigitoConta;
    textos.TextoNossoNumero = nossoNumeroField(titulo, 15) + u'-' + CalcularDigitoNossoNumero(titulo);
    // Keeps just the last character of the carteira, or "0" when it is empty.
    textos.TextoCarteira = zeroFill(titulo.Carteira, 1);
    textos.TextoEspecieDoc.clear();
}
