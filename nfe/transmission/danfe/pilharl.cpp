/*
 * Rebuilds a band from a list of lines, stacking rules, texts and label-value pairs from top to
 * bottom and fitting the band height to them.
 */
#include "nfe/transmission/danfe/pilharl.h"

#include "nfe/transmission/danfe/formulariorl.h"
#include "nfe/transmission/danfe/unidades.h"

#include "platform/report/textmeasure.h"

using namespace Qt::StringLiterals;

void PilharLinhas(ReportBand& banda, const std::vector<LinhaPilha>& linhas, double largura) {
    banda.elements.clear();
    double topo = 0;
    for (const LinhaPilha& l : linhas) {
        if (l.regua) {
            // The rule sits 2 units below the previous line and leaves 3 below itself, 5 in total.
            banda.add(::LinhaRL(0, topo + 2, largura, 0, l.nome));
            topo += 5;
            continue;
        }
        // With a value present the text gets 62% of the width: of 100 units, 62 go to the text and
        // 38 to the value.
        const double larguraTexto = l.valor.isEmpty() ? largura : largura * 0.62;
        // The given height is a minimum; text that wraps makes the line taller and pushes the rest
        // down.
        double altura = std::max(l.altura, unidades(wrappedTextHeight(l.texto, l.fonte, mm(larguraTexto))));
        ReportElement texto = MemoRL(l.nome, 0, topo, larguraTexto, altura, l.texto, l.fonte);
        texto.alignment = l.alinhamento | Qt::AlignTop;
        banda.add(texto);
        if (!l.valor.isEmpty()) {
            ReportElement valor =
                MemoRL(l.nome + u"_Valor"_s, larguraTexto, topo, largura - larguraTexto, altura, l.valor, l.fonte);
            valor.alignment = Qt::AlignRight | Qt::AlignTop;
            banda.add(valor);
        }
        topo += altura;
    }
    banda.height = mm(topo);
}
