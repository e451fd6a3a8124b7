/*
 * Nine screen classes go to registerScreen as template arguments, one call each, so the headers
 * that declare them are needed here while a caller needs just this one function to make them
 * known.
 */
#include "nfe/screens/registration.h"

#include "nfe/screens/pesqorca.h"
#include "nfe/screens/tfrmatualiza.h"
#include "nfe/screens/tfrmcarta.h"
#include "nfe/screens/tfrmconfnfe.h"
#include "nfe/screens/tfrmconsnf.h"
#include "nfe/screens/tfrmenviarcont.h"
#include "nfe/screens/tfrmenviarsat.h"
#include "nfe/screens/tfrmorca.h"
#include "nfe/screens/tfrmselcupom.h"
#include "platform/ui/screens.h"

void registerNFeScreens() {
    registerScreen<Tfrmconfnfe>();
    registerScreen<Tfrmorca>();
    registerScreen<Tfrmenviarcont>();
    registerScreen<Tfrmenviarsat>();
    registerScreen<Tfrmconsnf>();
    registerScreen<Tfrmatualiza>();
    registerScreen<Tfrmedorca>();
    registerScreen<Tfrmselcupom>();
    registerScreen<Tfrmcarta>();
}
