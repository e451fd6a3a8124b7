/*
 * Computes the bank-dependent pieces of a title: the nosso número digit, the barcode and the texts
 * printed on the boleto. Each public method first finds the rule class for the payee's bank
 * through rulesOf, which throws when there is none, so the callers use the reference unchecked.
 */
#include "boleto/lb/titulo.h"

#include "boleto/lb/bankregistry.h"
#include "boleto/lb/bankrules.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/fatorvencimento.h"
#include "boleto/lb/lberror.h"

using namespace Qt::StringLiterals;

namespace {

const LBBankRules& rulesOf(const TLBTitulo& titulo) {
    const QString code = titulo.Cedente.ContaBancaria.Banco.codigoCompleto();
    const LBBankRules* rules = findBankRules(code);
    if (!rules) throw LBError(u"Os boletos para o banco %1 não estão disponíveis"_s.arg(code));
    return *rules;
}

// Ten digits of whole cents, rounded as the printed amount is.
QString valorCodigoBarra(Currency valor) {
    // Rounding comes first so that the integer division drops nothing: 123,45 gives 12345 cents
    // and then "0000012345".
    const std::int64_t cents = valor.rounded(2).units() / (Currency::Scale / 100);
    if (cents > 9'999'999'999)
        throw LBError(
            u"O valor do documento (R$ %1) não cabe no código de barras: "
            "o máximo é R$ 99.999.999,99."_s.arg(valor.format(2)));
    // A negative amount keeps its sign, which the check digit refuses.
    return cents < 0 ? QString::number(cents) : QString::number(cents).rightJustified(10, u'0');
}

}  // namespace

QString TLBTitulo::DigitoNossoNumero() const { return rulesOf(*this).CalcularDigitoNossoNumero(*this); }

TRLCobCodBar TLBTitulo::CodigoBarra() const {
    const LBBankRules& rules = rulesOf(*this);
    const QString bank = Cedente.ContaBancaria.Banco.codigoCompleto();
    const QString fator = FatorVencimento(DataVencimento);
    const QString valor = valorCodigoBarra(ValorDocumento);
    const QString s = bank + u'9' + fator + valor + rules.GetCampoLivreCodigoBarra(*this);
    // The digit is computed over the code without it, then inserted as the fifth character, after
    // the bank and the 9. A result of 0 is replaced by 1.
    QString dv = Modulo11(s, 9, false);
    if (dv == u"0") dv = u"1"_s;
    TRLCobCodBar codigo;
    codigo.Codigo = s.left(4) + dv + s.mid(4);
    return codigo;
}

TLBTextosBoleto TLBTitulo::FormatarBoleto() {
    const LBBankRules& rules = rulesOf(*this);
    // These are defaults the bank's rules may overwrite; agency 1234 and payee 567 start as
    // "1234/567".
    TLBTextosBoleto textos{Cedente.ContaBancaria.CodigoAgencia + u'/' + Cedente.CodigoCedente,
                           NossoNumero + u'-' + rules.CalcularDigitoNossoNumero(*this), Carteira, QString()};
    rules.FormatarBoleto(*this, textos);
    return textos;
}
