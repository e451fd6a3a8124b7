#include "nfe/transmission/danfe/blocosrl.h"

#include "nfe/transmission/danfe/formulariorl.h"
#include "nfe/transmission/danfe/unidades.h"

#include "platform/report/textmeasure.h"

#include <QFontMetricsF>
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
