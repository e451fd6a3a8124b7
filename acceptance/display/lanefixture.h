#pragma once
// A screen of the program on the lane's display, over a database of its own,
// worked by a person's keys and clicks.

#include "acceptance/display/screenstate.h"
#include "acceptance/display/walkthrough.h"
#include "acceptance/display/xinput.h"

#include <QGuiApplication>
#include <QPushButton>

#include <gtest/gtest.h>

// Runs the steps; a step that waited in vain fails the test by its name, and
// no window may stay registered as modal once they are done.
inline void walk(Walkthrough& steps, int stepSeconds = 20) {
    EXPECT_TRUE(steps.run(stepSeconds)) << steps.failure().toStdString();
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr) << "a window is left blocking the program";
}

// The button captioned `caption` (without its "&") on `window`.
inline QPushButton* buttonOf(const QWidget* window, const QString& caption) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text().remove(u'&') == caption && button->isVisible()) return button;
    return nullptr;
}
