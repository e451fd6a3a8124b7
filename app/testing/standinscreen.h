#pragma once
// A placeholder registered under a screen's class name for one test, where
// that screen is another subsystem's or not built yet: code that opens the
// screen by name gets the stand-in. Each time it shows it counts the opening
// and runs the test's script (read what the opener prepared, set the hand-off
// globals). Shown modally it closes as soon as it is the active form, with its
// modal result: no modal loop waits, and the opener's FormActivate runs as
// after the real screen. Shown without waiting it stays open.
//
//     StandInScreen picker(u"Tfrmccli"_s);
//     picker.onShow([](Form&) { CodigoSelecionado = 12; }).closeWith(mrOk);
//     form->btnclienteClick();
//     EXPECT_EQ(picker.timesOpened(), 1);
//
// At the end of its scope the forms it left open are freed and a screen that
// was registered under the name before comes back.

#include "platform/ui/screens.h"

#include <functional>
#include <memory>

class StandInScreen {
public:
    explicit StandInScreen(const QString& className);
    ~StandInScreen();
    StandInScreen(const StandInScreen&) = delete;
    StandInScreen& operator=(const StandInScreen&) = delete;

    // Adds to each new instance the controls of the real screen that callers
    // reach by name.
    StandInScreen& withControls(std::function<void(Form&)> build);
    // Runs each time it shows.
    StandInScreen& onShow(std::function<void(Form&)> script);
    // The modal result it closes with when shown modally; mrOk unless set.
    StandInScreen& closeWith(int modalResult);

    int timesOpened() const;

    struct State;  // what it records, shared with its forms

private:
    QString className_;
    ScreenFactory replaced_;
    std::shared_ptr<State> state_;
};
