#include "purchasing/registration.h"

#include "platform/ui/screens.h"
#include "purchasing/frmcompra1.h"
#include "purchasing/frmparpag.h"

void registerPurchasing() {
    registerScreen<TFrmcompra1>();
    registerScreen<Tfrmparpag>();
}
