// A label printer on a serial port: COM1 is mapped to a pseudo-terminal whose
// far end plays the printer.

#include "labelfixture.h"
#include "pseudoterminal.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SerialLabelPrinter, ReceivesTheJobThroughCom1) {
    PseudoTerminal impressora;
    ASSERT_FALSE(impressora.slaveName().isEmpty());
    TZEDuETQ etq{PortMap({{u"COM1"_s, impressora.slaveName()}})};
    etq.SetPorta(u"COM1"_s);
    etq.SetModelo(TZEDuETQModelo::etqZPLII);
    etq.Ativar();
    etq.ImprimirTexto(TZEDuETQOrientacao::orNormal, u"0"_s, 20, 30, 50, 100, u"Preço"_s, 0, false);
    etq.Imprimir(1, 0);
    etq.Desativar();
    const QByteArray esperado =
        "^XA\r\n^MCY\r\n~SD10\r\n^PON\r\n^FO80,40^A0N,30,20^FH\\^FDPre\\E7o^FS\r\n^PQ1\r\n^XZ\r\n^MCY\r\n";
    EXPECT_EQ(impressora.read(esperado.size()), esperado);
}
