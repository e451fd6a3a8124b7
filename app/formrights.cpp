/*
 * An event filter on the whole application catches the first show of each form and applies the
 * user's rights before the form handles the event, so no screen has to call it.
 */
#include "app/formrights.h"

#include "platform/security/usercontrol.h"
#include "platform/ui/form.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

const char* const rightsApplied = "rightsApplied";

}  // namespace

FormRights::FormRights(UserControl& control, QObject* parent) : QObject(parent), control_(control) {
    QCoreApplication::instance()->installEventFilter(this);
}

FormRights::~FormRights() { QCoreApplication::instance()->removeEventFilter(this); }

bool FormRights::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* form = qobject_cast<Form*>(watched);
        if (form && !form->property(rightsApplied).toBool()) {
            // The mark stays on the form: showing it again, even after another user logs in, does
            // not apply the rights a second time.
            form->setProperty(rightsApplied, true);
            const bool ownComponent = form->findChild<UCControls*>(QString(), Qt::FindDirectChildrenOnly);
            control_.applyRights(form, ownComponent ? UserControl::NotAllowed::Disable : UserControl::NotAllowed::Hide,
                                 form->property(RightsFormProperty).toString());
        }
    }
    return QObject::eventFilter(watched, event);
}
