/*
 * Registers the SICOOB layout by calling RegistrarBancoob, and nothing else.
 */
#include "boleto/banks/registration.h"

#include "boleto/banks/zedubancobancoob.h"

void registerBoletoBanks() { RegistrarBancoob(); }
