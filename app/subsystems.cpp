#include "app/subsystems.h"

#include "app/registration.h"
#include "boleto/banks/registration.h"
#include "boleto/screens/registration.h"
#include "finance/registration.h"
#include "labels/reports/registration.h"
#include "labels/screens/registration.h"
#include "masterdata/registration.h"
#include "nfe/screens/registration.h"
#include "purchasing/registration.h"
#include "sales/counter/registration.h"
#include "sales/orders/registration.h"
#include "sales/reports/registration.h"
#include "service/registration.h"

// Each subsystem plugs into the program through one register<Subsystem>() in
// its folder's registration.h: its screens into the screen registry (screens
// open one another only by class name), and whatever else the others find by
// name, such as the bank layouts. A subsystem joins the program with its
// include above and its call below; the program links every subsystem
// folder's library there is.
void registerSubsystems() {
    registerApp();
    registerBoletoBanks();
    registerMasterdata();
    registerFinance();
    registerBoletoScreens();
    registerLabelScreens();
    registerSalesOrders();
    registerSalesReports();
    registerService();
    registerPurchasing();
    registerNFeScreens();
    registerLabelReports();
    registerCounterSales();
}
