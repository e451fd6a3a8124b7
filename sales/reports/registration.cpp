/*
 * Makes ten sales report screens known to the screen registry, one registerScreen call per type; a
 * screen added to the folder needs a call here too.
 */
#include "sales/reports/registration.h"

#include "platform/ui/screens.h"
#include "sales/reports/frmcomiss.h"
#include "sales/reports/frmhis.h"
#include "sales/reports/frmprvfor.h"
#include "sales/reports/frmrelven.h"
#include "sales/reports/frmrprv.h"
#include "sales/reports/frmrprv1.h"
#include "sales/reports/frmrprvdia.h"
#include "sales/reports/frmselbol1.h"
#include "sales/reports/frmvendidos.h"

void registerSalesReports() {
    registerScreen<Tfrmrprv>();
    registerScreen<Tfrmrelven>();
    registerScreen<Tfrmrprvdia>();
    registerScreen<Tfrmcomiss>();
    registerScreen<Tfrmvendidos>();
    registerScreen<Tfrmrprv1>();
    registerScreen<Tfrmprvfor>();
    // No include bears this screen's name: its declaration comes in through one of the other
    // headers.
    registerScreen<Tfrmvendasgru>();
    registerScreen<Tfrmhis>();
    registerScreen<Tfrmselbol1>();
}
