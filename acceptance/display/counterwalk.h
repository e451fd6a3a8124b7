#pragma once
// The counters' steps on the lane that more than one walk takes.

#include "acceptance/display/screenstate.h"
#include "acceptance/display/walkthrough.h"
#include "acceptance/display/xinput.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/frmbalcao0.h"

#include <QLineEdit>
#include <QString>

#include <X11/keysym.h>

// The product `code` typed in the code box, then Enter through the line
// until it is posted as the sale's `items`th and the code box has the keys.
inline void sellOneItem(Walkthrough& steps, XInput& x, Tfrmbalcao0& counter, const QString& code, int items) {
    steps
        .then(
            QStringLiteral("the code box with the keys"), [&counter] { return screen::hasKeys(counter.editbar); },
            [&x, code] { x.type(code + u'\n'); })
        .until(
            QStringLiteral("the item posted, back in the code box"),
            [&counter, items] { return screen::hasKeys(counter.editbar) && counter.dbgitens->model()->rowCount() == items; },
            [&x] { x.key(XK_Return); });
}
