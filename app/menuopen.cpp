/*
 * Carries out menu entries: it finds the class name, sets up what the screen expects and opens it.
 * openMenuScreen and openSaleScreen both end in openByName, which checks that the class is
 * registered before opening anything. Some screens learn how they were called from the shared
 * OrigemChamada, so it is set before the opening.
 */
#include "app/menuopen.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menucatalog.h"
#include "app/menurules.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

void openByName(const QString& caption, const QString& className, Opening opening, Form* caller,
                const ScreenSetUp& setUp = {}) {
    if (!isScreenRegistered(className)) {
        dialogs().message(screenNotAvailableMessage(caption));
        return;
    }
    // Only a modal screen is given the caller; a modeless one is opened without it.
    if (opening == Opening::Modeless) openScreenModeless(className, setUp);
    else openScreen(className, caller, setUp);
}

// The price lookups opened from the menu offer no product registration;
// Tfrmcpro also learns by its Label13 that the menu opened it.
const QString registrationButton = u"BitBtn1"_s;
const QString menuMark = u"Label13"_s;

// The whole name is compared, ignoring case, so Tfrmcpro_m does not match.
bool marksTheMenu(const QString& className) { return className.compare(u"Tfrmcpro", Qt::CaseInsensitive) == 0; }

void preparePriceLookup(Form& lookup, const QString& className) {
    // A lookup without this control is opened all the same.
    if (auto* registration = lookup.findChild<QWidget*>(registrationButton)) registration->setVisible(false);
    if (!marksTheMenu(className)) return;
    if (auto* mark = lookup.findChild<QLabel*>(menuMark)) mark->setText(u"X"_s);
}

}  // namespace

// Must name the same controls as preparePriceLookup touches: both for Tfrmcpro, only the button
// for Tfrmcpro_m.
QStringList preparedControls(Preparation preparation, const QString& className) {
    if (preparation != Preparation::PriceByDescription) return {};
    return marksTheMenu(className) ? QStringList{registrationButton, menuMark} : QStringList{registrationButton};
}

void openMenuScreen(const MenuEntry& entry, Form* caller) {
    // Asked once, so the preparation and the opening use the same class even if the setting
    // changes meanwhile.
    const QString className = entry.screen();
    switch (entry.preparation) {
    case Preparation::None:
        openByName(entry.caption, className, entry.opening, caller);
        break;
    case Preparation::ClearOrigin:
        OrigemChamada.clear();
        openByName(entry.caption, className, entry.opening, caller);
        break;
    case Preparation::OriginMenu:
        OrigemChamada = u"MENU"_s;
        openByName(entry.caption, className, entry.opening, caller);
        // Runs once openByName returns, so this preparation suits modal entries, as both that use
        // it are.
        OrigemChamada.clear();
        break;
    case Preparation::PriceByDescription:
        openByName(entry.caption, className, entry.opening, caller,
                   [className](Form& lookup) { preparePriceLookup(lookup, className); });
        break;
    }
}

std::optional<QDate> lastShiftDate() {
    Dataset* shifts = dmvend ? dmvend->tblcaixa : nullptr;
    if (!shifts || !shifts->isActive() || shifts->isEmpty()) return std::nullopt;
    // Moves the shared dataset to its last row; "last" follows the dataset's own order, not the
    // highest date.
    shifts->last();
    const Field& date = shifts->fieldByName(u"CAX_DATA"_s);
    if (date.isNull()) return std::nullopt;
    return date.asDate();
}

void openSaleScreen(Form* caller) {
    // From terminal 50 up the shifts are not read at all, and the rule ignores the missing date.
    if (saleNeedsShiftOpened(gTerminal, gTerminal < FirstTerminalWithoutShift ? lastShiftDate() : std::nullopt,
                             shopToday())) {
        dialogs().error(u"Falta Abrir o Caixa!!"_s, u"Atenção"_s);
        return;
    }
    openByName(u"Pedido de Venda"_s, saleScreenFor(gTipoLoja), Opening::Modal, caller);
}
