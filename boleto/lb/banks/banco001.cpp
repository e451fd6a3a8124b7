/*
 * Print rules of Banco do Brasil, where the length of the convênio and the carteira decide how the
 * nosso número is coded. The free field picks its form from those two, while the printed text
 * follows the title's LayoutNN unless the convênio has seven digits. Numbers that do not fit their
 * field throw from the field helpers, so a boleto is refused rather than printed with a cut
 * number.
 */
#include "boleto/lb/banks/banco001.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/titulo.h"

using namespace Qt::StringLiterals;

namespace {

// Expects the carteira already fitted to two characters. For these three the convênio becomes part
// of the bar code's nosso número.
bool isCarteiraConvenio(const QString& carteira) { return carteira == u"16" || carteira == u"17" || carteira == u"18"; }

}  // namespace

QString TLBanco001::GetNomeBanco() const { return u"BANCO DO BRASIL"_s; }

std::uint8_t TLBanco001::GetImagem() const { return 0; }

// Only under lnC7_N10 does the convênio enter the sum, followed by ten digits; the other layouts
// use the number filled to eleven.
QString TLBanco001::CalcularDigitoNossoNumero(const TLBTitulo& titulo) const {
    if (titulo.LayoutNN == lnC7_N10)
        return Modulo11(titulo.Cedente.ContaBancaria.Convenio + nossoNumeroField(titulo, 10), 9, false);
    return Modulo11(nossoNumeroField(titulo, 11), 9, false);
}

QString TLBanco001::GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    const QString carteira = leftFit(titulo.Carteira, 2);
    // Measured on the convênio as entered, before any filling, because its length chooses the
    // form.
    const qsizetype convenioLength = conta.Convenio.size();
    // A seven-digit convênio carries the 17-digit nosso número whatever the
    // carteira, so every free field keeps its 25 characters.
    if (convenioLength == 7)
        return u"000000"_s + convenioField(conta.Convenio, 7) + nossoNumeroField(titulo, 10) + carteira;
    // Each branch that returns a value yields eleven characters: 11, 4 + 7 or 6 + 5. Convênio
    // "1234" with carteira "17" and number "56" gives "12340000056".
    QString nossoNumero;
    if (!isCarteiraConvenio(carteira)) nossoNumero = nossoNumeroField(titulo, 11);
    else if (convenioLength <= 4) nossoNumero = convenioField(conta.Convenio, 4) + nossoNumeroField(titulo, 7);
    else if (convenioLength <= 6) nossoNumero = convenioField(conta.Convenio, 6) + nossoNumeroField(titulo, 5);
    else nossoNumero = convenioField(conta.Convenio, 7);  // refuses the longer convênio
    // 11 + 4 + 8 + 2 = 25 characters, the same total as the seven-digit form above with 6 + 7 + 10
    // + 2.
    return nossoNumero + zeroFill(conta.CodigoAgencia, 4) + zeroFill(titulo.Cedente.CodigoCedente, 8) + carteira;
}

void TLBanco001::FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    const QString agencia = zeroFill(conta.CodigoAgencia, 4);
    const QString codigo = zeroFill(titulo.Cedente.CodigoCedente, 11);
    // The agency digit chooses the punctuation. Agency 1234 with digit 5, code 678 and code digit
    // 9 prints "1234-5/00000000678-9"; with a blank agency digit it prints "1234.00000000678.9".
    if (!conta.DigitoAgencia.trimmed().isEmpty())
        textos.TextoAgenciaCodigo =
            agencia + u'-' + conta.DigitoAgencia + u'/' + codigo + u'-' + titulo.Cedente.DigitoCodigoCedente;
    else textos.TextoAgenciaCodigo = agencia + u'.' + codigo + u'.' + titulo.Cedente.DigitoCodigoCedente;

    // A seven-digit convênio's nosso número is coded as the convênio and ten
    // digits whatever the layout asked: so it is printed.
    switch (conta.Convenio.size() == 7 ? lnC7_N10 : titulo.LayoutNN) {
    case lnN11:
        textos.TextoNossoNumero = nossoNumeroField(titulo, 11) + u'.' + CalcularDigitoNossoNumero(titulo);
        break;
    case lnN17:
        textos.TextoNossoNumero = nossoNumeroField(titulo, 17) + u'.' + CalcularDigitoNossoNumero(titulo);
        break;
    // The full 17 digits are printed without a check digit.
    case lnC7_N10:
        textos.TextoNossoNumero = convenioField(conta.Convenio, 7) + nossoNumeroField(titulo, 10);
        break;
    case lnC4_N7:
        textos.TextoNossoNumero =
            convenioField(conta.Convenio, 4) + nossoNumeroField(titulo, 7) + u'.' + CalcularDigitoNossoNumero(titulo);
        break;
    case lnC6_N5:
        // This form ends in a fixed "X"; no digit is calculated for it.
        textos.TextoNossoNumero = convenioField(conta.Convenio, 6) + nossoNumeroField(titulo, 5) + u".X"_s;
        break;
    case lnN16:
        break;  // the engine's preset stays
    }
    textos.TextoCarteira = leftFit(titulo.Carteira, 2);
    textos.TextoEspecieDoc = especieDocPadrao(titulo.EspecieDocumento);
}
