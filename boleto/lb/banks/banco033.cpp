#include "boleto/lb/banks/banco033.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

namespace {

// The free field ends with the three-digit carteira; a shorter one is filled,
// a longer one refused, so the field keeps its 25 characters.
QString carteiraField(const QString& carteira) {
    const QString text = carteira.trimmed();
    if (text.size() > 3) throw LBError(u"A carteira %1 não cabe no campo de 3 dígitos do banco."_s.arg(text));
    return zeroFill(text, 3);
}

}  // namespace

QString TLBanco033::GetNomeBanco() const { return u"BANESPA"_s; }

std::uint8_t TLBanco033::GetImagem() const { return 12; }

// Only the last seven digits of the nosso número enter its check digit.
QString TLBanco033::CalcularDigitoNossoNumero(const TLBTitulo& titulo) const {
    return Modulo11(zeroFill(titulo.NossoNumero, 7), 9, false);
}

QString TLBanco033::GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const {
    return u'9' + zeroFill(titulo.Cedente.CodigoCedente, 7) + nossoNumeroField(titulo, 12) +
           CalcularDigitoNossoNumero(titulo) + u'0' + carteiraField(titulo.Carteira);
}

void TLBanco033::FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    textos.TextoAgenciaCodigo = zeroFill(conta.CodigoAgencia, 3) + u'-' + conta.DigitoAgencia + u'/' +
                                zeroFill(titulo.Cedente.CodigoCedente, 7);
    textos.TextoNossoNumero = nossoNumeroField(titulo, 12) + u'-' + CalcularDigitoNossoNumero(titulo);
    textos.TextoCarteira = leftFit(titulo.Carteira, 3);
    textos.TextoEspecieDoc.clear();
}
