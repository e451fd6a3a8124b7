/*
 * Enters the finance screens in the screen registry, one registerScreen call for each form class.
 * Every class named here needs its full declaration from one of the includes, so a new screen
 * takes both an include and a call.
 */
#include "finance/registration.h"

#include "finance/billing/frmgerafat.h"
#include "finance/frmcaixa.h"
#include "finance/frmcompro.h"
#include "finance/frmfluxo.h"
#include "finance/frmmovcaixa.h"
#include "finance/frmpagfor.h"
#include "finance/frmpgfor.h"
#include "finance/frmpgcli.h"
#include "finance/frmpgrextrato.h"
#include "finance/frmpgto.h"
#include "finance/frmprevisao.h"
#include "finance/frmrchq1.h"
#include "finance/frmrelcaixa.h"
#include "finance/frmresfin.h"
#include "finance/inquiry/frmpesq.h"
#include "finance/lookups/receivablelookup.h"
#include "finance/plans/frmparcelas.h"
#include "finance/plans/frmreneg.h"
#include "finance/statements/frmextcompleto.h"
#include "finance/statements/frmextratocli.h"
#include "finance/statements/frmrchq.h"
#include "platform/ui/screens.h"

// Tfrmparcelas1, Tfrmtitular and Tfrmbaixa have no header named after them and come in through
// another of the includes. An include that matches no call by name may therefore still be needed.
void registerFinance() {
    registerScreen<Tfrmcaixa>();
    registerScreen<Tfrmpagfor>();
    registerScreen<Tfrmpgfor>();
    registerScreen<Tfrmmovcaixa>();
    registerScreen<Tfrmrelcaixa>();
    registerScreen<Tfrmcompro>();
    registerScreen<Tfrmprevisao>();
    registerScreen<TFRMFLUXO>();
    registerScreen<Tfrmresfin>();
    registerScreen<Tfrmpgrextrato>();
    registerScreen<Tfrmrchq1>();
    registerScreen<Tfrmpgcli>();
    registerScreen<Tfrmpgto>();
    registerScreen<Tfrmparcelas>();
    registerScreen<Tfrmparcelas1>();
    registerScreen<Tfrmreneg>();
    registerScreen<Tfrmgerafat>();
    registerScreen<Tfrmtitular>();
    registerScreen<Tfrmbaixa>();
    registerScreen<Tfrmpesq>();
    registerScreen<Tfrmextratocli>();
    registerScreen<Tfrmrchq>();
    registerScreen<Tfrmextcompleto>();
}
