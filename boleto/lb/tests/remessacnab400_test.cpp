/*
 * Compares the CNAB 400 files written for five banks with records built by hand, so that a field
 * moved by one position or filled the wrong way shows up as a difference. In the golden tests a
 * title from the fixture is adjusted, wrapped in a remessa and passed to the bank's writer, and
 * the lines it fills are turned into bytes and compared with a header, a detail and a trailer. The
 * remaining tests vary one input at a time and look at a few positions, at the rounding and date
 * helpers, or at the refusal that comes back. Positions in the record tables count from 1, while
 * the QString calls on finished lines count from 0, so position 157 is read with mid(156, ...).
 */
#include "boleto/lb/banks/banco000.h"
#include "boleto/lb/banks/banco001.h"
#include "boleto/lb/banks/banco033.h"
#include "boleto/lb/banks/banco104.h"
#include "boleto/lb/banks/banco237.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/remessaarquivo.h"
#include "boleto/lb/remessacnab.h"
#include "boleto/lb/tests/lbfailure.h"
#include "boleto/lb/tests/printers.h"
#include "boleto/lb/tests/remessafixture.h"

#include <gtest/gtest.h>

// Each expected record below is typed field by field from the bank's layout
// table, with the fixture's values fitted by hand: numbers zero-filled on the
// left, texts upper-cased without accents and blank-filled on the right,
// money as whole cents in 13 digits (R$ 1.234,56 -> 0000000123456, R$ 0,50 ->
// 0000000000050), dates ddmmyy (10/03/2026 -> 100326).

using namespace Qt::StringLiterals;

namespace {

// The closing record shared by the golden tests. Its 1 + 393 + 6 characters fill the 400
// positions. The argument is the trailer's own record number, counted with the header and the
// details, so a file with one title passes 3 and gets "000003".
QString trailer400(int sequencia) {
    return registro(400, {{1, u"9"_s}, {2, S(393)}, {395, QString::number(sequencia).rightJustified(6, u'0')}});
}

// Builds the expected file independently of conteudoRemessa, so a fault in the conversion to bytes
// cannot hide on both sides of the comparison. Latin-1 is enough here because the expected texts
// carry no accents, and for plain ASCII it gives the same bytes as Windows-1252. The last record
// also gets its CR LF.
QByteArray arquivo(std::initializer_list<QString> linhas) {
    QByteArray bytes;
    for (const QString& l : linhas) bytes += l.toLatin1() + "\r\n";
    return bytes;
}

// Goes through GerarRemessa, so the choice of writer by LayoutArquivo is tested along with the
// record contents. The remessa is taken by value because GerarRemessa may change the container it
// receives, and because the callers pass temporaries.
QByteArray gerado(const LBBankRules& banco, TLBRemessa remessa) {
    QStringList linhas;
    // EXPECT and not ASSERT, since a fatal assertion can return only from a void function. After a
    // false result the comparison in the caller still runs and shows what was written.
    EXPECT_TRUE(banco.GerarRemessa(remessa, linhas));
    return conteudoRemessa(linhas);
}

// The generic bank's layout with the fixture's title unchanged apart from its bank code. It is the
// plainest case, and the other golden tests can be read as differences from it.
TEST(RemessaCnab400, GenericLayoutGolden) {
    // Each entry gives a start position and the text placed there, and a field ends where the next
    // one starts: 95 plus the six digits of the date gives 101, and 101 plus 294 blanks gives 395.
    // When a field changes width, the starts after it have to move too.
    const QString header = registro(400, {{1, u"01REMESSA01"_s},
                                          {12, L(u"COBRANCA"_s, 15)},
                                          {27, u"0123"_s},
                                          {31, u"00"_s},
                                          {33, u"98765"_s},
                                          {38, u"1"_s},
                                          {39, S(8)},
                                          {47, NomeCedente30},
                                          {77, u"000"_s},
                                          {80, S(15)},  // the generic bank has no name
                                          {95, u"020326"_s},
                                          {101, S(294)},
                                          {395, u"000001"_s}});
    // The title's two references go to different places: SEU0001 at 38 and DOC-1 at 111. The
    // payer's 11-digit number is filled to 14 with three zeros, under code "01" at 219, while the
    // cedente's 14-digit number at 4 stands under "02". The name takes 30 positions here, followed
    // by 10 blanks, where Banespa, Caixa and Bradesco give it all 40.
    const QString detail = registro(400, {{1, u"1"_s},
                                          {2, u"02"_s},
                                          {4, u"12345678000199"_s},
                                          {18, u"0123"_s},
                                          {22, u"00"_s},
                                          {24, u"98765"_s},
                                          {29, u"1"_s},
                                          {30, S(8)},
                                          {38, L(u"SEU0001"_s, 25)},
                                          {63, u"12345678"_s},
                                          {71, Z(13)},
                                          {84, u"109"_s},
                                          {87, S(21)},
                                          {108, u"I"_s},
                                          {109, u"01"_s},
                                          {111, L(u"DOC-1"_s, 10)},
                                          {121, u"100326"_s},
                                          {127, u"0000000123456"_s},
                                          {140, u"000"_s},
                                          {143, Z(5)},
                                          {148, u"01"_s},  // duplicata mercantil
                                          {150, u"N"_s},
                                          {151, u"010326"_s},
                                          {157, u"00"_s},
                                          {159, u"00"_s},
                                          {161, u"0000000000050"_s},
                                          {174, u"000000"_s},  // no discount date
                                          {180, Z(13)},
                                          {193, Z(13)},
                                          {206, Z(13)},
                                          {219, u"01"_s},
                                          {221, u"00012345678909"_s},
                                          {235, L(Sacado, 30)},
                                          {265, S(10)},
                                          {275, L(Endereco, 40)},
                                          {315, L(u"CENTRO"_s, 12)},
                                          {327, u"01310100"_s},
                                          {335, Cidade15},
                                          {350, u"SP"_s},
                                          {352, S(34)},
                                          {386, u"000000"_s},
                                          {392, u"00"_s},
                                          {394, S(1)},
                                          {395, u"000002"_s}});
    // One title makes three records: the header is 000001, the detail 000002 and the trailer
    // 000003.
    EXPECT_EQ(gerado(TLBanco000(), remessaCom({tituloRemessa(u"000"_s)}, laCNAB400)),
              arquivo({header, detail, trailer400(3)}));
}

// Convênio of 7 digits with nosso número layout lnC7_N10 gives the "7"
// record; carteira 17 gives "AI "; protest 5 days after the due date "0501".
TEST(RemessaCnab400, BancoDoBrasilGolden) {
    // The values set here are the ones the detail must show: nosso número 1234 filled to ten
    // digits, a discount of R$ 10,00 as 0000000001000, and its date as 050326. A protest on 15/03
    // for a title due on 10/03 gives the five days in "0501".
    TLBTitulo t = tituloRemessa(u"001"_s);
    t.LayoutNN = lnC7_N10;
    t.Carteira = u"17"_s;
    t.NossoNumero = u"1234"_s;
    t.DataProtesto = QDate(2026, 3, 15);
    t.DataDesconto = QDate(2026, 3, 5);
    t.ValorDesconto = 10;
    // The account positions hold 45678 with digit 9, not the 98765 with digit 1 that the generic
    // and Caixa headers carry. The 7-digit convênio 1234567 stands apart, at 130, and the 7 at 101
    // is filled to seven digits.
    const QString header = registro(400, {{1, u"01REMESSA01"_s},
                                          {12, u"COBRANCA"_s},
                                          {20, S(7)},
                                          {27, u"0123"_s},
                                          {31, u"4"_s},
                                          {32, u"00045678"_s},
                                          {40, u"9"_s},
                                          {41, u"000000"_s},
                                          {47, NomeCedente30},
                                          {77, u"001"_s},
                                          {80, u"BANCO DO BRASIL"_s},
                                          {95, u"020326"_s},
                                          {101, u"0000007"_s},
                                          {108, S(22)},
                                          {130, u"1234567"_s},
                                          {137, S(258)},
                                          {395, u"000001"_s}});
    // The convênio appears twice, at 32 and again at 64, where it stands directly before the ten
    // digits of the nosso número, so 64 to 80 read 12345670000001234. Position 39 carries DOC-1,
    // where the other banks' details have SEU0001 at 38. Name and address are cut to 37 characters
    // and the space up to the next field is blank.
    const QString detail = registro(400, {{1, u"7"_s},
                                          {2, u"02"_s},
                                          {4, u"12345678000199"_s},
                                          {18, u"0123"_s},
                                          {22, u"4"_s},
                                          {23, u"00045678"_s},
                                          {31, u"9"_s},
                                          {32, u"1234567"_s},
                                          {39, L(u"DOC-1"_s, 25)},
                                          {64, u"1234567"_s},
                                          {71, u"0000001234"_s},
                                          {81, u"00"_s},
                                          {83, u"00"_s},
                                          {85, S(3)},
                                          {88, S(1)},
                                          {89, u"AI "_s},
                                          {92, u"019"_s},
                                          {95, u"0"_s},
                                          {96, u"000000"_s},
                                          {102, S(5)},
                                          {107, u"17"_s},
                                          {109, u"01"_s},
                                          {111, L(u"DOC-1"_s, 10)},
                                          {121, u"100326"_s},
                                          {127, u"0000000123456"_s},
                                          {140, u"001"_s},
                                          {143, u"0000"_s},
                                          {147, u"0"_s},
                                          {148, u"01"_s},
                                          {150, u"N"_s},
                                          {151, u"010326"_s},
                                          {157, u"0501"_s},
                                          {161, u"0000000000050"_s},
                                          {174, u"050326"_s},
                                          {180, u"0000000001000"_s},
                                          {193, Z(13)},
                                          {206, Z(13)},
                                          {219, u"01"_s},
                                          {221, u"00012345678909"_s},
                                          {235, L(Sacado, 37)},
                                          {272, S(3)},
                                          {275, L(Endereco, 37)},
                                          {312, S(15)},
                                          {327, u"01310100"_s},
                                          {335, Cidade15},
                                          {350, u"SP"_s},
                                          {352, S(40)},
                                          {392, S(2)},
                                          {394, S(1)},
                                          {395, u"000002"_s}});
    EXPECT_EQ(gerado(TLBanco001(), remessaCom({t}, laCNAB400)), arquivo({header, detail, trailer400(3)}));
}

// Banespa's detail as written: the inscription narrowed to 14 and the fillers
// around the account shortened, so seu número starts at 38, nosso número at
// 63 and the carteira sits at 108, as in the header's 400-character layout.
TEST(RemessaCnab400, BanespaGolden) {
    // The nosso número has seven digits in a field of eight, so the expected text ends in a blank.
    // It is filled on the right like a text and not with zeros on the left, which would shift its
    // digits by one position.
    TLBTitulo t = tituloRemessa(u"033"_s);
    t.Carteira = u"5"_s;
    t.NossoNumero = u"1234567"_s;
    // The date at 95 is 010326, while the headers of the other banks have 020326 for the same
    // fixture. The day therefore depends on the first title in the list.
    const QString header = registro(400, {{1, u"01REMESSA01"_s},
                                          {12, L(u"COBRANCA"_s, 15)},
                                          {27, u"0"_s + S(10)},
                                          {38, S(9)},
                                          {47, NomeCedente30},
                                          {77, u"033"_s},
                                          {80, L(u"BANESPA"_s, 15)},
                                          {95, u"010326"_s},  // the first title's processing date, not the file date
                                          {101, u"01600"_s},
                                          {106, u"BPI"_s},
                                          {109, S(286)},
                                          {395, u"000001"_s}});
    // The account fields run without gaps from 18 to 37: ten zeros, two digits of agency, its
    // digit 4, the account 98765 filled to six, and its digit 1. The 37 blanks from 71 end just
    // before the carteira at 108.
    const QString detail = registro(400, {{1, u"1"_s},
                                          {2, u"02"_s},
                                          {4, u"12345678000199"_s},
                                          {18, Z(10)},
                                          {28, u"23"_s},  // agency 0123 zero-filled to 2 keeps its last two digits
                                          {30, u"4"_s},
                                          {31, u"098765"_s},
                                          {37, u"1"_s},
                                          {38, L(u"SEU0001"_s, 25)},
                                          {63, u"1234567 "_s},
                                          {71, S(37)},
                                          {108, u"5"_s},
                                          {109, u"01"_s},
                                          {111, L(u"DOC-1"_s, 10)},
                                          {121, u"100326"_s},
                                          {127, u"0000000123456"_s},
                                          {140, u"033"_s},
                                          {143, Z(5)},
                                          {148, u"01"_s},
                                          {150, u"N"_s},
                                          {151, u"010326"_s},
                                          {157, u"00"_s},
                                          {159, u"00"_s},
                                          {161, u"0000000000050"_s},
                                          {174, Z(6)},
                                          {180, Z(13)},
                                          {193, Z(13)},
                                          {206, Z(13)},
                                          {219, u"01"_s},
                                          {221, u"00012345678909"_s},
                                          {235, L(Sacado, 40)},
                                          {275, L(Endereco, 40)},
                                          {315, L(u"CENTRO"_s, 12)},
                                          {327, u"01310100"_s},
                                          {335, Cidade15},
                                          {350, u"SP"_s},
                                          {352, S(40)},
                                          {392, S(3)},
                                          {395, u"000002"_s}});
    // The 400-character writer is called directly because Banespa's GerarRemessa writes
    // 240-character records even when the container asks for laCNAB400. Going through gerado would
    // compare the wrong layout.
    QStringList linhas;
    ASSERT_TRUE(TLBanco033().GerarRemessaCNAB400(remessaCom({t}, laCNAB400), linhas));
    EXPECT_EQ(conteudoRemessa(linhas), arquivo({header, detail, trailer400(3)}));
}

// Nosso número 12345678 in carteira 11: modulo 11 of 0012345678 with weights
// 2..9 from the right sums 156, remainder 2, digit 9. The two instruction
// lines become one text, the line break two blanks, cut at 30 characters.
TEST(RemessaCnab400, CaixaGolden) {
    // The occurrence and the aceite are set to values the record must not reflect: position 109
    // still reads "01" and position 150 still reads "N". With the fixture's plain values the test
    // could not tell a fixed code from one taken from the title.
    TLBTitulo t = tituloRemessa(u"104"_s);
    t.Carteira = u"11"_s;
    t.Instrucoes = QStringList{u"Não receber após 30 dias"_s, u"Multa de 2%"_s};
    t.TipoOcorrencia = toRemessaBaixar;  // Caixa writes every title as a registration
    t.AceiteDocumento = adSim;  // ... without aceite
    // The account is filled to eleven digits here, against five in the generic header. The 7
    // stands in a field of five right before the record number, at 390, and not after the date as
    // in the Banco do Brasil header.
    const QString header = registro(400, {{1, u"01REMESSA01"_s},
                                          {12, L(u"COBRANCA"_s, 15)},
                                          {27, u"0123"_s},
                                          {31, u"00000098765"_s},
                                          {42, u"1"_s},
                                          {43, S(4)},
                                          {47, NomeCedente30},
                                          {77, u"104"_s},
                                          {80, L(u"C ECON FEDERAL"_s, 15)},
                                          {95, u"020326"_s},
                                          {101, S(289)},
                                          {390, u"00007"_s},
                                          {395, u"000001"_s}});
    // The first instruction has 24 characters and the two blanks make 26, so only "MULT" of the
    // second fits in the 30 positions from 77 to 106. Position 111 repeats SEU0001, where the
    // other banks write DOC-1. The R$ 0,50 they write at 161 is zeros here, and the kind of
    // document is "09" instead of "01".
    const QString detail = registro(400, {{1, u"1"_s},
                                          {2, u"02"_s},
                                          {4, u"12345678000199"_s},
                                          {18, u"0123"_s},
                                          {22, u"00000098765"_s},
                                          {33, u"1"_s},
                                          {34, S(2)},
                                          {36, u"00"_s},
                                          {38, L(u"SEU0001"_s, 25)},
                                          {63, u"0012345678"_s},
                                          {73, u"9"_s},
                                          {74, S(3)},
                                          {77, u"NAO RECEBER APOS 30 DIAS  MULT"_s},
                                          {107, u"11"_s},
                                          {109, u"01"_s},
                                          {111, L(u"SEU0001"_s, 10)},
                                          {121, u"100326"_s},
                                          {127, u"0000000123456"_s},
                                          {140, u"104"_s},
                                          {143, Z(5)},
                                          {148, u"09"_s},
                                          {150, u"N"_s},
                                          {151, u"010326"_s},
                                          {157, S(4)},
                                          {161, Z(13)},
                                          {174, Z(6)},
                                          {180, Z(13)},
                                          {193, Z(13)},
                                          {206, Z(13)},
                                          {219, u"01"_s},
                                          {221, u"00012345678909"_s},
                                          {235, L(Sacado, 40)},
                                          {275, L(Endereco, 40)},
                                          {315, L(u"CENTRO"_s, 12)},
                                          {327, u"01310100"_s},
                                          {335, Cidade15},
                                          {350, u"SP"_s},
                                          {352, Z(6)},
                                          {358, Z(10)},
                                          {368, S(22)},
                                          {390, u"00"_s},
                                          {392, u"00"_s},
                                          {394, u"1"_s},
                                          {395, u"000002"_s}});
    EXPECT_EQ(gerado(TLBanco104(), remessaCom({t}, laCNAB400)), arquivo({header, detail, trailer400(3)}));
}

// Carteira 09, nosso número 2: digit "P" (the digits 0900000000002 weigh 67,
// remainder 1). Protest 5 days after the due date: "0605". The address joins
// street, number, complement, district, city and UF, cut at 40.
TEST(RemessaCnab400, BradescoGolden) {
    // In the check digit's sum the 9 of the carteira falls under weight 7 and the final 2 under
    // weight 2, as the weights run from 2 to 7 from the right and start again: 63 + 4 = 67.
    // Remainder 1 would lead to 10, which does not fit in one position, so the letter "P" stands
    // for it.
    TLBTitulo t = tituloRemessa(u"237"_s);
    t.Carteira = u"09"_s;
    t.NossoNumero = u"2"_s;
    t.DataProtesto = QDate(2026, 3, 15);
    t.Instrucoes = QStringList{u"Não receber após 30 dias"_s};
    // The 45678 is filled to twenty digits across positions 27 to 46, which leaves no separate
    // agency or account in this header. Those two appear in the detail instead, with the account
    // 98765.
    const QString header = registro(400, {{1, u"01REMESSA01"_s},
                                          {12, L(u"COBRANCA"_s, 15)},
                                          {27, u"00000000000000045678"_s},
                                          {47, NomeCedente30},
                                          {77, u"237"_s},
                                          {80, L(u"BRADESCO"_s, 15)},
                                          {95, u"020326"_s},
                                          {101, S(8)},
                                          {109, u"MX"_s},
                                          {111, u"0000007"_s},
                                          {118, S(277)},
                                          {395, u"000001"_s}});
    // Carteira, agency and account are each wider than in the other layouts: "009", "00123" and
    // "0098765". The protest field has the code first and the days after it, "06" then "05", the
    // reverse of Banco do Brasil's "0501". Since the joined address takes in district and city,
    // position 315 is blank and the 60 positions from 335 carry the instruction text, where the
    // other layouts have city and UF.
    const QString detail = registro(400, {{1, u"1"_s},
                                          {2, Z(19)},
                                          {21, u"0"_s},
                                          {22, u"009"_s},
                                          {25, u"00123"_s},
                                          {30, u"0098765"_s},
                                          {37, u"1"_s},
                                          {38, L(u"SEU0001"_s, 25)},
                                          {63, u"000"_s},
                                          {66, u"00000"_s},
                                          {71, u"00000000002"_s},
                                          {82, u"P"_s},
                                          {83, Z(10)},
                                          {93, u"2N"_s},
                                          {95, S(11)},
                                          {106, u"0"_s},
                                          {107, S(2)},
                                          {109, u"01"_s},
                                          {111, L(u"DOC-1"_s, 10)},
                                          {121, u"100326"_s},
                                          {127, u"0000000123456"_s},
                                          {140, Z(8)},
                                          {148, u"01"_s},
                                          {150, u"N"_s},
                                          {151, u"010326"_s},
                                          {157, u"0605"_s},
                                          {161, u"0000000000050"_s},
                                          {174, Z(6)},
                                          {180, Z(13)},
                                          {193, Z(13)},
                                          {206, Z(13)},
                                          {219, u"01"_s},
                                          {221, u"00012345678909"_s},
                                          {235, L(Sacado, 40)},
                                          {275, u"RUA DAS FLORES 100 APTO 2 CENTRO SAO PAU"_s},
                                          {315, S(12)},
                                          {327, u"01310100"_s},
                                          {335, L(u"NAO RECEBER APOS 30 DIAS"_s, 60)},
                                          {395, u"000002"_s}});
    EXPECT_EQ(gerado(TLBanco237(), remessaCom({t}, laCNAB400)), arquivo({header, detail, trailer400(3)}));
}

// The record number runs through the whole file and does not start again for each title: header 1,
// details 2 to 4, trailer 5. The same title is used three times, so apart from this number the
// details have no reason to differ.
TEST(RemessaCnab400, ThreeTitlesNumberFiveRecords) {
    const TLBTitulo t = tituloRemessa(u"000"_s);
    QStringList linhas;
    ASSERT_TRUE(TLBanco000().GerarRemessaCNAB400(remessaCom({t, t, t}, laCNAB400), linhas));
    // Fatal on purpose, since the lines below index the list up to 4 and a shorter list would be
    // read past its end.
    ASSERT_EQ(linhas.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(linhas[i].right(6), QString::number(i + 1).rightJustified(6, u'0'));
    EXPECT_EQ(linhas[4], u'9' + S(393) + u"000005"_s);
}

// Banco do Brasil positions 89-91 by the carteira, and 157-160 by the days
// from due date (10/03) to protest.
TEST(RemessaCnab400, BancoDoBrasilCarteiraAndProtest) {
    // One row per rule. Carteira 12 gives "AIU", 31 and 51 give "SD ", 17 gives "AI ", and the
    // unlisted "X1" shows that an unknown carteira also gets "AI ". For the protest, 15/03 is 5
    // days and 20/03 is 10 days, hence "0501" and "1001". The due date itself, the day before it
    // and a null date all give "0000".
    struct Case {
        const char16_t* carteira;
        QDate protesto;
        const char16_t* variacao;
        const char16_t* protestoCampo;
    };
    for (const Case& c :
         {Case{u"12", QDate(2026, 3, 15), u"AIU", u"0501"}, Case{u"31", QDate(2026, 3, 10), u"SD ", u"0000"},
          Case{u"51", QDate(), u"SD ", u"0000"}, Case{u"17", QDate(2026, 3, 9), u"AI ", u"0000"},
          Case{u"X1", QDate(2026, 3, 20), u"AI ", u"1001"}}) {
        TLBTitulo t = tituloRemessa(u"001"_s);
        t.Carteira = QString::fromUtf16(c.carteira);
        t.DataProtesto = c.protesto;
        QStringList linhas;
        // A named variable is needed because GerarRemessa takes the container by non-const
        // reference. The CNAB 400 writers called directly in other tests accept a temporary.
        TLBRemessa r = remessaCom({t}, laCNAB400);
        ASSERT_TRUE(TLBanco001().GerarRemessa(r, linhas));
        // The carteira is streamed after the comparison so that a failure names the row of the
        // table it came from.
        EXPECT_EQ(linhas[1].mid(88, 3), QString::fromUtf16(c.variacao)) << QString::fromUtf16(c.carteira).toStdString();
        EXPECT_EQ(linhas[1].mid(156, 4), QString::fromUtf16(c.protestoCampo))
            << QString::fromUtf16(c.carteira).toStdString();
    }
}

// Bradesco 157-160 without a later protest date: "9999" for other
// occurrences, "0000" otherwise; the occurrence code falls back to "01".
TEST(RemessaCnab400, BradescoInstructionsAndOccurrence) {
    // Both titles go into one file with the special occurrence first. If the writer kept the code
    // from the title before, the second detail would show "31" and "9999" again instead of "01"
    // and "0000".
    TLBTitulo t = tituloRemessa(u"237"_s);
    t.Carteira = u"09"_s;
    t.TipoOcorrencia = toRemessaOutrasOcorrencias;
    TLBTitulo dispensar = t;
    dispensar.TipoOcorrencia = toRemessaDispensarJuros;
    QStringList linhas;
    ASSERT_TRUE(TLBanco237().GerarRemessaCNAB400(remessaCom({t, dispensar}, laCNAB400), linhas));
    EXPECT_EQ(linhas[1].mid(108, 2), u"31");
    EXPECT_EQ(linhas[1].mid(156, 4), u"9999");
    EXPECT_EQ(linhas[2].mid(108, 2), u"01");
    EXPECT_EQ(linhas[2].mid(156, 4), u"0000");
}

// A CEP that lost its leading zero is zero-filled on the left: "1234567" is
// 01234-567, not 12345-670.
TEST(RemessaCnab400, ShortCepAndEmptyUf) {
    // The emptied UF must still take its two positions as blanks. If it were left out, everything
    // after position 350 would move two to the left and the line would lose its 400 characters.
    TLBTitulo t = tituloRemessa(u"000"_s);
    t.Sacado.Endereco.CEP = u"1234567"_s;
    t.Sacado.Endereco.Estado.clear();
    QStringList linhas;
    ASSERT_TRUE(TLBanco000().GerarRemessaCNAB400(remessaCom({t}, laCNAB400), linhas));
    EXPECT_EQ(linhas[1].mid(326, 8), u"01234567");
    EXPECT_EQ(linhas[1].mid(349, 2), u"  ");
}

TEST(RemessaCnab400, HalfCentRoundsUp) {
    TLBTitulo t = tituloRemessa(u"000"_s);
    // One real is 10000 units, so amounts can hold fractions of a cent and must be rounded before
    // they are written. Here 12250 units are 122.5 cents and become 123.
    t.ValorDocumento = Currency::fromUnits(12250);  // 1,225: half up to 1,23 (half to even would give 1,22)
    // Half a cent rounds up to one even when the whole part is zero, so a very small IOF is not
    // written as zeros. It is read from position 193.
    t.ValorIOF = Currency::fromUnits(50);  // 0,005: half up to 0,01
    QStringList linhas;
    ASSERT_TRUE(TLBanco000().GerarRemessaCNAB400(remessaCom({t}, laCNAB400), linhas));
    EXPECT_EQ(linhas[1].mid(126, 13), u"0000000000123");
    EXPECT_EQ(linhas[1].mid(192, 13), u"0000000000001");
}

// Dates as the records write them, at the edges of the day, month and year
// fields; a missing date is zeros.
TEST(RemessaCnab400, DatesOfTheRecords) {
    // Both forms are checked from the same date, because the short one drops the century: 1999
    // becomes 99 and 2000 becomes 00. The year 987 shows that the long form fills the year to four
    // digits, "0987", and so keeps its width of eight. A null QDate gives zeros in the full width
    // of each form.
    struct Case {
        QDate date;
        const char16_t* ddmmyy;
        const char16_t* ddmmyyyy;
    };
    const Case cases[] = {
        {QDate(2026, 3, 10), u"100326", u"10032026"}, {QDate(2000, 1, 5), u"050100", u"05012000"},
        {QDate(1999, 12, 31), u"311299", u"31121999"}, {QDate(987, 7, 9), u"090787", u"09070987"},
        {QDate(), u"000000", u"00000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ddmmyy(c.date), QString::fromUtf16(c.ddmmyy));
        EXPECT_EQ(ddmmyyyy(c.date), QString::fromUtf16(c.ddmmyyyy));
    }
}

// The file in Windows-1252 with CR LF after every line: a line the fields left
// plain goes byte for byte, any other through the code page (a character it
// lacks, even one outside the BMP, is one "?").
TEST(RemessaCnab400, FileBytes) {
    // The euro sign tells the code page from Latin-1, which lacks it: in Windows-1252 it is the
    // byte 80. The emoji takes two UTF-16 units in the QString but must come out as one "?", or
    // the record would grow by a byte. A null string is still a line and leaves just its CR LF.
    EXPECT_EQ(conteudoRemessa({u"01REMESSA"_s, u"AÇÃO €"_s, u"x\U0001F600y\u4E2D"_s, QString()}),
              QByteArray("01REMESSA\r\nA\xC7\xC3O \x80\r\nx?y?\r\n\r\n"));
    // No lines means no bytes at all, not a lone line ending.
    EXPECT_EQ(conteudoRemessa({}), QByteArray());
}

// Dispatch by LayoutArquivo, and the failures of every writer.
TEST(RemessaCnab400, DispatchByLayout) {
    // A layout the bank does not write is reported in two ways. The generic bank, Banco do Brasil
    // and Caixa return false, while Bradesco throws an LBError, so a caller has to be ready for
    // both.
    QStringList linhas{u"old"_s};
    TLBRemessa r = remessaCom({tituloRemessa(u"000"_s)}, laCNAB240);
    EXPECT_FALSE(TLBanco000().GerarRemessa(r, linhas));
    r.LayoutArquivo = laOutro;
    EXPECT_FALSE(TLBanco000().GerarRemessa(r, linhas));
    r = remessaCom({tituloRemessa(u"001"_s)}, laOutro);
    EXPECT_FALSE(TLBanco001().GerarRemessa(r, linhas));
    r = remessaCom({tituloRemessa(u"104"_s)}, laOutro);
    EXPECT_FALSE(TLBanco104().GerarRemessa(r, linhas));

    // Bradesco words the two refusals differently: laCNAB240 is called unavailable for this bank,
    // and laOutro an invalid layout. Each needs its own check of the message.
    r = remessaCom({tituloRemessa(u"237"_s)}, laCNAB240);
    try {
        TLBanco237().GerarRemessa(r, linhas);
        // Reached only when the call returns normally. Without it the test would pass even if
        // nothing were thrown, because the comparison sits in the catch block.
        ADD_FAILURE() << "CNAB 240 accepted";
    } catch (const LBError& e) {
        EXPECT_EQ(e.message(),
                  u"A geração de arquivo de remessa para o BRADESCO não está disponível para o layout laCNAB240");
    }
    r.LayoutArquivo = laOutro;
    try {
        TLBanco237().GerarRemessa(r, linhas);
        ADD_FAILURE() << "laOutro accepted";
    } catch (const LBError& e) {
        EXPECT_EQ(e.message(), u"Layout de arquivo inválido. Diferente de laCNAB400");
    }

    // Banespa always writes 240 and says so in the container.
    r = remessaCom({tituloRemessa(u"033"_s)}, laCNAB400);
    // The container asks for laCNAB400, yet after the call it holds laCNAB240 and the first line
    // has 240 characters. Code that reads LayoutArquivo afterwards sees the layout really written,
    // not the one requested.
    ASSERT_TRUE(TLBanco033().GerarRemessa(r, linhas));
    EXPECT_EQ(r.LayoutArquivo, laCNAB240);
    EXPECT_EQ(linhas.first().size(), 240);
}

TEST(RemessaCnab400, Failures) {
    QStringList linhas{u"old"_s};
    // The list starts with an old line to show that it is emptied even when there are no titles
    // and the call fails, so nothing from an earlier file stays behind.
    EXPECT_EQ(failureOf([&] { TLBanco001().GerarRemessaCNAB400(remessaCom({}, laCNAB400), linhas); }),
              u"Não há títulos para gerar remessa");
    EXPECT_TRUE(linhas.isEmpty());

    // A title of another bank stops the file after the records before it.
    EXPECT_EQ(failureOf([&] {
                  TLBanco237().GerarRemessaCNAB400(
                      remessaCom({tituloRemessa(u"237"_s), tituloRemessa(u"341"_s)}, laCNAB400), linhas);
              }),
              u"Título não pertence ao banco 237 - BRADESCO");
    // The header and the detail of the first title are already in the list when the second title
    // is refused. A caller must therefore discard the lines after a failure and not write them to
    // disk.
    EXPECT_EQ(linhas.size(), 2);
    // The generic bank has an empty name, so the message ends with the dash and a blank.
    EXPECT_EQ(
        failureOf([&] { TLBanco000().GerarRemessaCNAB400(remessaCom({tituloRemessa(u"001"_s)}, laCNAB400), linhas); }),
        u"Título não pertence ao banco 000 - ");

    // Occurrences and kinds outside a bank's table are refused, never
    // given the code of the title before them.
    TLBTitulo t = tituloRemessa(u"000"_s);
    t.TipoOcorrencia = toRemessaConcederDesconto;
    const QString ocorrencia = u"Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: SEU0001"_s;
    EXPECT_EQ(failureOf([&] { TLBanco000().GerarRemessaCNAB400(remessaCom({t}, laCNAB400), linhas); }), ocorrencia);
    // Only the bank code of the title changes. Without that, the writer would stop at the check
    // that the title belongs to the bank and never reach the occurrence.
    t.Cedente.ContaBancaria.Banco.SetCodigo(u"001"_s);
    // A good title goes first, so a valid occurrence code has already been worked out when the bad
    // one arrives. If that code were reused, the file would be written without an error and this
    // check would fail.
    EXPECT_EQ(failureOf([&] {
                  TLBanco001().GerarRemessaCNAB400(remessaCom({tituloRemessa(u"001"_s), t}, laCNAB400), linhas);
              }),
              ocorrencia);
    t.Cedente.ContaBancaria.Banco.SetCodigo(u"033"_s);
    EXPECT_EQ(failureOf([&] { TLBanco033().GerarRemessaCNAB400(remessaCom({t}, laCNAB400), linhas); }), ocorrencia);

    TLBTitulo especie = tituloRemessa(u"001"_s);
    // The kinds of document accepted differ from bank to bank, so each is tried with one outside
    // its own table: edFatura for Banco do Brasil and edRecibo for Banespa. The message has the
    // same form as for the occurrence and names the title by both its numbers.
    especie.EspecieDocumento = edFatura;
    const QString especieMsg =
        u"Espécie de documento inválida em remessa - Nosso número: 12345678 / Seu número: SEU0001"_s;
    EXPECT_EQ(failureOf([&] { TLBanco001().GerarRemessaCNAB400(remessaCom({especie}, laCNAB400), linhas); }),
              especieMsg);
    especie.Cedente.ContaBancaria.Banco.SetCodigo(u"033"_s);
    especie.EspecieDocumento = edRecibo;
    EXPECT_EQ(failureOf([&] { TLBanco033().GerarRemessaCNAB400(remessaCom({especie}, laCNAB400), linhas); }),
              especieMsg);

    TLBTitulo negativo = tituloRemessa(u"000"_s);
    // The amount fields have digits only and no place for a sign, so a negative value is refused
    // and not written as if it were positive. The assigned -1 is a whole real, as the message
    // shows with R$ -1,00.
    negativo.ValorAbatimento = -1;
    EXPECT_EQ(failureOf([&] { TLBanco000().GerarRemessaCNAB400(remessaCom({negativo}, laCNAB400), linhas); }),
              u"Valor negativo não pode ser enviado em remessa: R$ -1,00");

    // A nosso número holding a letter cannot give Bradesco's check digit.
    TLBTitulo letra = tituloRemessa(u"237"_s);
    // The digit is a weighted sum over the digits of carteira and nosso número, and the "A" has no
    // value in it. Here the test asks just for an LBError and leaves its wording open.
    letra.NossoNumero = u"12A"_s;
    EXPECT_THROW(TLBanco237().GerarRemessaCNAB400(remessaCom({letra}, laCNAB400), linhas), LBError);
}

}  // namespace
