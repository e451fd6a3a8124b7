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

// The payee code and its digit share one seven-character field.
QString TLBanco409::GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const {
    return u'5' + zeroFill(titulo.Cedente.CodigoCedente + titulo.Cedente.DigitoCodigoCedente, 7) + u"00"_s +
           nossoNumeroField(titulo, 15);
}

void TLBanco409::FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const {
    textos.TextoAgenciaCodigo = titulo.Cedente.ContaBancaria.CodigoAgencia + u'/' + titulo.Cedente.CodigoCedente;
    textos.TextoNossoNumero = nossoNumeroField(titulo, 15) + u'-' + CalcularDigitoNossoNumero(titulo);
    textos.TextoCarteira = leftFit(titulo.Carteira, 3);
    textos.TextoEspecieDoc.clear();
}
