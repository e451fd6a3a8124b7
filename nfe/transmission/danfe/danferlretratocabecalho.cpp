// Portrait DANFE: fonts, row layout, stub and the bands of each page.

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/danferlretrato.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

ReportElement& el(ReportBand& banda, const QString& nome) { return ElementoRL(banda, nome); }

// The font rule a control follows, as its tag in the designed form.
int tagDe(const ReportBand& banda, const ReportElement& e) {
    // The tests run in order and the first match wins, so the general search for a value comes
    // last.
    const QString& n = e.name;
    if (n.endsWith(u"_Legenda"_s) || n.endsWith(u"_Descricao"_s)) return 10;
    if (n.endsWith(u"_Titulo"_s) || n == u"rlsTituloItens"_s || n == u"rllContinuacao"_s) return 30;
    if (QSet<QString>{u"rlmDadosAdicionais"_s, u"rlmContinuacaoDadosAdicionais"_s, u"rlmRecebemosDe"_s, u"rlmResumo"_s}
            .contains(n))
        return 20;
    // Tags 4 and 1 keep a control out of the size cut that Courier New brings to tags 0, 703 and
    // 704.
    if (n == u"rlmEmitente"_s) return 4;
    if (n == u"rllRecebemosDe"_s) return 1;
    if (n.startsWith(u"rllConsulta"_s)) return 704;
    // A value is known by its caption: rllCNPJ counts as one because the band also holds
    // rllCNPJ_Legenda. Both suffixes are tried, since the protocol caption is renamed to
    // _Descricao.
    for (const ReportElement& outro : banda.elements)
        if (outro.name == n + u"_Legenda"_s || outro.name == n + u"_Descricao"_s) return 703;
    return 0;
}

}  // namespace

// Changes fonts by the tag of each element in the bands listed below; the item row is not among
// them. The emitter's name is sized before the loop, which then changes just its family. The
// address is sized after it, so the cut for Courier New does not touch its final size.
void TfrlDANFeRLRetrato::ApplyFontSettings() {
    const TFonte& fonte = ComponenteDANFE->Fonte();
    el(rlbEmitente, u"rlmEmitente"_s).font.setPointSizeF(fonte.TamanhoFonteRazaoSocial);
    for (ReportBand* banda :
         {&rlbReciboHeader, &rlbReciboHeaderBarra, &rlbDivisaoRecibo, &rlbEmitente, &rlbDestinatario, &rlbRetirada,
          &rlbEntrega, &rlbFaturaReal, &rlbFatura, &rlbImposto, &rlbTransp, &rlbCanceladaDenegada,
          &rlbAvisoContingencia, &rlbCabecalhoItens, &rlbISSQN, &rlbDadosAdicionais, &*RLNFe.summary}) {
        for (ReportElement& e : banda->elements) {
            const int tag = tagDe(*banda, e);
            QFont& f = e.font;
            // Comes before the family is chosen, so that Courier New takes its point off the
            // configured size: 8 becomes 7.
            if (tag == 703) {
                f.setBold(fonte.Negrito);
                f.setPointSizeF(fonte.TamanhoFonteDemaisCampos);
            }
            switch (fonte.Nome) {
            case TNomeFonte::nfCourierNew:
                f.setFamily(u"Courier New"_s);
                if (tag == 0 || tag == 703 || tag == 704) f.setPointSizeF(std::max(1.0, f.pointSizeF() - 1));
                break;
            case TNomeFonte::nfArial:
            case TNomeFonte::nfTimesNewRoman:
                // Tag 20 texts keep their family here, so memos drawn in Courier New stay
                // fixed-width.
                if (tag != 20) f.setFamily(fonte.Nome == TNomeFonte::nfArial ? u"Arial"_s : u"Times New Roman"_s);
                break;
            }
            // Values keep their place; in a PDF a left-aligned value is narrowed.
            if (tag == 703 && (e.alignment & Qt::AlignLeft) && AjusteLarguraPDF > 0)
                e.rect.setWidth(std::max(0.0, e.rect.width() - mm(AjusteLarguraPDF)));
        }
    }
    // A second cut on top of the loop's: the number, designed at 10, goes to 9 and then 6, the key
    // from 9 to 8 and then 7.
    if (fonte.Nome == TNomeFonte::nfCourierNew) {
        ReportElement& numero = el(rlbEmitente, u"rllNumNF1"_s);
        numero.font.setPointSizeF(numero.font.pointSizeF() - 3);
        numero.rect.translate(0, mm(1));
        ReportElement& chave = el(rlbEmitente, u"rllChave"_s);
        chave.font.setPointSizeF(chave.font.pointSizeF() - 1);
    }
    // A configured size below 1 falls back to 7.
    el(rlbEmitente, u"rlmEndereco"_s)
        .font.setPointSizeF(fonte.TamanhoFonteEndereco < 1 ? 7 : fonte.TamanhoFonteEndereco);
}

// Restacks the rows for the configured row height a, in design units. A pair gives the designed
// top of a row and its new top, so the first number must match the drawing methods. With a = 40
// the second header row moves from 180 to 190 and the block becomes 232 high.
void TfrlDANFeRLRetrato::LayoutCommonRows() {
    const double a = ComponenteDANFE->AltLinhaComun;
    auto caixa = [](ReportBand& banda, double topo, double altura) { AjustarCaixa(banda, topo, 740, altura); };
    // Header block: nature and protocol, then the registrations, under the boxes.
    MoverLinhasDeCampos(rlbEmitente, {{150, 150}, {180, 150 + a}}, a);
    caixa(rlbEmitente, 150, 2 * a);
    rlbEmitente.height = mm(150 + 2 * a + 2);

    for (ReportBand* banda : {&rlbDestinatario, &rlbRetirada, &rlbEntrega}) {
        // With a = 30 the rows stay at 13, 43 and 73 in a box of 90; with a = 40 they go to 13, 53
        // and 93 in a box of 120.
        MoverLinhasDeCampos(*banda, {{13, 13}, {43, 13 + a}, {73, 13 + 2 * a}}, a);
        caixa(*banda, 13, 3 * a);
        banda->height = mm(13 + 3 * a + 2);
    }
    MoverLinhasDeCampos(rlbFaturaReal, {{13, 13}}, a);
    caixa(rlbFaturaReal, 13, a + 1);
    rlbFaturaReal.height = mm(13 + a + 1 + 2);
    // The carrier box stays 90 high, because its rows are not moved here.
    caixa(rlbTransp, 13, 90);
    MoverLinhasDeCampos(rlbISSQN, {{13, 13}}, a);
    caixa(rlbISSQN, 13, a);
    rlbISSQN.height = mm(13 + a + 2);
}

void TfrlDANFeRLRetrato::PlaceReceiptStub() {
    const bool barra = ComponenteDANFE->PosCanhotoLayout == TPosReciboLayout::prlBarra;
    Exibir(rlbReciboHeader, !barra);
    Exibir(rlbReciboHeaderBarra, barra);
    if (barra) LayoutBarStub();
}

// Lays out the stub from the texts, fonts and bar code already set in the standard stub and the
// emitter band, so both must be ready first, even though the standard stub itself is hidden.
void TfrlDANFeRLRetrato::LayoutBarStub() {
    ReportBand& b = rlbReciboHeaderBarra;
    const bool resumo = ComponenteDANFE->ExibeResumoCanhoto;
    const double altura = resumo ? 85 : 65;
    b.height = mm(altura);
    el(b, u"rliCanhotoBarra"_s).rect.setHeight(mm(altura));
    ReportElement& frase = el(b, u"rlmRecebemosDe"_s);
    const ReportElement& rotulo = el(rlbReciboHeader, u"rllRecebemosDe"_s);
    frase.text = rotulo.text;
    frase.font = rotulo.font;
    frase.rect.moveTop(mm(1));
    ReportElement& memoResumo = el(b, u"rlmResumo"_s);
    const ReportElement& rotuloResumo = el(rlbReciboHeader, u"rllResumo"_s);
    memoResumo.text = rotuloResumo.text;
    memoResumo.font = rotuloResumo.font;
    memoResumo.visible = resumo;
    double linha = 0;
    double numero = 0;
    if (resumo) {
        // With the summary, the memo goes to 1 + 15 = 16, the line to 36 and the number to 36 / 2
        // - 5 = 13; without it, line and number are at 30 and 1.
        memoResumo.rect.moveTop(frase.rect.top() + mm(15));
        linha = unidades(memoResumo.rect.top()) + 20;
        numero = std::nearbyint(linha / 2) - 5;
    } else {
        linha = 20 + 10;
        numero = 1;
    }
    el(b, u"rliCanhotoBarra1"_s).rect = retangulo(0, linha, 740, 0);
    el(b, u"rllDataRecebimentoBarra"_s).rect.moveTop(mm(linha + 1));
    el(b, u"rllIdentificacaoBarra"_s).rect.moveTop(mm(linha + 1));
    el(b, u"rliCanhotoBarra2"_s).rect = retangulo(128, linha, 0, altura - linha);
    el(b, u"rliCanhotoBarra3"_s).rect = retangulo(447, linha, 0, altura - linha);
    ReportElement& barras = el(b, u"rlbCodigoBarrasCanhoto"_s);
    barras.text = el(rlbEmitente, u"rlbCodigoBarras"_s).text;
    barras.visible = !barras.text.isEmpty();
    barras.rect = retangulo(454, linha + 3, 282, unidades(el(rlbEmitente, u"rlbCodigoBarras"_s).rect.height()));
    const QFont fonteNFe = el(b, u"rllNFeBarra"_s).font;
    el(b, u"rllNFeBarra"_s).rect.moveTop(mm(numero));
    for (const auto& [nome, texto] : {std::pair{u"rllNumNFBarra"_s, el(rlbReciboHeader, u"rllNumNF0"_s).text},
                                      std::pair{u"rllSerieBarra"_s, el(rlbReciboHeader, u"rllSERIE0"_s).text}}) {
        ReportElement& e = el(b, nome);
        e.text = texto;
        e.font = fonteNFe;
        e.rect.moveTop(mm(numero));
    }
    // Set after the loop, which overwrites the font.
    el(b, u"rllNumNFBarra"_s).font.setBold(true);
}

// Builds both page bands for the page counted in pagina_. The footer is composed first, since its
// height is needed to place the watermark, and the header last, after the watermark has moved
// inside rlbEmitente.
void TfrlDANFeRLRetrato::montarPagina(ReportBand& cabecalho) {
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    const bool primeira = pagina_ == 1;
    const bool rodape = danfe.PosCanhoto == TPosRecibo::prRodape;
    const bool barra = danfe.PosCanhotoLayout == TPosReciboLayout::prlBarra;
    // The stub on top or at the bottom: the bar stub and the cut line on page 1 only.
    std::vector<ReportBand*> canhoto;
    if (!barra) canhoto.push_back(&rlbReciboHeader);
    else if (primeira) canhoto.push_back(&rlbReciboHeaderBarra);
    std::vector<ReportBand*> partesCabecalho;
    std::vector<ReportBand*> partesRodape;
    if (primeira) {
        partesRodape = {&rlbISSQN, &rlbDadosAdicionais};
    } else {
        Exibir(rlbISSQN, false);
        Exibir(rlbDadosAdicionais, false);
        const bool comItens = NFe->det.Count() > 0;
        Exibir(rlbCabecalhoItens, comItens);
        el(rlbCabecalhoItens, u"rlsTituloItens"_s).text = u"CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"_s;
    }
    // The cut line goes between the stub and the rest of the page: above a stub at the bottom,
    // below one on top.
    if (rodape) {
        if (primeira) partesRodape.push_back(&rlbDivisaoRecibo);
        partesRodape.insert(partesRodape.end(), canhoto.begin(), canhoto.end());
    } else {
        partesCabecalho = canhoto;
        if (primeira) partesCabecalho.push_back(&rlbDivisaoRecibo);
    }
    partesCabecalho.push_back(&rlbEmitente);

    // The watermark: between the items header and the additional data on
    // page 1, at 300 from the top on the others.
    ReportElement& marca = el(rlbEmitente, u"rliMarcaDagua1"_s);
    ComporBanda(*RLNFe.pageFooter, partesRodape);
    // The watermark's top counts from rlbEmitente, so the height of the visible bands above that
    // band is taken off.
    double antes = 0;
    for (ReportBand* b : partesCabecalho)
        if (b != &rlbEmitente && Visivel(*b)) antes += AlturaMedida(*b);
    if (primeira) {
        const double itens = antes + rlbEmitente.height + RLNFe.titleBand->height;
        const double dados = mm(1123) - mm(2 * 26) - RLNFe.pageFooter->height;
        // Centres the picture in the gap. In units, a gap from 500 to 900, a picture 234 high and
        // 70 of bands above give 700 - 117 - 70 = 513.
        marca.rect.moveTop((dados - itens) / 2 + itens - marca.rect.height() / 2 - antes);
    } else {
        marca.rect.moveTop(mm(300) - antes);
    }
    ComporBanda(cabecalho, partesCabecalho);
}
