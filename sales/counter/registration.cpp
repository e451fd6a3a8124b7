#include "sales/counter/registration.h"

#include "platform/ui/screens.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/frmbalcao8.h"
#include "sales/counter/frmedorcafarma.h"
#include "sales/counter/frmitform.h"

void registerCounterSales() {
    registerScreen<Tfrmbalcao0>();
    registerScreen<Tfrmbalcao8>();
    registerScreen<Tfrmitform>();
    registerScreen<Tfrmedorcafarma>();
}
