/*
 * Reads stored 240-column return files through three banks' LerRetorno and compares the resulting
 * TLBRemessa with values written out by hand. The file's date and number are checked first, then
 * the number of titles, then each title's fields. Segment T brings a title's identification and
 * segment U its settlement amounts and dates, so the cases also cover a T or a U that comes alone.
 * Two tests overwrite date columns in a copy of the lines before reading, keeping the record
 * length unchanged.
 */
#include "boleto/lb/banks/banco001.h"
#include "boleto/lb/banks/banco033.h"
#include "boleto/lb/banks/banco104.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/tests/returnfixture.h"
#include "boleto/lb/tests/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Golden files of the 240 layout: file header, batch header, segments T and
// U, batch trailer, file trailer, fields at the positions of each bank.

namespace {

// The text has to be a valid amount with a decimal comma, because the parse result is dereferenced
// without a check.
Currency amount(const char16_t* text) { return *Currency::parse(text); }

// The file has two batches, and their titles end up in one list in file order. The size is
// asserted before any title is indexed.
TEST(RetornoCnab240, BancoDoBrasilWithTwoBatches) {
    TLBRemessa remessa;
    ASSERT_TRUE(TLBanco001().LerRetorno(remessa, goldenReturn(u"retorno001_240.ret"_s)));
    EXPECT_EQ(remessa.LayoutArquivo, laCNAB240);
    // Date and number come from the first batch header.
    EXPECT_EQ(remessa.DataArquivo, QDate(2026, 1, 15));
    EXPECT_EQ(remessa.NumeroArquivo, 42);
    // T+U, a T alone, (trailer and second header passed over), a U alone, T+U.
    ASSERT_EQ(remessa.Titulos.size(), 4);

    const TLBTitulo& liquidado = remessa.Titulos[0];
    EXPECT_EQ(liquidado.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(liquidado.Cedente.NumeroCPFCGC, u"12345678000199");
    // Codes and numbers are compared as text with their leading zeros, so turning a field into a
    // number on the way would fail here.
    EXPECT_EQ(liquidado.Cedente.CodigoCedente, u"0000001234567890");
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.CodigoAgencia, u"03064");
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.NumeroConta, u"000000012345");
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.Banco.Codigo(), u"001");
    EXPECT_EQ(liquidado.Cedente.Nome, u"EMPRESA MODELO LTDA");
    EXPECT_EQ(liquidado.TipoOcorrencia, toRetornoLiquidado);
    // This bank's 240 reader fills TipoOcorrencia but leaves the original code empty, while the
    // readers of banks 033 and 104 below keep "06".
    EXPECT_EQ(liquidado.OcorrenciaOriginal, u"");
    EXPECT_EQ(liquidado.NossoNumero, u"12345670000000123");
    EXPECT_EQ(liquidado.SeuNumero.trimmed(), u"SEU123");
    EXPECT_EQ(liquidado.ValorDocumento, amount(u"1.234,56"));
    EXPECT_EQ(liquidado.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(liquidado.Sacado.NumeroCPFCGC, u"000012345678909");
    EXPECT_EQ(liquidado.Sacado.Nome, u"FULANO DE TAL");
    EXPECT_EQ(liquidado.ValorDespesaCobranca, amount(u"2,50"));
    EXPECT_EQ(liquidado.MotivoRejeicaoComando, u"0A00000000");  // ten characters as received
    EXPECT_EQ(liquidado.ValorMoraJuros, amount(u"1,50"));
    // Occurrence and credit fall on different days, so a swap of the two neighbouring columns
    // would show.
    EXPECT_EQ(liquidado.DataOcorrencia, QDate(2026, 1, 14));
    EXPECT_EQ(liquidado.DataCredito, QDate(2026, 1, 16));

    // With no U following, the title keeps what its T gave and has no credit date.
    const TLBTitulo& soT = remessa.Titulos[1];
    EXPECT_EQ(soT.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_TRUE(soT.DataCredito.isNull());

    // A U without its T still makes a title of its own instead of being merged into the one before
    // it. Fields that belong to the T stay at their defaults.
    const TLBTitulo& soU = remessa.Titulos[2];
    EXPECT_EQ(soU.NossoNumero, u"");
    EXPECT_EQ(soU.TipoOcorrencia, toRemessaRegistrar);  // a new title's default
    EXPECT_EQ(soU.DataCredito, QDate(2026, 1, 17));

    // The title of the second batch is paired normally again after the lone U, so its interest
    // comes from its own segment.
    EXPECT_EQ(remessa.Titulos[3].TipoOcorrencia, toRetornoBaixado);
    EXPECT_EQ(remessa.Titulos[3].ValorMoraJuros, amount(u"0,25"));
}

TEST(RetornoCnab240, BancoDoBrasilZeroDatesAreNoDates) {
    QStringList lines = goldenReturn(u"retorno001_240.ret"_s);
    // Index 3 is the U of the first title, after the two headers and the T. The 16 characters from
    // position 138 are two dates of eight digits, occurrence and credit. Sixteen zeros replace
    // them one for one, so the record stays 240 long.
    lines[3].replace(137, 16, QString(16, u'0'));
    TLBRemessa remessa;
    ASSERT_TRUE(TLBanco001().LerRetorno(remessa, lines));
    EXPECT_TRUE(remessa.Titulos[0].DataOcorrencia.isNull());
    EXPECT_TRUE(remessa.Titulos[0].DataCredito.isNull());
}

// Two titles, a settlement and an entry. This reader keeps the original occurrence code and also
// builds descriptions for the occurrence and for the motive.
TEST(RetornoCnab240, Banespa) {
    TLBRemessa remessa;
    ASSERT_TRUE(TLBanco033().LerRetorno(remessa, goldenReturn(u"retorno033_240.ret"_s)));
    EXPECT_EQ(remessa.DataArquivo, QDate(2026, 1, 15));
    EXPECT_EQ(remessa.NumeroArquivo, 17);
    ASSERT_EQ(remessa.Titulos.size(), 2);

    const TLBTitulo& liquidado = remessa.Titulos[0];
    // This layout's registration field is 15 wide, so a CNPJ of 14 digits comes with one leading
    // zero.
    EXPECT_EQ(liquidado.Cedente.NumeroCPFCGC, u"012345678000199");
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.CodigoAgencia, u"0123");
    EXPECT_EQ(liquidado.Cedente.ContaBancaria.DigitoAgencia, u"4");
    EXPECT_EQ(liquidado.Cedente.CodigoCedente, u"");
    EXPECT_EQ(liquidado.OcorrenciaOriginal, u"06");
    // The description is the code, a hyphen and the text of the bank's table; the motive below has
    // the same form.
    EXPECT_EQ(liquidado.DescricaoOcorrenciaOriginal, u"06-Liquidação");
    EXPECT_EQ(liquidado.MotivoRejeicaoComando, u"03");
    EXPECT_EQ(liquidado.DescricaoMotivoRejeicaoComando, u"03-No próprio banco");
    EXPECT_EQ(liquidado.NossoNumero, u"000000000123");
    EXPECT_EQ(liquidado.SeuNumero, u"SEU0001");
    EXPECT_EQ(liquidado.DataVencimento, QDate(2026, 1, 20));
    EXPECT_EQ(liquidado.Sacado.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(liquidado.Sacado.Nome, u"CLIENTE SA");
    EXPECT_EQ(liquidado.ValorDespesaCobranca, amount(u"3,00"));
    // The six amounts from here rise by ten cents, from 0,10 to 0,60. As no two are equal, a
    // column read into the wrong field cannot go unnoticed.
    EXPECT_EQ(liquidado.ValorMoraJuros, amount(u"0,10"));
    EXPECT_EQ(liquidado.ValorDesconto, amount(u"0,20"));
    EXPECT_EQ(liquidado.ValorAbatimento, amount(u"0,30"));
    EXPECT_EQ(liquidado.ValorIOF, amount(u"0,40"));
    EXPECT_EQ(liquidado.ValorOutrasDespesas, amount(u"0,50"));
    EXPECT_EQ(liquidado.ValorOutrosCreditos, amount(u"0,60"));
    EXPECT_EQ(liquidado.DataCredito, QDate(2026, 1, 16));
    // For a settlement the write-off date equals the credit date; the entry below has neither.
    EXPECT_EQ(liquidado.DataBaixa, QDate(2026, 1, 16));

    const TLBTitulo& entrada = remessa.Titulos[1];
    EXPECT_EQ(entrada.DescricaoMotivoRejeicaoComando, u"10-Carteira inválida");
    EXPECT_TRUE(entrada.DataVencimento.isNull());  // "00000000"
    EXPECT_TRUE(entrada.DataCredito.isNull());  // only a settlement has one
    EXPECT_TRUE(entrada.DataBaixa.isNull());
    EXPECT_EQ(entrada.DataOcorrencia, QDate(2026, 1, 15));
}

// Blank lines between segments do not break a pair, and a U record that is too short does not make
// the file fail.
TEST(RetornoCnab240, CaixaSkipsBlankLinesAndShortUSegments) {
    TLBRemessa remessa;
    ASSERT_TRUE(TLBanco104().LerRetorno(remessa, goldenReturn(u"retorno104_240.ret"_s)));
    EXPECT_EQ(remessa.DataArquivo, QDate(2026, 1, 15));
    EXPECT_EQ(remessa.NumeroArquivo, 0);  // empty field in the batch header
    ASSERT_EQ(remessa.Titulos.size(), 3);

    const TLBTitulo& liquidado = remessa.Titulos[0];  // T, a blank line, U
    EXPECT_EQ(liquidado.Cedente.CodigoCedente, u"000000000123456");
    EXPECT_EQ(liquidado.Cedente.DigitoCodigoCedente, u"7");
    EXPECT_EQ(liquidado.OcorrenciaOriginal, u"06");
    EXPECT_EQ(liquidado.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(liquidado.NossoNumero, u"9000000001");
    EXPECT_EQ(liquidado.DataVencimento, QDate(2026, 1, 15));
    EXPECT_EQ(liquidado.ValorDocumento, amount(u"1.234,56"));
    EXPECT_EQ(liquidado.Sacado.NumeroCPFCGC, u"00012345678909");
    EXPECT_EQ(liquidado.ValorMoraJuros, amount(u"1,00"));
    EXPECT_TRUE(liquidado.ValorDesconto.isZero());  // blanks read as 0
    // Agrees with the other amounts of this title: 1.234,56 plus 1,00 interest gives 1.235,56.
    EXPECT_EQ(liquidado.ValorRecebido, amount(u"1.235,56"));
    EXPECT_EQ(liquidado.DataOcorrencia, QDate(2026, 1, 16));
    EXPECT_EQ(liquidado.DataCredito, QDate(2026, 1, 17));

    // The refusal itself comes from the T. Since the short U adds nothing, interest stays zero and
    // the occurrence date stays empty.
    const TLBTitulo& recusado = remessa.Titulos[1];  // its short U is passed over
    EXPECT_EQ(recusado.TipoOcorrencia, toRetornoRegistroRecusado);
    // This bank's motive field holds the code and its text together.
    EXPECT_EQ(recusado.MotivoRejeicaoComando, u"09 - Nosso numero duplicado");
    EXPECT_TRUE(recusado.DataVencimento.isNull());
    EXPECT_TRUE(recusado.ValorDocumento.isZero());
    EXPECT_TRUE(recusado.ValorMoraJuros.isZero());
    EXPECT_TRUE(recusado.DataOcorrencia.isNull());

    const TLBTitulo& entrada = remessa.Titulos[2];
    EXPECT_EQ(entrada.MotivoRejeicaoComando, u"");
    EXPECT_EQ(entrada.ValorMoraJuros, amount(u"1,00"));
    EXPECT_TRUE(entrada.DataOcorrencia.isNull());  // zeros
    EXPECT_TRUE(entrada.DataCredito.isNull());
}

// Caixa's current (SIGCB) returns fill a date they have not got with zeros:
// here the tariff debit date after the credit date, and an occurrence date
// left out beside a credit date. Every title is read, each zero date empty.
TEST(RetornoCnab240, CaixaZeroDatesBesideFilledOnesAreNoDates) {
    // The blank line at index 3 puts the first title's U at index 4. The refused title takes 5 and
    // 6, so the third title's U is at 8.
    QStringList lines = goldenReturn(u"retorno104_240.ret"_s);
    // Three dates of eight digits from position 138, read as 00000000, 17012026 and 00000000.
    lines[4].replace(137, 24, u"000000001701202600000000"_s);  // no occurrence date; credit; no tariff date
    // The credit date must stay empty here: the filled tariff date next to it may not be taken in
    // its place.
    lines[8].replace(137, 24, u"200120260000000016012026"_s);  // occurrence; no credit; tariff debited
    TLBRemessa remessa;
    ASSERT_TRUE(TLBanco104().LerRetorno(remessa, lines));
    ASSERT_EQ(remessa.Titulos.size(), 3);
    EXPECT_TRUE(remessa.Titulos[0].DataOcorrencia.isNull());
    EXPECT_EQ(remessa.Titulos[0].DataCredito, QDate(2026, 1, 17));
    EXPECT_EQ(remessa.Titulos[2].DataOcorrencia, QDate(2026, 1, 20));
    EXPECT_TRUE(remessa.Titulos[2].DataCredito.isNull());
}

}  // namespace
