/*
 * Hands the Tfrmbalcao8 class to registerScreen, so callers need not include its header.
 */
#include "sales/counter/weighingregistration.h"

#include "platform/ui/screens.h"
#include "sales/counter/frmbalcao8.h"

void registerWeighingCounter() { registerScreen<Tfrmbalcao8>(); }
