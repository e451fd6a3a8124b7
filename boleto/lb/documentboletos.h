#pragma once
// How the program numbers the boletos of a sales document's receivables.

#include "boleto/lb/boletoenums.h"

#include <QString>

// Bank "001": the convênio, the document in 8 digits and the instalment in 3;
// any other bank: the document in 6 digits and the instalment in 3.
QString NossoNumero(const QString& banco, const QString& convenio, int orcamento, int ordem);

// Two or more boletos go out as a booklet.
TBoletoLayout LayoutDosBoletos(int quantidade);
