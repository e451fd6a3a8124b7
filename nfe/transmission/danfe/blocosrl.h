#pragma once
// Building blocks of the DANFE forms: boxes of captioned fields in rows,
// and page bands put together from several designed bands.

#include "platform/report/reportband.h"

#include <QColor>
#include <QFont>
#include <QImage>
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
// The printed width of a one-line text, in millimetres.
double LarguraTexto(const QString& texto, const QFont& fonte);
