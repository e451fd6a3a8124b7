/*
 * Chooses the booklet from two boletos up, the standard layout below.
 */
#include "boleto/lb/documentboletos.h"

TBoletoLayout LayoutDosBoletos(int quantidade) { return quantidade >= 2 ? blCarne : blPadrao; }
