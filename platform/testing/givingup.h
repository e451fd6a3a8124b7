#pragma once
// An operator waiting at the window of a work in the background
// (backgroundwork.h): counts the turns of the program's loop while it shows,
// and presses "Cancelar" after `turns` of them, as a person who gives up.
// Given `at`, only a window saying that counts: the others are waited out.

#include "platform/ui/backgroundwork.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class GivingUp {
public:
    explicit GivingUp(int turns, const QString& at = {}) : turns_(turns) {
        QObject::connect(&timer_, &QTimer::timeout, [this, at] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* working = qobject_cast<WorkingWindow*>(window);
                if (!working || !working->isVisible() || (!at.isEmpty() && working->text() != at)) continue;
                if (seen_ == 0) text_ = working->text();
                modal_ = working->isModal();
                if (++seen_ == turns_) QTest::mouseClick(working->cancelButton(), Qt::LeftButton);
            }
        });
        timer_.start(10);
    }

    // The turns seen while the window showed; 0 when it never did.
    int seen() const { return seen_; }
    // What the window said when it showed.
    const QString& text() const { return text_; }
    bool modal() const { return modal_; }

private:
    QTimer timer_;
    int turns_;
    int seen_ = 0;
    QString text_;
    bool modal_ = false;
};
