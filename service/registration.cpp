/*
 * Makes the desk, the order search and the supply list known to the screen registry.
 */
#include "service/registration.h"

#include "platform/ui/screens.h"
#include "service/frmedos.h"
#include "service/frmedos1.h"
#include "service/frmos1.h"

void registerService() {
    registerScreen<Tfrmos1>();
    registerScreen<Tfrmedos>();
    registerScreen<Tfrmedos1>();
}
