/*
 * Print rules of Banco Real ABN AMRO, built on the Banco Real class. The check digit is inherited,
 * and it appears both inside the free field and after the printed account number.
 */
#include "boleto/lb/banks/banco356.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

QString TLBanco356::GetNomeBanco() const { return u"Banco Real ABN AMRO"_s; }

std::uint8_t TLBanco356::GetImagem() const { return 8; }

// Unlike Banco Real, position 12 is the computed check digit, not the account digit.
QString TLBanco356::GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    // 4 + 7 + 1 + 13 = 25 characters.
    return zeroFill(conta.CodigoAgencia, 4) + zeroFill(conta.NumeroConta, 7) +
           zeroFill(CalcularDigitoNossoNumero(titulo), 1) + nossoNumeroField(titulo, 13);
}

void TLBanco356::FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    // The character after the dash is the inherited check digit, so it changes with each nosso
    // número; Banco Real prints the account's own digit there.
    textos.TextoAgenciaCodigo = zeroFill(conta.CodigoAgencia, 4) + u'/' + zeroFill(conta.NumeroConta, 7) + u'-' +
                                CalcularDigitoNossoNumero(titulo);
    // Printed without a digit and limited to 7 digits: a longer number throws here, though the
    // free field accepts up to 13.
    textos.TextoNossoNumero = nossoNumeroField(titulo, 7);
    textos.TextoCarteira = zeroFill(titulo.Carteira, 2);
    textos.TextoEspecieDoc = especieDocPadrao(titulo.EspecieDocumento);
}
