/*
 * Hands the four boleto screen classes to the screen registry; a new screen of this kind needs its
 * own line here.
 */
#include "boleto/screens/registration.h"

#include "boleto/screens/tfrmconfbol.h"
#include "boleto/screens/tfrmrelbol.h"
#include "boleto/screens/tfrmselbol.h"
#include "boleto/screens/tfrmselbolav.h"
#include "platform/ui/screens.h"

void registerBoletoScreens() {
    registerScreen<Tfrmconfbol>();
    registerScreen<Tfrmselbol>();
    registerScreen<Tfrmselbolav>();
    registerScreen<Tfrmrelbol>();
}
