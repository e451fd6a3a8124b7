/*
 * Tests that pin the Portuguese texts for the occurrence and motive codes in bank return files.
 * The occurrence lookups and some motive lookups go through the bank classes, where the code
 * arrives as text and, for one bank, together with the file layout. The Caixa and Bradesco motives
 * are read straight from their tables by number. The shared rule is that an unknown or blank code
 * gives an empty text, while a non-digit raises LBError. Expected texts are compared character for
 * character, so spacing, accents and numbering count.
 */
#include "boleto/lb/banks/banco000.h"
#include "boleto/lb/banks/banco001.h"
#include "boleto/lb/banks/banco033.h"
#include "boleto/lb/banks/banco237.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/returntexts.h"
#include "boleto/lb/tests/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(OccurrenceTexts, ByBankWithTheirOddRows) {
    const TLBanco000 generico;
    const TLBanco001 bb;
    const TLBanco033 banespa;
    const TLBanco237 bradesco;
    const struct {
        // The number printed in a text is not a reliable key: Bradesco's code 23 yields the text
        // numbered 22, 22 itself yields nothing, and 24 yields the text numbered 23. Look up by
        // the code received, never by the prefix.
        QString actual;
        const char16_t* expected;
    } cases[] = {
        {generico.VerificaOcorrenciaOriginal(u"02"_s), u"02-ENTRADA CONFIRMADA"},
        {generico.VerificaOcorrenciaOriginal(u"07"_s), u""},  // no row 07
        {generico.VerificaOcorrenciaOriginal(u"54"_s), u"54-TARIFA MENSAL  DE LIQUIDAÇÕES NA CARTEIRA"},
        {generico.VerificaOcorrenciaOriginal(u"57"_s), u"57-INSTRUÇÃO CANCELADA(NOTA 20 - TABELA 8)"},
        {bb.VerificaOcorrenciaOriginal(u"07"_s), u"07-Liquidação por Conta"},
        {bb.VerificaOcorrenciaOriginal(u"98"_s), u"98-Débito de Custas Antecipadas"},
        {bradesco.VerificaOcorrenciaOriginal(u"23"_s), u"22-Entrada do Título em Cartório"},
        {bradesco.VerificaOcorrenciaOriginal(u"22"_s), u""},
        {bradesco.VerificaOcorrenciaOriginal(u"24"_s), u"23-Entrada rejeitada por CEP Irregular"},
        {bradesco.VerificaOcorrenciaOriginal(u"69"_s), u"69-Cancelamento dos dados do rateio"},
        {banespa.VerificaOcorrenciaOriginal(u"30"_s, laCNAB240), u"30-Alteração de dados rejeitada"},
        {banespa.VerificaOcorrenciaOriginal(u"07"_s, laCNAB400), u"07-Liquidação por Conta"},
        {banespa.VerificaOcorrenciaOriginal(u"02"_s, laOutro), u""},
        {generico.VerificaOcorrenciaOriginal(u"  "_s), u""},
        {bb.VerificaOcorrenciaOriginal(u"  "_s), u""},
        {bradesco.VerificaOcorrenciaOriginal(u"  "_s), u""},
        {banespa.VerificaOcorrenciaOriginal(u"  "_s, laCNAB240), u""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, QString::fromUtf16(c.expected));
    // Blanks mean "no occurrence" and pass quietly, but a letter inside the code is an error, not
    // an unknown code.
    EXPECT_THROW(bb.VerificaOcorrenciaOriginal(u"0A"_s), LBError);
}

TEST(MotiveTexts, GenericFieldTakesTheLastKnownPiece) {
    // The field is read as two-digit pieces, and a later piece replaces an earlier one only if it
    // has a text. In "0304" the text of 04 wins; in "0301" there is none for 01, as the lone "01"
    // below shows, so the text of 03 stays.
    const TLBanco000 generico;
    EXPECT_EQ(generico.VerificaMotivoRejeicaoComando(u"0304    "_s), u"ESTADO - SIGLA DO ESTADO INVÁLIDA");
    EXPECT_EQ(generico.VerificaMotivoRejeicaoComando(u"0301    "_s),
              u"AG. COBRADORA - NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA  PELO CEP OU CEP INVÁLIDO");
    EXPECT_EQ(generico.VerificaMotivoRejeicaoComando(u"        "_s), u"");
    // A blank leading piece is skipped without ending the reading, so the 11 in second place is
    // still found.
    EXPECT_EQ(generico.VerificaMotivoRejeicaoComando(u"  11    "_s), u"CEP\t- CEP NÃO NUMÉRICO");
    EXPECT_EQ(generico.VerificaMotivoRejeicaoComando(u"01      "_s), u"");
    // One bad piece fails the whole field, even though 03 before it has a text.
    EXPECT_THROW(generico.VerificaMotivoRejeicaoComando(u"03X4    "_s), LBError);
}

TEST(MotiveTexts, BancoDoBrasilAndBanespaTables) {
    const TLBanco001 bb;
    const TLBanco033 banespa;
    EXPECT_EQ(bb.VerificaMotivoRejeicaoComando(u"67"_s), u"66-Título/carne rejeitado");
    EXPECT_EQ(bb.VerificaMotivoRejeicaoComando(u"66"_s), u"");
    EXPECT_EQ(bb.VerificaMotivoRejeicaoComando(u"22"_s), u"22Quantidade de valor variável inválida");
    EXPECT_EQ(bb.VerificaMotivoRejeicaoComando(u"  "_s), u"");
    // A motive has no meaning alone: 03 reads differently under occurrence 06 than under 02, and
    // 10 under laCNAB400 needs that layout, since laOutro yields nothing.
    const struct {
        const char16_t* ocorrencia;
        const char16_t* motivo;
        TLayoutArquivo layout;
        const char16_t* text;
    } cases[] = {
        {u"06", u"03", laCNAB240, u"03-No próprio banco"},
        {u"02", u"03", laCNAB240, u"03-Código do segmento inválido"},
        {u"28", u"02", laCNAB240, u"02-Tarifa de manutençaõ de título vencido"},
        {u"17", u"15", laCNAB240, u"15-Título excluído"},
        {u"11", u"03", laCNAB240, u""},  // no table for that occurrence
        {u"02", u"", laCNAB240, u""},  // blank motive: no failure
        {u"02", u"00", laCNAB240, u""},
        {u"02", u"0310", laCNAB240, u""},  // two codes side by side read as 310
        {u"02", u"10", laCNAB400, u"10-Fora do prazo"},
        {u"02", u"10", laOutro, u""},
    };
    // All rows share this one assertion, so the occurrence/motive pair is printed to tell which
    // one failed.
    for (const auto& c : cases)
        EXPECT_EQ(banespa.VerificaMotivoRejeicaoComando(QString::fromUtf16(c.ocorrencia), QString::fromUtf16(c.motivo),
                                                        c.layout),
                  QString::fromUtf16(c.text))
            << QString::fromUtf16(c.ocorrencia).toStdString() << "/" << QString::fromUtf16(c.motivo).toStdString();
}

TEST(MotiveTexts, CaixaAndBradescoTables) {
    EXPECT_EQ(returnText(ReturnTexts::Motivo104Cnab400, 45), u"45 - Data de Vencimento com prazo mais de 1 ano");
    EXPECT_EQ(returnText(ReturnTexts::Motivo104Cnab400, 83), u"");
    EXPECT_EQ(returnText(ReturnTexts::Motivo104Cnab240, 9), u"09 - Nosso numero duplicado");
    EXPECT_EQ(returnText(ReturnTexts::Motivo104Cnab240, 98), u"98 - Quantidade de registros no arquivo divergente");
    // Zero is a real row in this table, so it must not be treated as "no motive" here.
    EXPECT_EQ(returnText(ReturnTexts::Motivo237, 0), u"00-Ocorrencia aceita");
    EXPECT_EQ(returnText(ReturnTexts::Motivo237, 86), u"86-Seu número do documento inválido");
    EXPECT_EQ(returnText(ReturnTexts::Motivo237, 99), u"");
}

}  // namespace
