/*
 * Works out the nosso número digit, the free field of the bar code and the printed texts for bank
 * 756. The digit has its own weight cycle and is summed here instead of through Modulo11. The free
 * field and the slip carry the number as an eight-position field and do not call the digit method.
 */
#include "boleto/lb/banks/banco756.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/formatarcampo.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

QString TLBanco756::GetNomeBanco() const { return u"BANCOOB"_s; }

std::uint8_t TLBanco756::GetImagem() const { return 18; }

// Weights 3, 7, 9, 1 repeating from the rightmost digit; only the last seven
// digits of the nosso número count.
QString TLBanco756::CalcularDigitoNossoNumero(const TLBTitulo& titulo) const {
    static constexpr int weights[4] = {3, 7, 9, 1};
    const QString digits = zeroFill(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) +
                           zeroFill(titulo.Cedente.CodigoCedente, 9) + zeroFill(titulo.Cedente.DigitoCodigoCedente, 1) +
                           zeroFill(titulo.NossoNumero, 7);
    int sum = 0;
    for (qsizetype i = digits.size() - 1, k = 0; i >= 0; --i, ++k) {
        const QChar c = digits[i];
        // A letter or sign in any of the codes stops the title here, since it would otherwise add
        // a meaningless value to the sum.
        if (c < u'0' || c > u'9') throw LBError::notAnInteger(QString(c));
        sum += (c.unicode() - u'0') * weights[k % 4];
    }
    // Digits ending in "12" after zeros give 2*3 + 1*7 = 13, remainder 2, digit 9. Remainders 0
    // and 1 would give 11 and 10, which are not single digits, so both become 0.
    const int r = sum % 11;
    return QString::number(r <= 1 ? 0 : 11 - r);
}

QString TLBanco756::GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const {
    // Going through a number drops leading zeros: "01" becomes "1" and fits the single position.
    const QString modalidade = QString::number(integerValue(titulo.Carteira));
    return FormatarCampo(modalidade, 1, true, u' ') + zeroFill(titulo.Cedente.ContaBancaria.CodigoAgencia, 4) +
           u"01"_s + zeroFill(titulo.Cedente.CodigoCedente, 7) + nossoNumeroField(titulo, 8) + u"001"_s;
}

void TLBanco756::FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    textos.TextoAgenciaCodigo = zeroFill(conta.CodigoAgencia, 4) + u'-' + zeroFill(conta.DigitoAgencia, 2) + u" / "_s +
                                zeroFill(titulo.Cedente.CodigoCedente, 7);
    textos.TextoNossoNumero = nossoNumeroField(titulo, 8);
    textos.TextoCarteira = titulo.Carteira;
    textos.TextoEspecieDoc = especieDocPadrao(titulo.EspecieDocumento);
}
