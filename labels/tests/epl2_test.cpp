// EPL2 records, start and end blocks, and every refusal with its message.

#include "labels/languages/zeduetqepl2.h"
#include "labelfixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using O = TZEDuETQOrientacao;
using B = TZEDuETQBarraExibeCodigo;

namespace {

// Calls the language class directly, so a result is one bare record or block and nothing goes to a
// port. The test framework builds a new fixture for each test, so a setting changed in one does
// not reach the next.
struct Epl2 : ::testing::Test {
    TZEDuETQ dono{PortMap{}};
    TZEDuETQEpl2 epl{&dono};

    QByteArray texto(const QString& fonte, int multH, int multV, const QString& dados, bool reverso = false,
                     O rotacao = O::orNormal) {
        return epl.ComandoImprimirTexto(rotacao, fonte, multH, multV, 0, 0, dados, 0, reverso);
    }
    QByteArray barras(const QString& tipo, int larga, int fina, const QString& dados = u"1"_s, B exibe = B::becPadrao) {
        return epl.ComandoImprimirBarras(O::orNormal, tipo, larga, fina, 0, 0, dados, 0, exibe);
    }
};

}  // namespace

// Each case breaks one limit and keeps its other values in range, so the message can come from
// that limit alone. Narrow 1 and 5 suit other bar types but not E30, and wide 2 with narrow 3 are
// each in range, so just the comparison of the two refuses them.
TEST_F(Epl2, RefusesEachValueWithItsMessage) {
    const struct {
        const char* caso;
        // Kept as a callable so that the error is raised inside mensagemDe, not while the table is
        // built.
        std::function<void()> chamada;
        QString mensagem;
    } casos[] = {
        {"font 6", [&] { texto(u"6"_s, 1, 1, u"x"_s); }, u"Fonte deve ser de \"0\" a \"5\""_s},
        {"font A", [&] { texto(u"A"_s, 1, 1, u"x"_s); }, u"Fonte deve ser de \"0\" a \"5\""_s},
        {"multiplier 0", [&] { texto(u"2"_s, 0, 1, u"x"_s); }, u"Multiplicador deve ser de 1 a 24"_s},
        {"multiplier 25", [&] { texto(u"2"_s, 1, 25, u"x"_s); }, u"Multiplicador deve ser de 1 a 24"_s},
        {"E30 narrow 1", [&] { barras(u"E30"_s, 2, 1); }, u"Barra Fina para o Cod.Barras E30 deve ser de 2 a 4"_s},
        {"E30 narrow 5", [&] { barras(u"E30"_s, 6, 5); }, u"Barra Fina para o Cod.Barras E30 deve ser de 2 a 4"_s},
        {"2G narrow 2", [&] { barras(u"2G"_s, 2, 2); }, u"Barra Fina para o Cod.Barras 2G deve ser de 3 a 4"_s},
        {"narrow 0", [&] { barras(u"1"_s, 2, 0); }, u"Barra Fina deve ser de 1 a 10"_s},
        {"narrow 11", [&] { barras(u"3"_s, 20, 11); }, u"Barra Fina deve ser de 1 a 10"_s},
        {"wide 1", [&] { barras(u"1"_s, 1, 1); }, u"Barra Larga deve ser de 2 a 30"_s},
        {"wide 31", [&] { barras(u"1"_s, 31, 1); }, u"Barra Larga deve ser de 2 a 30"_s},
        {"wide below narrow", [&] { barras(u"1"_s, 2, 3); }, u"Barra Fina deve ser inferior ou Igual a Barra Larga"_s},
        {"heat 16",
         [&] {
             epl.Temperatura = 16;
             epl.ComandoIniciarEtiqueta();
         },
         u"Temperatura deve ser de 0 a 15"_s},
        {"heat -1",
         [&] {
             epl.Temperatura = -1;
             epl.ComandoIniciarEtiqueta();
         },
         u"Temperatura deve ser de 0 a 15"_s},
        {"speed 7",
         [&] {
             epl.Velocidade = 7;
             epl.ComandoIniciarEtiqueta();
         },
         u"Velocidade deve ser de 0 a 6"_s},
        {"copies 65536", [&] { epl.ComandoFinalizarEtiqueta(65536, 0); }, u"NumCopias deve ser de 1 a 65535"_s},
    };
    for (const auto& c : casos) {
        // The heat and speed cases leave their refused value in epl. Without this reset the speed
        // case would still carry heat -1 from the case before it and could report that instead.
        epl.Temperatura = 10;
        epl.Velocidade = -1;
        EXPECT_EQ(mensagemDe(c.chamada), c.mensagem) << c.caso;
    }
}

TEST_F(Epl2, StartAndEndBlocks) {
    epl.Temperatura = 15;
    epl.Velocidade = 0;
    epl.Origem = TZEDuETQOrigem::ogTop;
    epl.BackFeed = TZEDuETQBackFeed::bfOff;
    // bfOff gives JB, ogTop gives ZT, and speed 0 is sent as S0, whereas -1 sends no S line. The
    // parts are still joined by CR LF here; a whole EPL2 job reaches the port with LF alone.
    EXPECT_EQ(epl.ComandoIniciarEtiqueta(), "JB\r\nR0,0\r\nN\r\nD15\r\nZT\r\nS0");
    epl.Origem = TZEDuETQOrigem::ogBottom;
    EXPECT_EQ(epl.ComandoOrigem(), "ZB");
    EXPECT_EQ(epl.ComandoFinalizarEtiqueta(65535, 600), "P65535");  // EPL2 sends no advance
    // Copies below 1 are raised to 1, not refused; only the upper end has a message.
    EXPECT_EQ(epl.ComandoFinalizarEtiqueta(-3, 0), "P1");
    // The print width goes before the reference point.
    epl.PrintWidth = 813;
    EXPECT_EQ(epl.ComandoIniciarEtiqueta(), "JB\r\nq813\r\nR0,0\r\nN\r\nD15\r\nZB\r\nS0");
}

TEST_F(Epl2, TextRecordFields) {
    // An empty font becomes 3. The third number is the rotation, 0 to 3 for normal, 90, 180 and
    // 270 degrees.
    EXPECT_EQ(texto(u""_s, 1, 24, u"x"_s, false, O::or270), "A0,0,3,3,1,24,N,\"x\"");
    EXPECT_EQ(texto(u"0"_s, 1, 1, u"x"_s, true, O::or90), "A0,0,1,3,1,1,R,\"x\"");
    // Font 5 gets its text in capitals, but only a to z change: ç and ã keep their Latin-1 bytes
    // E7 and E3. Font 4 below leaves the text alone.
    EXPECT_EQ(texto(u"5"_s, 1, 1, u"abc ção"_s, false, O::or180), "A0,0,2,5,1,1,N,\"ABC \xe7\xe3O\"");
    EXPECT_EQ(texto(u"4"_s, 1, 1, u"abc"_s), "A0,0,0,4,1,1,N,\"abc\"");
}

TEST_F(Epl2, FieldDataIsQuotedUnlessTheCallerQuotedIt) {
    // A quote or backslash inside the data gets a backslash before it, so it cannot end the field
    // early.
    EXPECT_EQ(texto(u"1"_s, 1, 1, u"Ab\"c\\d"_s), "A0,0,0,1,1,1,N,\"Ab\\\"c\\\\d\"");
    EXPECT_EQ(texto(u"1"_s, 1, 1, u"\"pronto\""_s), "A0,0,0,1,1,1,N,\"pronto\"");
    // A line break in the data stays inside the record.
    EXPECT_EQ(texto(u"1"_s, 1, 1, u"a\r\nP9"_s), "A0,0,0,1,1,1,N,\"a  P9\"");
}

TEST_F(Epl2, BarCodeRecordFields) {
    // 4 and 4 are the top of the E30 range, and a wide bar equal to the narrow one is accepted.
    // becPadrao writes N, as becNAO does.
    EXPECT_EQ(barras(u"E30"_s, 4, 4), "B0,0,0,E30,4,4,0,N,\"1\"");
    // The helper takes wide, then narrow, but the record has narrow first: 30 and 3 come out as
    // 3,30.
    EXPECT_EQ(barras(u"2G"_s, 30, 3, u"1"_s, B::becSIM), "B0,0,0,2G,3,30,0,B,\"1\"");
    // Only whole entries of the list are limited.
    EXPECT_EQ(barras(u"E3"_s, 10, 1, u"1"_s, B::becNAO), "B0,0,0,E3,1,10,0,N,\"1\"");
    EXPECT_EQ(barras(u"3"_s, 10, 10), "B0,0,0,3,10,10,0,N,\"1\"");
}

TEST_F(Epl2, PositionsAndHeightAreDotsOfTheResolution) {
    epl.DPI = TZEDuETQDPI::dpi300;
    // The default unit is a tenth of a millimetre, so 150 is 15 mm, which at 300 dpi is 15 / 25.4
    // x 300 = 177 dots. The height is converted like the positions.
    EXPECT_EQ(epl.ComandoImprimirBarras(O::orNormal, u"1"_s, 2, 1, 150, 150, u"1"_s, 150, B::becNAO),
              "B177,177,0,1,1,2,177,N,\"1\"");
    epl.Unidade = TZEDuETQUnidade::etqDots;
    // Dots pass unchanged. The call gives vertical 7, then horizontal 9, and the record puts
    // horizontal first.
    EXPECT_EQ(epl.ComandoImprimirTexto(O::orNormal, u"1"_s, 1, 1, 7, 9, u""_s, 0, false), "A9,7,0,1,1,1,N,\"\"");
}
