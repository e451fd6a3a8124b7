#pragma once
// Rights on single controls of some screens, beyond the menu entries: the
// user-control pack lists them in its rights screen and applies each one to
// the named control when the named form is created.

#include <QList>
#include <QString>

struct ExtraRight {
    QString form;  // form name: the class name without its leading "T"
    QString component;  // the control's object name
    QString caption;  // shown in the rights screen
    QString group;  // empty when none
};

const QList<ExtraRight>& extraRights();
