#pragma once
// How a sales document's boletos are laid out on the LB engine.

#include "boleto/lb/boletoenums.h"

// Two or more boletos go out as a booklet.
TBoletoLayout LayoutDosBoletos(int quantidade);
