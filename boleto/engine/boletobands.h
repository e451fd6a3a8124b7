#pragma once
// The three parts of a printed boleto as report bands (millimetres, A4 less
// 9 mm left and 5 mm right): the delivery receipt, the payer's receipt and the
// compensation form. Elements that show a title's data are named after the
// keys of camposImpressos.

#include "platform/report/reportband.h"

#include <QHash>

class QImage;

ReportBand bandaComprovanteEntrega();
ReportBand bandaReciboPagador();
ReportBand bandaFichaCompensacao();

// Puts one title's texts and the bank logo into a band; the guidance rule is
// shown only beside guidance lines, the logo only when there is one.
void preencherBanda(ReportBand& banda, const QHash<QString, QString>& campos, const QImage& logo);
