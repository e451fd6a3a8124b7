// ZPL II records, start and end blocks, and every refusal with its message.

#include "labels/languages/zeduetqzplii.h"
#include "labelfixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using O = TZEDuETQOrientacao;
using B = TZEDuETQBarraExibeCodigo;

namespace {

// dono stands before zpl because zpl is built from its address: members are constructed in this
// order and destroyed in reverse.
struct ZplII : ::testing::Test {
    TZEDuETQ dono{PortMap{}};
    TZEDuETQZplII zpl{&dono};

    QByteArray texto(const QString& fonte, int multH, int multV, int v, int h, const QString& dados,
                     bool reverso = false, O rotacao = O::orNormal) {
        return zpl.ComandoImprimirTexto(rotacao, fonte, multH, multV, v, h, dados, 0, reverso);
    }
    // Both bar widths are fixed at 2, which adds no ^BY to the record; the test of the 1-dot
    // module therefore calls the language directly.
    QByteArray barras(const QString& tipo, int v, int h, const QString& dados, int altura, B exibe = B::becPadrao,
                      O rotacao = O::orNormal) {
        return zpl.ComandoImprimirBarras(rotacao, tipo, 2, 2, v, h, dados, altura, exibe);
    }
};

}  // namespace

TEST_F(ZplII, RefusesEachValueWithItsMessage) {
    const struct {
        const char* caso;
        // Held as a function and run only in the loop, after the heat and speed have been reset;
        // that is why the heat and speed rows set their value inside the call.
        std::function<void()> chamada;
        QString mensagem;
    } casos[] = {
        {"text of 256", [&] { texto(u"0"_s, 1, 1, 0, 0, QString(256, u'x')); },
         u"Tamanho máximo para o texto 255 caracteres"_s},
        {"row -1", [&] { texto(u"0"_s, 1, 1, -1, 0, u"x"_s); }, u"Vertical deve estar entre 0 e 32000"_s},
        {"column 32001", [&] { texto(u"0"_s, 1, 1, 0, 32001, u"x"_s); }, u"Horizontal deve estar entre 0 e 32000"_s},
        {"height 32001", [&] { texto(u"0"_s, 32001, 32001, 0, 0, u"x"_s); },
         u"Multiplicador Vertical deve estar entre 10 e 32000"_s},
        {"width 32001", [&] { texto(u"0"_s, 32001, 1, 0, 0, u"x"_s); },
         u"Multiplicador Horizontal deve estar entre 10 e 32000"_s},
        {"font a", [&] { texto(u"a"_s, 1, 1, 0, 0, u"x"_s); }, u"Fonte deve \"0\" a \"9\" e \"A\" a \"Z\""_s},
        {"bar row 32001", [&] { barras(u"E"_s, 32001, 0, u"1"_s, 10); }, u"Vertical deve estar entre 0 e 32000"_s},
        {"bar column -1", [&] { barras(u"E"_s, 0, -1, u"1"_s, 10); }, u"Horizontal deve estar entre 0 e 32000"_s},
        {"empty bar type", [&] { barras(u""_s, 0, 0, u"1"_s, 10); },
         u"Tipo Cod.Barras deve estar \"0\" a \"9\" ou \"A\" a \"Z\""_s},
        {"bar type e", [&] { barras(u"e"_s, 0, 0, u"1"_s, 10); },
         u"Tipo Cod.Barras deve estar \"0\" a \"9\" ou \"A\" a \"Z\""_s},
        {"heat 31",
         [&] {
             zpl.Temperatura = 31;
             zpl.ComandoIniciarEtiqueta();
         },
         u"Temperatura deve ser de 0 a 30"_s},
        {"heat -1",
         [&] {
             zpl.Temperatura = -1;
             zpl.ComandoIniciarEtiqueta();
         },
         u"Temperatura deve ser de 0 a 30"_s},
        {"speed 13",
         [&] {
             zpl.Velocidade = 13;
             zpl.ComandoIniciarEtiqueta();
         },
         u"Velocidade deve ser de 2 a 12 "_s},
        {"copies 1000", [&] { zpl.ComandoFinalizarEtiqueta(1000, 0); }, u"NumCopias deve ser de 1 a 999"_s},
    };
    // All rows share one zpl. Without the reset, the heat of 31 left by one row could still be
    // there in the next and raise its message instead of the expected one.
    for (const auto& c : casos) {
        zpl.Temperatura = 10;
        zpl.Velocidade = -1;
        EXPECT_EQ(mensagemDe(c.chamada), c.mensagem) << c.caso;
    }
}

// Heat 5 is padded to ~SD05 and speed 1 is raised to ^PR2, while 13 is refused. ~JSO stands ahead
// of ^XA, outside the label format.
TEST_F(ZplII, StartAndEndBlocks) {
    zpl.Temperatura = 5;
    zpl.Velocidade = 1;
    zpl.Origem = TZEDuETQOrigem::ogBottom;
    zpl.BackFeed = TZEDuETQBackFeed::bfOff;
    zpl.LimparMemoria = false;
    EXPECT_EQ(zpl.ComandoIniciarEtiqueta(), "~JSO\r\n^XA\r\n~SD05\r\n^POI\r\n^PR2");
    zpl.Velocidade = 12;
    EXPECT_EQ(zpl.ComandoVelocidade(), "^PR12");
    // Speed 0 yields no command, and the start block at the end of this test then has no ^PR line
    // and no blank one in its place.
    zpl.Velocidade = 0;
    EXPECT_EQ(zpl.ComandoVelocidade(), "");
    zpl.Origem = TZEDuETQOrigem::ogTop;
    EXPECT_EQ(zpl.ComandoOrigem(), "^PON");
    EXPECT_EQ(zpl.ComandoFinalizarEtiqueta(999, 1), "^PQ999\r\n^XZ\r\n^PH");
    EXPECT_EQ(zpl.ComandoFinalizarEtiqueta(0, 0), "^PQ1\r\n^XZ");  // Avanco 0: no ^PH
    // The width goes out as given, 813, with no unit conversion. Heat, speed, origin and back feed
    // still hold the values set above.
    zpl.PrintWidth = 813;
    EXPECT_EQ(zpl.ComandoIniciarEtiqueta(), "~JSO\r\n^XA\r\n^PW813\r\n~SD05\r\n^PON");
}

TEST_F(ZplII, TextRecordFields) {
    // An empty font becomes A and multipliers below 1 become 1. Column 32000 in tenths is 3200 mm,
    // times 203 / 25.4 makes 25574.8, hence 25575; ^FO takes the column before the row.
    EXPECT_EQ(texto(u""_s, 0, -5, 0, 32000, u"ABC"_s), "^FO25575,0^AAN,1,1^FDABC^FS");
    // Only the first character of the font counts, so 10 gives font 1. The record puts height
    // before width, the reverse of the arguments: 5, 9 becomes 9,5.
    EXPECT_EQ(texto(u"10"_s, 5, 9, 0, 0, u"x"_s, true, O::or270), "^FO0,0^A1B,9,5^FR^FDx^FS");
    // 255 characters still pass. The other 20 are ^FO0,0 (6), ^AZN,1,1 (8), ^FD (3) and ^FS (3).
    EXPECT_EQ(texto(u"Z"_s, 1, 1, 0, 0, QString(255, u'y')).size(), 20 + 255);
    EXPECT_EQ(texto(u"0"_s, 1, 1, 0, 0, u"x"_s, false, O::or180).mid(6, 5), "^A0I,");
    EXPECT_EQ(texto(u"0"_s, 1, 1, 0, 0, u"x"_s, false, O::or90).mid(6, 5), "^A0R,");
}

TEST_F(ZplII, FieldDataEscapesCommandCharactersControlsAndHighBytes) {
    EXPECT_EQ(texto(u"0"_s, 1, 1, 0, 0, u"a^b~c\\d"_s).mid(14), "^FH\\^FDa\\5Eb\\7Ec\\5Cd^FS");
    EXPECT_EQ(texto(u"0"_s, 1, 1, 0, 0, u"\t\r\n\u007f"_s).mid(14), "^FH\\^FD\\09\\0D\\0A\x7f^FS");
    // Accented letters leave as one Latin-1 byte, ç as E7, and not as the two bytes of UTF-8.
    EXPECT_EQ(texto(u"0"_s, 1, 1, 0, 0, u"Ação"_s).mid(14), "^FH\\^FDA\\E7\\E3o^FS");
}

TEST_F(ZplII, BarCodeRecordFields) {
    // The bar type is kept whole, E30, where a font is cut to its first character.
    EXPECT_EQ(barras(u"E30"_s, 0, 0, u"1"_s, 0, B::becPadrao, O::or90), "^FO0,0^BE30R,0,N,N^FD1^FS");
    // Row and bar height are both converted from tenths of a millimetre: 150 becomes 120 dots.
    EXPECT_EQ(barras(u"1"_s, 150, 0, u"1^2"_s, 150, B::becNAO), "^FO0,120^B1N,120,N,N^FH\\^FD1\\5E2^FS");
    // The bar widths give no module width, but for a 1-dot module, set for
    // that symbol alone and the printer's 2 dots given back after it.
    for (int fina : {0, 2, 3, 10})
        EXPECT_EQ(zpl.ComandoImprimirBarras(O::orNormal, u"C"_s, 2, fina, 0, 0, u">:A"_s, 0, B::becPadrao),
                  "^FO0,0^BCN,0,N,N^FD>:A^FS")
            << fina;
    EXPECT_EQ(zpl.ComandoImprimirBarras(O::orNormal, u"C"_s, 2, 1, 0, 0, u">:A"_s, 0, B::becPadrao),
              "^BY1^FO0,0^BCN,0,N,N^FD>:A^FS^BY2");
}
