/*
 * Builds and rearranges the boxes of captioned fields that fill the printed forms. Some functions
 * add labels and dividers to a band at fixed offsets in units; others find those controls again by
 * name suffix, kind and position to move or resize them, so the offsets on both sides must agree.
 * The rest measure texts and bands in millimetres, stack bands into one, and choose or shrink
 * captions for narrow columns. A control's rectangle holds millimetres, so mm() and unidades()
 * convert wherever units meet it.
 */
#include "nfe/transmission/danfe/blocosrl.h"

#include "nfe/transmission/danfe/formulariorl.h"
#include "nfe/transmission/danfe/unidades.h"

#include "platform/report/textmeasure.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

// In a row 30 high the caption takes units 1 to 10 and the value 10 to 29, which leaves one unit
// free above the bottom line. MoverLinhasDeCampos repeats these offsets (+1, +10, height - 11)
// when it moves a row, so change them in both places.
void LinhaDeCampos(ReportBand& banda, double topo, double altura, std::initializer_list<CelulaRL> celulas) {
    bool primeira = true;
    for (const CelulaRL& c : celulas) {
        if (!primeira) banda.add(LinhaRL(c.esquerda, topo, 0, altura));
        primeira = false;
        banda.add(RotuloRL(c.nome + u"_Legenda"_s, c.esquerda + 2, topo + 1, c.largura - 4, 9, c.legenda,
                           FonteRL(u"Arial"_s, 5.5)));
        banda.add(RotuloRL(c.nome, c.esquerda + 2, topo + 10, c.largura - 4, altura - 11, {},
                           FonteRL(u"Arial"_s, 8, true), c.alinhamento));
    }
}

void GradeDuplicatas(ReportBand& banda, const GradeDuplicatasRL& g) {
    const QFont legenda = FonteRL(u"Arial"_s, 5.5);
    const QFont valor = FonteRL(u"Arial"_s, 7);
    constexpr Qt::Alignment Direita = Qt::AlignRight | Qt::AlignVCenter;
    for (int coluna = 0; coluna < g.colunas; ++coluna) {
        const double x = g.esquerda + coluna * g.larguraColuna;
        const QString n = QString::number(coluna + 1);
        // Column 1 gets the number `primeiroDivisor` itself: with 5 and three columns the dividers
        // are rliFatura5 and rliFatura6.
        if (coluna > 0) banda.add(LinhaRL(x, g.topo, 0, 27, u"rliFatura%1"_s.arg(g.primeiroDivisor + coluna - 1)));
        banda.add(RotuloRL(u"rllDupNumLegenda"_s + n, x + 2, g.topo + 1, 70, 10, u"Nº DUPLICATA"_s, legenda))
            .add(RotuloRL(u"rllDupVencLegenda"_s + n, x + 74, g.topo + 1, 50, 10, u"VENC."_s, legenda))
            .add(RotuloRL(u"rllDupValorLegenda"_s + n, x + 126, g.topo + 1, g.larguraValor, 10, u"VALOR"_s, legenda,
                          Direita));
    }
    // Cells count from 1 and fill a row before going down. With three columns, cell 5 has (5 - 1)
    // % 3 = 1 and (5 - 1) / 3 = 1: second column, second row. The 12 units clear the captions,
    // which end 11 under the top.
    for (int i = 1; i <= g.celulas; ++i) {
        const double x = g.esquerda + ((i - 1) % g.colunas) * g.larguraColuna;
        const double y = g.topo + 12 + ((i - 1) / g.colunas) * g.alturaLinha;
        const QString n = QString::number(i);
        banda.add(RotuloRL(u"rllFatNum"_s + n, x + 2, y, 70, g.alturaLinha, {}, valor))
            .add(RotuloRL(u"rllFatData"_s + n, x + 74, y, 50, g.alturaLinha, {}, valor))
            .add(RotuloRL(u"rllFatValor"_s + n, x + 126, y, g.larguraValor, g.alturaLinha, {}, valor, Direita));
    }
}

// Both caption lists need six entries in the order of the names below, and `divisores` needs
// seven, since the last field reads divisores[6] as its right edge.
void LinhasDoImposto(ReportBand& t, double topo, const QStringList& legendas1, const QStringList& legendas2,
                     const std::vector<double>& divisores, const ReportElement& fundo) {
    static const QStringList nomes1{u"rllBaseICMS"_s,    u"rllValorICMS"_s,     u"rllBaseICMSST"_s,
                                    u"rllValorICMSST"_s, u"rllTotalTributos"_s, u"rllTotalProdutos"_s};
    static const QStringList nomes2{u"rllFrete"_s,      u"rllSeguro"_s,   u"rllDesconto"_s,
                                    u"rllAcessorias"_s, u"rllValorIPI"_s, u"rllTotalNF"_s};
    const QFont legenda = FonteRL(u"Arial"_s, 5.5);
    const QFont valor = FonteRL(u"Arial"_s, 8, true);
    constexpr Qt::Alignment Direita = Qt::AlignRight | Qt::AlignBottom;
    for (int i = 0; i < 6; ++i) {
        if (i > 0) t.add(LinhaRL(0, topo, 0, 30, u"rliImpostoDivisor%1"_s.arg(i)));
        t.add(RotuloRL(nomes1[i] + u"_Legenda"_s, 0, topo + 1, 100, 9, legendas1[i], legenda))
            .add(RotuloRL(nomes1[i], 0, topo + 10, 100, 19, {}, valor, Direita));
    }
    t.add(fundo);
    const double linha2 = topo + 30;
    for (int i = 0; i < 6; ++i) {
        if (i > 0) t.add(LinhaRL(divisores[i], linha2, 0, 30));
        const double x = divisores[i];
        const double largura = divisores[i + 1] - x;
        t.add(RotuloRL(nomes2[i] + u"_Legenda"_s, x + 3, linha2 + 1, largura - 6, 9, legendas2[i], legenda))
            .add(RotuloRL(nomes2[i], x + 7, linha2 + 10, largura - 10, 19, {}, valor, Direita));
    }
}

// A control belongs to the row in which its top lies at the moment of the call, so a second call
// must name the tops the first one left, not the designed ones. Shapes that match no branch, such
// as rectangles, stay put; AjustarCaixa resizes those.
void MoverLinhasDeCampos(ReportBand& banda, std::initializer_list<LinhaMovida> linhas, double altura) {
    for (ReportElement& e : banda.elements) {
        if (e.angle != 0 || e.name.endsWith(u"_Faixa"_s)) continue;
        const double t = unidades(e.rect.top());
        const auto linha = std::find_if(linhas.begin(), linhas.end(), [t](const LinhaMovida& l) {
            // Half a unit of slack absorbs the rounding of millimetres back to units. A row
            // designed at 100 takes tops from 99.5 up to 129.5, so a divider at 130 already falls
            // to the next row.
            return t >= l.topoDesenhado - 0.5 && t < l.topoDesenhado + 30 - 0.5;
        });
        if (linha == linhas.end()) continue;
        const double topo = linha->topo;
        // A line with height is a vertical divider and stretches with the row; a flat one reaches
        // the last branch and only moves to the row's top.
        if (e.kind == ReportElement::Kind::Line && e.rect.height() > 0) {
            e.rect = retangulo(unidades(e.rect.left()), topo, 0, altura);
        } else if (e.name.endsWith(u"_Legenda"_s) || e.name.endsWith(u"_Descricao"_s)) {
            // Tested before the Label branch, because captions are labels too and would otherwise
            // be stretched like values.
            e.rect.moveTop(mm(topo + 1));
        } else if (e.kind == ReportElement::Kind::Label) {
            e.rect = QRectF(e.rect.left(), mm(topo + 10), e.rect.width(), mm(altura - 11));
        } else if (e.kind == ReportElement::Kind::Line) {
            e.rect.moveTop(mm(topo));
        }
    }
}

// Top and width are in units and match within half a unit; every rectangle that fits both is
// resized.
void AjustarCaixa(ReportBand& banda, double topo, double largura, double altura) {
    for (ReportElement& e : banda.elements)
        if (e.kind == ReportElement::Kind::Rectangle && std::abs(unidades(e.rect.top()) - topo) < 0.5 &&
            std::abs(unidades(e.rect.width()) - largura) < 0.5)
            e.rect.setHeight(mm(altura));
}

double AlturaDoElemento(const ReportElement& e) {
    if (e.kind != ReportElement::Kind::Memo) return e.rect.height();
    // Grows only: a text shorter than the designed box keeps the designed height.
    return std::max(e.rect.height(), wrappedTextHeight(e.text, e.font, e.rect.width()));
}

// Starts from the designed height, so only a visible memo that reaches past the band's bottom
// makes it taller.
double AlturaMedida(const ReportBand& banda) {
    double altura = banda.height;
    for (const ReportElement& e : banda.elements)
        if (e.visible && e.kind == ReportElement::Kind::Memo)
            altura = std::max(altura, e.rect.top() + AlturaDoElemento(e));
    return altura;
}

// Copies the controls, so the parts keep their own positions and can be composed again. A part
// designed 20 mm high whose memo reaches 26 puts the next one at 26. `destino` must not be among
// the parts, as it is emptied first.
double ComporBanda(ReportBand& destino, const std::vector<ReportBand*>& partes) {
    destino.elements.clear();
    double topo = 0;
    for (ReportBand* parte : partes) {
        if (!Visivel(*parte)) continue;
        for (ReportElement e : parte->elements) {
            e.rect.translate(0, topo);
            destino.elements.push_back(std::move(e));
        }
        topo += AlturaMedida(*parte);
    }
    destino.height = topo;
    return topo;
}

QImage FundoRL(const QColor& cor, double largura, double altura) {
    // One pixel per unit, with fractions cut off; the floor of 1 avoids a null image for sizes
    // under one.
    QImage imagem(std::max(1, int(largura)), std::max(1, int(altura)), QImage::Format_RGB32);
    imagem.fill(cor);
    return imagem;
}

ReportElement& ElementoRL(ReportBand& banda, const QString& nome) {
    if (ReportElement* e = banda.element(nome)) return *e;
    throw std::logic_error(("Controle inexistente: " + nome).toStdString());
}

namespace {

// A caption split over two lines at the blank that leaves the longer line
// the shortest, so that both fit a narrow column; a "/" ends a line, never
// starts one.
QString emDuasLinhas(const QString& texto) {
    // Length in characters of the longer line if the text is cut at that blank.
    const auto maisLonga = [&texto](qsizetype branco) { return std::max(branco, texto.size() - branco - 1); };
    // For "CÓDIGO DO PROD. / SERV." the blanks at 6, 9 and 17 give 16, 13 and 17, and the one at
    // 15 is barred by the "/" after it; 9 wins: "CÓDIGO DO" over "PROD. / SERV.". A tie keeps the
    // earlier blank, and a text without a usable blank comes back whole.
    qsizetype melhor = -1;
    for (qsizetype i = texto.indexOf(u' '); i >= 0; i = texto.indexOf(u' ', i + 1))
        if (texto.mid(i + 1, 1) != u"/"_s && (melhor < 0 || maisLonga(i) < maisLonga(melhor))) melhor = i;
    return melhor < 0 ? texto : texto.left(melhor) + u'\n' + texto.mid(melhor + 1);
}

}  // namespace

// From 114 units on the full caption fits one line, from 91 the short one does, and below that the
// short one is split.
QString LegendaCodigo(double largura) {
    const QString texto = largura < 114 ? u"CÓDIGO DO PROD. / SERV."_s : u"CÓDIGO DO PRODUTO / SERVIÇO"_s;
    return largura < 91 ? emDuasLinhas(texto) : texto;
}

// Here the full caption is split below 129 units, and the short one, used below 73, is split as
// well.
QString LegendaDescricao(double largura) {
    const QString texto = largura < 73 ? u"DESCR. PROD. / SERV."_s : u"DESCRIÇÃO DO PRODUTO / SERVIÇO"_s;
    return largura < 129 ? emDuasLinhas(texto) : texto;
}

double LarguraTexto(const QString& texto, const QFont& fonte) {
    constexpr int Dpi = 1200;
    // Never painted on: it only lends its 1200 dpi to the font metrics, so widths do not depend on
    // the screen. An advance of 600 dots is 600 * 25.4 / 1200 = 12.7 mm.
    static const QImage dispositivo = [] {
        QImage imagem(1, 1, QImage::Format_Mono);
        imagem.setDotsPerMeterX(qRound(Dpi / 0.0254));
        imagem.setDotsPerMeterY(qRound(Dpi / 0.0254));
        return imagem;
    }();
    return QFontMetricsF(fonte, &dispositivo).horizontalAdvance(texto) * 25.4 / Dpi;
}

// Stops at 3 points even if the text is still too long. The lines are split once, but maisLonga
// reads the font afresh at each step, so every reduction is measured again.
void ReduzirAteCaber(ReportElement& e) {
    const double espaco = e.angle == 0 ? e.rect.width() : e.rect.height();
    const QStringList linhas = e.text.split(u'\n');
    auto maisLonga = [&] {
        double maior = 0;
        for (const QString& l : linhas) maior = std::max(maior, LarguraTexto(l, e.font));
        return maior;
    };
    while (e.font.pointSizeF() > 3 && maisLonga() > espaco) e.font.setPointSizeF(e.font.pointSizeF() - 0.5);
}
