/*
 * Works out the nosso número digit, the free field of the bar code and the printed texts for bank
 * 748. The two-digit year enters all three, so they agree only while the title's dates stay the
 * same. The free field takes in the nosso número digit and is then closed by a second digit of its
 * own.
 */
#include "boleto/lb/banks/banco748.h"

#include "boleto/lb/bankfields.h"
#include "boleto/lb/checkdigits.h"
#include "boleto/lb/titulo.h"
#include "platform/clock/shopclock.h"

using namespace Qt::StringLiterals;

namespace {

// The year in the nosso número is the title's processing year, so a reprint
// in a later year gives the same number and bar code.
QString ano(const TLBTitulo& titulo) {
    // A title with no processing date takes today's year, so its digit and bar code change when
    // the year does.
    const QDate processamento = titulo.DataProcessamento.isNull() ? shopToday() : titulo.DataProcessamento;
    return processamento.toString(u"yy"_s);
}

}  // namespace

QString TLBanco748::GetNomeBanco() const { return u"BANSICREDI"_s; }

std::uint8_t TLBanco748::GetImagem() const { return 19; }

QString TLBanco748::CalcularDigitoNossoNumero(const TLBTitulo& titulo) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    return Modulo11(zeroFill(conta.CodigoAgencia, 4) + zeroFill(conta.DigitoAgencia, 2) +
                        zeroFill(conta.NumeroConta, 5) + ano(titulo) + u'2' + nossoNumeroField(titulo, 5),
                    9, false);
}

QString TLBanco748::GetCampoLivreCodigoBarra(const TLBTitulo& titulo) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    const QString campo = u"31"_s + ano(titulo) + u'2' + nossoNumeroField(titulo, 5) +
                          CalcularDigitoNossoNumero(titulo) + zeroFill(conta.CodigoAgencia, 4) +
                          zeroFill(conta.DigitoAgencia, 2) + zeroFill(conta.NumeroConta, 5) + u"10"_s;
    // The 24 characters before it (2 + 2 + 1 + 5 + 1 + 4 + 2 + 5 + 2) are all covered by this
    // digit, which makes 25.
    return campo + Modulo11(campo, 9, false);
}

void TLBanco748::FormatarBoleto(TLBTitulo& titulo, TLBTextosBoleto& textos) const {
    const TRLContaBancaria& conta = titulo.Cedente.ContaBancaria;
    textos.TextoAgenciaCodigo = zeroFill(conta.CodigoAgencia, 4) + u'.' + zeroFill(conta.DigitoAgencia, 2) + u'/' +
                                zeroFill(titulo.Cedente.CodigoCedente, 5);
    textos.TextoNossoNumero =
        ano(titulo) + u"/2"_s + nossoNumeroField(titulo, 5) + u'-' + CalcularDigitoNossoNumero(titulo);
    textos.TextoCarteira = blankFill(titulo.Carteira, 3);
    textos.TextoEspecieDoc = especieDocSicredi(titulo.EspecieDocumento);
}
