/*
 * Answers for the counters who the current shift's salesperson is and whether a shift is missing,
 * and guards the way to the receipts screen with the latter. Both answers come from the current
 * row of the shared tblcaixa, which must already be open and positioned.
 */
#include "sales/counter/countershift.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menurules.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/counter/countercustomer.h"

#include <optional>

using namespace Qt::StringLiterals;

bool counterShiftMissing() {
    Dataset& caixa = *dmvend->tblcaixa;
    std::optional<QDate> last;
    // `last` stays empty for a closed or empty dataset or a null date, so saleNeedsShiftOpened is
    // told that there is no shift.
    if (caixa.isActive() && !caixa.isEmpty() && !caixa.fieldByName(u"CAX_DATA"_s).isNull())
        last = caixa.fieldByName(u"CAX_DATA"_s).asDate();
    return saleNeedsShiftOpened(gTerminal, last, shopToday());
}

CounterSalesperson shiftSalesperson() {
    Dataset& caixa = *dmvend->tblcaixa;
    Dataset& vendedor = *dmvend->tblvendedor;
    // An already open list is refreshed, so a name or rate changed meanwhile is picked up.
    vendedor.isActive() ? vendedor.refresh() : vendedor.open();
    const bool found = caixa.isActive() && !caixa.isEmpty() &&
                       vendedor.locate({u"EMP_CODIGO"_s, u"FUN_CODIGO"_s}, {1, caixa.fieldByName(u"CAX_CODIGO"_s).value()});
    if (!found) return {u"Caixa...."_s, {}};
    return {vendedor.fieldByName(u"FUN_NOME"_s).asString(), vendedor.fieldByName(u"FUN_COMISSAO"_s).asCurrency()};
}

bool openCounterReceipts(Form* screen) {
    if (!screenMayOpen(u"Tfrmpgto"_s)) return false;
    if (counterShiftMissing()) {
        dialogs().error(u"Falta Turno!!"_s, u"Atenção"_s);
        return false;
    }
    // Set before the screen opens, and only after both checks, so a refused call leaves the
    // earlier origin in place.
    OrigemChamada = u"BC"_s;
    openScreen(u"Tfrmpgto"_s, screen);
    // The receipts show other customers' accounts through the shared customer
    // row: a sale under way reads its own customer again.
    if (DocumentoAberto == 1) loadCounterCustomer(ClienteBalcao > 0 ? ClienteBalcao : 1);
    return true;
}
