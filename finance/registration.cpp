#include "finance/registration.h"

#include "finance/frmcaixa.h"
#include "finance/frmpgcli.h"
#include "finance/frmpgto.h"
#include "platform/ui/screens.h"

void registerFinance() {
    registerScreen<Tfrmcaixa>();
    registerScreen<Tfrmpgcli>();
    registerScreen<Tfrmpgto>();
}
