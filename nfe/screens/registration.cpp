#include "nfe/screens/registration.h"

#include "nfe/screens/tfrmconfnfe.h"
#include "nfe/screens/tfrmorca.h"
#include "platform/ui/screens.h"

void registerNFeScreens() {
    registerScreen<Tfrmconfnfe>();
    registerScreen<Tfrmorca>();
}
