#pragma once
// Scripted dialogs that take the focus as a real message box does: while one
// is open a window of its own is the active one, so the screen's focused
// control loses the focus and gets it back when the dialog closes. As with
// the program's own message boxes, the screen is not activated again.

#include "platform/testing/scripteddialogs.h"
#include "platform/ui/formactivation.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

class WindowedDialogs : public ScriptedDialogs {
public:
    using ScriptedDialogs::ScriptedDialogs;

    Answer showMessage(const MessageRequest& request) override {
        ActivationFreeze freeze;
        QWidget* const screen = QApplication::activeWindow();
        QWidget box;
        box.setWindowTitle(request.title);
        box.setFocusPolicy(Qt::StrongFocus);
        box.show();
        box.activateWindow();
        box.setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        const Answer answer = ScriptedDialogs::showMessage(request);
        box.hide();
        if (screen) {
            screen->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        }
        return answer;
    }
};
