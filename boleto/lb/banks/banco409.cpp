/*
 * Builds the free field of the bar code and the printed texts of a boleto for bank 409. Both take
 * the payee code from one helper, so the slip and the bar code agree on it. The nosso número digit
 * is worked out only for the slip; the free field does not call for it.
 */
#include "boleto/lb/banks/banco409.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

QString TLBanco409::GetNomeBanco() const { return u"UNIBANCO"_s; }

std::uint8_t TLBanco409::GetImagem() const { return 15; }

QString TLBanco409::CalcularDigitoNossoNumero(const TLBTitulo& titulo) const {
    return Modulo11(nossoNumeroField(titulo, 14), 9, false);
}

namespace {

// The payee code and its digit share one seven-character field.
QString codigoCliente(const TLBTitulo& titulo) {
    return zeroFill(titulo.Cedente.CodigoCedente + titulo.Cedente.DigitoCodigoCedente, 7);
}

}  // namespace

QString TLBanco409::GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const {
    // 1 + 7 + 2 + 15 fills the 25 positions of the free field.
    return u'5' + codigoCliente(titulo) + u"00"_s + nossoNumeroField(titulo, 15);
}

// The payee code printed as the bar code carries it, its digit apart.
void TLBanco409::FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const {
    const QString codigo = codigoCliente(titulo);
    // Code "123456" with digit "7" prints as "123456-7".
    textos.TextoAgenciaCodigo =
        titulo.Cedente.ContaBancaria.CodigoAgencia + u'/' + codigo.left(6) + u'-' + codigo.right(1);
    textos.TextoNossoNumero = nossoNumeroField(titulo, 15) + u'-' + CalcularDigitoNossoNumero(titulo);
    textos.TextoCarteira = leftFit(titulo.Carteira, 3);
    textos.TextoEspecieDoc.clear();
}
