#include "finance/registration.h"

#include "finance/frmcaixa.h"
#include "platform/ui/screens.h"

void registerFinance() { registerScreen<Tfrmcaixa>(); }
