#include "boleto/lb/banks/banco000.h"
#include "boleto/lb/banks/banco001.h"
#include "boleto/lb/banks/banco033.h"
#include "boleto/lb/banks/banco237.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/returntexts.h"
#include "boleto/lb/tests/printers.h"

#include <gtest/gtest.h>

namespace {

TEST(OccurrenceTexts, ByBankWithTheirOddRows) {
    const TLBanco000 generico;
    const TLBanco001 bb;
    const TLBanco033 banespa;
    const TLBanco237 bradesco;
    const struct { QString actual; const char16_t* expected; } cases[] = {
        {generico.VerificaOcorrenciaOriginal(QStringLiteral("02")), u"02-ENTRADA CONFIRMADA"},
        {generico.VerificaOcorrenciaOriginal(QStringLiteral("07")), u""},  // no row 07
        {generico.VerificaOcorrenciaOriginal(QStringLiteral("54")), u"54-TARIFA MENSAL  DE LIQUIDAÇÕES NA CARTEIRA"},
        {generico.VerificaOcorrenciaOriginal(QStringLiteral("57")), u"57-INSTRUÇÃO CANCELADA(NOTA 20 - TABELA 8)"},
        {bb.VerificaOcorrenciaOriginal(QStringLiteral("07")), u"07-Liquidação por Conta"},
        {bb.VerificaOcorrenciaOriginal(QStringLiteral("98")), u"98-Débito de Custas Antecipadas"},
        {bradesco.VerificaOcorrenciaOriginal(QStringLiteral("23")), u"22-Entrada do Título em Cartório"},
        {bradesco.VerificaOcorrenciaOriginal(QStringLiteral("22")), u""},
        {bradesco.VerificaOcorrenciaOriginal(QStringLiteral("24")), u"23-Entrada rejeitada por CEP Irregular"},
        {bradesco.VerificaOcorrenciaOriginal(QStringLiteral("69")), u"69-Cancelamento dos dados do rateio"},
        {banespa.VerificaOcorrenciaOriginal(QStringLiteral("30"), laCNAB240), u"30-Alteração de dados rejeitada"},
        {banespa.VerificaOcorrenciaOriginal(QStringLiteral("07"), laCNAB400), u"07-Liquidação por Conta"},
        {banespa.VerificaOcorrenciaOriginal(QStringLiteral("02"), laOutro), u""},
        {generico.VerificaOcorrenciaOriginal(QStringLiteral("  ")), u""},
        {bb.VerificaOcorrenciaOriginal(QStringLiteral("  ")), u""},
        {bradesco.VerificaOcorrenciaOriginal(QStringLiteral("  ")), u""},
        {banespa.VerificaOcorrenciaOriginal(QStringLiteral("  "), laCNAB240), u""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, QString::fromUtf16(c.expected));
    EXPECT_THROW(bb.VerificaOcorrenciaOriginal(QStringLiteral("0A")), LBError);
}

TEST(MotiveTexts, GenericFieldTakesTheLastKnownPiece) {
    const TLBanco000 generico;
    EXPECT_EQ(generico.VerificaMotivoRejeicaoComando(QStringLiteral("0304    ")), u"ESTADO - SIGLA DO ESTADO INVÁLIDA");
    EXPECT_EQ(generico.VerificaMotivoRejeicaoComando(QStringLiteral("0301    ")),
              u"AG. COBRADORA - NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA  PELO CEP OU CEP INVÁLIDO");
    EXPECT_EQ(generico.VerificaMotivoRejeicaoComando(QStringLiteral("        ")), u"");
    EXPECT_EQ(generico.VerificaMotivoRejeicaoComando(QStringLiteral("  11    ")), u"CEP\t- CEP NÃO NUMÉRICO");
    EXPECT_EQ(generico.VerificaMotivoRejeicaoComando(QStringLiteral("01      ")), u"");
    EXPECT_THROW(generico.VerificaMotivoRejeicaoComando(QStringLiteral("03X4    ")), LBError);
}

TEST(MotiveTexts, BancoDoBrasilAndBanespaTables) {
    const TLBanco001 bb;
    const TLBanco033 banespa;
    EXPECT_EQ(bb.VerificaMotivoRejeicaoComando(QStringLiteral("67")), u"66-Título/carne rejeitado");
    EXPECT_EQ(bb.VerificaMotivoRejeicaoComando(QStringLiteral("66")), u"");
    EXPECT_EQ(bb.VerificaMotivoRejeicaoComando(QStringLiteral("22")), u"22Quantidade de valor variável inválida");
    EXPECT_EQ(bb.VerificaMotivoRejeicaoComando(QStringLiteral("  ")), u"");
    const struct { const char16_t* ocorrencia; const char16_t* motivo; TLayoutArquivo layout; const char16_t* text; }
        cases[] = {
            {u"06", u"03", laCNAB240, u"03-No próprio banco"},
            {u"02", u"03", laCNAB240, u"03-Código do segmento inválido"},
            {u"28", u"02", laCNAB240, u"02-Tarifa de manutençaõ de título vencido"},
            {u"17", u"15", laCNAB240, u"15-Título excluído"},
            {u"11", u"03", laCNAB240, u""},     // no table for that occurrence
            {u"02", u"", laCNAB240, u""},       // blank motive: no failure
            {u"02", u"00", laCNAB240, u""},
            {u"02", u"0310", laCNAB240, u""},   // two codes side by side read as 310
            {u"02", u"10", laCNAB400, u"10-Fora do prazo"},
            {u"02", u"10", laOutro, u""},
        };
    for (const auto& c : cases)
        EXPECT_EQ(banespa.VerificaMotivoRejeicaoComando(QString::fromUtf16(c.ocorrencia),
                                                        QString::fromUtf16(c.motivo), c.layout),
                  QString::fromUtf16(c.text))
            << QString::fromUtf16(c.ocorrencia).toStdString() << "/" << QString::fromUtf16(c.motivo).toStdString();
}

TEST(MotiveTexts, CaixaAndBradescoTables) {
    EXPECT_EQ(returnText(ReturnTexts::Motivo104Cnab400, 45), u"45 - Data de Vencimento com prazo mais de 1 ano");
    EXPECT_EQ(returnText(ReturnTexts::Motivo104Cnab400, 83), u"");
    EXPECT_EQ(returnText(ReturnTexts::Motivo104Cnab240, 9), u"09 - Nosso numero duplicado");
    EXPECT_EQ(returnText(ReturnTexts::Motivo104Cnab240, 98), u"98 - Quantidade de registros no arquivo divergente");
    EXPECT_EQ(returnText(ReturnTexts::Motivo237, 0), u"00-Ocorrencia aceita");
    EXPECT_EQ(returnText(ReturnTexts::Motivo237, 86), u"86-Seu número do documento inválido");
    EXPECT_EQ(returnText(ReturnTexts::Motivo237, 99), u"");
}

} // namespace
