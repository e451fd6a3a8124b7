#pragma once
// The controls that the user rights and the main menu reach by name on their
// screens. A name missing from its screen raises no error anywhere: the
// right guards nothing, the preparation does nothing. So tests look.

#include <QStringList>

// Creates, once each, the registered screens that the extra rights
// (app/extrarights.h), the main menu's entries (on Tfrmmenu) and the menu's
// preparations of screens (app/menuopen.h) name, and answers the names
// missing, "Tfrmcaixa.btnexcluir" for each. Screens not registered are
// skipped; those that need the data module need it started.
QStringList missingNamedControls();
