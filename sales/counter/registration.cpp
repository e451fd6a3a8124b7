/*
 * Registers the counter sale screens by class; each is a template argument of registerScreen, so a
 * new screen needs both its header and a call here.
 */
#include "sales/counter/registration.h"

#include "platform/ui/screens.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/frmbalcao5.h"
#include "sales/counter/frmbalcao8.h"
#include "sales/counter/frmedorcafarma.h"
#include "sales/counter/frmitform.h"
#include "sales/counter/solucard/frmsolucard.h"

void registerCounterSales() {
    registerScreen<Tfrmbalcao0>();
    registerScreen<Tfrmbalcao5>();
    registerScreen<Tfrmbalcao8>();
    registerScreen<Tfrmsolucard>();
    registerScreen<Tfrmitform>();
    registerScreen<Tfrmedorcafarma>();
}
