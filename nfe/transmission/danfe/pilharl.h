#pragma once
// A band of lines one under another, each as tall as its text: the receipts
// fill their bands this way, so a band holds only what is printed.

#include "platform/report/reportband.h"

#include <QFont>
#include <vector>

struct LinhaPilha {
    QString nome;
    QString texto;  // a caption when `valor` is given
    QFont fonte;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    QString valor;  // printed at the right on the same line
    bool regua = false;  // a horizontal rule instead of text
    double altura = 0;  // at least this tall (units)
};

// Replaces the band's controls by the lines, `largura` units wide; the
// band's height fits them.
void PilharLinhas(ReportBand& banda, const std::vector<LinhaPilha>& linhas, double largura);
