#pragma once
// Puts the screen registry back as it found it when it goes: what a test
// registered is removed, what it removed or replaced comes back.

#include "platform/ui/screens.h"

class SavedScreens {
public:
    SavedScreens() : saved_(registeredScreens()) {}
    ~SavedScreens();
    SavedScreens(const SavedScreens&) = delete;
    SavedScreens& operator=(const SavedScreens&) = delete;

private:
    QHash<QString, ScreenFactory> saved_;
};
