#include "boleto/banks/bancoobcnab400.h"

#include "boleto/banks/cnabregistro.h"
#include "boleto/engine/boletoerror.h"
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
    case toRemessaBaixar: return u"02"_s;
    case toRemessaConcederAbatimento: return u"04"_s;
    case toRemessaCancelarAbatimento: return u"05"_s;
    case toRemessaAlterarVencimento: return u"06"_s;
    case toRemessaProtestar: return u"09"_s;
    case toRemessaCancelarInstrucaoProtestoBaixa: return u"10"_s;
    case toRemessaDispensarJuros: return u"11"_s;
    case toRemessaAlterarNumeroControle: return u"08"_s;
    case toRemessaOutrasOcorrencias: return u"31"_s;
    case toRemessaBaixaPorPagtoDiretoCedente: return u"34"_s;
    case toRemessaAlterarDadosPagador: return u"12"_s;
    default: return u"01"_s;  // registering, and every movement the bank has no code for
    }
}

// Compared as typed: an unknown kind is written as it is.
QString codigoEspecie(const QString& especie) {
    static const std::pair<QString, QString> codigos[] = {
        {u"DM"_s, u"01"_s}, {u"NP"_s, u"02"_s}, {u"NS"_s, u"03"_s},
        {u"CS"_s, u"04"_s}, {u"ND"_s, u"11"_s}, {u"DS"_s, u"12"_s},
    };
    const QString chave = especie.trimmed();
    for (const auto& [sigla, codigo] : codigos)
        if (sigla == chave) return codigo;
    return especie;
}

QString codigoPessoa(TZEDuPessoa pessoa) {
    switch (pessoa) {
    case TZEDuPessoa::pFisica: return u"01"_s;
    case TZEDuPessoa::pJuridica: return u"02"_s;
    case TZEDuPessoa::pOutras: break;
    }
    return u"99"_s;
}

std::int64_t centavos(Currency valor) { return valor.rounded(2, Rounding::HalfEven).units() / 100; }

// The digits of the account in 8 places; leading zeros beyond them may go.
QString contaEmOitoDigitos(const QString& conta) {
    const QString digitos = SomenteNumeros(conta);
    const QString excesso = digitos.left(std::max<qsizetype>(0, digitos.size() - 8));
    if (excesso.count(u'0') != excesso.size())
        throw BoletoError(QStringLiteral("Conta fora do limite do campo de 8 dígitos: %1").arg(conta));
    return digitos.right(8);
}

QString mensagemDoTitulo(const QStringList& linhas) {
    QString texto;
    for (const QString& linha : linhas) texto += linha.trimmed();
    return texto.left(40).trimmed();
}

} // namespace

QString RegistroHeader400Bancoob(const TZEDuCedente& cedente, int numeroRemessa, const QDate& geradoEm) {
    return RegistroCnab(kLargura)
        .fixo(u"01REMESSA01")
        .textoADireita(u"COBRANÇA", 8)
        .brancos(7)
        .textoAEsquerda(SomenteNumeros(cedente.Agencia()), 4)
        .textoAEsquerda(cedente.AgenciaDigito, 1)
        .codigo(cedente.CodigoCedente.trimmed(), 9, u"Código do cedente"_s)
        .brancos(6)
        .textoAEsquerda(cedente.Nome, 30)
        .textoADireita(u"756BANCOOBCED", 18)
        .data(geradoEm)
        .numero(numeroRemessa, 7, u"Número da remessa"_s)
        .brancos(287)
        .fixo(u"000001")
        .concluir();
}

QString RegistroDetalhe400Bancoob(const TZEDuTitulo& titulo, const QString& nossoNumeroComDigito, int numeroBanco,
                                  std::int64_t sequencia) {
    const TZEDuCedente& cedente = titulo.ZEDuBoleto().Cedente();
    const TZEDuSacado& sacado = titulo.Sacado;
    const QString agencia = SomenteNumeros(cedente.Agencia());
    return RegistroCnab(kLargura)
        .fixo(u"1")
        .fixo(cedente.TipoInscricao == TZEDuPessoaCedente::pFisica ? u"01" : u"02")
        .textoAEsquerda(SomenteNumeros(cedente.CNPJCPF()), 14)
        .codigo(agencia, 4, u"Agência"_s)
        .codigo(cedente.AgenciaDigito, 1, u"Dígito da agência"_s)
        .codigo(contaEmOitoDigitos(cedente.Conta()), 8, u"Conta"_s)
        .textoAEsquerda(cedente.ContaDigito, 1)
        .fixo(u"000000")
        .textoADireita(titulo.SeuNumero.trimmed(), 25)
        .codigo(nossoNumeroComDigito, 12, u"Nosso número"_s)
        .numero(std::max(titulo.Parcela, 1), 2, u"Parcela"_s)
        .fixo(u"00")
        .brancos(7)
        .zeros(16)
        .brancos(4)
        .fixo(cedente.ResponEmissao == TZEDuResponEmissao::tbCliEmite ? u"2" : u"1")
        .codigo(cedente.Modalidade.trimmed(), 2, u"Modalidade"_s)
        .fixo(codigoComando(titulo.Ocorrencia.Tipo))
        .textoADireita(titulo.NumeroDocumento.trimmed(), 10)
        .data(titulo.Vencimento())
        .numero(centavos(titulo.ValorDocumento()), 13, u"Valor do documento"_s, titulo.ValorDocumento().format(2))
        .numero(numeroBanco, 3, u"Número do banco"_s)
        .codigo(agencia, 4, u"Agência"_s)
        .textoAEsquerda(cedente.AgenciaDigito, 1)
        .textoADireita(codigoEspecie(titulo.EspecieDoc), 2)
        .fixo(titulo.Aceite == TZEDuAceite::atSim ? u"1" : u"0")
        .data(titulo.DataDocumento)
        .codigo(titulo.Instrucao1.trimmed(), 2, u"Instrução 1"_s)
        .codigo(titulo.Instrucao2.trimmed(), 2, u"Instrução 2"_s)
        // Four decimals: the value's own units.
        .numero(titulo.ValorMoraJuros.units(), 6, u"Juros de mora"_s, titulo.ValorMoraJuros.format(4))
        .numero(titulo.PercentualMulta.units(), 6, u"Percentual de multa"_s, titulo.PercentualMulta.format(4))
        .fixo(titulo.EnvioPeloBanco() ? u"1" : u"2")
        .data(titulo.DataDesconto)
        .numero(centavos(titulo.ValorDesconto), 13, u"Valor do desconto"_s, titulo.ValorDesconto.format(2))
        .fixo(u"9")
        .zeros(25)
        .fixo(codigoPessoa(sacado.Pessoa))
        .codigo(SomenteNumeros(sacado.CNPJCPF), 14, u"CPF/CNPJ do sacado"_s)
        .textoADireita(sacado.NomeSacado, 40)
        .textoADireita(sacado.Logradouro + u' ' + sacado.Numero, 37)
        .textoADireita(sacado.Bairro, 15)
        // Digits only: a CEP stored with its dash would lose its last digit.
        .textoADireita(SomenteNumeros(sacado.CEP), 8)
        .textoADireita(sacado.Cidade, 15)
        .textoADireita(sacado.UF, 2)
        .textoADireita(mensagemDoTitulo(titulo.Mensagem), 40)
        .numero(titulo.DiasDeProtesto, 2, u"Dias de protesto"_s)
        .brancos(1)
        .numero(sequencia, 6, u"Sequência do registro"_s)
        .concluir();
}

QString RegistroTrailer400Bancoob(std::int64_t sequencia) {
    return RegistroCnab(kLargura).fixo(u"9").brancos(393).numero(sequencia, 6, u"Sequência do registro"_s).concluir();
}
