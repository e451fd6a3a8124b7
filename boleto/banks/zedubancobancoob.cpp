/*
 * Supplies the SICOOB rules that the generic bank component calls: check digit, bar code, printed
 * fields and CNAB 400 records. The payee is validated before its data is used, either directly or
 * through the check digit calculation, which the bar code, the printed nosso número and the detail
 * record all share. Failures leave as exceptions, before a line is added to the remittance list.
 */
#include "boleto/banks/zedubancobancoob.h"

#include "boleto/banks/bancoobcedente.h"
#include "boleto/banks/bancoobcnab400.h"
#include "boleto/engine/boletoerror.h"
#include "boleto/engine/fieldformat.h"
#include "boleto/engine/zedubanco.h"
#include "boleto/engine/zeducedente.h"
#include "boleto/engine/zedutitulo.h"
#include "platform/clock/shopclock.h"

#include <QDate>
#include <algorithm>

using namespace Qt::StringLiterals;

TZEDuBancoob::TZEDuBancoob(TZEDuBanco& owner) : TZEDuBancoClass(owner) {
    Numero = 756;
    Digito = 0;
    Nome = u"SICOOB"_s;
    // The title and payee setters apply these widths: nosso número 77 becomes 0000077 and carteira
    // 01 becomes 1.
    TamanhoMaximoNossoNum = 7;
    TamanhoCarteira = 1;
    TamanhoConta = 12;
    CodigosMoraAceitos = u"012"_s;
    LayoutVersaoArquivo = 81;
    LayoutVersaoLote = 40;
}

QString TZEDuBancoob::CalcularDigitoNossoNumero(const TZEDuTitulo& titulo) {
    const TZEDuCedente& cedente = Cedente();
    // The sum below subtracts '0' from each character, so a payee code with other characters must
    // be refused first.
    ValidarCedenteBancoob(cedente);
    // Agency (4), client code (10) and nosso número (7), weighted 3, 1, 9, 7
    // from the left.
    const QString digitos = CompletarEsquerda(cedente.Agencia(), 4) + CompletarEsquerda(cedente.CodigoCedente, 10) +
                            CompletarEsquerda(titulo.NossoNumero().trimmed(), 7);
    static constexpr int pesos[] = {3, 1, 9, 7};
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i) soma += (digitos[i].unicode() - u'0') * pesos[i % 4];
    // With nosso número 78 the worked payee sums to 170, remainder 5, digit 6. Remainders 0 and 1
    // would give 11 and 10, which do not fit one digit and become 0.
    const int digito = 11 - soma % 11;
    return QString::number(digito >= 10 ? 0 : digito);
}

QString TZEDuBancoob::MontarCodigoBarras(const TZEDuTitulo& titulo) {
    // The check digit checks the payee first.
    const QString nossoNumero = CompletarEsquerda(titulo.NossoNumero() + CalcularDigitoNossoNumero(titulo), 8);
    const TZEDuCedente& cedente = Cedente();
    if (titulo.Carteira() != u"1"_s && titulo.Carteira() != u"3"_s)
        throw BoletoError(u"Carteira Inválida.\r\nUtilize \"1\" ou \"3\""_s);
    const int parcela = std::max(titulo.Parcela, 1);
    if (parcela > 999) throw BoletoError(u"Parcela fora do limite do código de barras (até 999): %1"_s.arg(parcela));
    // 1 + 4 + 2 + 7 + 8 + 3 makes 25 digits; nosso número takes 8 because its check digit is
    // included.
    const QString campoLivre = titulo.Carteira() + CompletarEsquerda(SomenteNumeros(cedente.Agencia()), 4) +
                               CompletarEsquerda(cedente.Modalidade.trimmed(), 2) +
                               CompletarEsquerda(cedente.CodigoCedente.trimmed(), 7) + nossoNumero +
                               ZerosAEsquerda(parcela, 3);
    return MontarCodigoBarrasComCampoLivre(titulo, campoLivre);
}

QString TZEDuBancoob::MontarCampoNossoNumero(const TZEDuTitulo& titulo) {
    return titulo.NossoNumero() + u'-' + CalcularDigitoNossoNumero(titulo);
}

QString TZEDuBancoob::MontarCampoCodigoCedente(const TZEDuTitulo&) {
    const TZEDuCedente& cedente = Cedente();
    ValidarCedenteBancoob(cedente);
    const QString& codigo = cedente.CodigoCedente;
    // The code's last digit is printed as its check digit, so 12345 gives 1234-5. Validation has
    // already ruled out an empty code, which chopped(1) could not take.
    return cedente.Agencia() + u'/' + codigo.chopped(1) + u'-' + codigo.right(1);
}

void TZEDuBancoob::GerarRegistroHeader400(int numeroRemessa, QStringList& linhas) {
    ValidarCedenteBancoob(Cedente());
    linhas << RegistroHeader400Bancoob(Cedente(), numeroRemessa, shopToday());
}

void TZEDuBancoob::GerarRegistroTransacao400(const TZEDuTitulo& titulo, QStringList& linhas) {
    if (titulo.Carteira().trimmed().isEmpty()) throw BoletoError(u"Carteira Inválida.\r\n"_s);
    const QString nossoNumero = titulo.NossoNumero() + CalcularDigitoNossoNumero(titulo);
    // The record's sequence number comes from the list's length, so the list must hold just this
    // file's records: after the header, the first title is number 2.
    linhas << RegistroDetalhe400Bancoob(titulo, nossoNumero, ZEDuBanco().Numero(), linhas.size() + 1);
}

void TZEDuBancoob::GerarRegistroTrailer400(QStringList& linhas) {
    linhas << RegistroTrailer400Bancoob(linhas.size() + 1);
}

void RegistrarBancoob() {
    TZEDuBanco::RegistrarBanco(TZEDuTipoCobranca::cobBancoob,
                               [](TZEDuBanco& banco) { return std::make_unique<TZEDuBancoob>(banco); });
}
