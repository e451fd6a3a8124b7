/*
 * Plays a person's actions as QTest key and mouse events, then runs the event queue so that posted
 * events are handled before the caller goes on. fill and choose are both built from focus and
 * press, and leave their box with Tab.
 */
#include "purchasing/tests/typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace typing {

namespace {

// A click into a window that is not the active one activates it first.
void activate(QWidget* window) {
    if (window->isActiveWindow()) return;
    window->activateWindow();
    static_cast<void>(QTest::qWaitForWindowActive(window));
}

}  // namespace

void focus(QWidget* box) {
    activate(box->window());
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

void fill(QWidget* box, const QString& text) {
    focus(box);
    // Only a line edit has its old text selected and deleted; in another widget the keys meet
    // whatever it already holds.
    if (qobject_cast<QLineEdit*>(box)) {
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_Delete);
    }
    QTest::keyClicks(box, text);
    press(Qt::Key_Tab);
}

void press(int key) {
    // With no widget in focus the key is dropped without a failure.
    if (QWidget* focused = QApplication::focusWidget()) QTest::keyClick(focused, Qt::Key(key));
    QApplication::processEvents();
}

void click(QAbstractButton* button) {
    activate(button->window());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
}

bool choose(QComboBox* lookup, const QString& text) {
    focus(lookup);
    QTest::keyClicks(lookup, text);
    // Read before Tab, while the typed keys alone have decided the text.
    const bool chosen = lookup->currentText().startsWith(text, Qt::CaseInsensitive);
    press(Qt::Key_Tab);
    return chosen;
}

}  // namespace typing
