/*
 * Reads stored 400-column return files through four banks' LerRetorno and checks the header
 * values, the number of titles and the fields of each title. The same steps apply to each bank:
 * load the golden lines, read them into a fresh TLBRemessa, assert the title count, then compare
 * field by field. The expectations differ by bank in how occurrences and motives are described,
 * how blank or impossible dates are treated and which century a two-digit year gets. One test
 * edits a motive in a copy of the lines before reading.
 */
#include "boleto/lb/banks/banco000.h"
#include "boleto/lb/banks/banco001.h"
#include "boleto/lb/banks/banco104.h"
#include "boleto/lb/banks/banco237.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/tests/returnfixture.h"
#include "boleto/lb/tests/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The golden files hold a header, detail records and a trailer of 400
// characters; each field below sits at the position the bank's layout gives it.

namespace {

// Expects a well-formed amount such as "1.234,56"; the parse result is used without a check.
Currency money(const char16_t* text) { return *Currency::parse(text); }

// A settlement with its fields filled is followed by an entry with sparse ones, which shows that
// values do not leak from one title to the next.
TEST(RetornoCnab400, GenericLayout) {
    TLBRemessa remessa;
    ASSERT_TRUE(TLBanco000().LerRetorno(remessa, goldenReturn(u"retorno000.ret"_s)));
    EXPECT_EQ(remessa.LayoutArquivo, laCNAB400);
    EXPECT_EQ(remessa.DataArquivo, QDate(2026, 1, 15));
    EXPECT_EQ(remessa.NumeroArquivo, 42);
    ASSERT_EQ(remessa.Titulos.size(), 2);  // the "7" line is no detail of this layout

    const TLBTitulo& liquidado = remessa.Titulos[0];
    EXPECT_EQ(liquidado.Cedente.Nome, u"EMPRESA MODELO LTDA");
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.Banco.Codigo(), u"");  // bank "000"
    EXPECT_EQ(liquidado.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(liquidado.Cedente.NumeroCPFCGC, u"12345678000199");
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.CodigoAgencia, u"0123");
    EXPECT_EQ(liquidado.Cedente.CodigoCedente, u"45678");
    EXPECT_EQ(liquidado.Cedente.DigitoCodigoCedente, u"9");
    // Trimmed by the test, so trailing blanks of the column are not pinned here. NossoNumero below
    // is compared exactly.
    EXPECT_EQ(liquidado.SeuNumero.trimmed(), u"SEU0001");
    EXPECT_EQ(liquidado.NossoNumero, u"12345678");
    EXPECT_EQ(liquidado.Carteira, u"1");
    EXPECT_EQ(liquidado.OcorrenciaOriginal, u"06");
    EXPECT_EQ(liquidado.DescricaoOcorrenciaOriginal, u"06-LIQUIDAÇÃO NORMAL");
    EXPECT_EQ(liquidado.TipoOcorrencia, toRetornoLiquidado);
    // The motive field is kept as received, eight characters with its trailing blanks, while the
    // description below holds text without a code.
    EXPECT_EQ(liquidado.MotivoRejeicaoComando, u"0304    ");
    EXPECT_EQ(liquidado.DescricaoMotivoRejeicaoComando, u"ESTADO - SIGLA DO ESTADO INVÁLIDA");
    // Occurrence, due and credit dates are three consecutive days, so exchanging any two of them
    // would fail.
    EXPECT_EQ(liquidado.DataOcorrencia, QDate(2026, 1, 14));
    EXPECT_EQ(liquidado.DataVencimento, QDate(2026, 1, 15));
    EXPECT_EQ(liquidado.DataCredito, QDate(2026, 1, 16));
    EXPECT_EQ(liquidado.ValorDocumento, money(u"1.234,56"));
    EXPECT_EQ(liquidado.ValorDespesaCobranca, money(u"2,50"));
    EXPECT_EQ(liquidado.ValorDesconto, money(u"1,00"));
    EXPECT_EQ(liquidado.ValorMoraJuros, money(u"0,50"));
    EXPECT_EQ(liquidado.EspecieDocumento, edDuplicataMercantil);
    EXPECT_EQ(liquidado.Sacado.TipoInscricao, tiOutro);
    EXPECT_EQ(liquidado.Sacado.Nome.trimmed(), u"FULANO DE TAL");

    const TLBTitulo& entrada = remessa.Titulos[1];
    EXPECT_EQ(entrada.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(entrada.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(entrada.DescricaoOcorrenciaOriginal, u"02-ENTRADA CONFIRMADA");
    EXPECT_EQ(entrada.DescricaoMotivoRejeicaoComando, u"");  // nothing carried over
    // 010195 is 1995 by the pivot; without a credit date it is the same day in 2095.
    EXPECT_EQ(entrada.DataOcorrencia, QDate(1995, 1, 1));
    EXPECT_EQ(entrada.DataCredito, QDate(2095, 1, 1));
    // A missing due date stays empty, unlike the credit date, which falls back to the occurrence
    // day.
    EXPECT_TRUE(entrada.DataVencimento.isNull());
    EXPECT_EQ(entrada.EspecieDocumento, edOutros);
    EXPECT_EQ(entrada.ValorDocumento, money(u"50,00"));
}

// Here the agency and the account come apart into number and check digit, and the convênio is read
// as well.
TEST(RetornoCnab400, BancoDoBrasil) {
    TLBRemessa remessa;
    ASSERT_TRUE(TLBanco001().LerRetorno(remessa, goldenReturn(u"retorno001.ret"_s)));
    EXPECT_EQ(remessa.DataArquivo, QDate(2026, 1, 15));
    EXPECT_EQ(remessa.NumeroArquivo, 123);
    ASSERT_EQ(remessa.Titulos.size(), 2);  // the "1" line is no detail of this bank

    const TLBTitulo& recusado = remessa.Titulos[0];
    EXPECT_EQ(recusado.Cedente.ContaBancaria.Banco.Codigo(), u"001");
    EXPECT_EQ(recusado.Cedente.ContaBancaria.CodigoAgencia, u"3064");
    EXPECT_EQ(recusado.Cedente.ContaBancaria.DigitoAgencia, u"5");
    EXPECT_EQ(recusado.Cedente.ContaBancaria.NumeroConta, u"00012345");
    EXPECT_EQ(recusado.Cedente.ContaBancaria.DigitoConta, u"6");
    EXPECT_EQ(recusado.Cedente.ContaBancaria.Convenio, u"1234567");
    EXPECT_EQ(recusado.NossoNumero, u"0000000123");
    // Ten characters with the padding left in. One column fills both SeuNumero and
    // NumeroDocumento.
    EXPECT_EQ(recusado.SeuNumero, u"NF12345   ");
    EXPECT_EQ(recusado.NumeroDocumento, u"NF12345   ");
    EXPECT_EQ(recusado.Carteira, u"18");
    EXPECT_EQ(recusado.TipoOcorrencia, toRetornoComandoRecusado);
    EXPECT_EQ(recusado.DescricaoOcorrenciaOriginal, u"03-Comando recusado");
    EXPECT_EQ(recusado.MotivoRejeicaoComando, u"67");
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando, u"66-Título/carne rejeitado");
    EXPECT_EQ(recusado.DataOcorrencia, QDate(2026, 1, 15));
    EXPECT_EQ(recusado.DataCredito, QDate(2026, 1, 15));
    EXPECT_EQ(recusado.ValorDespesaCobranca, money(u"2,50"));
    EXPECT_EQ(recusado.Sacado.Nome.trimmed(), u"FULANO DE TAL");

    const TLBTitulo& porConta = remessa.Titulos[1];
    // Occurrence 07 maps to the general settlement type; what tells it from other settlements is
    // the description.
    EXPECT_EQ(porConta.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(porConta.DescricaoOcorrenciaOriginal, u"07-Liquidação por Conta");
    EXPECT_EQ(porConta.DescricaoMotivoRejeicaoComando, u"");
    EXPECT_EQ(porConta.ValorRecebido, money(u"101,50"));
    EXPECT_EQ(porConta.ValorMoraJuros, money(u"1,50"));
}

// This reader is lenient: blank dates and amounts become empty dates and zero instead of an error.
// The three titles are two refusals and a settlement.
TEST(RetornoCnab400, CaixaReadsEmptyFieldsAsNothing) {
    TLBRemessa remessa;
    ASSERT_TRUE(TLBanco104().LerRetorno(remessa, goldenReturn(u"retorno104.ret"_s)));
    EXPECT_TRUE(remessa.DataArquivo.isNull());
    EXPECT_EQ(remessa.NumeroArquivo, 7);
    ASSERT_EQ(remessa.Titulos.size(), 3);

    const TLBTitulo& recusado = remessa.Titulos[0];
    EXPECT_EQ(recusado.TipoOcorrencia, toRetornoRegistroRecusado);
    // Code and text are stored together in the motive, and the occurrence description is left
    // empty.
    EXPECT_EQ(recusado.MotivoRejeicaoComando, u"45 - Data de Vencimento com prazo mais de 1 ano");
    EXPECT_EQ(recusado.DescricaoOcorrenciaOriginal, u"");
    EXPECT_EQ(recusado.NumeroDocumento.trimmed(), u"DOC0001");
    EXPECT_EQ(recusado.Cedente.ContaBancaria.NumeroConta, u"00000012345");
    EXPECT_EQ(recusado.DataVencimento, QDate(2026, 1, 15));
    EXPECT_TRUE(recusado.DataCredito.isNull());
    EXPECT_TRUE(recusado.ValorDocumento.isZero());  // a field of blanks

    // The code in front of the text has three digits here and two in the title above, so code that
    // splits this string should look for the separator and not count characters.
    EXPECT_EQ(remessa.Titulos[1].MotivoRejeicaoComando, u"044 - Outros motivos");
    EXPECT_TRUE(remessa.Titulos[1].DataVencimento.isNull());

    const TLBTitulo& liquidado = remessa.Titulos[2];
    EXPECT_EQ(liquidado.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(liquidado.MotivoRejeicaoComando, u"");  // only a refusal carries a motive
    EXPECT_TRUE(liquidado.DataOcorrencia.isNull());
    // The generic reader does the opposite with such a value: it refuses the file when an
    // occurrence date reads 310226.
    EXPECT_TRUE(liquidado.DataVencimento.isNull());  // 31/02/26 is no date
    // The credit date is read on its own, although both other dates of this title are empty.
    EXPECT_EQ(liquidado.DataCredito, QDate(2026, 1, 20));
    EXPECT_EQ(liquidado.ValorRecebido, money(u"100,00"));
}

// Three titles: a refusal, a notary entry and a settlement, each with its own combination of
// motive and dates.
TEST(RetornoCnab400, Bradesco) {
    TLBRemessa remessa;
    ASSERT_TRUE(TLBanco237().LerRetorno(remessa, goldenReturn(u"retorno237.ret"_s)));
    EXPECT_EQ(remessa.LayoutArquivo, laCNAB400);
    EXPECT_EQ(remessa.NumeroArquivo, 99);
    ASSERT_EQ(remessa.Titulos.size(), 3);

    const TLBTitulo& recusado = remessa.Titulos[0];
    // Three digits with their zeros; the agency below has five and NossoNumero eleven. All are
    // kept as text at column width.
    EXPECT_EQ(recusado.Carteira, u"009");
    EXPECT_EQ(recusado.Cedente.ContaBancaria.CodigoAgencia, u"01234");
    EXPECT_EQ(recusado.Cedente.ContaBancaria.NumeroConta, u"1234567");
    EXPECT_EQ(recusado.NossoNumero, u"00000000002");
    EXPECT_EQ(recusado.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(recusado.MotivoRejeicaoComando, u"21");
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando, u"21-Espécie do Título inválido");
    // The year digits 70 give 2070 here, while a date under the pivot rule would read them as
    // 1970.
    EXPECT_EQ(recusado.DataVencimento, QDate(2070, 1, 15));  // due dates are always 20YY
    EXPECT_TRUE(recusado.DataCredito.isNull());
    EXPECT_EQ(recusado.ValorOutrasDespesas, money(u"0,75"));

    const TLBTitulo& cartorio = remessa.Titulos[1];
    EXPECT_EQ(cartorio.TipoOcorrencia, toRetornoEncaminhadoACartorio);
    EXPECT_EQ(cartorio.DescricaoOcorrenciaOriginal, u"22-Entrada do Título em Cartório");
    // For this occurrence both the motive and its description stay empty.
    EXPECT_EQ(cartorio.MotivoRejeicaoComando, u"");
    EXPECT_EQ(cartorio.DescricaoMotivoRejeicaoComando, u"");
    EXPECT_TRUE(cartorio.DataVencimento.isNull());

    const TLBTitulo& liquidado = remessa.Titulos[2];
    EXPECT_EQ(liquidado.TipoOcorrencia, toRetornoLiquidado);
    // A settlement can carry a motive description too, unlike in Caixa's 400 file, where the
    // motive is kept for refusals.
    EXPECT_EQ(liquidado.DescricaoMotivoRejeicaoComando, u"99-Outros motivos");
    // Year 69 stays in the 2000s and 70 would fall in the 1900s, so this value sits on the edge of
    // the pivot.
    EXPECT_EQ(liquidado.DataCredito, QDate(2069, 12, 31));  // 69 is the last year of the 2000s
    EXPECT_EQ(liquidado.ValorRecebido, money(u"70,00"));
}

TEST(RetornoCnab400, BradescoMotiveThatReadsAsZeroWithoutBeingDoubleZero) {
    QStringList lines = goldenReturn(u"retorno237.ret"_s);
    // Overwrites positions 319 and 320 of the first detail, two characters for two, so the line
    // keeps its 400.
    lines[1].replace(318, 2, u" 0"_s);
    TLBRemessa remessa;
    ASSERT_TRUE(TLBanco237().LerRetorno(remessa, lines));
    // The raw motive keeps its blank, while the description is found by numeric value: " 0" reads
    // as 0 and gets the text of code 00.
    EXPECT_EQ(remessa.Titulos[0].MotivoRejeicaoComando, u" 0");
    EXPECT_EQ(remessa.Titulos[0].DescricaoMotivoRejeicaoComando, u"00-Ocorrencia aceita");
}

}  // namespace
