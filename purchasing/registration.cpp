#include "purchasing/registration.h"

#include "platform/ui/screens.h"
#include "purchasing/frmaltprecos.h"
#include "purchasing/frmcompra1.h"
#include "purchasing/frmcompra2.h"
#include "purchasing/frmcompra3.h"
#include "purchasing/frmparpag.h"
#include "purchasing/frmpedcompra.h"
#include "purchasing/frmpesqped.h"

void registerPurchasing() {
    registerScreen<TFrmcompra1>();
    registerScreen<TFrmcompra2>();
    registerScreen<TFrmcompra3>();
    registerScreen<Tfrmaltprecos>();
    registerScreen<Tfrmparpag>();
    registerScreen<Tfrmpedcompra>();
    registerScreen<Tfrmpesqped>();
}
