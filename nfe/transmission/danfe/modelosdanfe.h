#pragma once
// Which DANFE template prints a type of DANFE.

#include "nfe/model/generalcodes.h"
#include "nfe/transmission/danfe/danferl.h"

// Landscape for tiPaisagem, simplified for tiSimplificado, portrait for any other.
TfrlDANFeRL::Fabrica ModeloDANFe(TdfTipoImpressao tipo);
