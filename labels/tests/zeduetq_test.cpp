// The label component: changing Modelo, activation, one job per Imprimir,
// dropping a failed job whole, argument conversions and the log.

#include "labels/component/zedudevice.h"
#include "labelfixture.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using O = TZEDuETQOrientacao;
using B = TZEDuETQBarraExibeCodigo;
using M = TZEDuETQModelo;

// An empty port map is enough, since building the component opens nothing. A speed of -1 means
// that no speed command is sent.
TEST(ZEDuETQ, StartsNeutralWithItsDefaults) {
    TZEDuETQ etq{PortMap{}};
    EXPECT_EQ(etq.Modelo(), M::etqNenhum);
    EXPECT_EQ(etq.ModeloStr(), u"Não Definida"_s);
    EXPECT_EQ(etq.Porta(), u"LPT1"_s);
    EXPECT_EQ(etq.Unidade(), TZEDuETQUnidade::etqDecimoDeMilimetros);
    EXPECT_EQ(etq.Temperatura(), 10);
    EXPECT_EQ(etq.Velocidade(), -1);
    EXPECT_EQ(etq.DPI(), TZEDuETQDPI::dpi203);
    EXPECT_EQ(etq.Avanco(), 0);
    EXPECT_TRUE(etq.LimparMemoria());
    EXPECT_FALSE(etq.Ativo());
}

TEST(ZEDuETQ, ChangingModeloCarriesTheSettingsOverButNotBackFeedOrOrigem) {
    LabelFixture f;
    f.etq.SetTemperatura(6);
    f.etq.SetLimparMemoria(false);
    f.etq.SetAvanco(600);
    f.etq.SetUnidade(TZEDuETQUnidade::etqMilimetros);
    f.etq.SetDPI(TZEDuETQDPI::dpi300);
    f.etq.SetVelocidade(3);
    f.etq.SetBackFeed(TZEDuETQBackFeed::bfOn);
    f.etq.SetOrigem(TZEDuETQOrigem::ogTop);
    const struct {
        M modelo;
        const char16_t* nome;
    } modelos[] = {{M::etqPpla, u"PPLA"},
                   {M::etqPplb, u"EPL2"},
                   {M::etqZPLII, u"ZPLII"},
                   {M::etqEpl2, u"EPL2"},
                   {M::etqNenhum, u"Não Definida"}};
    // The settings are made once, before the loop, so each round also proves that they survived
    // all the earlier changes, the last one to a component with no language included.
    for (const auto& m : modelos) {
        f.etq.SetModelo(m.modelo);
        EXPECT_EQ(f.etq.ModeloStr(), QString::fromUtf16(m.nome));
        EXPECT_EQ(f.etq.Temperatura(), 6);
        EXPECT_FALSE(f.etq.LimparMemoria());
        EXPECT_EQ(f.etq.Avanco(), 600);
        EXPECT_EQ(f.etq.Unidade(), TZEDuETQUnidade::etqMilimetros);
        EXPECT_EQ(f.etq.DPI(), TZEDuETQDPI::dpi300);
        EXPECT_EQ(f.etq.Velocidade(), 3);
        EXPECT_EQ(f.etq.BackFeed(), TZEDuETQBackFeed::bfNone);
        EXPECT_EQ(f.etq.Origem(), TZEDuETQOrigem::ogNone);
        // Turned on again so that the next change has something to clear; otherwise bfNone would
        // prove nothing after the first round.
        f.etq.SetBackFeed(TZEDuETQBackFeed::bfOn);
    }
}

TEST(ZEDuETQ, ModeloCannotChangeWhileActive) {
    LabelFixture f(M::etqPpla);
    f.etq.SetAtivo(true);
    // Setting the model it already has is no change and is accepted while active.
    EXPECT_NO_THROW(f.etq.SetModelo(M::etqPpla));
    EXPECT_EQ(mensagemDe([&] { f.etq.SetModelo(M::etqZPLII); }), u"Não é possível mudar o Modelo com ZEDuETQ Ativo"_s);
    EXPECT_EQ(f.etq.Modelo(), M::etqPpla);
    EXPECT_EQ(f.etq.ModeloStr(), u"PPLA"_s);
    // A refused change of model leaves the component active, unlike a job that fails, which
    // deactivates it.
    EXPECT_TRUE(f.etq.Ativo());
    f.etq.SetAtivo(false);
    EXPECT_NO_THROW(f.etq.SetModelo(M::etqZPLII));
}

TEST(ZEDuETQ, EveryImprimirSendsOneWholeJobAndEmptiesTheList) {
    LabelFixture f(M::etqEpl2);
    f.etq.ImprimirTexto(O::orNormal, 1, 1, 1, 0, 0, u"um"_s, 0, false);
    EXPECT_EQ(f.etq.ListaCmd().Count(), 1);
    EXPECT_FALSE(f.etq.Ativo());  // adding a field needs no port
    f.etq.Imprimir(2, 0);
    // Imprimir activated the component and leaves it active, so the jobs that follow use the same
    // opening of the port.
    EXPECT_TRUE(f.etq.Ativo());
    EXPECT_EQ(f.etq.ListaCmd().Count(), 0);
    f.etq.ImprimirTexto(O::orNormal, 1, 1, 1, 0, 0, u"dois"_s, 0, false);
    f.etq.Imprimir(0, 0);
    EXPECT_EQ(f.etq.ListaCmd().Count(), 0);
    f.etq.Imprimir(1, 0);  // no field: start block, end block and clear memory
    f.etq.Desativar();
    // The three jobs stand one after another in the file because the port stayed open between
    // them. Asking for 0 copies gave P1.
    EXPECT_EQ(f.enviado(),
              "R0,0\nN\nD10\nZB\nA0,0,0,1,1,1,N,\"um\"\nP2\nN\n"
              "R0,0\nN\nD10\nZB\nA0,0,0,1,1,1,N,\"dois\"\nP1\nN\n"
              "R0,0\nN\nD10\nZB\nP1\nN\n");

    // Printing after Desativar opens the port again.
    f.etq.Imprimir(1, 0);
    EXPECT_TRUE(f.etq.Ativo());
    // Only the fourth job is there, because activating again replaced the file.
    EXPECT_EQ(f.enviado(), "R0,0\nN\nD10\nZB\nP1\nN\n");
}

TEST(ZEDuETQ, AnAdvanceBelowOneFallsBackToAvanco) {
    LabelFixture f(M::etqZPLII);
    f.etq.SetLimparMemoria(false);
    f.etq.SetAvanco(600);
    f.etq.Imprimir(1, 0);
    // The advance of 0 gives way to the 600 of Avanco, so ^PH appears, a command without a
    // distance. With LimparMemoria off both ^MCY lines are missing.
    EXPECT_EQ(f.enviado(), "^XA\r\n~SD10\r\n^PON\r\n^PQ1\r\n^XZ\r\n^PH\r\n");
}

// Whatever makes a job fail, the list is emptied, the port closed and the
// caller gets the message; the next job carries nothing of the failed one.
TEST(ZEDuETQ, AFailedJobIsDroppedWholeAndTheComponentDeactivated) {
    const struct {
        const char* caso;
        M modelo;
        // Takes the component as an argument because each case runs on a new fixture made in the
        // loop.
        std::function<void(TZEDuETQ&)> falha;
        QString mensagem;
    } casos[] = {
        {"refused field", M::etqPpla,
         [](TZEDuETQ& e) { e.ImprimirTexto(O::orNormal, 10, 1, 1, 0, 0, u"x"_s, 0, false); },
         u"Fonte deve ser de 0 a 9"_s},
        {"no language", M::etqNenhum,
         [](TZEDuETQ& e) { e.ImprimirTexto(O::orNormal, 1, 1, 1, 0, 0, u"x"_s, 0, false); },
         u"Método: ComandoImprimirTexto não implementada em: Não Definida"_s},
        {"heat", M::etqPpla,
         [](TZEDuETQ& e) {
             // The limit depends on the language: 20 is the highest heat in PPLA and 15 in EPL2.
             e.SetTemperatura(21);
             e.Imprimir(1, 0);
         },
         u"Temperatura deve ser de 0 a 20"_s},
        {"speed", M::etqZPLII,
         [](TZEDuETQ& e) {
             e.SetVelocidade(13);
             e.Imprimir(1, 0);
         },
         u"Velocidade deve ser de 2 a 12 "_s},
        {"copies", M::etqPpla, [](TZEDuETQ& e) { e.Imprimir(10000, 0); }, u"NumCopias deve ser de 1 a 9999"_s},
        {"advance", M::etqPpla, [](TZEDuETQ& e) { e.Imprimir(1, 780); }, u"Avanço de Etiquetas deve ser de 0 a 779"_s},
        {"empty port", M::etqEpl2,
         [](TZEDuETQ& e) {
             // An empty port does not stop activation, as
             // EmptyPortaActivatesWithoutOpeningTheDevice shows; it is printing that is refused.
             e.SetPorta(u""_s);
             e.Imprimir(1, 0);
         },
         u"Porta de impressão não informada."_s},
        {"unmapped port", M::etqEpl2,
         [](TZEDuETQ& e) {
             // Closed first so that Imprimir has to open a port again and look up LPT2, which the
             // fixture's map does not hold.
             e.Desativar();
             e.SetPorta(u"LPT2"_s);
             e.Imprimir(1, 0);
         },
         u"Porta LPT2 não configurada."_s},
    };
    for (const auto& c : casos) {
        LabelFixture f(c.modelo);
        // Activated beforehand so that finding the component inactive below shows that the failure
        // itself closed it.
        f.etq.Ativar();
        // A field the language takes, then the failure.
        if (c.modelo != M::etqNenhum) f.etq.ImprimirTexto(O::orNormal, 1, 1, 1, 0, 0, u"FALHOU"_s, 0, false);
        EXPECT_EQ(mensagemDe([&] { c.falha(f.etq); }), c.mensagem) << c.caso;
        EXPECT_EQ(f.etq.ListaCmd().Count(), 0) << c.caso;
        EXPECT_FALSE(f.etq.Ativo()) << c.caso;
        // Neither the FALHOU field nor part of a start block may reach the file, since half a job
        // would leave the printer waiting in the middle of a label.
        EXPECT_EQ(f.enviado(), "") << c.caso;
    }
}

TEST(ZEDuETQ, AFieldRefusedBeforeActivationLeavesNothingForTheNextJob) {
    LabelFixture f(M::etqEpl2);
    f.etq.ImprimirTexto(O::orNormal, 1, 1, 1, 0, 0, u"velho"_s, 0, false);
    // Font 6 is refused, and that empties the whole list, including the good field velho added
    // before it. A caller must therefore add all the fields again after an error, as the next line
    // does with novo.
    EXPECT_FALSE(mensagemDe([&] { f.etq.ImprimirTexto(O::orNormal, 6, 1, 1, 0, 0, u"x"_s, 0, false); }).isEmpty());
    f.etq.ImprimirTexto(O::orNormal, 1, 1, 1, 0, 0, u"novo"_s, 0, false);
    f.etq.Imprimir(1, 0);
    EXPECT_EQ(f.enviado(), "R0,0\nN\nD10\nZB\nA0,0,0,1,1,1,N,\"novo\"\nP1\nN\n");
}

TEST(ZEDuETQ, PortErrorsReachTheCallerWithTheirMessage) {
    QTemporaryDir pasta;
    // LPT1 opens, but each write to /dev/full fails as if the disk were full. LPT2 points into a
    // folder that does not exist, so opening it fails. That gives one error for each stage.
    TZEDuETQ etq{PortMap({{u"LPT1"_s, u"/dev/full"_s}, {u"LPT2"_s, pasta.filePath(u"falta/x.prn"_s)}})};
    etq.SetModelo(M::etqEpl2);
    etq.SetPorta(u"LPT2"_s);
    etq.ImprimirTexto(O::orNormal, 1, 1, 1, 0, 0, u"x"_s, 0, false);
    const QString aoAbrir = mensagemDe([&] { etq.Ativar(); });
    // Only the start of the message is compared, so the test does not depend on how the rest
    // describes the cause.
    EXPECT_TRUE(aoAbrir.startsWith(u"Não foi possível abrir a porta LPT2"_s)) << aoAbrir.toStdString();
    EXPECT_FALSE(etq.Ativo());
    EXPECT_EQ(etq.ListaCmd().Count(), 0);

    etq.SetPorta(u"LPT1"_s);  // a device that takes no bytes
    // The field is added again because the failed activation emptied the list.
    etq.ImprimirTexto(O::orNormal, 1, 1, 1, 0, 0, u"x"_s, 0, false);
    const QString aoEnviar = mensagemDe([&] { etq.Imprimir(1, 0); });
    EXPECT_TRUE(aoEnviar.startsWith(u"Falha ao enviar para a porta LPT1"_s)) << aoEnviar.toStdString();
    EXPECT_FALSE(etq.Ativo());
    EXPECT_EQ(etq.ListaCmd().Count(), 0);
}

TEST(ZEDuETQ, AQueueThatRefusesTheJobsWhenThePortClosesIsAnError) {
    // The name belongs to no print queue. A queue port hands over its jobs when it closes, so
    // Imprimir below succeeds and the error comes only from Desativar.
    TZEDuETQ etq{PortMap({{u"LPT1"_s, u"queue:fila-inexistente"_s}})};
    etq.SetModelo(M::etqEpl2);
    etq.Imprimir(1, 0);
    // Left waiting on purpose, so that the empty list at the end shows that a failed close drops
    // pending fields too.
    etq.ImprimirTexto(O::orNormal, 1, 1, 1, 0, 0, u"x"_s, 0, false);
    EXPECT_FALSE(mensagemDe([&] { etq.Desativar(); }).isEmpty());
    EXPECT_FALSE(etq.Ativo());
    EXPECT_EQ(etq.ListaCmd().Count(), 0);
}

TEST(ZEDuETQ, EmptyPortaActivatesWithoutOpeningTheDevice) {
    LabelFixture f(M::etqEpl2);
    f.etq.SetPorta(u""_s);
    f.etq.Ativar();
    EXPECT_TRUE(f.etq.Ativo());
    // Ativo of the component and Ativo of its device are separate: with no port named the first is
    // true and the second false.
    EXPECT_FALSE(f.etq.Device().Ativo());
    f.etq.Desativar();
    EXPECT_FALSE(f.etq.Ativo());
}

TEST(ZEDuETQ, NumericFontsAndWidthTextsAreConverted) {
    LabelFixture f(M::etqZPLII);
    f.etq.ImprimirTexto(O::orNormal, 2, 1, 1, 0, 0, u"x"_s, 0, false);
    f.etq.ImprimirTexto(O::orNormal, 10, 1, 1, 0, 0, u"x"_s, 0, false);
    f.etq.ImprimirTexto(O::orNormal, 35, 1, 1, 0, 0, u"x"_s, 0, false);
    // mid(6, 3) skips the six characters of ^FO0,0 to reach the font command. Numbers from 10 on
    // turn into letters, so 10 is A and 35 is Z.
    EXPECT_EQ(f.etq.ListaCmd()[0].mid(6, 3), "^A2");
    EXPECT_EQ(f.etq.ListaCmd()[1].mid(6, 3), "^AA");
    EXPECT_EQ(f.etq.ListaCmd()[2].mid(6, 3), "^AZ");

    f.etq.SetAtivo(false);
    f.etq.SetModelo(M::etqEpl2);  // EPL2 writes both widths: narrow, then wide
    // A width text may be a decimal number or one letter, counted from A as 10 in either case, so
    // b is 11. An empty text gives 10, the same as A.
    const struct {
        QString larga, fina;
        QByteArray larguras;
    } casos[] = {{u"3"_s, u"2"_s, "2,3"},
                 {u"A"_s, u"1"_s, "1,10"},
                 {u""_s, u"1"_s, "1,10"},
                 {u"b"_s, u"1"_s, "1,11"},
                 {u"12"_s, u"10"_s, "10,12"}};
    for (const auto& c : casos) {
        // A new fixture each time, so the record of this case is always the first in the list.
        LabelFixture g(M::etqEpl2);
        g.etq.ImprimirBarras(O::orNormal, u"1"_s, c.larga, c.fina, 0, 0, u"1"_s, 0, B::becNAO);
        EXPECT_EQ(g.etq.ListaCmd()[0], "B0,0,0,1," + c.larguras + ",0,N,\"1\"") << c.larga.toStdString();
    }
}

TEST(ZEDuETQ, MarginMovesFieldsButTheLogKeepsTheCallersPosition) {
    LabelFixture f(M::etqEpl2);
    QStringList linhas;
    f.etq.SetOnGravarLog([&](const QString& linha, bool&) { linhas << linha; });
    // With dots nothing is scaled, so the shift by the margin can be read straight from the
    // records.
    f.etq.SetUnidade(TZEDuETQUnidade::etqDots);
    f.etq.SetMargemEsquerda(50);
    f.etq.ImprimirTexto(O::orNormal, u"1"_s, 1, 1, 5, 10, u"x"_s, 0, false);
    f.etq.ImprimirBarras(O::or90, u"1"_s, 2, 1, 5, 10, u"7"_s, 30, B::becSIM);
    // Horizontal 10 + 50 of margin = 60; the vertical 5 is not moved.
    EXPECT_EQ(f.etq.ListaCmd()[0], "A60,5,0,1,1,1,N,\"x\"");
    EXPECT_EQ(f.etq.ListaCmd()[1], "B60,5,1,1,1,2,30,B,\"7\"");
    ASSERT_EQ(linhas.size(), 2);
    // The log line has Horizontal:10, the value before the margin, so it can be compared with the
    // call that was made.
    EXPECT_EQ(linhas[0],
              u"- ImprimirTexto:  Orientacao:orNormal, Fonte:1, MultiplicadorH:1, MultiplicadorV:1, "
              "Vertical:5, Horizontal:10, Texto:x, SubFonte:0, ImprimirReverso:False"_s);
    EXPECT_EQ(linhas[1],
              u"- ImprimirBarras:  Orientacao:or90, TipoBarras:1, LarguraBarraLarga:2, "
              "LarguraBarraFina:1, Vertical:5, Horizontal:10, Texto:7, AlturaCodBarras:30, "
              "ExibeCodigo:becSIM"_s);
}

TEST(ZEDuETQ, LogGoesToTheHandlerAndToArqLOGUnlessTheHandlerTookIt) {
    LabelFixture f;
    const QString arquivo = f.pasta.filePath(u"etq.log"_s);
    f.etq.SetArqLOG(arquivo);
    QStringList vistas;
    f.etq.SetOnGravarLog([&](const QString& linha, bool& tratado) {
        vistas << linha;
        // Setting tratado marks a line as dealt with and keeps it out of the file. Here that is
        // done for DESATIVAR alone, so the file must hold the other lines and lack that one.
        tratado = linha.startsWith(u"DESATIVAR"_s);
    });
    f.etq.SetModelo(M::etqPpla);
    f.etq.Imprimir(1, 0);
    f.etq.Desativar();

    // The handler was set before the model, so SetModelo is the first line seen. Imprimir comes
    // before ATIVAR because it is the print call that activates the component.
    ASSERT_EQ(vistas.size(), 7);
    EXPECT_EQ(vistas[0], u"- SetModelo. etqPpla"_s);
    EXPECT_EQ(vistas[1], u"- Imprimir. Copias:1, AvancoEtq:0"_s);
    const QRegularExpression ativar(
        u"^\r\n-{80}\r\nATIVAR - \\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} - "
        "Modelo: PPLA - Porta: LPT1 - Device: LPT1 -> arquivo .*lpt1\\.prn\r\n-{80}\r\n$"_s);
    EXPECT_TRUE(ativar.match(vistas[2]).hasMatch()) << vistas[2].toStdString();
    EXPECT_EQ(vistas[3], u"- IniciarEtiqueta"_s);
    EXPECT_EQ(vistas[4], u"- FinalizarEtiqueta: Copias:1, AvancoEtq:0"_s);
    // The job is logged as one line, with the control bytes spelled out as [STX] and [CR] so that
    // it can be read and searched.
    EXPECT_EQ(vistas[5], u"[STX]L[CR][STX]m[CR][STX]Q[CR]H10[CR]D11[CR]Q0001[CR]E[CR][STX]f220[CR][STX]Q[CR]"_s);
    EXPECT_EQ(vistas[6], u"DESATIVAR"_s);

    QFile log(arquivo);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Log lines end in CR LF, so splitting at LF leaves a CR at the end of each, which the pattern
    // below expects.
    const QList<QByteArray> gravadas = log.readAll().split('\n');
    // In the file the date and time go in between the dash and the text, so the line the handler
    // saw as - SetModelo is longer here.
    EXPECT_TRUE(QRegularExpression(u"^-- \\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} - SetModelo\\. etqPpla\r$"_s)
                    .match(QString::fromLatin1(gravadas[0]))
                    .hasMatch())
        << gravadas[0].toStdString();
    const QByteArray todas = gravadas.join('\n');
    EXPECT_TRUE(todas.contains("[STX]f220[CR][STX]Q[CR]\r\n"));
    EXPECT_FALSE(todas.contains("DESATIVAR"));
}

TEST(ZEDuETQ, AnUnwritableLogFileDoesNotStopPrinting) {
    LabelFixture f(M::etqEpl2);
    // The folders sem and pasta do not exist, so the log file cannot be opened.
    f.etq.SetArqLOG(f.pasta.filePath(u"sem/pasta/etq.log"_s));
    EXPECT_NO_THROW(f.etq.Imprimir(1, 0));
    EXPECT_EQ(f.enviado(), "R0,0\nN\nD10\nZB\nP1\nN\n");
    // The log must not create the missing folders either.
    EXPECT_FALSE(QDir(f.pasta.filePath(u"sem"_s)).exists());
}
