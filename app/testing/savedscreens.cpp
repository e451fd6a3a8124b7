/*
 * Empties the registry, then registers the saved factories again, which undoes replacements too.
 */
#include "app/testing/savedscreens.h"

SavedScreens::~SavedScreens() {
    for (const QString& name : registeredScreens().keys()) unregisterScreen(name);
    for (auto saved = saved_.cbegin(); saved != saved_.cend(); ++saved) registerScreen(saved.key(), saved.value());
}
