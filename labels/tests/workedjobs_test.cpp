// One whole label per language, sent through LPT1 mapped to a file and
// compared byte for byte with what the printer must receive.

#include "labelfixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using O = TZEDuETQOrientacao;
using B = TZEDuETQBarraExibeCodigo;

TEST(WorkedJobs, PplaLabel) {
    LabelFixture f(TZEDuETQModelo::etqPpla);
    f.etq.SetTemperatura(6);
    f.etq.Ativar();
    f.etq.ImprimirTexto(O::orNormal, 2, 1, 1, 150, 40, u"ABC"_s, 0, false);
    f.etq.ImprimirBarras(O::orNormal, u"F"_s, u"2"_s, u"2"_s, 20, 40, u"789"_s, 70, B::becNAO);
    f.etq.Imprimir(1, 600);
    f.etq.Desativar();
    // PPLA lines end in CR alone. Heat 6 is padded to H06, becNAO makes the type a small f, and
    // the feed is 220 + 600 = 820. The last STX Q is the clearing of memory that follows the job.
    EXPECT_EQ(f.enviado(),
              "\x02L\r\x02m\r\x02Q\rH06\rD11\r"
              "121100001500040ABC\r"
              "1f2207000200040789\r"
              "Q0001\rE\r\x02"
              "f820\r\x02Q\r");
}

TEST(WorkedJobs, Epl2Label) {
    // Both models speak the same language and must give identical bytes.
    for (TZEDuETQModelo modelo : {TZEDuETQModelo::etqEpl2, TZEDuETQModelo::etqPplb}) {
        LabelFixture f(modelo);
        f.etq.Ativar();
        f.etq.ImprimirTexto(O::orNormal, u"2"_s, 1, 1, 50, 100, u"Preço"_s, 0, false);
        f.etq.ImprimirBarras(O::orNormal, u"E30"_s, 2, 2, 100, 100, u"7891234567895"_s, 100, B::becSIM);
        f.etq.Imprimir(1, f.etq.Avanco());
        f.etq.Desativar();
        // 100 tenths of a millimetre are 80 dots at 203 dpi and 50 are 40. The horizontal position
        // comes first although the call gives it second.
        EXPECT_EQ(f.enviado(),
                  "R0,0\nN\nD10\nZB\n"
                  "A80,40,0,2,1,1,N,\"Pre\xe7o\"\n"
                  "B80,80,0,E30,2,2,80,B,\"7891234567895\"\n"
                  "P1\nN\n");
    }
}

TEST(WorkedJobs, ZplIILabel) {
    LabelFixture f(TZEDuETQModelo::etqZPLII);
    f.etq.Ativar();
    f.etq.ImprimirTexto(O::orNormal, u"0"_s, 20, 30, 50, 100, u"Preço"_s, 0, false);
    f.etq.ImprimirBarras(O::orNormal, u"E"_s, 2, 2, 100, 100, u"7891234567895"_s, 100, B::becSIM);
    f.etq.Imprimir(1, 600);
    f.etq.Desativar();
    EXPECT_EQ(f.enviado(),
              "^XA\r\n^MCY\r\n~SD10\r\n^PON\r\n"
              "^FO80,40^A0N,30,20^FH\\^FDPre\\E7o^FS\r\n"
              "^FO80,80^BEN,80,Y,N^FD7891234567895^FS\r\n"
              "^PQ1\r\n^XZ\r\n^PH\r\n^MCY\r\n");
}

TEST(WorkedJobs, BackFeedAndSpeedTakeTheirPlacesInTheStartBlock) {
    LabelFixture epl(TZEDuETQModelo::etqEpl2);
    epl.etq.SetBackFeed(TZEDuETQBackFeed::bfOn);
    epl.etq.SetVelocidade(3);
    // Imprimir opens the port itself when Ativar was not called.
    epl.etq.Imprimir(1, 0);
    // The back feed command JF opens the block and the speed S3 closes it.
    EXPECT_EQ(epl.enviado(), "JF\nR0,0\nN\nD10\nZB\nS3\nP1\nN\n");

    LabelFixture zpl(TZEDuETQModelo::etqZPLII);
    zpl.etq.SetBackFeed(TZEDuETQBackFeed::bfOn);
    zpl.etq.SetVelocidade(3);
    zpl.etq.Imprimir(1, 0);  // no advance anywhere: no ^PH
    // In ZPL II the back feed command stands before ^XA, outside the label format, while the speed
    // goes inside it after ^PON.
    EXPECT_EQ(zpl.enviado(), "~JSA\r\n^XA\r\n^MCY\r\n~SD10\r\n^PON\r\n^PR3\r\n^PQ1\r\n^XZ\r\n^MCY\r\n");
}
