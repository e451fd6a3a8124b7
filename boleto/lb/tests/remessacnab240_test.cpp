/*
 * Runs the remessa writers of several banks on titles built by the fixture and compares the result
 * with hand-typed records, down to the bytes of the saved file. A test takes a title from
 * tituloRemessa, changes the fields it is about, wraps it with remessaCom and a layout, and
 * usually gets the lines through gerar. The refusal tests call GerarRemessaCNAB240 themselves
 * inside failureOf, because they also look at what the line list holds after the throw. Field
 * positions given to registro count from 1 as in the bank tables, while mid counts from 0, so
 * position 14 is read as mid(13, 1).
 */
#include "boleto/lb/banks/banco000.h"
#include "boleto/lb/banks/banco001.h"
#include "boleto/lb/banks/banco033.h"
#include "boleto/lb/banks/banco104.h"
#include "boleto/lb/banks/banco237.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/remessaarquivo.h"
#include "boleto/lb/tests/lbfailure.h"
#include "boleto/lb/tests/printers.h"
#include "boleto/lb/tests/remessafixture.h"
#include "platform/clock/shopclock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>

#include <gtest/gtest.h>

// Each expected record is typed field by field from the bank's 240 layout
// table with the fixture's values fitted by hand: money as whole cents in 15
// digits (R$ 1.234,56 -> 000000000123456), dates ddmmyyyy (10/03/2026 ->
// 10032026), the payee's inscription "2" (company), the payer's "1" (person).

using namespace Qt::StringLiterals;

namespace {

// Taking remessa by value gives GerarRemessa a named object of this call's own, even when the
// caller passes the temporary that remessaCom returns.
QStringList gerar(const LBBankRules& banco, TLBRemessa remessa) {
    QStringList linhas;
    // A false result is recorded without stopping, so the lines are still returned. Callers that
    // index into them assert the size first or read with value().
    EXPECT_TRUE(banco.GerarRemessa(remessa, linhas));
    return linhas;
}

// Segment Q of the fixture's payer, as Banco do Brasil and Caixa write it.
QString segmentoQ(const QString& banco, const char16_t* numero) {
    // numero is the record's place in the batch, not the title's: a title's Q takes the number
    // after its P, so the first title gives 00002. The payer's 11-digit inscription is padded with
    // zeros on the left to fill 15 places.
    return registro(240, {{1, banco},
                          {4, u"0001"_s},
                          {8, u"3"_s},
                          {9, QString::fromUtf16(numero)},
                          {14, u"Q"_s},
                          {15, S(1)},
                          {16, u"01"_s},
                          {18, u"1"_s},
                          {19, u"000012345678909"_s},
                          {34, L(Sacado, 40)},
                          {74, L(Endereco, 40)},
                          {114, L(u"CENTRO"_s, 15)},
                          {129, u"01310100"_s},
                          {137, Cidade15},
                          {152, u"SP"_s},
                          {154, u"0"_s},
                          {155, Z(15)},
                          {170, S(40)},
                          {210, S(3)},
                          {213, S(20)},
                          {233, S(8)}});
}

// registros counts every record of the batch, its header and this trailer included. One Banco do
// Brasil title gives header, P, Q and trailer, hence 000004; the Caixa test has P, Q, S, P, Q
// between the two, hence 000007.
QString trailerLote(const QString& banco, const char16_t* registros) {
    return registro(240, {{1, banco},
                          {4, u"0001"_s},
                          {8, u"5"_s},
                          {9, S(9)},
                          {18, QString::fromUtf16(registros)},
                          {24, Z(6)},
                          {30, Z(17)},
                          {47, S(23)},
                          {70, Z(6)},
                          {76, Z(17)},
                          {93, S(31)},
                          {124, S(117)}});
}

// registros is the batch's count plus the file header and this trailer: 4 + 2 = 000006 for Banco
// do Brasil, 7 + 2 = 000009 for Caixa, 6 + 2 = 000008 for bank 033. The 000001 before it stays
// fixed because these files hold a single batch.
QString trailerArquivo(const QString& banco, const char16_t* registros) {
    return registro(240, {{1, banco},
                          {4, u"9999"_s},
                          {8, u"9"_s},
                          {9, S(9)},
                          {18, u"000001"_s},
                          {24, QString::fromUtf16(registros)},
                          {30, S(211)}});
}

// Interest R$ 0,50 without an interest date: "1", eight zeros, the amount.
// Protest on 25/03, 15 days after the due date: "115".
TEST(RemessaCnab240, BancoDoBrasilGolden) {
    TLBTitulo t = tituloRemessa(u"001"_s);
    t.DataProtesto = QDate(2026, 3, 25);
    // The order matters as much as the content: file header, batch header, P and Q of the title,
    // batch trailer, file trailer. The batch number is 0000 in the file header, 0001 inside the
    // batch and 9999 in the file trailer.
    const QStringList expected{
        registro(240, {{1, u"001"_s},
                       {4, u"0000"_s},
                       {8, u"0"_s},
                       {9, S(9)},
                       {18, u"2"_s},
                       {19, u"12345678000199"_s},
                       {33, u"000000000000045678"_s},
                       {51, S(2)},
                       {53, u"00123"_s},
                       {58, u"4"_s},
                       {59, u"000000098765"_s},
                       {71, u"1"_s},
                       {72, S(1)},
                       {73, NomeCedente30},
                       {103, L(u"BANCO DO BRASIL"_s, 30)},
                       {133, S(10)},
                       {143, u"1"_s},
                       {144, u"02032026"_s},
                       {152, u"134530"_s},
                       {158, u"000007"_s},
                       {164, u"030"_s},
                       {167, Z(5)},
                       {172, S(20)},
                       {192, S(20)},
                       {212, S(11)},
                       {223, u"CSP"_s},
                       {226, u"0  "_s},
                       {229, S(2)},
                       {231, S(10)}}),
        registro(240, {{1, u"001"_s},
                       {4, u"0001"_s},
                       {8, u"1"_s},
                       {9, u"R"_s},
                       {10, u"01"_s},
                       {12, u"00"_s},
                       {14, u"020"_s},
                       {17, S(1)},
                       {18, u"2"_s},
                       {19, u"012345678000199"_s},
                       {34, u"000000000000045678"_s},
                       {52, S(2)},
                       {54, u"00123"_s},
                       {59, u"4"_s},
                       {60, u"000000098765"_s},
                       {72, u"1"_s},
                       {73, S(1)},
                       {74, NomeCedente30},
                       {104, S(40)},
                       {144, S(40)},
                       {184, u"00000007"_s},
                       {192, u"02032026"_s},
                       {200, u"0"_s + S(7)},
                       {208, S(33)}}),
        registro(240, {{1, u"001"_s},
                       {4, u"0001"_s},
                       {8, u"3"_s},
                       {9, u"00001"_s},
                       {14, u"P"_s},
                       {15, S(1)},
                       {16, u"01"_s},
                       {18, u"00123"_s},
                       {23, u"4"_s},
                       {24, u"000000098765"_s},
                       {36, u"1"_s},
                       {37, S(1)},
                       {38, u"12345678000000000000"_s},  // nosso número left-aligned, zeros on the right
                       {58, u"1"_s},
                       {59, u"1"_s},
                       {60, u"1"_s},
                       {61, u"22"_s},  // the client issues (the title's default)
                       {63, u"000SEU0001"_s + Z(5)},  // seu número zero-filled to 10, then five zeros
                       {78, u"10032026"_s},
                       {86, u"000000000123456"_s},
                       {101, Z(5)},
                       {106, S(1)},
                       {107, u"02"_s},  // duplicata mercantil
                       {109, u"N"_s},
                       {110, u"01032026"_s},
                       {118, u"1"_s},
                       {119, Z(8)},
                       {127, u"000000000000050"_s},
                       {142, u"0"_s},
                       {143, Z(8)},
                       {151, Z(15)},
                       {166, Z(15)},
                       {181, Z(15)},
                       {196, L(u"SEU0001"_s, 25)},
                       {221, u"115"_s},
                       {224, S(1)},
                       {225, S(3)},
                       {228, u"09"_s},
                       {230, S(10)},
                       {240, S(1)}}),
        segmentoQ(u"001"_s, u"00002"),
        trailerLote(u"001"_s, u"000004"),
        trailerArquivo(u"001"_s, u"000006"),
    };
    // Comparing whole lists also catches a missing, extra or misplaced record, which a check line
    // by line could pass over.
    EXPECT_EQ(gerar(TLBanco001(), remessaCom({t}, laCNAB240)), expected);
}

// Account check digit: modulo 11 of 00123000000098765 with weights 2..9 from
// the right sums 190, remainder 3, digit 8. The first title has two
// instruction lines (segment S, numbered 3) and a write-off 120 days after the
// due date ("1120"); the second has neither ("2000") and no interest ("4").
TEST(RemessaCnab240, CaixaGoldenWithSegmentS) {
    // In the digit sum above, 98765 gives 5x2 + 6x3 + 7x4 + 8x5 + 9x6 = 150. The seven zeros use
    // up weights 7, 8, 9, 2, 3, 4 and 5, so the 123 meets 6, 7 and 8 and adds 18 + 14 + 8 = 40.
    // The total is 190, and 11 - 3 = 8.
    TLBTitulo primeiro = tituloRemessa(u"104"_s);
    primeiro.Carteira = u"11"_s;
    // Accents and lower case are given on purpose: the expected segment S has NAO RECEBER APOS 30
    // DIAS, so the test also covers how text is folded before it goes into a field.
    primeiro.Instrucoes = QStringList{u"Não receber após 30 dias"_s, u"Multa de 2%"_s};
    // The writer turns this date back into a number of days from the due date: 10/03/2026 plus 120
    // days is 08/07/2026, written as the code 1 followed by 120.
    primeiro.DataBaixa = primeiro.DataVencimento.addDays(120);
    TLBTitulo segundo = tituloRemessa(u"104"_s);
    segundo.Carteira = u"11"_s;
    // Both numbers differ from the first title's, so a record that took its data from the wrong
    // title would not match.
    segundo.NossoNumero = u"12345679"_s;
    segundo.SeuNumero = u"SEU0002"_s;
    segundo.ValorMoraJuros = 0;
    TLBRemessa remessa = remessaCom({primeiro, segundo}, laCNAB240);
    // Test mode shows in the file header as REMESSA-TESTE at position 192.
    remessa.TipoMovimento = tmRemessaTeste;

    // Builds the P record from the parts that differ between the two titles. juros must fill 24
    // characters, positions 118 to 141: code, 8-digit date and 15-digit amount, or the code 4 and
    // 23 zeros. baixa fills 4. seu must have 7 characters, since the four zeros before it and the
    // blanks from position 74 leave just that room.
    const auto segmentoP = [](const char16_t* numero, const char16_t* nosso, const char16_t* seu, const QString& juros,
                              const char16_t* baixa) {
        return registro(240, {{1, u"104"_s},
                              {4, u"0001"_s},
                              {8, u"3"_s},
                              {9, QString::fromUtf16(numero)},
                              {14, u"P"_s},
                              {15, S(1)},
                              {16, u"01"_s},
                              {18, u"00123"_s},
                              {23, u"4"_s},
                              {24, u"000000098765"_s},
                              {36, u"0"_s},
                              {37, u"8"_s},
                              {38, S(9)},
                              {47, QString::fromUtf16(nosso)},
                              {58, u"11"_s},
                              {60, u"1"_s},
                              {61, u"22"_s},
                              {63, u"0000"_s + QString::fromUtf16(seu)},
                              {74, S(4)},
                              {78, u"10032026"_s},
                              {86, u"000000000123456"_s},
                              {101, Z(5)},
                              {106, S(1)},
                              {107, u"02"_s},
                              {109, u"N"_s},
                              {110, u"01032026"_s},
                              {118, juros},
                              {142, Z(24)},
                              {166, Z(15)},
                              {181, Z(15)},
                              {196, L(QString::fromUtf16(seu), 25)},
                              {221, u"300"_s},  // no protest
                              {224, QString::fromUtf16(baixa)},
                              {228, u"09"_s},
                              {230, S(10)},
                              {240, S(1)}});
    };
    // Numbering runs on across titles and does not restart: P 1, Q 2 and S 3 for the first, P 4
    // and Q 5 for the second, which has no S. The character after 00123 is 4 in the file header
    // and in segment P but 0 in the batch header, so these fields can't be copied from one record
    // to another.
    const QStringList expected{
        registro(240, {{1, u"104"_s},
                       {4, u"0000"_s},
                       {8, u"0"_s},
                       {9, S(9)},
                       {18, u"2"_s},
                       {19, u"12345678000199"_s},
                       {33, u"0123"_s},
                       {37, u"00000045678"_s},
                       {48, u"9"_s},
                       {49, S(4)},
                       {53, u"00123"_s},
                       {58, u"4"_s},
                       {59, u"000000098765"_s},
                       {71, u"1"_s},
                       {72, u"8"_s},
                       {73, NomeCedente30},
                       {103, L(u"CAIXA ECONOMICA FEDERAL"_s, 30)},
                       {133, S(10)},
                       {143, u"1"_s},
                       {144, u"02032026"_s},
                       {152, u"hhmmss"_s},  // the time of writing, checked apart
                       {158, u"000007"_s},
                       {164, u"030"_s},
                       {167, Z(5)},
                       {172, S(20)},
                       {192, L(u"REMESSA-TESTE"_s, 20)},
                       {212, S(29)}}),
        registro(240, {{1, u"104"_s},
                       {4, u"0001"_s},
                       {8, u"1"_s},
                       {9, u"R"_s},
                       {10, u"01"_s},
                       {12, u"00"_s},
                       {14, u"020"_s},
                       {17, S(1)},
                       {18, u"2"_s},
                       {19, u"012345678000199"_s},
                       {34, u"0123"_s},
                       {38, u"00000045678"_s},
                       {49, u"9"_s},
                       {50, S(4)},
                       {54, u"00123"_s},
                       {59, u"0"_s},
                       {60, u"000000098765"_s},
                       {72, u"1"_s},
                       {73, u"8"_s},
                       {74, NomeCedente30},
                       {104, S(40)},
                       {144, S(40)},
                       {184, u"00000007"_s},
                       {192, u"02032026"_s},
                       {200, S(8)},
                       {208, S(33)}}),
        segmentoP(u"00001", u"00012345678", u"SEU0001", u"1"_s + Z(8) + u"000000000000050"_s, u"1120"),
        segmentoQ(u"104"_s, u"00002"),
        registro(240, {{1, u"104"_s},
                       {4, u"0001"_s},
                       {8, u"3"_s},
                       {9, u"00003"_s},
                       {14, u"S"_s},
                       {15, S(1)},
                       {16, u"01"_s},
                       {18, u"3"_s},
                       {19, L(u"NAO RECEBER APOS 30 DIAS"_s, 40)},
                       {59, L(u"MULTA DE 2%"_s, 40)},
                       {99, S(40)},
                       {139, S(40)},
                       {179, S(40)},
                       {219, S(22)}}),
        segmentoP(u"00004", u"00012345679", u"SEU0002", u"4"_s + Z(23), u"2000"),
        segmentoQ(u"104"_s, u"00005"),
        trailerLote(u"104"_s, u"000007"),
        trailerArquivo(u"104"_s, u"000009"),
    };
    // Taken before the writer runs, because Caixa's header carries the time of writing and not a
    // time from the fixture, as Banco do Brasil's 134530 is.
    const QTime antes = shopTime();
    QStringList linhas = gerar(TLBanco104(), remessa);
    // value(0) gives an empty string when there are no lines. The time is then invalid and the
    // assertion below ends the test before linhas[0] is touched.
    const QTime hora = QTime::fromString(linhas.value(0).mid(151, 6), u"HHmmss");
    ASSERT_TRUE(hora.isValid());
    // The field keeps whole seconds only and is written after antes was read, so a small
    // difference either way is accepted.
    EXPECT_LE(qAbs(antes.secsTo(hora)), 2);
    // Puts the same placeholder in the header as the expected record has, so that everything
    // except the time can be compared exactly.
    linhas[0].replace(151, 6, u"hhmmss"_s);
    EXPECT_EQ(linhas, expected);
}

// Only the first title's instructions make the batch header's two messages:
// characters 1-40 of its one text, then 40 taken from the 41st. Interest and
// discount with their dates; protest on the due date writes "000".
TEST(RemessaCnab240, BanespaGolden) {
    TLBTitulo t = tituloRemessa(u"033"_s);
    // The two lines are joined with two blanks between them before the cut: 24 characters, 2
    // blanks and 14 more make the first 40, ending in "MULTA DE 2% AP". The second message goes on
    // in mid-word with "OS O VENCIMENTO" and is padded to 40.
    t.Instrucoes = QStringList{u"Não receber após 30 dias"_s, u"Multa de 2% após o vencimento e juros de mora"_s};
    // With a date set, segment P writes 11032026 after the interest code, where the Banco do
    // Brasil title, which has none, gets eight zeros.
    t.DataMoraJuros = QDate(2026, 3, 11);
    // Amounts are in reais, so 10 becomes 1000 cents, written 000000000001000 at position 151.
    t.ValorDesconto = 10;
    t.DataDesconto = QDate(2026, 3, 5);
    // Zero days between due date and protest is the edge case here: the field gets 000, and not
    // the code 1 with a count of days as in the 115 of Banco do Brasil.
    t.DataProtesto = t.DataVencimento;
    t.DataBaixa = t.DataVencimento.addDays(120);
    TLBTitulo outro = t;
    // A marker text that must not reach the file; the last check of this test looks for it in
    // upper case because the writer upper-cases its texts.
    outro.Instrucoes = QStringList{u"Nunca aparece"_s};
    const QStringList linhas = gerar(TLBanco033(), remessaCom({t, outro}, laCNAB240));
    // Two headers, P and Q for each of the two titles, and two trailers. It is an assertion
    // because the checks below index up to linhas[7].
    ASSERT_EQ(linhas.size(), 8);
    // This bank's header has its own field places: the inscription type stands at position 17 with
    // 15 digits after it, against 18 and 14 digits for the other two banks, and the time of
    // writing is left blank.
    EXPECT_EQ(linhas[0],
              registro(240, {{1, u"033"_s},
                             {4, u"0000"_s},
                             {8, u"0"_s},
                             {9, S(8)},
                             {17, u"2"_s},
                             {18, u"012345678000199"_s},
                             {33, u"0123"_s},
                             {37, u"00000045678"_s},
                             {48, S(25)},
                             {73, NomeCedente30},
                             {103, L(u"BANCO SANTANDER"_s, 30)},  // upper-cased by the filler like every piece
                             {133, S(10)},
                             {143, u"1"_s},
                             {144, u"02032026"_s},
                             {152, S(6)},
                             {158, u"000007"_s},
                             {164, u"040"_s},
                             {167, S(74)}}));
    // The messages at 104 and 144 belong to the batch header, one set for the whole batch, which
    // is why only one title can supply them.
    EXPECT_EQ(linhas[1], registro(240, {{1, u"033"_s},
                                        {4, u"0001"_s},
                                        {8, u"1"_s},
                                        {9, u"R"_s},
                                        {10, u"01"_s},
                                        {12, S(2)},
                                        {14, u"030"_s},
                                        {17, S(1)},
                                        {18, u"2"_s},
                                        {19, u"012345678000199"_s},
                                        {34, S(20)},
                                        {54, u"0123"_s},
                                        {58, u"00000045678"_s},
                                        {69, S(5)},
                                        {74, NomeCedente30},
                                        {104, u"NAO RECEBER APOS 30 DIAS  MULTA DE 2% AP"_s},
                                        {144, L(u"OS O VENCIMENTO E JUROS DE MORA"_s, 40)},
                                        {184, u"00000007"_s},
                                        {192, u"02032026"_s},
                                        {200, S(41)}}));
    // Agency and account are narrower here than in the other banks' P records: 4 digits for the
    // agency and 9 for the account. The nosso número is zero-filled on the left to 13 digits,
    // where Banco do Brasil fills it on the right.
    EXPECT_EQ(linhas[2], registro(240, {{1, u"033"_s},
                                        {4, u"0001"_s},
                                        {8, u"3"_s},
                                        {9, u"00001"_s},
                                        {14, u"P"_s},
                                        {15, S(1)},
                                        {16, u"01"_s},
                                        {18, u"0123"_s},
                                        {22, u"00000045678"_s},
                                        {33, u"000098765"_s},
                                        {42, u"1"_s},
                                        {43, S(2)},
                                        {45, u"0000012345678"_s},
                                        {58, u"111"_s},
                                        {61, S(2)},
                                        {63, L(u"SEU0001"_s, 15)},
                                        {78, u"10032026"_s},
                                        {86, u"000000000123456"_s},
                                        {101, Z(5)},
                                        {106, S(1)},
                                        {107, u"02"_s},
                                        {109, u"N"_s},
                                        {110, u"01032026"_s},
                                        {118, u"1"_s},
                                        {119, u"11032026"_s},
                                        {127, u"000000000000050"_s},
                                        {142, u"1"_s},
                                        {143, u"05032026"_s},
                                        {151, u"000000000001000"_s},
                                        {166, Z(15)},
                                        {181, Z(15)},
                                        {196, L(u"SEU0001"_s, 25)},
                                        {221, u"000"_s},
                                        {224, u"1120"_s},
                                        {228, u"00"_s},
                                        {230, S(11)}}));
    // Typed out instead of using segmentoQ because the end differs: positions 210 to 221 hold four
    // groups of 000 that the shared record leaves blank.
    EXPECT_EQ(linhas[3], registro(240, {{1, u"033"_s},        {4, u"0001"_s},        {8, u"3"_s},
                                        {9, u"00002"_s},      {14, u"Q"_s},          {15, S(1)},
                                        {16, u"01"_s},        {18, u"1"_s},          {19, u"000012345678909"_s},
                                        {34, L(Sacado, 40)},  {74, L(Endereco, 40)}, {114, L(u"CENTRO"_s, 15)},
                                        {129, u"01310100"_s}, {137, Cidade15},       {152, u"SP"_s},
                                        {154, u"0"_s},        {155, Z(15)},          {170, S(40)},
                                        {210, u"000"_s},      {213, u"000"_s},       {216, u"000"_s},
                                        {219, u"000"_s},      {222, S(19)}}));
    // The second title is checked only for its numbering, which goes on from the first title's
    // 00002.
    EXPECT_EQ(linhas[4].mid(8, 5), u"00003");
    EXPECT_EQ(linhas[5].mid(8, 5), u"00004");
    // Blank from position 24 on, where trailerLote has zero-filled totals, so the shared helper
    // does not fit this bank. The count is one header, four segments and this trailer.
    EXPECT_EQ(linhas[6],
              registro(240, {{1, u"033"_s}, {4, u"0001"_s}, {8, u"5"_s}, {9, S(9)}, {18, u"000006"_s}, {24, S(217)}}));
    EXPECT_EQ(linhas[7], trailerArquivo(u"033"_s, u"000008"));
    EXPECT_FALSE(linhas.join(QString()).contains(u"NUNCA"));
}

TEST(RemessaCnab240, Failures) {
    // Starts with a leftover line to show that the writer empties the list before it refuses a
    // shipment without titles. failureOf gives "(no failure)" if nothing is thrown, so a call that
    // wrongly succeeds fails the comparison too.
    QStringList linhas{u"old"_s};
    EXPECT_EQ(failureOf([&] { TLBanco104().GerarRemessaCNAB240(remessaCom({}, laCNAB240), linhas); }),
              u"Não há títulos para gerar remessa");
    EXPECT_TRUE(linhas.isEmpty());

    EXPECT_EQ(
        failureOf([&] { TLBanco001().GerarRemessaCNAB240(remessaCom({tituloRemessa(u"001"_s)}, laCNAB400), linhas); }),
        u"CNAB240 é o único layout disponível para o banco 001 - BANCO DO BRASIL");
    // Bank 033 also has a CNAB400 writer, used in the length test below, but this method accepts
    // only CNAB240 and says so with the bank's code and name.
    EXPECT_EQ(
        failureOf([&] { TLBanco033().GerarRemessaCNAB240(remessaCom({tituloRemessa(u"033"_s)}, laOutro), linhas); }),
        u"CNAB240 é o único layout disponível para o banco 033 - BANESPA");
    EXPECT_TRUE(linhas.isEmpty());

    // The first title is checked before any record; a later one keeps the records before it.
    EXPECT_EQ(
        failureOf([&] { TLBanco104().GerarRemessaCNAB240(remessaCom({tituloRemessa(u"237"_s)}, laCNAB240), linhas); }),
        u"O título (Nosso Número: 12345678) não pertence ao banco 104 (Caixa Econ. Federal)");
    EXPECT_TRUE(linhas.isEmpty());
    TLBTitulo outro = tituloRemessa(u"104"_s);
    // A number of its own shows that the message names the title at fault, not the first one.
    outro.NossoNumero = u"999"_s;
    EXPECT_EQ(failureOf([&] {
                  TLBanco001().GerarRemessaCNAB240(remessaCom({tituloRemessa(u"001"_s), outro}, laCNAB240), linhas);
              }),
              u"O título (Nosso Número: 999) não pertence ao banco 001 (BANCO DO BRASIL)");
    // File header, batch header, P and Q of the valid title, with no trailers. After an exception
    // the list can therefore hold the start of a file, and a caller must not save it.
    EXPECT_EQ(linhas.size(), 4);

    TLBTitulo ocorrencia = tituloRemessa(u"001"_s);
    // An occurrence type that has no code for this bank is refused with both of the title's
    // numbers, so that the user can find it.
    ocorrencia.TipoOcorrencia = toRemessaDebitarEmConta;
    EXPECT_EQ(failureOf([&] { TLBanco001().GerarRemessaCNAB240(remessaCom({ocorrencia}, laCNAB240), linhas); }),
              u"Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: SEU0001");

    // Caixa's segment S holds four instruction lines; a fifth is refused
    // rather than left out of what the bank receives.
    TLBTitulo cinco = tituloRemessa(u"104"_s);
    // One more than the four allowed, the smallest input that is refused.
    cinco.Instrucoes = QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
    EXPECT_EQ(failureOf([&] { TLBanco104().GerarRemessaCNAB240(remessaCom({cinco}, laCNAB240), linhas); }),
              u"O título (Nosso Número: 12345678) tem 5 linhas de instrução; a remessa da Caixa leva no máximo 4.");
}

// Segment Q zero-fills a CEP that lost its leading zero on the left.
TEST(RemessaCnab240, ShortCepKeepsItsPlace) {
    TLBTitulo t = tituloRemessa(u"001"_s);
    t.Sacado.Endereco.CEP = u"1234567"_s;
    const QStringList linhas = gerar(TLBanco001(), remessaCom({t}, laCNAB240));
    // Finds the record by its segment letter at position 14 instead of by index, so the test does
    // not depend on how many records come before it.
    const auto q = std::find_if(linhas.begin(), linhas.end(), [](const QString& l) { return l.mid(13, 1) == u"Q"; });
    // Must stay an assertion: q is dereferenced on the next line, and end() can't be.
    ASSERT_NE(q, linhas.end());
    EXPECT_EQ(q->mid(128, 8), u"01234567");
}

// Occurrence codes of the three banks, the 31 shared by two types.
TEST(RemessaCnab240, OccurrenceCodes) {
    const std::pair<TTipoOcorrencia, const char16_t*> cases[] = {{toRemessaRegistrar, u"01"},
                                                                 {toRemessaBaixar, u"02"},
                                                                 {toRemessaConcederAbatimento, u"04"},
                                                                 {toRemessaCancelarAbatimento, u"05"},
                                                                 {toRemessaAlterarVencimento, u"06"},
                                                                 {toRemessaConcederDesconto, u"07"},
                                                                 {toRemessaCancelarDesconto, u"08"},
                                                                 {toRemessaProtestar, u"09"},
                                                                 {toRemessaCancelarInstrucaoProtesto, u"10"},
                                                                 {toRemessaDispensarJuros, u"31"},
                                                                 {toRemessaAlterarNomeEnderecoSacado, u"31"}};
    // Each type gets a fresh title and a whole file of its own, so nothing carries over from one
    // case to the next.
    for (const auto& [tipo, codigo] : cases) {
        TLBTitulo t = tituloRemessa(u"033"_s);
        t.TipoOcorrencia = tipo;
        const QStringList linhas = gerar(TLBanco033(), remessaCom({t}, laCNAB240));
        EXPECT_EQ(linhas[2].mid(15, 2), QString::fromUtf16(codigo));
        EXPECT_EQ(linhas[3].mid(15, 2), QString::fromUtf16(codigo));
    }
}

// Every line of every file the writers give has its layout's exact length,
// also with texts longer than their fields.
TEST(RemessaLengths, EveryLineHasItsLayoutLength) {
    // Longer than a whole 240 record, so a field that failed to cut its text would push the line
    // past its length.
    const QString longo = QString(300, u'x');
    const auto alongado = [&longo](const QString& banco) {
        TLBTitulo t = tituloRemessa(banco);
        t.Cedente.Nome = t.Sacado.Nome = t.SeuNumero = t.NumeroDocumento = longo;
        t.Sacado.Endereco.Rua = t.Sacado.Endereco.Bairro = t.Sacado.Endereco.Cidade = longo;
        t.Instrucoes = QStringList{longo, longo};
        return t;
    };
    using Writer = std::function<bool(TLBRemessa&, QStringList&)>;
    // The writer is stored as a function because not all cases go through GerarRemessa; tamanho
    // must be the record length of layout.
    struct Case {
        const char16_t* codigo;
        TLayoutArquivo layout;
        Writer writer;
        int tamanho;
    };
    // The returned lambda keeps a reference to the bank, so each bank must be a named object that
    // outlives the loop. A temporary passed here would be gone before the writer is called.
    const auto dispatch = [](const LBBankRules& banco) {
        return [&banco](TLBRemessa& r, QStringList& l) { return banco.GerarRemessa(r, l); };
    };
    const TLBanco000 b000;
    const TLBanco001 b001;
    const TLBanco033 b033;
    const TLBanco104 b104;
    const TLBanco237 b237;
    // Calls the bank's CNAB400 method directly, without the choice of layout that GerarRemessa
    // makes.
    const Writer banespa400 = [&b033](TLBRemessa& r, QStringList& l) { return b033.GerarRemessaCNAB400(r, l); };
    for (const Case& c : {Case{u"000", laCNAB400, dispatch(b000), 400}, Case{u"001", laCNAB400, dispatch(b001), 400},
                          Case{u"001", laCNAB240, dispatch(b001), 240}, Case{u"033", laCNAB240, dispatch(b033), 240},
                          Case{u"033", laCNAB400, banespa400, 400}, Case{u"104", laCNAB400, dispatch(b104), 400},
                          Case{u"104", laCNAB240, dispatch(b104), 240}, Case{u"237", laCNAB400, dispatch(b237), 400}}) {
        const QString codigo = QString::fromUtf16(c.codigo);
        // The ordinary title stands between two overlong ones, so lines written after a cut text
        // are measured as well.
        TLBRemessa remessa = remessaCom({alongado(codigo), tituloRemessa(codigo), alongado(codigo)}, c.layout);
        QStringList linhas;
        ASSERT_TRUE(c.writer(remessa, linhas)) << codigo.toStdString();
        // Keeps the length loop from passing on an empty or cut-off list: a header, at least one
        // record for each of the three titles and a trailer make 5.
        EXPECT_GE(linhas.size(), 5);
        for (const QString& linha : linhas) EXPECT_EQ(linha.size(), c.tamanho) << codigo.toStdString();
    }
}

// The file as the bank reads it: one byte a character in Windows-1252, CR LF
// after every line, the last one included.
TEST(RemessaArquivo, Windows1252WithCrLf) {
    // Ç must come out as the single byte C7; in UTF-8 it would take two bytes and shift every
    // field after it.
    EXPECT_EQ(conteudoRemessa({u"AÇ"_s, u"B"_s}), QByteArray("A\xC7\r\nB\r\n"));
    QTemporaryDir dir;
    const QString caminho = dir.filePath(u"remessa.rem"_s);
    gravarRemessa(caminho, {u"123"_s});
    QFile file(caminho);
    // Opened without the Text flag, so Qt does not turn CR LF into LF and the bytes compared are
    // those on disk.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("123\r\n"));
    // A file that can't be created must raise LBError, so the caller can't take an unwritten
    // shipment for a saved one.
    EXPECT_THROW(gravarRemessa(u"/nonexistent-folder/x.rem"_s, {u"1"_s}), LBError);
}

}  // namespace
