// The language base: unit conversion, line breaks, framing blocks, the
// command list and the log's spelling of control bytes.

#include "labels/component/etqlog.h"
#include "labels/component/zeduetqclass.h"
#include "labels/component/zeduetqcmdlist.h"
#include "labelfixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using U = TZEDuETQUnidade;
using D = TZEDuETQDPI;

TEST(ZEDuETQClass, ConvertsBetweenUnitsRoundingHalfToEven) {
    TZEDuETQ dono{PortMap{}};
    TZEDuETQClass base(&dono);
    // Each row converts valor from de to para. 150 tenths are 15 mm, which make 120 dots at 203
    // dpi, 177 at 300 and 354 at 600.
    const struct {
        U de;
        U para;
        D dpi;
        int valor;
        int esperado;
    } casos[] = {
        {U::etqDecimoDeMilimetros, U::etqDots, D::dpi203, 150, 120},
        {U::etqDecimoDeMilimetros, U::etqDots, D::dpi300, 150, 177},
        {U::etqDecimoDeMilimetros, U::etqDots, D::dpi600, 150, 354},
        {U::etqMilimetros, U::etqDots, D::dpi203, 15, 120},
        {U::etqPolegadas, U::etqDots, D::dpi300, 2, 600},
        {U::etqDots, U::etqDots, D::dpi600, 77, 77},
        {U::etqDots, U::etqMilimetros, D::dpi203, 120, 15},
        {U::etqPolegadas, U::etqMilimetros, D::dpi203, 1, 25},
        {U::etqDecimoDeMilimetros, U::etqMilimetros, D::dpi203, 145, 14},  // 14.5 goes to the even 14
        {U::etqDecimoDeMilimetros, U::etqMilimetros, D::dpi203, 155, 16},
        {U::etqMilimetros, U::etqPolegadas, D::dpi203, 254, 10},
        {U::etqDots, U::etqPolegadas, D::dpi203, 406, 2},
        {U::etqDecimoDeMilimetros, U::etqPolegadas, D::dpi203, 508, 2},
        {U::etqMilimetros, U::etqDecimoDeMilimetros, D::dpi203, 15, 15},  // never converted to tenths
        {U::etqDecimoDeMilimetros, U::etqDots, D::dpi203, -150, -120},
    };
    // The source unit and the resolution are state of base, so both must be set before the call;
    // only the target is an argument. 155 tenths are 15.5 mm and round to the even 16.
    for (const auto& c : casos) {
        base.Unidade = c.de;
        base.DPI = c.dpi;
        EXPECT_EQ(base.ConverterUnidade(c.para, c.valor), c.esperado)
            << int(c.de) << " -> " << int(c.para) << " " << c.valor;
    }
}

TEST(ZEDuETQClass, NeutralLanguageSpeaksNothing) {
    TZEDuETQ dono{PortMap{}};
    TZEDuETQClass base(&dono);
    EXPECT_EQ(base.ComandoIniciarEtiqueta(), "");
    EXPECT_EQ(base.ComandoFinalizarEtiqueta(1, 0), "");
    // The copy limit holds even though the neutral language has no end block to send.
    EXPECT_EQ(mensagemDe([&] { base.ComandoFinalizarEtiqueta(1000, 0); }), u"NumCopias deve ser de 1 a 999"_s);
    EXPECT_EQ(mensagemDe([&] {
                  base.ComandoImprimirBarras(TZEDuETQOrientacao::orNormal, u"F"_s, 2, 2, 0, 0, u"1"_s, 10,
                                             TZEDuETQBarraExibeCodigo::becPadrao);
              }),
              u"Método: ComandoImprimirBarras não implementada em: Não Definida"_s);
    // The constructor itself refuses a null owner, so no object comes into being.
    EXPECT_EQ(mensagemDe([] { TZEDuETQClass semDono(nullptr); }), u"Essa Classe deve ser instanciada por TZEDuETQ"_s);
}

TEST(ZEDuETQClass, LineBreaksBecomeLfUnlessTheTextIsBlank) {
    TZEDuETQ dono{PortMap{}};
    TZEDuETQClass base(&dono);
    // A CR LF pair is one break and so is a lone CR. The LF and the CR LF after c are two, which
    // keeps the empty line.
    EXPECT_EQ(base.AjustarQuebrasLinha("a\r\nb\rc\n\r\nd"), "a\nb\nc\n\nd");
    EXPECT_EQ(base.AjustarQuebrasLinha(" \r\n\t"), " \r\n\t");
    EXPECT_EQ(base.AjustarQuebrasLinha(""), "");
}

TEST(ZEDuETQCmdList, KeepsNoEmptyEntriesAndEndsEachWithCrLf) {
    TZEDuETQCmdList lista;
    lista.Add("B");
    lista.Add("");
    // Empty entries are dropped by Insert as by Add: the list goes from B to A, B, and Text() gets
    // no blank line.
    lista.Insert(0, "");
    lista.Insert(0, "A");
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.Text(), "A\r\nB\r\n");
    lista.Clear();
    EXPECT_EQ(lista.Text(), "");
}

TEST(EtqLog, SpellsOutEveryByteOutsidePrintableAscii) {
    // The length is given because the first byte is NUL, where a plain C string would end. A byte
    // added to the literal must be counted here too.
    const QByteArray linha("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x11\x15\x1b\x1c\x1d\x1f\x7f\xe7~ ",
                           24);
    // Bytes the log has no name for appear in decimal, 0x0b as [11]. They count as unsigned, so
    // 0xe7 is [231] and not a negative number.
    EXPECT_EQ(TraduzirControles(linha),
              "[NUL][SOH][STX][ETX][4][ENQ][ACK][7][BS][TAB][LF][11][FF][CR][WAK][NAK][ESC][FS][GS][31][127][231]~ ");
}
