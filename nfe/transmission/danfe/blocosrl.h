#pragma once
// Building blocks of the DANFE forms: boxes of captioned fields in rows,
// and page bands put together from several designed bands.

#include "platform/report/reportband.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <initializer_list>
#include <vector>

// A captioned field of a row: its value control is named `nome`, its
// caption `nome` + "_Legenda". Left and width in units.
struct CelulaRL {
    QString nome;
    QString legenda;
    double esquerda;
    double largura;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignBottom;
};

// One row of fields: the caption 1 unit under the row's top, the value on
// the row's bottom line, a divider left of every cell but the first.
void LinhaDeCampos(ReportBand& banda, double topo, double altura, std::initializer_list<CelulaRL> celulas);
// The duplicates grid of the A4 DANFEs: a row of captions (number, due date,
// value) 1 unit under the box top for each column, a divider left of every
// column but the first (named "rliFatura" + its number, from
// `primeiroDivisor` on), and the cells "rllFatNum", "rllFatData" and
// "rllFatValor" 1.. under them, row by row.
struct GradeDuplicatasRL {
    double esquerda;  // the first column's left
    double topo;  // the box's top
    int colunas;
    double larguraColuna;
    double larguraValor;  // the value caption and cells
    double alturaLinha;  // of a row of cells
    int celulas;
    int primeiroDivisor;
};
void GradeDuplicatas(ReportBand& banda, const GradeDuplicatasRL& grade);
// The two rows of the A4 DANFEs' tax block from `topo`, 30 units each: the
// first row's six fields (ICMS bases and values, approximate taxes, products)
// stand at the left until the approximate-tax total places them, with their
// dividers; the second row's six (freight to note total) stand between
// `divisores`, the box's edges included. `fundo`, the note total's
// background, goes between them.
void LinhasDoImposto(ReportBand& banda, double topo, const QStringList& legendas1, const QStringList& legendas2,
                     const std::vector<double>& divisores, const ReportElement& fundo);
// Rows of fields designed 30 units high, each from its designed top to its
// new top, `altura` high: dividers as high as the row, captions 1 unit under
// its top, values on its bottom line. Every control is placed by the row it
// was designed in. Turned block titles and their strips (named "..._Faixa")
// are left alone.
struct LinhaMovida {
    double topoDesenhado;
    double topo;
};
void MoverLinhasDeCampos(ReportBand& banda, std::initializer_list<LinhaMovida> linhas, double altura);
// The box of that top and width made `altura` high.
void AjustarCaixa(ReportBand& banda, double topo, double largura, double altura);
// A memo's height grown to its text (mm).
double AlturaDoElemento(const ReportElement& elemento);
// The band's height with its memos grown to their texts.
double AlturaMedida(const ReportBand& banda);
// The visible bands one under another in `destino`, each as tall as it
// measures; the height of the whole.
double ComporBanda(ReportBand& destino, const std::vector<ReportBand*>& partes);
// A picture of one colour for a background: the engine fills shapes only in black.
QImage FundoRL(const QColor& cor, double largura, double altura);
// The control of that name in the band; a missing one is a fault of the form.
ReportElement& ElementoRL(ReportBand& banda, const QString& nome);
// The captions of the item grid's code and description columns for their widths.
QString LegendaCodigo(double largura);
QString LegendaDescricao(double largura);
// A caption's font made smaller, half a point at a time, until its longest
// line fits its box (along its height when it is turned).
void ReduzirAteCaber(ReportElement& legenda);
// The printed width of a one-line text, in millimetres.
double LarguraTexto(const QString& texto, const QFont& fonte);
