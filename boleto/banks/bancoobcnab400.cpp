/*
 * Builds the header, title and trailer lines by appending fields from left to right to a
 * FixedWidthRecord of 400 and upper-casing the result. Order alone gives each field its position,
 * so one that is added, dropped or resized moves what follows it. The small functions at the top
 * turn enum values, money and the account into the bank's codes and digits; the field functions of
 * camposcnab then pad them or throw a BoletoError. No state is kept between lines: the header is
 * numbered 000001 and the caller supplies the number of the others.
 */
#include "boleto/banks/bancoobcnab400.h"

#include "boleto/banks/camposcnab.h"
#include "boleto/engine/boletoerror.h"
#include "boleto/engine/cnabcampos.h"
#include "boleto/engine/fieldformat.h"
#include "boleto/engine/zeduboleto.h"
#include "boleto/engine/zeducedente.h"
#include "boleto/engine/zedutitulo.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLargura = 400;

QString codigoComando(TZEDuTipoOcorrencia tipo) {
    using enum TZEDuTipoOcorrencia;
    switch (tipo) {
    case toRemessaBaixar:
        return u"02"_s;
    case toRemessaConcederAbatimento:
        return u"04"_s;
    case toRemessaCancelarAbatimento:
        return u"05"_s;
    case toRemessaAlterarVencimento:
        return u"06"_s;
    case toRemessaProtestar:
        return u"09"_s;
    case toRemessaCancelarInstrucaoProtestoBaixa:
        return u"10"_s;
    case toRemessaDispensarJuros:
        return u"11"_s;
    case toRemessaAlterarNumeroControle:
        return u"08"_s;
    case toRemessaOutrasOcorrencias:
        return u"31"_s;
    case toRemessaBaixaPorPagtoDiretoCedente:
        return u"34"_s;
    case toRemessaAlterarDadosPagador:
        return u"12"_s;
    // A movement added to the enum goes out as a registration until it gets a case here.
    default:
        return u"01"_s;  // registering, and every movement the bank has no code for
    }
}

// Compared as typed: an unknown kind is written as it is.
QString codigoEspecie(const QString& especie) {
    static const std::pair<QString, QString> codigos[] = {
        {u"DM"_s, u"01"_s}, {u"NP"_s, u"02"_s}, {u"NS"_s, u"03"_s},
        {u"CS"_s, u"04"_s}, {u"ND"_s, u"11"_s}, {u"DS"_s, u"12"_s},
    };
    // Blanks around the kind are ignored but its case counts: " DM " gives "01", while "dm" finds
    // no entry and goes out as "DM" once the record is upper-cased.
    const QString chave = especie.trimmed();
    for (const auto& [sigla, codigo] : codigos)
        if (sigla == chave) return codigo;
    // The record gives this two characters, so "DMI" is written as "DM".
    return especie;
}

QString codigoPessoa(TZEDuPessoa pessoa) {
    switch (pessoa) {
    case TZEDuPessoa::pFisica:
        return u"01"_s;
    case TZEDuPessoa::pJuridica:
        return u"02"_s;
    case TZEDuPessoa::pOutras:
        // Leaves the switch to share the "99" that a value outside the enum would also get.
        break;
    }
    return u"99"_s;
}

// Currency counts ten-thousandths, so after rounding to two decimals the units are a multiple of
// 100 and the division is exact: 150,70 is 1507000 units and gives 15070. A tie goes to the even
// cent, so 1,0050 gives 100 and 1,0150 gives 102.
std::int64_t centavos(Currency valor) { return valor.rounded(2, Rounding::HalfEven).units() / 100; }

// The digits of the account in 8 places; leading zeros beyond them may go.
QString contaEmOitoDigitos(const QString& conta) {
    const QString digitos = SomenteNumeros(conta);
    // `left` returns the whole text for a negative length, so without the `max` a short account
    // such as "1234" would count as excess and be refused.
    const QString excesso = digitos.left(std::max<qsizetype>(0, digitos.size() - 8));
    // "000000123456" has "0000" in excess and becomes "00123456"; "000123456789" has "0001" and is
    // refused, since dropping the 1 would name another account.
    if (excesso.count(u'0') != excesso.size())
        throw BoletoError(u"Conta fora do limite do campo de 8 dígitos: %1"_s.arg(conta));
    // Fewer than 8 digits come back as they are, and the caller fills the field with zeros.
    return digitos.right(8);
}

QString mensagemDoTitulo(const QStringList& linhas) {
    QString texto;
    // The lines are joined with nothing between them: "PAGAR ATE O VENCIMENTO" and "NAO RECEBER
    // APOS 30 DIAS" make 46 characters, cut to "PAGAR ATE O VENCIMENTONAO RECEBER APOS 3".
    for (const QString& linha : linhas) texto += linha.trimmed();
    return texto.left(40).trimmed();
}

}  // namespace

// The fields add up as 46 characters before the name, 30 for the name, 31 through the remittance
// number and 293 to the end. The client code has 9 places here, so one of 7 digits gets two zeros
// in front.
QString RegistroHeader400Bancoob(const TZEDuCedente& cedente, int numeroRemessa, const QDate& geradoEm) {
    return asciiUpper(FixedWidthRecord(kLargura)
                          .append(u"01REMESSA01")
                          .text(u"COBRANÇA", 8)
                          .blanks(7)
                          .append(CodigoNoCampo(SomenteNumeros(cedente.Agencia()), 4, u"Agência"_s))
                          .rightText(TextoDeCampo(cedente.AgenciaDigito), 1)
                          .append(CodigoNoCampo(cedente.CodigoCedente.trimmed(), 9, u"Código do cedente"_s))
                          .blanks(6)
                          .rightText(TextoDeCampo(cedente.Nome), 30)
                          .text(u"756BANCOOBCED", 18)
                          .append(DataNoCampo(geradoEm))
                          .append(DigitosNoCampo(numeroRemessa, 7, u"Número da remessa"_s))
                          .blanks(287)
                          .append(u"000001")
                          .finished());
}

QString RegistroDetalhe400Bancoob(const TZEDuTitulo& titulo, const QString& nossoNumeroComDigito, int numeroBanco,
                                  std::int64_t sequencia) {
    // The payee is read through the title's boleto, so a change to it shows in the lines of that
    // boleto's other titles too.
    const TZEDuCedente& cedente = titulo.ZEDuBoleto().Cedente();
    const TZEDuSacado& sacado = titulo.Sacado;
    // Written twice, at 18-21 and 143-146. The agency digit also appears twice but is filled
    // differently: an empty one gives "0" at 22 and a blank at 147.
    const QString agencia = SomenteNumeros(cedente.Agencia());
    // An instalment below 1 goes out as "01". Interest and fine are written in Currency units, so
    // 99,9999 is the most that fits, while the document value and the discount are written in
    // cents. The formatted amounts passed along serve the error text alone, which would otherwise
    // quote bare units or cents.
    return asciiUpper(FixedWidthRecord(kLargura)
                          .append(u"1")
                          .append(cedente.TipoInscricao == TZEDuPessoaCedente::pFisica ? u"01" : u"02")
                          .append(CodigoNoCampo(SomenteNumeros(cedente.CNPJCPF()), 14, u"CPF/CNPJ do cedente"_s))
                          .append(CodigoNoCampo(agencia, 4, u"Agência"_s))
                          .append(CodigoNoCampo(cedente.AgenciaDigito, 1, u"Dígito da agência"_s))
                          .append(CodigoNoCampo(contaEmOitoDigitos(cedente.Conta()), 8, u"Conta"_s))
                          .rightText(TextoDeCampo(cedente.ContaDigito), 1)
                          .append(u"000000")
                          .text(TextoDeCampo(titulo.SeuNumero.trimmed()), 25)
                          .append(CodigoNoCampo(nossoNumeroComDigito, 12, u"Nosso número"_s))
                          .append(DigitosNoCampo(std::max(titulo.Parcela, 1), 2, u"Parcela"_s))
                          .append(u"00")
                          .blanks(7)
                          .zeros(16)
                          .blanks(4)
                          .append(cedente.ResponEmissao == TZEDuResponEmissao::tbCliEmite ? u"2" : u"1")
                          .append(CodigoNoCampo(cedente.Modalidade.trimmed(), 2, u"Modalidade"_s))
                          .append(codigoComando(titulo.Ocorrencia.Tipo))
                          .text(TextoDeCampo(titulo.NumeroDocumento.trimmed()), 10)
                          .append(DataNoCampo(titulo.Vencimento()))
                          .append(DigitosNoCampo(centavos(titulo.ValorDocumento()), 13, u"Valor do documento"_s,
                                                 titulo.ValorDocumento().format(2)))
                          .append(DigitosNoCampo(numeroBanco, 3, u"Número do banco"_s))
                          .append(CodigoNoCampo(agencia, 4, u"Agência"_s))
                          .rightText(TextoDeCampo(cedente.AgenciaDigito), 1)
                          .text(TextoDeCampo(codigoEspecie(titulo.EspecieDoc)), 2)
                          .append(titulo.Aceite == TZEDuAceite::atSim ? u"1" : u"0")
                          .append(DataNoCampo(titulo.DataDocumento))
                          .append(CodigoNoCampo(titulo.Instrucao1.trimmed(), 2, u"Instrução 1"_s))
                          .append(CodigoNoCampo(titulo.Instrucao2.trimmed(), 2, u"Instrução 2"_s))
                          // Four decimals: the value's own units.
                          .append(DigitosNoCampo(titulo.ValorMoraJuros.units(), 6, u"Juros de mora"_s,
                                                 titulo.ValorMoraJuros.format(4)))
                          .append(DigitosNoCampo(titulo.PercentualMulta.units(), 6, u"Percentual de multa"_s,
                                                 titulo.PercentualMulta.format(4)))
                          .append(titulo.EnvioPeloBanco() ? u"1" : u"2")
                          .append(DataNoCampo(titulo.DataDesconto))
                          .append(DigitosNoCampo(centavos(titulo.ValorDesconto), 13, u"Valor do desconto"_s,
                                                 titulo.ValorDesconto.format(2)))
                          .append(u"9")
                          .zeros(25)
                          .append(codigoPessoa(sacado.Pessoa))
                          .append(CodigoNoCampo(SomenteNumeros(sacado.CNPJCPF), 14, u"CPF/CNPJ do sacado"_s))
                          .text(TextoDeCampo(sacado.NomeSacado), 40)
                          .text(TextoDeCampo(sacado.Logradouro + u' ' + sacado.Numero), 37)
                          .text(TextoDeCampo(sacado.Bairro), 15)
                          .append(cepDoSacado(sacado))
                          .text(TextoDeCampo(sacado.Cidade), 15)
                          .text(TextoDeCampo(sacado.UF), 2)
                          .text(TextoDeCampo(mensagemDoTitulo(titulo.Mensagem)), 40)
                          .append(DigitosNoCampo(titulo.DiasDeProtesto, 2, u"Dias de protesto"_s))
                          .blanks(1)
                          .append(DigitosNoCampo(sequencia, 6, u"Sequência do registro"_s))
                          .finished());
}

QString RegistroTrailer400Bancoob(std::int64_t sequencia) {
    // 1 + 393 + 6 makes the 400 characters. `sequencia` counts the trailer itself, so a file of
    // ten titles ends with 000012, and a number above 999999 is refused.
    return asciiUpper(FixedWidthRecord(kLargura)
                          .append(u"9")
                          .blanks(393)
                          .append(DigitosNoCampo(sequencia, 6, u"Sequência do registro"_s))
                          .finished());
}
