#pragma once
// Rights on single controls of some screens, beyond the menu entries: the
// user-control pack lists them in its rights screen and applies each one to
// the controls it holds on when their form is created.

#include "platform/security/usercontrol.h"

#include <QList>
#include <QString>

struct ExtraRight {
    QString form;  // form name: the class name without its leading "T"
    QString component;  // the control's object name
    QString caption;  // shown in the rights screen
    QString group;  // empty when none
    // The controls it holds on: its own component as a rule. Empty when it
    // reaches no screen, and then the rights screen does not offer it.
    QList<UCControlName> holdsOn;
};

const QList<ExtraRight>& extraRights();
