/*
 * Registers the five sales order screens by their type and then has registerOrderPrints add the
 * printed forms, so callers need only the one function.
 */
#include "sales/orders/registration.h"

#include "platform/ui/screens.h"
#include "sales/orders/frmbalcao1.h"
#include "sales/orders/frmedorca11.h"
#include "sales/orders/frmorcares.h"
#include "sales/orders/frmorcares3.h"
#include "sales/orders/frmtermo.h"
#include "sales/orders/orderprints.h"

void registerSalesOrders() {
    registerScreen<Tfrmbalcao1>();
    registerScreen<Tfrmorcares>();
    registerScreen<Tfrmorcares3>();
    registerScreen<Tfrmedorca11>();
    registerScreen<Tfrmtermo>();
    registerOrderPrints();
}
