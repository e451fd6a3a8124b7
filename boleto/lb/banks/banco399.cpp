#include "boleto/lb/banks/banco399.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

QString TLBanco399::GetNomeBanco() const { return u"HSBC"_s; }

std::uint8_t TLBanco399::GetImagem() const { return 14; }

// Three characters: the digit of the number, the kind ("4" with a due date,
// "5" without) and a digit over the number, the payee code and the due date.
// The sum runs to 15 digits, so it is held in 64 bits.
QString TLBanco399::CalcularDigitoNossoNumero(const TLBTitulo& titulo) const {
    const QString numero = nossoNumeroField(titulo, 13);
    const QString primeiro = Modulo11(numero, 9, false);
    const QDate& vencimento = titulo.DataVencimento;
    const QString tipo = vencimento.isNull() ? u"5"_s : u"4"_s;
    std::int64_t soma =
        integerValue(numero + primeiro + tipo) + integerValue(zeroFill(titulo.Cedente.CodigoCedente, 7));
    if (!vencimento.isNull()) soma += integerValue(vencimento.toString(u"ddMMyy"_s));
    return primeiro + tipo + Modulo11(QString::number(soma), 9, false);
}

QString TLBanco399::GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const {
    const QDate& vencimento = titulo.DataVencimento;
    // Day of the year and the year's last digit.
    const QString data = vencimento.isNull() ? u"0000"_s
                                             : QString::number(vencimento.dayOfYear()).rightJustified(3, u'0') +
                                                   QString::number(vencimento.year() % 10);
    return zeroFill(titulo.Cedente.CodigoCedente, 7) + nossoNumeroField(titulo, 13) + data + u'2';
}

void TLBanco399::FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const {
    textos.TextoAgenciaCodigo = titulo.Cedente.CodigoCedente;
    textos.TextoNossoNumero = nossoNumeroField(titulo, 13) + CalcularDigitoNossoNumero(titulo);
    textos.TextoCarteira = u"CNR"_s;
    textos.TextoEspecieDoc.clear();
}
