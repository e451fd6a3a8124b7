// PPLA records, start and end blocks, and every refusal with its message.

#include "labels/languages/zeduetqppla.h"
#include "labelfixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using O = TZEDuETQOrientacao;
using B = TZEDuETQBarraExibeCodigo;

namespace {

// A new Ppla for each test matters here, because the object remembers between calls whether
// reverse print is on.
struct Ppla : ::testing::Test {
    TZEDuETQ dono{PortMap{}};
    TZEDuETQPpla ppla{&dono};

    // Takes vertical before horizontal, the order in which the PPLA record writes them too.
    QByteArray texto(const QString& fonte, int multH, int multV, int v, int h, const QString& dados, int subFonte = 0,
                     bool reverso = false, O rotacao = O::orNormal) {
        return ppla.ComandoImprimirTexto(rotacao, fonte, multH, multV, v, h, dados, subFonte, reverso);
    }
    QByteArray barras(const QString& tipo, int larga, int fina, int v, int h, const QString& dados, int altura,
                      B exibe = B::becPadrao) {
        return ppla.ComandoImprimirBarras(O::orNormal, tipo, larga, fina, v, h, dados, altura, exibe);
    }
};

}  // namespace

TEST_F(Ppla, RefusesEachValueWithItsMessage) {
    // One character over the limit; TextRecordFields shows that 255 are still taken. The lambdas
    // hold it by reference, so it must outlive the table.
    const QString texto256(256, u'x');
    const struct {
        const char* caso;
        std::function<void()> chamada;
        QString mensagem;
    } casos[] = {
        {"text of 256", [&] { texto(u"2"_s, 1, 1, 0, 0, texto256); }, u"Tamanho máximo para o texto 255 caracteres"_s},
        {"font A", [&] { texto(u"A"_s, 1, 1, 0, 0, u"x"_s); }, u"Fonte deve ser de 0 a 9"_s},
        {"multiplier 25", [&] { texto(u"2"_s, 25, 1, 0, 0, u"x"_s); }, u"Informe um valor entre 0 e 24"_s},
        {"multiplier -1", [&] { texto(u"2"_s, 1, -1, 0, 0, u"x"_s); }, u"Informe um valor entre 0 e 24"_s},
        {"sub-font 1000", [&] { texto(u"2"_s, 1, 1, 0, 0, u"x"_s, 1000); }, u"Subfonte deve ser de 0 a 999"_s},
        {"sub-font -1", [&] { texto(u"9"_s, 1, 1, 0, 0, u"x"_s, -1); }, u"Subfonte deve ser de 0 a 999"_s},
        {"row 10000", [&] { texto(u"2"_s, 1, 1, 10000, 0, u"x"_s); }, u"Vertical deve ser de 0 a 9999"_s},
        {"column -1", [&] { texto(u"2"_s, 1, 1, 0, -1, u"x"_s); }, u"Horizontal deve ser de 0 a 9999"_s},
        {"bar type U", [&] { barras(u"U"_s, 2, 2, 0, 0, u"1"_s, 50); }, u"Tipo Cod.Barras deve ser de \"A\" a \"T\""_s},
        {"bar type digit", [&] { barras(u"1"_s, 2, 2, 0, 0, u"1"_s, 50); },
         u"Tipo Cod.Barras deve ser de \"A\" a \"T\""_s},
        {"wide bar 25", [&] { barras(u"F"_s, 25, 2, 0, 0, u"1"_s, 50); }, u"Informe um valor entre 0 e 24"_s},
        {"narrow bar -1", [&] { barras(u"F"_s, 2, -1, 0, 0, u"1"_s, 50); }, u"Informe um valor entre 0 e 24"_s},
        {"bar height 1000", [&] { barras(u"F"_s, 2, 2, 0, 0, u"1"_s, 1000); }, u"Altura Barras deve ser de 0 a 999"_s},
        {"bar row 10000", [&] { barras(u"F"_s, 2, 2, 10000, 0, u"1"_s, 50); }, u"Vertical deve ser de 0 a 9999"_s},
        {"bar column 10000", [&] { barras(u"F"_s, 2, 2, 0, 10000, u"1"_s, 50); }, u"Horizontal deve ser de 0 a 9999"_s},
        {"heat 21",
         [&] {
             ppla.Temperatura = 21;
             ppla.ComandoIniciarEtiqueta();
         },
         u"Temperatura deve ser de 0 a 20"_s},
        {"heat -1",
         [&] {
             ppla.Temperatura = -1;
             ppla.ComandoIniciarEtiqueta();
         },
         u"Temperatura deve ser de 0 a 20"_s},
        {"speed 5",
         [&] {
             ppla.Velocidade = 5;
             ppla.ComandoIniciarEtiqueta();
         },
         u"Velocidade deve ser de 1 a 4 "_s},
        {"copies 10000", [&] { ppla.ComandoFinalizarEtiqueta(10000, 0); }, u"NumCopias deve ser de 1 a 9999"_s},
        {"advance 780", [&] { ppla.ComandoFinalizarEtiqueta(1, 780); }, u"Avanço de Etiquetas deve ser de 0 a 779"_s},
        {"advance -1", [&] { ppla.ComandoFinalizarEtiqueta(1, -1); }, u"Avanço de Etiquetas deve ser de 0 a 779"_s},
    };
    for (const auto& c : casos) {
        // Puts back a heat and speed the start block accepts, since the heat and speed cases leave
        // refused values behind for whichever case follows.
        ppla.Temperatura = 10;
        ppla.Velocidade = -1;
        EXPECT_EQ(mensagemDe(c.chamada), c.mensagem) << c.caso;
    }
}

TEST_F(Ppla, StartBlockFollowsHeatSpeedUnitAndMemorySettings) {
    ppla.Temperatura = 0;
    ppla.PrintWidth = 813;  // PPLA's format has no command for it
    // Heat 0 writes no H line and the untouched speed of -1 no P line. STX m goes with metric
    // units, STX Q with clearing the memory.
    EXPECT_EQ(ppla.ComandoIniciarEtiqueta(), "\x02L\r\n\x02m\r\n\x02Q\r\nD11");
    ppla.Temperatura = 20;
    ppla.Velocidade = 4;
    ppla.LimparMemoria = false;
    ppla.Unidade = TZEDuETQUnidade::etqPolegadas;
    // Inches turn STX m into STX n, and STX Q is gone because LimparMemoria is off. Speeds 1 to 4
    // become the letters A to D, so 4 is PD.
    EXPECT_EQ(ppla.ComandoIniciarEtiqueta(), "\x02L\r\n\x02n\r\nH20\r\nD11\r\nPD");
    ppla.Velocidade = 0;
    // Speed 0 gives an empty command and no error.
    EXPECT_EQ(ppla.ComandoVelocidade(), "");
    ppla.Velocidade = 1;
    EXPECT_EQ(ppla.ComandoVelocidade(), "PA");
}

TEST_F(Ppla, EndBlockAddsTheFixedFeedToTheAdvance) {
    // Copies below 1 become 1. The fixed feed is 220, so an advance of 0 gives f220. The literal
    // is split because the digits after \x02 would otherwise be read as part of the hexadecimal
    // escape.
    EXPECT_EQ(ppla.ComandoFinalizarEtiqueta(0, 0),
              "Q0001\r\nE\r\n\x02"
              "f220");
    // 220 + 779 = 999, the most that three digits hold, which is why an advance of 780 is refused.
    EXPECT_EQ(ppla.ComandoFinalizarEtiqueta(9999, 779),
              "Q9999\r\nE\r\n\x02"
              "f999");
}

TEST_F(Ppla, TextRecordFields) {
    // Only the first character of font 10 is used, giving 1. Multipliers take one character each,
    // with letters from 10 on: 9 stays 9 and 10 is A. Then come three digits of sub-font, four of
    // row and four of column.
    EXPECT_EQ(texto(u"10"_s, 9, 10, 9999, 0, u"x"_s),
              "11"
              "9A"
              "000"
              "99990000x");
    // An empty font becomes 0, and multiplier 24 is O, the fifteenth letter counting from A for
    // 10. The leading digit is the rotation: 1 normal, 4 for 90 degrees, 3 for 180, 2 for 270.
    EXPECT_EQ(texto(u""_s, 24, 0, 0, 0, u""_s, 0, false, O::or90),
              "40O0"
              "000"
              "00000000");
    // Font 9 is the one here that writes its sub-font. Font 2 below writes 000 for the same 160,
    // although an out-of-range sub-font is refused for font 2 as well.
    EXPECT_EQ(texto(u"9"_s, 1, 1, 0, 0, u"x"_s, 160, false, O::or270),
              "2911"
              "160"
              "00000000x");
    EXPECT_EQ(texto(u"2"_s, 1, 1, 0, 0, u"x"_s, 160, false, O::or180),
              "3211"
              "000"
              "00000000x");
    // The 15 is the fixed head of the record: rotation, font, two multipliers, 3 of sub-font, 4 of
    // row and 4 of column.
    EXPECT_EQ(texto(u"2"_s, 1, 1, 0, 0, QString(255, u'y')).size(), 15 + 255);
}

TEST_F(Ppla, ReversePrintIsSwitchedOnlyWhenItChanges) {
    // A5 turns reverse on and A1 turns it off, each on a line before the record. The second record
    // needs no command because the printer is already in that state.
    EXPECT_EQ(texto(u"2"_s, 1, 1, 0, 0, u"a"_s, 0, true), "A5\r\n121100000000000a");
    EXPECT_EQ(texto(u"2"_s, 1, 1, 0, 0, u"b"_s, 0, true), "121100000000000b");
    EXPECT_EQ(texto(u"2"_s, 1, 1, 0, 0, u"c"_s, 0, false), "A1\r\n121100000000000c");
    // The switch happens before the later checks refuse the record.
    EXPECT_FALSE(mensagemDe([&] { texto(u"2"_s, 1, 1, 10000, 0, u"d"_s, 0, true); }).isEmpty());
    EXPECT_TRUE(ppla.ReversoAtual);
}

TEST_F(Ppla, BarCodeRecordFields) {
    // The head holds rotation, type, wide, narrow, height, row and column. The case of the type
    // letter says whether the code is printed as text: capital for becSIM, small for becNAO. Wide
    // 9 with narrow 10 passes, as no check here compares the two.
    EXPECT_EQ(barras(u"F"_s, 9, 10, 0, 0, u"1"_s, 999, B::becSIM),
              "1F9A99900000000"
              "1");
    // becPadrao gives the capital letter even when the caller writes a small f.
    EXPECT_EQ(barras(u"f"_s, 24, 0, 0, 0, u"1"_s, 0, B::becPadrao),
              "1FO000000000000"
              "1");
    // An empty type stands for A, written small here because of becNAO.
    EXPECT_EQ(barras(u""_s, 2, 2, 0, 0, u"1"_s, 0, B::becNAO),
              "1a2200000000000"
              "1");
    EXPECT_EQ(barras(u""_s, 2, 2, 0, 0, u"1"_s, 0, B::becSIM).mid(1, 1), "A");
    EXPECT_EQ(barras(u"t"_s, 2, 2, 0, 0, QString(300, u'7'), 0).size(), 15 + 255);  // cut, not refused
}

TEST_F(Ppla, PositionsFollowTheUnit) {
    ppla.Unidade = TZEDuETQUnidade::etqMilimetros;
    // Metric fields count tenths of a millimetre, so 15 mm is 0150 and 1 mm is 0010.
    EXPECT_EQ(texto(u"2"_s, 1, 1, 15, 1, u""_s).right(8), "01500010");
    ppla.Unidade = TZEDuETQUnidade::etqPolegadas;
    // With inches the fields count hundredths, so 1 inch is 0100.
    EXPECT_EQ(texto(u"2"_s, 1, 1, 1, 0, u""_s).right(8), "01000000");
    ppla.Unidade = TZEDuETQUnidade::etqDots;  // 120 dots at 203 dpi are 15 mm
    // The height is converted too: 80 dots are 10 mm, written 100. mid(4) skips rotation, type and
    // the two bar widths.
    EXPECT_EQ(barras(u"F"_s, 2, 2, 120, 0, u""_s, 80).mid(4),
              "100"
              "01500000");
    ppla.Unidade = TZEDuETQUnidade::etqMilimetros;
    // The range is checked after conversion: 1000 would pass as it stands, but 1000 mm are 10000
    // tenths.
    EXPECT_EQ(mensagemDe([&] { texto(u"2"_s, 1, 1, 1000, 0, u""_s); }), u"Vertical deve ser de 0 a 9999"_s);
}

TEST_F(Ppla, LineBreaksOfTheWholeJobBecomeCr) {
    // CR LF together make one CR, not two; a lone CR stays and a lone LF becomes CR.
    EXPECT_EQ(ppla.AjustarQuebrasLinha("a\r\nb\rc\nd\r\n"), "a\rb\rc\rd\r");
    // A space followed by CR LF comes back as it was, unlike the text above.
    EXPECT_EQ(ppla.AjustarQuebrasLinha(" \r\n"), " \r\n");
}

TEST_F(Ppla, ALineBreakInTheDataCannotStartAnotherCommand) {
    // CR and STX each become a space, hence two before Q9999, which stays plain text of the field.
    EXPECT_EQ(texto(u"2"_s, 1, 1, 0, 0, u"A\r\x02Q9999"_s), "121100000000000A  Q9999");
    // Bar code data gets the same treatment: the LF becomes a space.
    EXPECT_EQ(barras(u"F"_s, 2, 2, 0, 0, u"1\n2"_s, 0), "1F22000000000001 2");
}

TEST(PplaJob, MarginPushesFieldsRightAndCanPushThemOut) {
    LabelFixture f(TZEDuETQModelo::etqPpla);
    f.etq.SetMargemEsquerda(100);
    f.etq.ImprimirTexto(O::orNormal, 2, 1, 1, 0, 9899, u"x"_s, 0, false);
    // 9899 + 100 of margin = 9999, the last column allowed. The next call gives 10050 and is
    // refused, so the limit applies to the position after the margin is added.
    EXPECT_EQ(f.etq.ListaCmd()[0], "121100000009999x");
    EXPECT_EQ(mensagemDe([&] { f.etq.ImprimirTexto(O::orNormal, 2, 1, 1, 0, 9950, u"x"_s, 0, false); }),
              u"Horizontal deve ser de 0 a 9999"_s);
}
