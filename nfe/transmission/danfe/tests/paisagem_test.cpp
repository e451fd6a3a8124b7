/*
 * Checks the landscape DANFE: its page size, the stub strip on page one, the duplicates box, the
 * item rows and columns, and the wider blocks of later pages. Most tests set up the note and the
 * component, call imprimir, and compare the placed pages with the elements left in the form. Sizes
 * are written in layout units and converted by mm. The last test takes the whole way through the
 * component to a PDF and reads the bar code back.
 */
#include "nfe/transmission/danfe/danferlpaisagem.h"
#include "nfe/transmission/danfe/modelosdanfe.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "eventoteste.h"
#include "notateste.h"
#include "pdfteste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Paisagem : public ::testing::Test {
protected:
    // imprimir names the landscape form itself; printing through the component, as the last test
    // does, depends on this setting to get there.
    Paisagem() {
        PreencherNotaTeste(nota);
        danfe.SetTipoDANFE(TdfTipoImpressao::tiPaisagem);
    }
    // Each call builds a new form, so references taken from the earlier one end here; tests that
    // compare two prints copy their values first.
    PageModel imprimir() {
        formulario = std::make_unique<TfrlDANFeRLPaisagem>();
        formulario->ComponenteDANFE = &danfe;
        formulario->NFe = &nota;
        return Montar(*formulario);
    }
    // A misspelt or missing element raises an error with its name, so the test stops there instead
    // of following a null pointer.
    ReportElement& el(ReportBand& banda, const QString& nome) {
        ReportElement* e = banda.element(nome);
        if (!e) throw std::logic_error(nome.toStdString());
        return *e;
    }
    // Clearing comes first because PreencherNotaTeste appends; without it, asking for 60 would
    // give 62.
    void itens(int quantidade) {
        nota.det.Clear();
        PreencherNotaTeste(nota, quantidade);
    }
    // The first placed text that starts so on the page.
    static const PageItem* texto(const Page& p, const QString& inicio) {
        // The pointer leads into the page's own items, so the PageModel has to outlive it. It is
        // null when no text starts that way.
        for (const PageItem& i : p.items)
            if (i.kind == PageItem::Kind::Text && i.text.startsWith(inicio)) return &i;
        return nullptr;
    }

    TNFe nota;
    TZEDuNFeDANFeRL danfe;
    std::unique_ptr<TfrlDANFeRLPaisagem> formulario;
};

TEST_F(Paisagem, NumberSeriesAndLandscapeTexts) {
    const PageModel paginas = imprimir();
    ASSERT_EQ(paginas.pages.size(), 1u);
    EXPECT_GT(paginas.pages[0].size.width(), paginas.pages[0].size.height()) << "A4 landscape";
    const QStringList textos = Textos(paginas);
    EXPECT_EQ(textos.count(u"Nº 000.001.234"_s), 2) << "stub and DANFE box";
    EXPECT_EQ(textos.count(u"SÉRIE 1"_s), 2);
    EXPECT_TRUE(textos.contains(u"CNPJ"_s));
    EXPECT_TRUE(textos.contains(u"BASE CÁLC. ICMS SUBSTITUIÇÃO"_s));
    EXPECT_TRUE(textos.contains(u"QUANTIDADE"_s));
    EXPECT_TRUE(textos.contains(u"www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora"_s));
    EXPECT_TRUE(textos.join(u'|').contains(u"Centro CEP:01310-100"_s)) << "no dash before the CEP";
    EXPECT_TRUE(textos.contains(u"DESTINATÁRIO"_s));
    EXPECT_TRUE(textos.contains(u"/ REMETENTE"_s));
    EXPECT_TRUE(
        textos.contains(u"RECEBEMOS DE Loja Exemplo Comércio Ltda OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA "
                        "FISCAL INDICADO AO LADO"_s));
    const PageItem* titulo = texto(paginas.pages[0], u"DADOS ADICIONAIS"_s);
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->angle, 90) << "block titles read upwards in their strip";
}

TEST_F(Paisagem, StubStripStandsAtTheChosenSideOfPageOne) {
    // The margins times ten are in the unit of the placed rectangles.
    const double margem = danfe.MargemEsquerda * 10;
    // Returns copies of the two rectangles, so they stay valid when paginas is replaced. ASSERT_NE
    // cannot be used in a lambda that returns a value.
    const auto lados = [&](const Page& p) {
        const PageItem* frase = texto(p, u"RECEBEMOS DE"_s);
        const PageItem* emitente = texto(p, u"IDENTIFICAÇÃO DO EMITENTE"_s);
        EXPECT_NE(frase, nullptr);
        EXPECT_NE(emitente, nullptr);
        return std::pair{frase->rect, emitente->rect};
    };
    PageModel paginas = imprimir();
    auto [frase, emitente] = lados(paginas.pages[0]);
    EXPECT_LT(frase.right(), margem + mm(57)) << "the stub strip at the left";
    // With the stub at the left the emitter starts at 75 units, and with it at the right at 2: the
    // strips take up 73.
    EXPECT_NEAR(emitente.left(), margem + mm(73 + 2), 0.01) << "the blocks right of both strips";
    EXPECT_GT(frase.height(), mm(500)) << "standing along the page";

    danfe.PosCanhoto = TPosRecibo::prRodape;
    paginas = imprimir();
    // Writes the second print's rectangles over the first ones.
    std::tie(frase, emitente) = lados(paginas.pages[0]);
    const double direita = paginas.pages[0].size.width() - danfe.MargemDireita * 10;
    EXPECT_GT(frase.left(), direita - mm(57)) << "the stub strip at the right page edge";
    EXPECT_NEAR(emitente.left(), margem + mm(2), 0.01);

    // Taken after the stub has moved to the right, so that the layout is the only difference
    // between the two prints compared.
    const QStringList padrao = Textos(paginas);
    danfe.PosCanhotoLayout = TPosReciboLayout::prlBarra;
    EXPECT_EQ(Textos(imprimir()), padrao) << "no bar layout in landscape";
}

// Without the summary the inner line moves back from 25 to 15 units, and the date caption follows
// three units behind it, at 18.
TEST_F(Paisagem, StubInnerLineFollowsTheSummary) {
    imprimir();
    EXPECT_DOUBLE_EQ(el(formulario->pnlCanhoto, u"rliCanhoto1"_s).rect.left(), mm(25));
    danfe.ExibeResumoCanhoto = false;
    imprimir();
    EXPECT_DOUBLE_EQ(el(formulario->pnlCanhoto, u"rliCanhoto1"_s).rect.left(), mm(15));
    EXPECT_DOUBLE_EQ(el(formulario->pnlCanhoto, u"rllDataRecebimento"_s).rect.left(), mm(18));
}

// The box is 15 units plus 12 for each row of five: 5 duplicates give 27, 6 give 39, and 16 are
// cut to 15 in three rows, 51. The band is one unit taller than its box. The short title goes with
// a single row.
TEST_F(Paisagem, DuplicatesFivePerRowFifteenAtMost) {
    struct Caso {
        int quantidade;
        QString titulo;
        double caixa;
    };
    for (const Caso& c : {Caso{5, u"DUPL"_s, 27}, Caso{6, u"DUPLICATA"_s, 39}, Caso{16, u"DUPLICATA"_s, 51}}) {
        SCOPED_TRACE(c.quantidade);
        // The note is shared by the three cases, so the duplicates of the previous one have to go.
        nota.cobr.dup.Clear();
        for (int i = 1; i <= c.quantidade; ++i) {
            TDupCollectionItem& d = nota.cobr.dup.Add();
            d.nDup = u"%1"_s.arg(i, 3, 10, QChar(u'0'));
            d.dVenc = QDate(2026, 2, 1).addMonths(i);
            d.vDup = Currency(i);
        }
        const QStringList textos = Textos(imprimir());
        ReportBand& b = formulario->rlbFatura;
        EXPECT_EQ(el(b, u"rlbFatura_Titulo1"_s).text, c.titulo);
        EXPECT_TRUE(textos.contains(c.titulo));
        EXPECT_DOUBLE_EQ(el(b, u"rliFatura1"_s).rect.height(), mm(c.caixa));
        EXPECT_DOUBLE_EQ(el(b, u"rliFatura6"_s).rect.height(), mm(c.caixa));
        EXPECT_DOUBLE_EQ(b.height, mm(c.caixa + 1));
        // The last number that may appear: 005, 006, and 015 for the case with 16.
        EXPECT_TRUE(textos.contains(u"%1"_s.arg(std::min(c.quantidade, 15), 3, 10, QChar(u'0'))));
        EXPECT_FALSE(textos.contains(u"016"_s));
    }
    // Five to a row, rows 12 units apart.
    EXPECT_DOUBLE_EQ(
        el(formulario->rlbFatura, u"rllFatNum6"_s).rect.top() - el(formulario->rlbFatura, u"rllFatNum1"_s).rect.top(),
        mm(12));
}

TEST_F(Paisagem, LaterPagesTakeTheStripsWidth) {
    // Enough items to run past the first page, whatever the exact number of rows on each.
    itens(60);
    const PageModel paginas = imprimir();
    ASSERT_GE(paginas.pages.size(), 2u);
    const QStringList um = paginas.pages[0].texts();
    const QStringList dois = paginas.pages[1].texts();
    EXPECT_TRUE(um.join(u'|').contains(u"RECEBEMOS DE"_s));
    EXPECT_FALSE(dois.join(u'|').contains(u"RECEBEMOS DE"_s)) << "the stub on page 1 only";
    EXPECT_TRUE(dois.contains(u"CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"_s));
    EXPECT_FALSE(dois.contains(u"DADOS ADICIONAIS"_s));
    EXPECT_TRUE(dois.contains(u"FL. 2/%1"_s.arg(paginas.pages.size())));

    // After the layout the form keeps the geometry of the last page, so the key box is read at its
    // widened size: 403 plus the 73 units of the strips.
    EXPECT_EQ(el(formulario->rlbEmitente, u"rliCaixaChave"_s).rect, retangulo(594, 0, 403 + 73, 120));
    EXPECT_DOUBLE_EQ(formulario->rlbCabecalhoItens.height, mm(35));
    // Looks for a rectangle by its width alone, with a small tolerance for rounding. On page one
    // the blocks end at 594 + 403 = 997 units, and the freed 73 make 1070 on later pages.
    const auto comLargura = [](const Page& p, double largura) {
        return std::any_of(p.items.begin(), p.items.end(), [largura](const PageItem& i) {
            return i.kind == PageItem::Kind::Rectangle && std::abs(i.rect.width() - mm(largura)) < 0.01;
        });
    };
    EXPECT_FALSE(comLargura(paginas.pages[0], 1070));
    EXPECT_TRUE(comLargura(paginas.pages[1], 1070)) << "the items header spans the freed width";
    const auto cabecalhos = paginas.pages[1].bandsNamed(u"rlbCabecalhoColunas"_s);
    ASSERT_EQ(cabecalhos.size(), 1u);
    EXPECT_DOUBLE_EQ(cabecalhos[0]->rect.height(), mm(35));
}

TEST_F(Paisagem, ItemRowHeightByFont) {
    // Courier New rows are 10 units high, those of the other two fonts 11. The tolerance covers no
    // more than floating-point rounding.
    for (auto [nome, altura] : {std::pair{TNomeFonte::nfTimesNewRoman, 11}, std::pair{TNomeFonte::nfCourierNew, 10},
                                std::pair{TNomeFonte::nfArial, 11}}) {
        danfe.Fonte().Nome = nome;
        const PageModel paginas = imprimir();
        const auto linhas = paginas.pages[0].bandsNamed(u"rlbItens"_s);
        ASSERT_EQ(linhas.size(), 2u);
        for (const PlacedBand* l : linhas) EXPECT_NEAR(l->rect.height(), mm(altura), 1e-9);
    }
}

TEST_F(Paisagem, ItemRowsAfterATallOneShrinkBack) {
    // 320 characters have to wrap, which makes the first row taller. The second has a short
    // description and must return to 11 units, not keep the height of the row before.
    nota.det.Items(0).prod.xProd = QString(u"Descrição longa "_s).repeated(20);
    const PageModel paginas = imprimir();
    const auto linhas = paginas.pages[0].bandsNamed(u"rlbItens"_s);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_GT(linhas[0]->rect.height(), mm(11));
    EXPECT_NEAR(linhas[1]->rect.height(), mm(11), 1e-9);
}

TEST_F(Paisagem, EanAndSubstitutionColumns) {
    TDetCollectionItem& det = nota.det.Items(0);
    det.prod.cEAN = u"7891234567895"_s;
    det.imposto.ICMS.vBCST = Currency(12);
    det.imposto.ICMS.vICMSST = Currency::fromDouble(2.16);
    // This switch leaves the code column at P001 and adds no EAN; the separate EAN column appears
    // only with SetExibeEAN.
    danfe.ImprimeCodigoEan = true;  // the landscape code cell is always the code
    QStringList textos = Textos(imprimir());
    EXPECT_FALSE(el(formulario->rlbCabecalhoItens, u"lblEAN"_s).visible);
    EXPECT_FALSE(textos.contains(u"7891234567895"_s));
    EXPECT_TRUE(textos.contains(u"P001"_s));
    EXPECT_TRUE(textos.contains(u"12,00"_s));
    EXPECT_TRUE(textos.contains(u"2,16"_s));
    // Kept as a number because the next print replaces the form. The EAN column takes its room
    // from the description, so that width has to shrink.
    const double semEAN = el(formulario->rlbCabecalhoItens, u"lblDescricao"_s).rect.width();

    danfe.SetExibeEAN(true);
    textos = Textos(imprimir());
    EXPECT_TRUE(textos.contains(u"EAN"_s));
    EXPECT_TRUE(textos.contains(u"7891234567895"_s));
    EXPECT_TRUE(textos.contains(u"P001"_s));
    EXPECT_LT(el(formulario->rlbCabecalhoItens, u"lblDescricao"_s).rect.width(), semEAN);
}

TEST_F(Paisagem, LogoemCimaChangesNothing) {
    const QStringList antes = Textos(imprimir());
    // Copied by value, since the element goes away with its form at the next print.
    const QRectF nome = el(formulario->rlbEmitente, u"rlmEmitente"_s).rect;
    danfe.LogoemCima = true;
    EXPECT_EQ(Textos(imprimir()), antes);
    EXPECT_EQ(el(formulario->rlbEmitente, u"rlmEmitente"_s).rect, nome);
}

TEST_F(Paisagem, ThePrinterWritesLandscapeAndTheKeyReadsBack) {
    QTemporaryDir pasta;
    TZEDuNFe componente;
    // ImprimirPDF below is called on the component's notes and names no printer, so this link is
    // what leads it to danfe.
    danfe.SetZEDuNFe(&componente);
    danfe.SetPathPDF(pasta.path());
    // The component prints the notes loaded in it, so this one is filled in place and the
    // fixture's own note plays no part.
    TNFe& carregada = componente.NotasFiscais().Add().NFe();
    PreencherNotaTeste(carregada);
    carregada.procNFe.cStat = 0;  // the status label stands behind the key's bar code
    componente.NotasFiscais().ImprimirPDF();
    const QString pdf = danfe.ArquivoPDF();
    const QString texto = TextoDoPDF(pdf);
    EXPECT_TRUE(texto.contains(u"Nº 000.001.234"_s));
    EXPECT_TRUE(texto.contains(u"NF-E NÃO ENVIADA PARA SEFAZ"_s));
    // The rendered page serves two checks: its width against its height for the orientation, and
    // the bar code, which has to decode to the key even with the status label behind it.
    Executar(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-png"_s, u"-singlefile"_s, pdf, pasta.filePath(u"p"_s)});
    const QImage pagina(pasta.filePath(u"p.png"_s));
    EXPECT_GT(pagina.width(), pagina.height());
    EXPECT_EQ(Executar(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, pasta.filePath(u"p.png"_s)}).trimmed(), ChaveDe(carregada));
}

}  // namespace
