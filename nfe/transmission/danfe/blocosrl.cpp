#include "nfe/transmission/danfe/blocosrl.h"

#include "nfe/transmission/danfe/formulariorl.h"
#include "nfe/transmission/danfe/unidades.h"

#include "platform/report/textmeasure.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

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

void MoverLinhasDeCampos(ReportBand& banda, std::initializer_list<LinhaMovida> linhas, double altura) {
    for (ReportElement& e : banda.elements) {
        if (e.angle != 0 || e.name.endsWith(u"_Faixa"_s)) continue;
        const double t = unidades(e.rect.top());
        const auto linha = std::find_if(linhas.begin(), linhas.end(), [t](const LinhaMovida& l) {
            return t >= l.topoDesenhado - 0.5 && t < l.topoDesenhado + 30 - 0.5;
        });
        if (linha == linhas.end()) continue;
        const double topo = linha->topo;
        if (e.kind == ReportElement::Kind::Line && e.rect.height() > 0) {
            e.rect = retangulo(unidades(e.rect.left()), topo, 0, altura);
        } else if (e.name.endsWith(u"_Legenda"_s) || e.name.endsWith(u"_Descricao"_s)) {
            e.rect.moveTop(mm(topo + 1));
        } else if (e.kind == ReportElement::Kind::Label) {
            e.rect = QRectF(e.rect.left(), mm(topo + 10), e.rect.width(), mm(altura - 11));
        } else if (e.kind == ReportElement::Kind::Line) {
            e.rect.moveTop(mm(topo));
        }
    }
}

void AjustarCaixa(ReportBand& banda, double topo, double largura, double altura) {
    for (ReportElement& e : banda.elements)
        if (e.kind == ReportElement::Kind::Rectangle && std::abs(unidades(e.rect.top()) - topo) < 0.5 &&
            std::abs(unidades(e.rect.width()) - largura) < 0.5)
            e.rect.setHeight(mm(altura));
}

double AlturaDoElemento(const ReportElement& e) {
    if (e.kind != ReportElement::Kind::Memo) return e.rect.height();
    return std::max(e.rect.height(), wrappedTextHeight(e.text, e.font, e.rect.width()));
}

double AlturaMedida(const ReportBand& banda) {
    double altura = banda.height;
    for (const ReportElement& e : banda.elements)
        if (e.visible && e.kind == ReportElement::Kind::Memo)
            altura = std::max(altura, e.rect.top() + AlturaDoElemento(e));
    return altura;
}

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
    QImage imagem(std::max(1, int(largura)), std::max(1, int(altura)), QImage::Format_RGB32);
    imagem.fill(cor);
    return imagem;
}

ReportElement& ElementoRL(ReportBand& banda, const QString& nome) {
    if (ReportElement* e = banda.element(nome)) return *e;
    throw std::logic_error(("Controle inexistente: " + nome).toStdString());
}

namespace {

// A caption split over two lines at its last " / ".
QString emDuasLinhas(const QString& texto) {
    const qsizetype barra = texto.lastIndexOf(u" / "_s);
    return barra < 0 ? texto : texto.left(barra + 2) + u'\n' + texto.mid(barra + 3);
}

}  // namespace

QString LegendaCodigo(double largura) {
    const QString texto = largura < 114 ? u"CÓDIGO DO PROD. / SERV."_s : u"CÓDIGO DO PRODUTO / SERVIÇO"_s;
    return largura < 91 ? emDuasLinhas(texto) : texto;
}

QString LegendaDescricao(double largura) {
    const QString texto = largura < 73 ? u"DESCR. PROD. / SERV."_s : u"DESCRIÇÃO DO PRODUTO / SERVIÇO"_s;
    return largura < 129 ? emDuasLinhas(texto) : texto;
}

double LarguraTexto(const QString& texto, const QFont& fonte) {
    constexpr int Dpi = 1200;
    static const QImage dispositivo = [] {
        QImage imagem(1, 1, QImage::Format_Mono);
        imagem.setDotsPerMeterX(qRound(Dpi / 0.0254));
        imagem.setDotsPerMeterY(qRound(Dpi / 0.0254));
        return imagem;
    }();
    return QFontMetricsF(fonte, &dispositivo).horizontalAdvance(texto) * 25.4 / Dpi;
}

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
