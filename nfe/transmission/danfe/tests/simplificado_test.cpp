/*
 * Checks the simplified note print, a narrow page that grows with its content. Most tests print
 * into a page model and read the form's elements by name to follow captions, messages and
 * addresses as the note's status and the printer's settings change. Others write a PDF, turn it
 * into an image and scan the key's bar code at two resolutions. The last ones measure the bars
 * themselves, against the page edges and against the portrait layout.
 */
#include "nfe/transmission/danfe/danferlretrato.h"
#include "nfe/transmission/danfe/danferlsimplificado.h"
#include "nfe/transmission/danfe/modelosdanfe.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "eventoteste.h"
#include "notateste.h"
#include "pdfteste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Simplificado : public ::testing::Test {
protected:
    Simplificado() { PreencherNotaTeste(nota); }
    PageModel imprimir() {
        formulario = std::make_unique<TfrlDANFeRLSimplificado>();
        formulario->ComponenteDANFE = &danfe;
        formulario->NFe = &nota;
        return Montar(*formulario);
    }
    // Reads the form of the last print, so imprimir must have run before. A hidden label gives an
    // empty string, which the cases below write as {}.
    QString mensagem() {
        const ReportElement& e = formulario->Elemento(u"rllMsgTipoEmissao"_s);
        return e.visible ? e.text : QString();
    }

    TNFe nota;
    TZEDuNFeDANFeRL danfe;
    std::unique_ptr<TfrlDANFeRLSimplificado> formulario;
};

TEST_F(Simplificado, ALongNoteIsOnePageAsLongAsItsContent) {
    nota.det.Clear();
    PreencherNotaTeste(nota, 40);
    // Index 3 is the fourth item, which is why "Produto de teste 4" carries the extra text after a
    // blank line and product 5 does not.
    nota.det.Items(3).infAdProd = u"Lote especial"_s;
    const PageModel paginas = imprimir();
    ASSERT_EQ(paginas.pages.size(), 1u);
    const Page& pagina = paginas.pages[0];
    EXPECT_DOUBLE_EQ(pagina.size.width(), 90);
    EXPECT_GT(pagina.size.height(), 300) << "longer than any fixed roll page";
    double fim = 0;
    for (const PlacedBand& b : pagina.bands) fim = std::max(fim, b.rect.bottom());
    // The page ends at the lowest band plus the bottom margin; the factor 10 brings the margin
    // setting to the page's millimetres.
    EXPECT_DOUBLE_EQ(pagina.size.height(), fim + danfe.MargemInferior * 10);
    EXPECT_EQ(Bandas(paginas, u"rlb01_Chave"_s), 1);
    EXPECT_EQ(Bandas(paginas, u"rlb05b_Desc_Itens"_s), 40);
    const QStringList textos = pagina.texts();
    EXPECT_TRUE(textos.contains(u"040"_s));
    EXPECT_TRUE(textos.contains(u"Produto de teste 4\n\nInfAd: Lote especial"_s));
    EXPECT_TRUE(textos.contains(u"Produto de teste 5"_s));
    // Forty items of 10,00 give 400,00, and the taxes of 40,00 on the next line are 10,00% of
    // that.
    EXPECT_TRUE(textos.contains(u"40\n400,00"_s));
    EXPECT_TRUE(textos.contains(u"Valor aprox. dos tributos: 40,00(10,00%)(Fonte: IBPT)"_s));
    EXPECT_TRUE(textos.contains(u"Número: 000.001.234 - Série: 001"_s));
    EXPECT_EQ(paginas.title, u"NF-e: 000.001.234"_s);
}

TEST_F(Simplificado, CaptionAndMessageByStatus) {
    struct Caso {
        int cStat;
        bool cancelada;
        QString legenda, mensagem;
    };
    // Status 101 changes caption and message, while the cancellation flag with status 100 changes
    // only the message. A rejection shows the note's xMotivo, but status 0 shows nothing although
    // xMotivo is filled. For both of these the caption is the plain one ending in a colon.
    const Caso casos[] = {
        {100, false, u"Protocolo de Autorização"_s, {}},
        {110, false, u"Protocolo de Denegação de Uso"_s, u"NF-e DENEGADA"_s},
        {101, false, u"Protocolo de Homologação de Cancelamento"_s, u"NF-e CANCELADA"_s},
        {100, true, u"Protocolo de Autorização"_s, u"NF-e CANCELADA"_s},
        {204, false, u"Protocolo de Autorização:"_s, u"Rejeição: Duplicidade de NF-e"_s},
        {0, false, u"Protocolo de Autorização:"_s, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cStat);
        nota.procNFe.cStat = c.cStat;
        nota.procNFe.xMotivo = u"Rejeição: Duplicidade de NF-e"_s;
        danfe.NFeCancelada = c.cancelada;
        imprimir();
        EXPECT_EQ(formulario->Elemento(u"rllDescricao"_s).text, c.legenda);
        EXPECT_EQ(mensagem(), c.mensagem);
    }
    EXPECT_EQ(formulario->Elemento(u"rllProtocolo"_s).text, u"135260000012345 15/01/2026 10:31:05"_s);
    // A protocol set on the printer replaces the note's number together with its date and time.
    danfe.ProtocoloImpresso = u"999"_s;
    imprimir();
    EXPECT_EQ(formulario->Elemento(u"rllProtocolo"_s).text, u"999"_s);
}

TEST_F(Simplificado, ContingencyWinsOverTheOtherMessages) {
    nota.ide.tpAmb = TdfTipoAmbiente::taHomologacao;
    imprimir();
    EXPECT_EQ(mensagem(), u"HOMOLOGAÇÃO - SEM VALOR FISCAL"_s);
    // The test environment set above stays in force, so a denied status, the test notice and the
    // contingency all compete for the one label.
    nota.procNFe.cStat = 110;
    nota.ide.tpEmis = TdfTipoEmissao::teFSDA;
    imprimir();
    EXPECT_EQ(formulario->Elemento(u"rllTipoEmissao"_s).text, u"CONTINGÊNCIA FS-DA"_s);
    EXPECT_EQ(mensagem(), u"DANFE em Contingência - impresso em decorrência de problemas técnicos"_s);
    EXPECT_EQ(formulario->Elemento(u"rllDescricao"_s).text, u"Protocolo de Autorização:"_s)
        << "the caption follows the status only in normal emission";
}

TEST_F(Simplificado, EmitterAndRecipientAddresses) {
    // A number of "0" is dropped, so the complement follows the street directly, while the
    // recipient keeps its 2000.
    nota.Emit.enderEmit.nro = u"0"_s;
    nota.Emit.enderEmit.xCpl = u"Sala 2"_s;
    imprimir();
    EXPECT_EQ(formulario->Elemento(u"rlmEmitente"_s).text,
              u"Loja Exemplo Comércio Ltda\nRua das Flores, Sala 2, Centro, São Paulo/ SP\n"
              "CNPJ: 12.345.678/0001-95 IE: 111222333444"_s);
    EXPECT_EQ(formulario->Elemento(u"rlmDestinatario"_s).text,
              u"Cliente Exemplo S.A.\nAvenida Brasil, 2000, Jardim, Campinas/ SP\n"
              "CPF/CNPJ: 98.765.432/0001-98 IE: 555666777888"_s);
    // Only the first line changes, from the company name to the trade name.
    danfe.ImprimeNomeFantasia = true;
    imprimir();
    EXPECT_TRUE(formulario->Elemento(u"rlmEmitente"_s).text.startsWith(u"Loja Exemplo\n"_s));
}

TEST_F(Simplificado, TheBarCodeOfThePdfReadsTheKey) {
    QTemporaryDir pasta;
    danfe.SetPathPDF(pasta.path());
    danfe.SetTipoDANFE(TdfTipoImpressao::tiSimplificado);
    // The note is passed directly and no component is set, so this print does not depend on a
    // notes list.
    danfe.ImprimirDANFEPDF(&nota);
    const QString pdf = danfe.ArquivoPDF();
    ASSERT_TRUE(QFile::exists(pdf));
    for (const QString& dpi : {u"150"_s, u"300"_s}) {
        Executar(u"pdftoppm"_s, {u"-r"_s, dpi, u"-png"_s, u"-singlefile"_s, pdf, pasta.filePath(u"pagina"_s)});
        const QString lido = Executar(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, pasta.filePath(u"pagina.png"_s)}).trimmed();
        EXPECT_EQ(lido, ChaveDe(nota)) << dpi.toStdString() << " dpi";
    }
    EXPECT_TRUE(TextoDoPDF(pdf).contains(u"DANFE Simplificado da NF-e"_s));
}

// A note of 400 items makes a page some three metres long, more than the
// reader loads as one picture (ImageMagick's 16K-pixel limit): its top, where
// the key stands, is scanned as a reader would.
TEST_F(Simplificado, TheKeyOfALongNoteReadsAtTheTopOfItsPage) {
    nota.det.Clear();
    PreencherNotaTeste(nota, 400);
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(u"longa.pdf"_s);
    TfrlDANFeRL::SalvarPDF(ModeloDANFe(TdfTipoImpressao::tiSimplificado), danfe, nota, pdf);
    ASSERT_TRUE(QFile::exists(pdf));
    for (const int dpi : {150, 300}) {
        // The strip is given in pixels and so depends on the resolution: 60 mm are 354 pixels at
        // 150 dpi and 709 at 300.
        const QString topo = QString::number(qRound(60 / 25.4 * dpi));  // 60 mm
        // A crop width of 0 takes the full width of the page; only the height is cut.
        Executar(u"pdftoppm"_s, {u"-r"_s, QString::number(dpi), u"-png"_s, u"-singlefile"_s, u"-x"_s, u"0"_s, u"-y"_s,
                                 u"0"_s, u"-W"_s, u"0"_s, u"-H"_s, topo, pdf, pasta.filePath(u"topo"_s)});
        const QString lido = Executar(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, pasta.filePath(u"topo.png"_s)}).trimmed();
        EXPECT_EQ(lido, ChaveDe(nota)) << dpi << " dpi";
    }
}

// The key's bar code and the quiet zones Code 128 asks for (10 modules on
// either side) stand within the page.
TEST_F(Simplificado, TheKeyBarCodeAndItsQuietZonesFitThePage) {
    const PageModel paginas = imprimir();
    const Page& pagina = paginas.pages.front();
    // Points into the page model, which must stay alive while the bars are measured.
    const PageItem* codigo = nullptr;
    for (const PageItem& item : pagina.items)
        if (item.kind == PageItem::Kind::Bars && item.text == ChaveDe(nota)) codigo = &item;
    ASSERT_TRUE(codigo);
    // The starting values lie beyond any real bar, so the first bar replaces them. The narrowest
    // bar is one module wide, which gives the unit for the checks below.
    double modulo = 1e9, esquerda = 1e9, direita = 0;
    for (const QRectF& barra : codigo->bars()) {
        modulo = std::min(modulo, barra.width());
        esquerda = std::min(esquerda, barra.left());
        direita = std::max(direita, barra.right());
    }
    EXPECT_GE(esquerda, 10 * modulo);
    EXPECT_LE(direita + 10 * modulo, pagina.size.width());
    // 44 digits in Code 128 set C: start, 22 pairs, check and stop, 277 modules.
    EXPECT_NEAR(direita - esquerda, 277 * modulo, modulo);
}

// The key's bar code has the portrait page's module: the same narrowest bar.
TEST_F(Simplificado, TheKeyBarCodeHasThePortraitPagesModule) {
    // Gives 1e9 when the page has no bar code with the key.
    const auto narrowest = [this](const PageModel& paginas) {
        double largura = 1e9;
        for (const PageItem& item : paginas.pages.front().items)
            if (item.kind == PageItem::Kind::Bars && item.text == ChaveDe(nota))
                for (const QRectF& barra : item.bars()) largura = std::min(largura, barra.width());
        return largura;
    };
    const double simplificado = narrowest(imprimir());
    TfrlDANFeRLRetrato retrato;
    retrato.ComponenteDANFE = &danfe;
    retrato.NFe = &nota;
    const double retratoLargura = narrowest(Montar(retrato));
    // Were the code missing from both layouts, the two widths would be equal at 1e9 and the
    // comparison would pass, so that case is ruled out first.
    ASSERT_LT(retratoLargura, 1e9);
    EXPECT_NEAR(simplificado, retratoLargura, 1e-9);
}

}  // namespace
