/*
 * Lays out and fills a landscape DANFE for each print. Preparar redraws the bands from the design,
 * lets PrepareDanfe size and fill them, and composes the title band; montarPagina then puts each
 * page's header and footer together. Every step works on the same named elements inside shared
 * bands, so the order matters: fonts before row layout, texts before captions are shrunk, and the
 * sideways shift for the stub strip last. Page 1 holds the stub beside the blocks, and from page 2
 * the blocks take over its width. Those changes accumulate in the bands, which is why a new print
 * has to start by drawing them again.
 */
#include "nfe/transmission/danfe/danferlpaisagem.h"

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/blocosrl.h"
#include "nfe/transmission/danfe/dfereportfortes.h"
#include "nfe/transmission/danfe/formatos.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/unidades.h"

using namespace Qt::StringLiterals;

namespace {

// A4 landscape with 7 mm margins leaves 283 mm, about 1069.6 units. Taking off 57 + 16 = 73 for
// the two strips gives about 996.6, the 997-unit block area the design is drawn on.
constexpr double LarguraCanhoto = 57;
constexpr double LarguraDivisao = 16;
constexpr double LarguraFaixas = LarguraCanhoto + LarguraDivisao;
// Has to equal the constant of the same name in the design code, since WidenAfterFirstPage tells
// the left item panel from the right one by comparing positions with it.
constexpr double PainelEsquerdo = 397;

QString numeroNF(int nNF) { return u"Nº "_s + FormatarNumeroNF(nNF); }
QString serieNF(int serie) { return u"SÉRIE "_s + QString::number(serie); }
ReportElement& el(ReportBand& banda, const QString& nome) { return ElementoRL(banda, nome); }

// The strip line and the turned titles as high as their box; a title's
// font shrinks until its text fits along the strip.
void ajustarFaixa(ReportBand& banda, double altura) {
    // Elements are picked by name suffix and by a non-zero angle, so a new block gets this
    // treatment only if it follows the naming of bandaComFaixa. The box is set before the font is
    // fitted, because the fit is measured against it.
    for (ReportElement& e : banda.elements) {
        if (e.name.endsWith(u"_Faixa"_s)) e.rect.setHeight(mm(altura));
        if (e.angle == 0 || !e.name.contains(u"_Titulo"_s)) continue;
        e.rect = QRectF(e.rect.left(), mm(1), e.rect.width(), mm(altura - 3));
        ReduzirAteCaber(e);
    }
}

void deslocar(ReportBand& banda, double unidadesX) {
    for (ReportElement& e : banda.elements) e.rect.translate(mm(unidadesX), 0);
}

// The left edge stays put and the right edge moves, so whatever stands to the right has to be
// translated by the same amount.
void alargar(ReportElement& e, double unidadesX) { e.rect.setWidth(e.rect.width() + mm(unidadesX)); }

}  // namespace

TfrlDANFeRLPaisagem::TfrlDANFeRLPaisagem()
    : TfrlDANFeRLA4({&numeroNF, &serieNF, u" CEP:"_s, u"PAGAMENTO À VISTA"_s, 15}) {
    // The size is given upright and the orientation turns it. desenhar reads the turned height
    // less the margins to size the stub, so page size, orientation and margins must be set before
    // it runs.
    RLNFe.pageSize = QSizeF(210, 297);
    RLNFe.orientation = QPageLayout::Landscape;
    RLNFe.marginLeft = RLNFe.marginRight = RLNFe.marginTop = RLNFe.marginBottom = 7;
    // Only record 1 is accepted, so the detail runs once for the invoice; the items have their own
    // band, reached through BandaItem.
    RLNFe.detail.onDataRecord = [](int registro) { return registro == 1; };
    RLNFe.detail.detail = ReportBand(BandType::Detail, u"rlbNota"_s, 0);
    ConfigurarLayout(TdfTipoImpressao::tiPaisagem);
    desenhar();

    MontarBandasDePagina();
}

// Assigns each band afresh, so shifts, widths and fonts left by an earlier print are gone. With 7
// mm margins the stub is drawn 196 mm high, about 741 units.
void TfrlDANFeRLPaisagem::desenhar() {
    RLNFe.detail.subDetails.clear();
    desenharCanhoto(unidades(RLNFe.orientedPageSize().height() - RLNFe.marginTop - RLNFe.marginBottom));
    desenharEmitente();
    desenharPartes();
    desenharCorpo();
    desenharItens();
    desenharRodape();
    // Kept while the sentence still has its %s, so it must be read right after the drawing and
    // before any filling.
    padraoRecebemos_ = el(pnlCanhoto, u"rllRecebemosDe"_s).text;
}

void TfrlDANFeRLPaisagem::Preparar() {
    // Each print starts from the design: page 1 moves and page 2 widens it.
    TDFeReportFortes::AplicarMargens(RLNFe, *ComponenteDANFE);
    // Follows AplicarMargens because the stub height is worked out from the margins in force.
    desenhar();
    PrepareDanfe();
    // An NF-e Id is the letters NFe followed by the 44-digit access key, so keeping the digits
    // leaves the key as the document title.
    RLNFe.title = SoDigitos(NFe->infNFe.Id);
    pagina_ = 0;
    // These blocks print once, under the first page's header. They are composed after
    // PrepareDanfe, when their heights, texts and sideways position are settled.
    ComporBanda(*RLNFe.titleBand,
                {&rlbDestinatario, &rlbRetirada, &rlbEntrega, &rlbFaturaReal, &rlbFatura, &rlbImposto, &rlbTransp});
}

void TfrlDANFeRLPaisagem::PrepareDanfe() {
    const TZEDuNFeDANFeRL& danfe = *ComponenteDANFE;
    const TNFe& nfe = *NFe;
    const bool comLogo = LoadLogoAndMarks();

    FillStubSummary();
    // The sentence takes x 2 to 13 of the strip and the summary 13 to 23. The vertical line
    // therefore stands at 25 with a summary and moves in to 15 without one, giving the signature
    // area 42 units instead of 32.
    const double linha = danfe.ExibeResumoCanhoto ? 25 : 15;
    ReportElement& divisor = el(pnlCanhoto, u"rliCanhoto2"_s);
    el(pnlCanhoto, u"rliCanhoto1"_s).rect.moveLeft(mm(linha));
    // Rebuilt rather than moved, so that it still ends at the strip's right edge: 25 + 32 or 15 +
    // 42, both 57.
    divisor.rect = QRectF(mm(linha), divisor.rect.top(), mm(LarguraCanhoto - linha), 0);
    el(pnlCanhoto, u"rllDataRecebimento"_s).rect.moveLeft(mm(linha + 3));
    el(pnlCanhoto, u"rllIdentificacao"_s).rect.moveLeft(mm(linha + 3));

    ApplyDocumentStatus();
    LayoutItemColumns();
    if (danfe.FormularioContinuo) HidePrintedFrame({&pnlCanhoto, &pnlDivisao});
    if (danfe.ExpandeLogoMarca) {
        el(rlbEmitente, u"rlmEmitente"_s).visible = false;
        el(rlbEmitente, u"rlmEndereco"_s).visible = false;
        ReportElement& logo = el(rlbEmitente, u"rliLogo"_s);
        // Starting at 4, the logo ends at 454, inside the 460-unit emitter box. The picture is
        // rendered at four pixels a unit, 1800 pixels across.
        logo.rect.setWidth(mm(450));
        if (comLogo)  // stretched: the engine keeps a picture's proportions
            logo.picture = logo.picture.scaled(450 * 4, int(unidades(logo.rect.height())) * 4, Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation);
    }
    // Comes before LayoutCommonRows, which copies the recipient name's finished font to the pickup
    // and delivery blocks and fits the turned titles in their final family.
    ApplyFontSettings();
    LayoutCommonRows();
    BuildAdditionalData();
    FillHeaderBlock();
    FillEmitterBlock();
    FillRecipientBlock();
    FillPlaceBlock(nfe.retirada, rlbRetirada, u"rllRetirada"_s);
    FillPlaceBlock(nfe.entrega, rlbEntrega, u"rllEntrega"_s);
    FillTaxBlock();
    FillIssqnBlock();
    FillCarrierBlock();
    // Reads the box height back from rliTransp instead of computing it again, so the strip and its
    // titles match the box as it stands after the carrier block is filled.
    ajustarFaixa(rlbTransp, unidades(el(rlbTransp, u"rliTransp"_s).rect.height()));
    FillInvoiceRow();
    FillDuplicates();
    SetItemColumnCaptions();
    ReportElement& cst = el(rlbCabecalhoItens, u"lblCST"_s);
    // CSOSN has two letters more than CST in the same 25-unit caption, hence the smaller size. The
    // loop below then shrinks any caption that still does not fit, so it has to follow
    // SetItemColumnCaptions.
    cst.font.setPointSizeF(cst.text == u"CSOSN"_s ? 4 : 5);
    for (ReportElement& e : rlbCabecalhoItens.elements)
        if (e.name.startsWith(u"lbl"_s)) ReduzirAteCaber(e);
    SplitAdditionalData();
    // Last, because the layout steps above place elements at absolute positions counted from the
    // block area's own left edge and would undo the shift.
    PlaceStubStrip();
}

// Divides the left panel between code, EAN and description. A code width of 54 gives back the
// design: divider at 56, EAN at 58, its divider at 120, description from 122 for 272 units. With
// the EAN hidden the description starts at 58 and gets 336.
void TfrlDANFeRLPaisagem::LayoutItemColumns() {
    const double l = ComponenteDANFE->LarguraCodProd;
    const bool ean = ComponenteDANFE->ExibeEAN();
    ReportBand& h = rlbCabecalhoItens;
    ReportBand& item = BandaItem();
    ReportElement& codigo = el(h, u"lblCodigo"_s);
    codigo.rect = retangulo(1, 14, l, 19);
    codigo.text = LegendaCodigo(l);
    el(h, u"rliCabecalhoDivisorCodigo"_s).rect.moveLeft(mm(l + 2));
    el(item, u"txtCodigo"_s).rect = retangulo(1, 0, l, 11);
    el(item, u"rliItemDivisorCodigo"_s).rect.moveLeft(mm(l + 2));

    const double larguraEAN = unidades(el(h, u"lblEAN"_s).rect.width());
    for (ReportBand* b : {&h, &item})
        for (ReportElement& e : b->elements)
            if (e.name.endsWith(u"EAN"_s)) {
                e.visible = ean;
                e.rect.moveLeft(mm(e.kind == ReportElement::Kind::Line ? l + 4 + larguraEAN + 2 : l + 4));
            }
    const double inicio = ean ? l + 4 + larguraEAN + 4 : l + 4;
    // Ends 3 units short of the right panel. A very wide code would make this negative, so it
    // stops at zero.
    const double largura = std::max(0.0, PainelEsquerdo - 3 - inicio);
    ReportElement& descricao = el(h, u"lblDescricao"_s);
    descricao.text = LegendaDescricao(largura);
    const bool duasLinhas = descricao.text.contains(u'\n');
    // A two-line caption gets the box from 14 to 33; a single line gets 19 to 28, which keeps it
    // near the middle of the header.
    descricao.rect = retangulo(inicio, 11 + (duasLinhas ? 3 : 8), largura, duasLinhas ? 19 : 9);
    el(item, u"txtDescricao"_s).rect = retangulo(inicio, 0, largura, 11);
}

double TfrlDANFeRLPaisagem::AlturaMinimaItem() const {
    return ComponenteDANFE->Fonte().Nome == TNomeFonte::nfCourierNew ? 10 : 11;
}

// The EAN is written even when its column is off, as LayoutItemColumns has already settled the
// visibility.
void TfrlDANFeRLPaisagem::PreencherCelulasDoModelo(ReportBand& linha, int item) {
    const TDetCollectionItem& det = NFe->det.Items(item);
    el(linha, u"txtCodigo"_s).text = det.prod.cProd;
    el(linha, u"txtEAN"_s).text = det.prod.cEAN;
    el(linha, u"txtBaseICMSST"_s).text = FormatarDinheiro(det.imposto.ICMS.vBCST);
    el(linha, u"txtValorICMSST"_s).text = FormatarDinheiro(det.imposto.ICMS.vICMSST);
}

// Returns column edges, so seven values make six columns and six make five. The last column runs
// from 789 to 997 in both, which keeps the background of the invoice total in place.
QList<double> TfrlDANFeRLPaisagem::DivisoresImposto(bool comTributos) const {
    return comTributos ? QList<double>{32, 182, 334, 486, 638, 789, 997} : QList<double>{32, 219, 409, 599, 789, 997};
}

void TfrlDANFeRLPaisagem::DimensionarDuplicatas(int impressas) {
    ReportBand& b = rlbFatura;
    // Rounds up to rows of five with at least one row: 0 or 5 duplicates give 1 row and a 27-unit
    // box, 7 give 2 rows and 39, 15 give 3 rows and 51.
    const int linhas = std::max(1, (impressas + 4) / 5);
    const double caixa = 27 + 12.0 * (linhas - 1);
    // Numbers 1 and 2 are the box and the strip line, 3 to 6 the dividers between the five
    // columns.
    for (int c = 1; c <= 6; ++c) el(b, u"rliFatura%1"_s.arg(c)).rect.setHeight(mm(caixa));
    // Fewer than six means a single row, whose turned title has only 24 units of length, so the
    // word is cut short.
    el(b, u"rlbFatura_Titulo1"_s).text = impressas < 6 ? u"DUPL"_s : u"DUPLICATA"_s;
    ajustarFaixa(b, caixa);
    b.height = mm(caixa + 1);
}

// Applies the configured row height. Each pair maps a designed row top to its new one: with a = 34
// the second emitter row goes from 150 to 154 and the band becomes 190 high, while a = 30
// reproduces the design.
void TfrlDANFeRLPaisagem::LayoutCommonRows() {
    const double a = ComponenteDANFE->AltLinhaComun;
    const double largura = 997;
    MoverLinhasDeCampos(rlbEmitente, {{120, 120}, {150, 120 + a}}, a);
    AjustarCaixa(rlbEmitente, 120, largura, 2 * a);
    rlbEmitente.height = mm(120 + 2 * a + 2);

    auto caixa = [&](ReportBand& banda, double altura) {
        AjustarCaixa(banda, 0, largura, altura);
        ajustarFaixa(banda, altura);
        banda.height = mm(altura + 2);
    };
    MoverLinhasDeCampos(rlbDestinatario, {{0, 0}, {30, a}, {60, 2 * a}}, a);
    caixa(rlbDestinatario, 3 * a);
    const QFont fonteNome = el(rlbDestinatario, u"rllDestNome"_s).font;
    for (ReportBand* banda : {&rlbRetirada, &rlbEntrega}) {
        MoverLinhasDeCampos(*banda, {{0, 0}, {30, a}}, a);
        caixa(*banda, 2 * a);
        // An element with a _Legenda partner is a value. ApplyFontSettings gives the values of
        // these two blocks no size of their own, so they take the recipient name's font here.
        for (ReportElement& e : banda->elements)
            if (banda->element(e.name + u"_Legenda"_s)) e.font = fonteNome;
    }
    MoverLinhasDeCampos(rlbFaturaReal, {{0, 0}}, a + 4);
    caixa(rlbFaturaReal, a + 4);
    MoverLinhasDeCampos(rlbImposto, {{0, 0}, {30, a}}, a);
    caixa(rlbImposto, 2 * a);
    // Stays one unit inside the lines around the last cell of the second row.
    el(rlbImposto, u"rliTotalNFFundo"_s).rect = retangulo(790, a + 1, largura - 791, a - 2);
    MoverLinhasDeCampos(rlbTransp, {{0, 0}, {30, a}, {60, 2 * a}}, a);
    caixa(rlbTransp, 3 * a + 2);
    MoverLinhasDeCampos(rlbISSQN, {{0, 0}}, a);
    caixa(rlbISSQN, a);
}

namespace {

// The font rule a control follows, as its tag in the designed form.
int tagDoElemento(const ReportBand& banda, const ReportElement& e, bool local) {
    const QString& n = e.name;
    if (n.endsWith(u"_Legenda"_s) || n.endsWith(u"_Descricao"_s)) return 10;
    if (n.contains(u"_Titulo"_s) || n == u"rlsTituloItens"_s || n == u"rllContinuacao"_s) return 30;
    if (n == u"rlmDadosAdicionais"_s || n == u"rlmContinuacaoDadosAdicionais"_s) return 20;
    if (n == u"rlmEmitente"_s) return 4;
    if (n == u"rlmEndereco"_s) return 3;
    if (n == u"rllRecebemosDe"_s) return 1;
    if (n.startsWith(u"rllConsulta"_s)) return 704;
    // A value is known by a caption named after it: rllDestNome has rllDestNome_Legenda and gets
    // 70, while in the pickup and delivery blocks such a value gets 703.
    for (const ReportElement& outro : banda.elements)
        if (outro.name == n + u"_Legenda"_s || outro.name == n + u"_Descricao"_s) return local ? 703 : 70;
    return 0;
}

}  // namespace

// Sizes and bold go first and the family second, since the one-point cuts below apply to the size
// just set. The item row bands are not in this list.
void TfrlDANFeRLPaisagem::ApplyFontSettings() {
    const TFonte& fonte = ComponenteDANFE->Fonte();
    const double tamanhoValor = fonte.TamanhoFonteDemaisCampos + 1;
    el(rlbEmitente, u"rlmEmitente"_s).font.setPointSizeF(fonte.TamanhoFonteRazaoSocial);
    for (ReportBand* banda :
         {&pnlCanhoto, &pnlDivisao, &rlbEmitente, &rlbDestinatario, &rlbRetirada, &rlbEntrega, &rlbFaturaReal,
          &rlbFatura, &rlbImposto, &rlbTransp, &rlbCanceladaDenegada, &rlbAvisoContingencia, &rlbCabecalhoItens,
          &rlbISSQN, &rlbDadosAdicionais, &*RLNFe.summary}) {
        const bool local = banda == &rlbRetirada || banda == &rlbEntrega;
        for (ReportElement& e : banda->elements) {
            const int tag = tagDoElemento(*banda, e, local);
            QFont& f = e.font;
            // In the duplicates band, only text larger than the value size is brought down to it;
            // smaller text keeps its size.
            if (tag == 70 || tag == 3 || (banda == &rlbFatura && f.pointSizeF() > tamanhoValor)) {
                f.setBold(fonte.Negrito);
                f.setPointSizeF(tamanhoValor);
            }
            switch (fonte.Nome) {
            case TNomeFonte::nfCourierNew:
                f.setFamily(u"Courier New"_s);
                if (tag == 0 || tag == 3) f.setPointSizeF(std::max(1.0, f.pointSizeF() - 1));
                break;
            case TNomeFonte::nfArial:
            case TNomeFonte::nfTimesNewRoman:
                // Tag 20, the additional data text, keeps its designed Courier New when another
                // family is chosen.
                if (tag != 20) f.setFamily(fonte.Nome == TNomeFonte::nfArial ? u"Arial"_s : u"Times New Roman"_s);
                if (tag == 3) f.setPointSizeF(f.pointSizeF() - 1);
                break;
            }
            // Values keep their place; in a PDF a left-aligned value is narrowed.
            if ((tag == 70 || tag == 3) && (e.alignment & Qt::AlignLeft) && AjusteLarguraPDF > 0)
                e.rect.setWidth(std::max(0.0, e.rect.width() - mm(AjusteLarguraPDF)));
        }
    }
    // The invoice number was already cut by a point in the loop as a tag 0 element, so its
    // designed 9 points end at 6. It moves down one unit with the smaller type.
    if (fonte.Nome == TNomeFonte::nfCourierNew) {
        ReportElement& numero = el(rlbEmitente, u"rllNumNF1"_s);
        numero.font.setPointSizeF(numero.font.pointSizeF() - 2);
        numero.rect.translate(0, mm(1));
    }
}

// PlaceStubStrip shifts this list and WidenAfterFirstPage shifts it back, so both must work on the
// same bands.
std::vector<ReportBand*> TfrlDANFeRLPaisagem::BandasDoConteudo() {
    return {&rlbEmitente,       &rlbDestinatario,    &rlbRetirada,          &rlbEntrega,
            &rlbFaturaReal,     &rlbFatura,          &rlbImposto,           &rlbTransp,
            &rlbISSQN,          &rlbDadosAdicionais, &rlbCanceladaDenegada, &rlbAvisoContingencia,
            &rlbCabecalhoItens, &BandaItem(),        &BandaInfAd(),         &*RLNFe.summary};
}

// On the left, the stub stands at 0, the dotted strip at 57 and the blocks at 73. On the right,
// the blocks stay at 0 and the strips start at about 997 and 1013.
void TfrlDANFeRLPaisagem::PlaceStubStrip() {
    const double corpo = unidades(RLNFe.printableWidth());
    const bool direita = ComponenteDANFE->PosCanhoto == TPosRecibo::prRodape;
    deslocar(pnlCanhoto, direita ? corpo - LarguraCanhoto : 0);
    deslocar(pnlDivisao, direita ? corpo - LarguraFaixas : LarguraCanhoto);
    esquerdaConteudo_ = direita ? 0 : LarguraFaixas;
    if (esquerdaConteudo_ > 0)
        for (ReportBand* b : BandasDoConteudo()) deslocar(*b, esquerdaConteudo_);
}

// Adds to the current widths, so it may run only once per print. The shift back to the left edge
// comes first, because the panel test below compares with unshifted positions.
void TfrlDANFeRLPaisagem::WidenAfterFirstPage() {
    const double w = LarguraFaixas;
    for (ReportBand* b : BandasDoConteudo()) deslocar(*b, -esquerdaConteudo_);
    esquerdaConteudo_ = 0;

    for (const QString& nome :
         {u"rliCaixaChave"_s, u"rliChave1"_s, u"rliChave2"_s, u"rliNatureza"_s, u"rliNatureza1"_s})
        alargar(el(rlbEmitente, nome), w);
    // Centred elements move by half the gained width, 73 / 2 cut to 36 units.
    for (const QString& nome : {u"rllConsulta1"_s, u"rllConsulta2"_s, u"rlbCodigoBarras"_s, u"rllXmotivo"_s})
        el(rlbEmitente, nome).rect.translate(mm(int(w) / 2), 0);

    ReportBand& continuacao = *RLNFe.summary;
    for (const QString& nome : {u"rlmContinuacaoDadosAdicionais"_s, u"rliContinuacaoTopo"_s, u"rliContinuacaoFim"_s})
        alargar(el(continuacao, nome), w);
    el(continuacao, u"rliContinuacaoDireita"_s).rect.translate(mm(w), 0);

    // The items: the left panels take the width, the right ones move over.
    ReportBand& cabecalho = rlbCabecalhoItens;
    // The tolerance absorbs rounding from shifting the bands right and back; without it an element
    // at exactly 397 could be taken for the left panel.
    for (ReportElement& e : cabecalho.elements)
        if (e.rect.left() >= mm(PainelEsquerdo) - 1e-6) e.rect.translate(mm(w), 0);
    for (const QString& nome : {u"rliCabecalhoItens"_s, u"rliCabecalhoItensFundo"_s, u"lblDescricao"_s})
        alargar(el(cabecalho, nome), w);
    ReportElement& fundo = el(cabecalho, u"rliCabecalhoItensFundo"_s);
    // Made again at the new width, after the box has been widened, so that the picture matches its
    // box.
    fundo.picture = FundoRL(QColor(0xDD, 0xDD, 0xDD), unidades(fundo.rect.width()), unidades(fundo.rect.height()));
    cabecalho.height = mm(35);
    ReportBand& item = BandaItem();
    for (ReportElement& e : item.elements)
        if (e.rect.left() >= mm(PainelEsquerdo) - 1e-6) e.rect.translate(mm(w), 0);
    for (const QString& nome : {u"rliFundoItem"_s, u"txtDescricao"_s, u"rliItemFim"_s}) alargar(el(item, nome), w);
    ReportBand& infAd = BandaInfAd();
    alargar(el(infAd, u"rlmInfAd"_s), w);
    alargar(el(infAd, u"rliInfAdFim"_s), w);
    el(infAd, u"rliInfAdDireita"_s).rect.translate(mm(w), 0);
}

void TfrlDANFeRLPaisagem::montarPagina(ReportBand& cabecalho) {
    const bool primeira = pagina_ == 1;
    if (!primeira) {
        // Tested for page 2 alone, as later pages keep the widened bands.
        if (pagina_ == 2) WidenAfterFirstPage();
        Exibir(rlbISSQN, false);
        Exibir(rlbDadosAdicionais, false);
        Exibir(rlbCabecalhoItens, NFe->det.Count() > 0);
        el(rlbCabecalhoItens, u"rlsTituloItens"_s).text = u"CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"_s;
        rlbCabecalhoItens.height = mm(35);
    }
    ComporBanda(*RLNFe.pageFooter,
                primeira ? std::vector<ReportBand*>{&rlbISSQN, &rlbDadosAdicionais} : std::vector<ReportBand*>{});
    // Composed after any widening. The strips are then appended straight to the element list,
    // which leaves the header's height unchanged although they run far below it.
    ComporBanda(cabecalho, {&rlbEmitente});
    // The stub strips stand along the whole first page.
    if (primeira)
        for (ReportBand* faixa : {&pnlCanhoto, &pnlDivisao})
            for (const ReportElement& e : faixa->elements) cabecalho.elements.push_back(e);
}
