#pragma once
// Saves every value of app/globals.h and the settings of app/settings.h, and
// puts them back when it goes: a test that changes a hand-off value, the
// current product or a setting leaves the next test what it found.

#include <memory>

class SavedGlobals {
public:
    SavedGlobals();
    ~SavedGlobals();
    SavedGlobals(const SavedGlobals&) = delete;
    SavedGlobals& operator=(const SavedGlobals&) = delete;

private:
    struct Values;
    std::unique_ptr<Values> saved_;
};
