/*
 * Print rules of Bradesco. The carteira and the eleven-digit nosso número go together through the
 * check digit, the free field and the printed number. Formatting a boleto may also change the
 * title itself, by replacing its default payment place.
 */
#include "boleto/lb/banks/banco237.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

QString TLBanco237::GetNomeBanco() const { return u"BRADESCO"_s; }

std::uint8_t TLBanco237::GetImagem() const { return 6; }

// Remainder of modulo 11 with weights 2 to 7: 0 gives "0", 1 gives "P".
QString TLBanco237::CalcularDigitoNossoNumero(const TLBTitulo& titulo) const {
    // The last argument asks for the bare remainder, which is mapped here: 2 gives 9 and 10 gives
    // 1. Remainders 0 and 1 need their own cases, since 11 - r would give the two-character 11 and
    // 10.
    const int r = Modulo11(zeroFill(titulo.Carteira, 2) + nossoNumeroField(titulo, 11), 7, true).toInt();
    if (r == 0) return u"0"_s;
    if (r == 1) return u"P"_s;
    return QString::number(11 - r);
}

QString TLBanco237::GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    // 4 + 2 + 11 + 7 + 1 = 25 characters.
    return zeroFill(conta.CodigoAgencia, 4) + zeroFill(titulo.Carteira, 2) + nossoNumeroField(titulo, 11) +
           zeroFill(conta.NumeroConta, 7) + u'0';
}

void TLBanco237::FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const {
    // Only the default text is replaced, so a payment place chosen for the title survives.
    if (titulo.LocalPagamento == TLBTitulo::LocalPagamentoPadrao)
        titulo.LocalPagamento = u"PAGAR PREFERENCIALMENTE EM QUALQUER AGÊNCIA BRADESCO."_s;
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    textos.TextoAgenciaCodigo = zeroFill(conta.CodigoAgencia, 4) + u'-' + conta.DigitoAgencia + u'/' +
                                zeroFill(conta.NumeroConta, 7) + u'-' + conta.DigitoConta;
    textos.TextoNossoNumero =
        zeroFill(titulo.Carteira, 2) + u'/' + nossoNumeroField(titulo, 11) + u'-' + CalcularDigitoNossoNumero(titulo);
    // Printed with three digits, though the bar code and the number above use two: carteira "9"
    // shows as "009" here and "09" there.
    textos.TextoCarteira = zeroFill(titulo.Carteira, 3);
    textos.TextoEspecieDoc = especieDocPadrao(titulo.EspecieDocumento);
}
