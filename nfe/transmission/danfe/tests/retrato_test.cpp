/*
 * Lays out the A4 note print in memory and checks the resulting page model, mostly in portrait,
 * with landscape joining in for the status marks. A print builds a new form, gives it the
 * fixture's note and printer, and returns the pages; the tests then look at the texts of the pages
 * or at the elements of the form that made them. Note and printer live through a whole test, so a
 * setting changed for one print stays in force for the next. The tests that write real PDFs read
 * the bar codes back with pdftoppm and zbarimg, and a tool that cannot start yields empty output.
 */
#include "nfe/transmission/danfe/danferlpaisagem.h"
#include "nfe/transmission/danfe/danferlretrato.h"
#include "nfe/transmission/danfe/danferlsimplificado.h"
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

#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Holds the last printed form besides the note and the printer, because many checks concern
// positions and visibility that are set on the form's bands while it prints.
class Retrato : public ::testing::Test {
protected:
    Retrato() { PreencherNotaTeste(nota); }
    // Each call replaces the form and destroys the one before, so a band or element reference
    // taken earlier must not be used after it. The returned pages are a separate value and may be
    // kept.
    PageModel imprimir() {
        formulario = std::make_unique<TfrlDANFeRLRetrato>();
        formulario->ComponenteDANFE = &danfe;
        formulario->NFe = &nota;
        return Montar(*formulario);
    }
    // Throwing with the element's name makes a wrong name show up in the test report, where a null
    // pointer would crash the run.
    ReportElement& el(ReportBand& banda, const QString& nome) {
        ReportElement* e = banda.element(nome);
        if (!e) throw std::logic_error(nome.toStdString());
        return *e;
    }
    // The texts of one page that a band of that name printed.
    static QStringList textosDaPagina(const PageModel& paginas, size_t pagina) { return paginas.pages[pagina].texts(); }
    // The constructor has already filled the note, so its items are dropped first; otherwise the
    // new ones would come on top of them.
    void muitosItens(int quantidade) {
        nota.det.Clear();
        PreencherNotaTeste(nota, quantidade);
    }

    TNFe nota;
    TZEDuNFeDANFeRL danfe;
    std::unique_ptr<TfrlDANFeRLRetrato> formulario;
};

// ModeloDANFe returns a factory, which the lambda calls at once. Types without an A4 or simplified
// layout of their own, such as tiNFCe, fall back to portrait.
TEST(ModeloDANFe, TemplateByType) {
    auto modelo = [](TdfTipoImpressao tipo) { return ModeloDANFe(tipo)(); };
    for (TdfTipoImpressao tipo : {TdfTipoImpressao::tiSemGeracao, TdfTipoImpressao::tiRetrato, TdfTipoImpressao::tiNFCe,
                                  TdfTipoImpressao::tiMsgEletronica})
        EXPECT_NE(dynamic_cast<TfrlDANFeRLRetrato*>(modelo(tipo).get()), nullptr);
    EXPECT_NE(dynamic_cast<TfrlDANFeRLPaisagem*>(modelo(TdfTipoImpressao::tiPaisagem).get()), nullptr);
    EXPECT_NE(dynamic_cast<TfrlDANFeRLSimplificado*>(modelo(TdfTipoImpressao::tiSimplificado).get()), nullptr);
}

// Portrait and landscape mark the status alike.
TEST_F(Retrato, StatusMarks) {
    struct Caso {
        const char* nome;
        int cStat;
        bool cancelada;
        TdfTipoEmissao emissao;
        QString motivo;  // "-": no status label
        // Empty where no banner is expected. Otherwise the text must stand twice on each page, so
        // a banner missing from a continuation page is noticed.
        QString faixa;
        // True when the page must carry one of the two captions, the authorisation protocol's or
        // "DADOS DA NF-E".
        bool protocolo;
    };
    // The cancellation flag wins over status 100. Status 101 marks the label but has no banner,
    // while 110 and 302 have both. A status such as 204 shows the note's own xMotivo. With no
    // status, FS-DA leaves the label visible but empty and keeps the data caption, where normal
    // emission says the note was not sent.
    const Caso casos[] = {
        {"cancelada", 100, true, TdfTipoEmissao::teNormal, u"NF-e CANCELADA"_s, u"NF-e CANCELADA"_s, true},
        {"sem protocolo", 0, false, TdfTipoEmissao::teNormal, u"NF-E NÃO ENVIADA PARA SEFAZ"_s, {}, false},
        {"FS-DA sem protocolo", 0, false, TdfTipoEmissao::teFSDA, QString(), {}, true},
        {"autorizada", 100, false, TdfTipoEmissao::teNormal, u"-"_s, {}, true},
        {"101", 101, false, TdfTipoEmissao::teNormal, u"NF-e CANCELADA"_s, {}, true},
        {"110", 110, false, TdfTipoEmissao::teNormal, u"NF-e DENEGADA"_s, u"NF-e DENEGADA"_s, true},
        {"204", 204, false, TdfTipoEmissao::teNormal, u"Rejeição: Duplicidade"_s, {}, false},
        {"302", 302, false, TdfTipoEmissao::teNormal, u"NF-e DENEGADA"_s, u"NF-e DENEGADA"_s, true},
    };
    muitosItens(60);  // two pages
    for (TdfTipoImpressao tipo : {TdfTipoImpressao::tiRetrato, TdfTipoImpressao::tiPaisagem})
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            SCOPED_TRACE(int(tipo));
            // Note and printer are shared by all the cases, so each field a case depends on is set
            // anew every time.
            nota.procNFe.cStat = c.cStat;
            nota.procNFe.xMotivo = u"Rejeição: Duplicidade"_s;
            nota.ide.tpEmis = c.emissao;
            danfe.NFeCancelada = c.cancelada;
            std::unique_ptr<TfrlDANFeRL> modelo = ModeloDANFe(tipo)();
            modelo->ComponenteDANFE = &danfe;
            modelo->NFe = &nota;
            const PageModel paginas = Montar(*modelo);
            ASSERT_GE(paginas.pages.size(), 2u);
            // The cast to a reference throws if the template is not an A4 one, so the band is
            // never read from a wrong type.
            const ReportElement& motivo = el(dynamic_cast<TfrlDANFeRLA4&>(*modelo).rlbEmitente, u"rllXmotivo"_s);
            EXPECT_EQ(motivo.visible ? motivo.text : u"-"_s, c.motivo);
            for (const Page& p : paginas.pages) {
                // The mark may come from the label alone, as with 101. The comparison is
                // case-sensitive, so "NF-E NÃO ENVIADA PARA SEFAZ" does not count as starting with
                // "NF-e".
                EXPECT_EQ(p.texts().contains(u"NF-e CANCELADA"_s) || p.texts().contains(u"NF-e DENEGADA"_s),
                          !c.faixa.isEmpty() || c.motivo.startsWith(u"NF-e"_s));
                if (!c.faixa.isEmpty()) {
                    EXPECT_EQ(p.texts().count(c.faixa), 2) << "key box and banner";
                }
                EXPECT_EQ(
                    p.texts().contains(u"PROTOCOLO DE AUTORIZAÇÃO DE USO"_s) || p.texts().contains(u"DADOS DA NF-E"_s),
                    c.protocolo);
                // Only codes holding the access key are counted; the second code of an FS-DA note
                // holds other data and does not disturb the count.
                const auto barras = std::count_if(p.items.begin(), p.items.end(), [&](const PageItem& i) {
                    return i.kind == PageItem::Kind::Bars && i.text == ChaveDe(nota);
                });
                EXPECT_EQ(barras, 1) << "the key's bar code on every page";
            }
        }
}

TEST_F(Retrato, ProtocolAndContingencyByEmissionForm) {
    // In FS-DA emission the box is headed "DADOS DA NF-E" even with status 100, and a second bar
    // code appears with the contingency data.
    nota.ide.tpEmis = TdfTipoEmissao::teFSDA;
    nota.procNFe.cStat = 100;
    imprimir();
    EXPECT_EQ(el(formulario->rlbEmitente, u"rllDadosVariaveis3_Descricao"_s).text, u"DADOS DA NF-E"_s);
    const ReportElement& fs = el(formulario->rlbEmitente, u"rlbCodigoBarrasFS"_s);
    EXPECT_TRUE(fs.visible);
    EXPECT_EQ(fs.text, TZEDuNFe::DadosContingencia(nota));

    nota.ide.tpEmis = TdfTipoEmissao::teDPEC;
    // Without a protocol in the note, the DPEC print takes the number from ProtocoloImpresso and
    // heads it as the EPEC registration.
    nota.procNFe.nProt.clear();
    danfe.ProtocoloImpresso = u"EPEC-123"_s;
    QStringList textos = Textos(imprimir());
    EXPECT_TRUE(textos.contains(u"NÚMERO DE REGISTRO DO EPEC"_s));
    EXPECT_TRUE(textos.contains(u"EPEC-123"_s));
    EXPECT_TRUE(textos.contains(
        u"DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil"_s));

    // ProtocoloImpresso still holds the EPEC number here, yet the note's own protocol is expected,
    // with its date and time, and the EPEC heading must be gone.
    nota.procNFe.nProt = u"135260000012345"_s;
    textos = Textos(imprimir());
    EXPECT_FALSE(textos.contains(u"NÚMERO DE REGISTRO DO EPEC"_s));
    EXPECT_TRUE(textos.contains(u"135260000012345 15/01/2026 10:31:05"_s));
    EXPECT_FALSE(textos.join(u'|').contains(u"DPEC regularmente"_s)) << "no notice band with a protocol";
}

TEST_F(Retrato, NumbersAndAddresses) {
    // A street number of "0" stands for none. The list's contains compares whole texts, so
    // "Avenida Brasil" is found only if nothing was appended to it.
    nota.dest.enderDest.nro = u"0"_s;
    const QStringList textos = Textos(imprimir());
    EXPECT_EQ(textos.count(u"Nº 000001234"_s), 2) << "stub and DANFE box";
    EXPECT_EQ(textos.count(u"SÉRIE 001"_s), 2);
    EXPECT_TRUE(textos.contains(u"Avenida Brasil"_s));
    EXPECT_TRUE(textos.contains(u"13010-000"_s));
    EXPECT_TRUE(
        textos.contains(u"RECEBEMOS DE Loja Exemplo Comércio Ltda OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA "
                        "FISCAL INDICADO AO LADO"_s));
    EXPECT_TRUE(textos.contains(u"IDENTIFICAÇÃO DO EMITENTE"_s));
    EXPECT_TRUE(textos.contains(u"FL. 1/1"_s));
    EXPECT_TRUE(textos.contains(u"12.345.678/0001-95"_s));
}

TEST_F(Retrato, StubSummaryAndPosition) {
    imprimir();
    // The line below the stub's text moves up from 25 to 15 when the summary is left out, closing
    // the gap.
    EXPECT_DOUBLE_EQ(el(formulario->rlbReciboHeader, u"rliCanhoto1"_s).rect.top(), mm(25));
    danfe.ExibeResumoCanhoto = false;
    imprimir();
    EXPECT_DOUBLE_EQ(el(formulario->rlbReciboHeader, u"rliCanhoto1"_s).rect.top(), mm(15));
    EXPECT_FALSE(el(formulario->rlbReciboHeader, u"rllResumo"_s).visible);

    danfe.PosCanhoto = TPosRecibo::prRodape;
    const PageModel paginas = imprimir();
    const Page& p = paginas.pages[0];
    // Finds the first item whose text begins with t, or the end of the list. The two ASSERT_NE
    // checks must therefore come before the iterators are dereferenced.
    const auto texto = [&p](const QString& t) {
        return std::find_if(p.items.begin(), p.items.end(), [&](const PageItem& i) { return i.text.startsWith(t); });
    };
    const auto frase = texto(u"RECEBEMOS DE"_s);
    const auto dados = texto(u"DADOS ADICIONAIS"_s);
    ASSERT_NE(frase, p.items.end());
    ASSERT_NE(dados, p.items.end());
    EXPECT_GT(frase->rect.top(), dados->rect.top()) << "the stub under the additional data";
    // Positions grow downwards in millimetres, so this asks for the stub within the last 40 mm of
    // the page.
    EXPECT_GT(frase->rect.top(), p.size.height() - 40) << "at the page bottom";
}

TEST_F(Retrato, SecondPageRepeatsTheHeaderAndStub) {
    muitosItens(60);
    const PageModel paginas = imprimir();
    ASSERT_GE(paginas.pages.size(), 2u);
    const QStringList um = textosDaPagina(paginas, 0);
    const QStringList dois = textosDaPagina(paginas, 1);
    EXPECT_TRUE(um.contains(u"DADOS ADICIONAIS"_s));
    EXPECT_TRUE(um.contains(u"DADOS DO PRODUTO / SERVIÇOS"_s));
    EXPECT_FALSE(dois.contains(u"DADOS ADICIONAIS"_s));
    EXPECT_FALSE(dois.contains(u"DESTINATÁRIO / REMETENTE"_s));
    EXPECT_TRUE(dois.contains(u"CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"_s));
    EXPECT_TRUE(dois.contains(u"IDENTIFICAÇÃO DO EMITENTE"_s));
    // The sentence goes on with the emitter's name, so the texts are joined to allow a search for
    // a part of it.
    EXPECT_TRUE(dois.join(u'|').contains(u"RECEBEMOS DE"_s));
    // The total comes from the model, not from a fixed number: a print of three pages must show
    // "FL. 2/3".
    EXPECT_TRUE(dois.contains(u"FL. 2/%1"_s.arg(paginas.pages.size())));
}

// The first item is worth 10,00 and gets a discount of 1,00, so the net value is 9,00. In net mode
// the two columns trade roles, and both headings must follow.
TEST_F(Retrato, DiscountAndTotalColumns) {
    TProd& p = nota.det.Items(0).prod;
    p.vDesc = Currency(1);
    imprimir();  // net total: the total column shows the discount
    // This band belongs to the form just printed and dies with the next print, so the later checks
    // fetch it from the form again.
    ReportBand& cab = formulario->rlbCabecalhoItens;
    EXPECT_EQ(el(cab, u"lblValorTotal"_s).text, u"VALOR\nDESCONTO"_s);
    EXPECT_EQ(el(cab, u"lblValorDesconto"_s).text, u"VALOR\nLÍQUIDO"_s);
    QStringList textos = Textos(imprimir());
    EXPECT_TRUE(textos.contains(u"1,00"_s));
    EXPECT_TRUE(textos.contains(u"9,00"_s));

    // The percentage takes over the discount column, and the total column goes back to the gross
    // 10,00. Printing also turns ImprimeTotalLiquido off in the shared printer, so later prints
    // with it start from that value.
    danfe.ImprimeDescPorPercentual = true;
    textos = Textos(imprimir());
    EXPECT_EQ(el(formulario->rlbCabecalhoItens, u"lblValorDesconto"_s).text, u"PERC.(%)\nDESCONTO"_s);
    EXPECT_EQ(el(formulario->rlbCabecalhoItens, u"lblValorTotal"_s).text, u"VALOR\nTOTAL"_s);
    EXPECT_FALSE(danfe.ImprimeTotalLiquido) << "written back to the printer";
    EXPECT_TRUE(textos.contains(u"10,00"_s));
}

TEST_F(Retrato, CommercialAndTaxableUnitsOnTwoLines) {
    TProd& p = nota.det.Items(0).prod;
    p.uCom = u"CX"_s;
    p.uTrib = u"UN"_s;
    p.qTrib = Currency(24);
    p.vUnTrib = Decimal10::fromCurrency(Currency::fromUnits(4167));
    // Both units go into one cell separated by a line break, the commercial one first: 2,00 CX
    // above 24,00 UN.
    danfe.ImprimeValor = TImprimirUnidQtdeValor::iuComercialETributavel;
    QStringList textos = Textos(imprimir());
    EXPECT_TRUE(textos.contains(u"CX\nUN"_s));
    EXPECT_TRUE(textos.contains(u"2,00\n24,00"_s));
    // With equal units the second line would say nothing new, so it must not appear.
    p.uTrib = u"CX"_s;
    textos = Textos(imprimir());
    EXPECT_FALSE(textos.contains(u"CX\nCX"_s));
}

TEST_F(Retrato, TaxBlockColumns) {
    imprimir();
    EXPECT_TRUE(el(formulario->rlbImposto, u"rllTotalTributos"_s).visible);
    EXPECT_DOUBLE_EQ(el(formulario->rlbImposto, u"rliImpostoDivisor1"_s).rect.left(), mm(112));
    // A zero total hides the cell. The remaining columns spread over its space, moving the first
    // divider from 112 to 141, and the fifth divider is no longer needed.
    nota.total.ICMSTot.vTotTrib = Currency();
    imprimir();
    EXPECT_FALSE(el(formulario->rlbImposto, u"rllTotalTributos"_s).visible);
    EXPECT_DOUBLE_EQ(el(formulario->rlbImposto, u"rliImpostoDivisor1"_s).rect.left(), mm(141));
    EXPECT_DOUBLE_EQ(el(formulario->rlbImposto, u"rliImpostoDivisor3"_s).rect.left(), mm(429));
    EXPECT_FALSE(el(formulario->rlbImposto, u"rliImpostoDivisor5"_s).visible);
}

TEST_F(Retrato, DuplicatesGrid) {
    struct Caso {
        int quantidade;
        double caixa, banda;
    };
    // The grid holds four duplicates to a row. The first row makes a box of 27 and each further
    // row adds 13, so 5 duplicates need 40. Printing stops at 60, which is 15 rows: 27 + 13 * 14 =
    // 209. The band is 17 higher than the box throughout.
    for (const Caso& c : {Caso{4, 27, 44}, Caso{5, 40, 57}, Caso{61, 27 + 13 * 14, 27 + 13 * 14 + 17}}) {
        nota.cobr.dup.Clear();
        for (int i = 1; i <= c.quantidade; ++i) {
            TDupCollectionItem& d = nota.cobr.dup.Add();
            // Numbers are padded to three digits, so "061" can only come from the duplicate past
            // the limit.
            d.nDup = u"%1"_s.arg(i, 3, 10, QChar(u'0'));
            d.dVenc = QDate(2026, 2, 1).addMonths(i);
            d.vDup = Currency(i);
        }
        const QStringList textos = Textos(imprimir());
        EXPECT_DOUBLE_EQ(el(formulario->rlbFatura, u"rliFatura1"_s).rect.height(), mm(c.caixa));
        EXPECT_DOUBLE_EQ(formulario->rlbFatura.height, mm(c.banda));
        // The last duplicate that must appear is number 60 even when 61 were added.
        const int impressas = std::min(c.quantidade, 60);
        EXPECT_TRUE(textos.contains(u"%1"_s.arg(impressas, 3, 10, QChar(u'0'))));
        EXPECT_FALSE(textos.contains(u"061"_s));
    }
}

TEST_F(Retrato, AdditionalDataOverflowsToTheContinuation) {
    // Each semicolon in the complementary information becomes a line break, so n parts make n
    // lines.
    auto linhas = [this](int n) {
        QStringList partes;
        for (int i = 1; i <= n; ++i) partes << u"Observação número %1"_s.arg(i);
        nota.infAdic.infCpl = partes.join(u';');
        return Textos(imprimir());
    };
    QStringList textos = linhas(10);
    EXPECT_FALSE(textos.contains(u"CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"_s));
    EXPECT_FALSE(textos.join(u'|').contains(u';'));
    // Ten lines fill the box and the eleventh moves to the continuation.
    textos = linhas(11);
    EXPECT_TRUE(textos.contains(u"CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"_s));
    EXPECT_TRUE(textos.contains(u"Observação número 11"_s));
    // Nine line breaks mean that ten lines stayed in the box.
    EXPECT_EQ(el(formulario->rlbDadosAdicionais, u"rlmDadosAdicionais"_s).text.count(u'\n'), 9);
}

TEST_F(Retrato, TwoVolumesAndTheCarrierBox) {
    for (int i = 1; i <= 2; ++i) {
        TVolCollectionItem& v = nota.transp.vol.Add();
        v.qVol = i;
        v.esp = u"CAIXA %1"_s.arg(i);
        v.pesoL = Currency(i * 10);
    }
    imprimir();
    // The height is copied as a number because the next print destroys the form it was read from.
    const double antes = el(formulario->rlbTransp, u"rliTransp"_s).rect.height();
    imprimir();  // a second preparation does not double the rows
    ReportBand& t = formulario->rlbTransp;
    // The rows added for further volumes are numbered from 1, so the second volume is in the
    // elements ending in 1, and one ending in 2 would be a row too many.
    EXPECT_EQ(el(t, u"rllTransEspecie1"_s).text, u"CAIXA 2"_s);
    EXPECT_EQ(el(t, u"rllTransPesoLiq1"_s).text, u"20,000"_s);
    EXPECT_EQ(t.element(u"rllTransEspecie2"_s), nullptr);
    EXPECT_DOUBLE_EQ(el(t, u"rliTransp"_s).rect.height(), antes);
    EXPECT_GT(antes, mm(90));
}

TEST_F(Retrato, IssqnAndInvoiceRows) {
    QStringList textos = Textos(imprimir());
    EXPECT_FALSE(textos.contains(u"CÁLCULO DO ISSQN"_s));
    danfe.ExibeDadosISSQN = true;
    textos = Textos(imprimir());
    EXPECT_TRUE(textos.contains(u"CÁLCULO DO ISSQN"_s));

    // With layout version 3.10 and payment at sight, the invoice box shows that phrase in place of
    // the values, until ExibeCampoFatura turns the box off.
    nota.infNFe.versao = 3.10;
    nota.ide.indPag = TdfIndicadorPagamento::ipVista;
    textos = Textos(imprimir());
    EXPECT_TRUE(textos.contains(u"PAGAMENTO A VISTA"_s));
    EXPECT_FALSE(textos.contains(u"VALOR ORIGINAL"_s));
    danfe.ExibeCampoFatura = false;
    EXPECT_FALSE(Textos(imprimir()).contains(u"PAGAMENTO A VISTA"_s));
}

// No layout type is set, so the printer's default is used; the recipient heading and the readable
// key show that a full page came out of it.
TEST_F(Retrato, ThePrinterWritesPortraitThroughTheNotesList) {
    QTemporaryDir pasta;
    TZEDuNFe componente;
    danfe.SetZEDuNFe(&componente);
    danfe.SetPathPDF(pasta.path());
    PreencherNotaTeste(componente.NotasFiscais().Add().NFe());
    componente.NotasFiscais().ImprimirPDF();
    const QString pdf = danfe.ArquivoPDF();
    const QString texto = TextoDoPDF(pdf);
    EXPECT_TRUE(texto.contains(u"DANFE"_s));
    EXPECT_TRUE(texto.contains(u"DESTINATÁRIO / REMETENTE"_s));
    // With -singlefile pdftoppm writes just one page, to p.png without a page number in the name.
    // The --raw option makes zbarimg print the data without the code type, so only the line end
    // has to be trimmed.
    Executar(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-png"_s, u"-singlefile"_s, pdf, pasta.filePath(u"p"_s)});
    EXPECT_EQ(Executar(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, pasta.filePath(u"p.png"_s)}).trimmed(),
              ChaveDe(componente.NotasFiscais()[0].NFe()));
}

}  // namespace

namespace {

// Every bar code zbarimg reads on the first page of the PDF.
QStringList CodigosLidos(const QString& pdf, const QTemporaryDir& pasta) {
    // The result has one entry per code, in the order zbarimg finds them, and is empty when
    // nothing can be read.
    Executar(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-png"_s, u"-singlefile"_s, pdf, pasta.filePath(u"lido"_s)});
    return Executar(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, pasta.filePath(u"lido.png"_s)})
        .split(u'\n', Qt::SkipEmptyParts);
}

// Every heading of the item table fits its column, line by line, measured
// as finely as a printer draws it.
TEST_F(Retrato, ItemHeadingsFitTheirColumns) {
    imprimir();
    // The image is never drawn on; it only gives the font metrics a resolution of 1200 dots per
    // inch, set in dots per metre.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    int headings = 0;
    for (const ReportElement& e : formulario->rlbCabecalhoItens.elements) {
        if (e.kind != ReportElement::Kind::Label || !e.name.startsWith(u"lbl"_s)) continue;
        ++headings;
        const QFontMetricsF metrics(e.font, &device);
        // Dots become millimetres through the resolution: an advance of 600 dots is 600 / 1200 *
        // 25.4 = 12.7 mm. The widest line decides, so each is measured by itself.
        for (const QString& line : e.text.split(u'\n'))
            EXPECT_LE(metrics.horizontalAdvance(line) / 1200 * 25.4, e.rect.width()) << line.toStdString();
    }
    // Without this count the test would pass on an empty loop if the labels were renamed.
    EXPECT_GE(headings, 15);
}

TEST_F(Retrato, BarCodesReadBackFromThePdf) {
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(u"danfe.pdf"_s);
    nota.procNFe.cStat = 0;  // the status label stands behind the key's bar code
    TfrlDANFeRL::SalvarPDF(ModeloDANFe(TdfTipoImpressao::tiRetrato), danfe, nota, pdf);
    // The whole list is compared, so an unexpected second code fails as well as an unreadable one.
    EXPECT_EQ(CodigosLidos(pdf, pasta), QStringList{ChaveDe(nota)});

    nota.ide.tpEmis = TdfTipoEmissao::teFSDA;
    nota.procNFe.cStat = 100;
    TfrlDANFeRL::SalvarPDF(ModeloDANFe(TdfTipoImpressao::tiRetrato), danfe, nota, pdf);
    QStringList lidos = CodigosLidos(pdf, pasta);
    // The order in which the scanner reports the two codes is no part of the check, so both lists
    // are sorted.
    lidos.sort();
    QStringList esperados{ChaveDe(nota), TZEDuNFe::DadosContingencia(nota)};
    esperados.sort();
    EXPECT_EQ(lidos, esperados);
}

}  // namespace
