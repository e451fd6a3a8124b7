/*
 * Fills the screen registry, from which startProgram later takes Tfrmmenu by name.
 */
#include "app/registration.h"

#include "app/frmmenu.h"
#include "app/frmsendmail.h"
#include "app/frmsobre.h"
#include "platform/ui/screens.h"

void registerApp() {
    registerScreen<Tfrmmenu>();
    registerScreen<Tfrmsobre>();
    registerScreen<Tfrmsendmail>();
}
