/*
 * Runs the enter and leave handlers of one screen's controls from the application's focus signal.
 * A focus change inside the visible screen runs the old control's leave handler and then the new
 * control's enter handler, unless the leave handler moved the focus itself.
 */
#include "purchasing/focustransitions.h"

#include "platform/ui/errorhandler.h"

#include <QApplication>
#include <QWidget>

FocusTransitions::FocusTransitions(QWidget* screen) : QObject(screen), screen_(screen) {
    connect(qApp, &QApplication::focusChanged, this, &FocusTransitions::moved);
}

void FocusTransitions::onEnter(QWidget* control, std::function<void()> handler) {
    enter_.insert(control, std::move(handler));
}

void FocusTransitions::onExit(QWidget* control, std::function<void(QWidget*)> handler) {
    exit_.insert(control, std::move(handler));
}

void FocusTransitions::moved(QWidget* from, QWidget* to) {
    // Another window taking the focus, or the screen closing, leaves no control.
    if (!screen_->isVisible() || !to || !screen_->isAncestorOf(to)) return;
    if (from && from == passingThrough_) {
        passingThrough_ = nullptr;
    } else if (const auto exit = exit_.constFind(from); exit != exit_.cend()) {
        // A handler calling setFocus re-enters this method; the nested call finds this mark as its
        // origin and skips that control's leave handler.
        passingThrough_ = to;
        dispatchReportingErrors([&] {
            (*exit)(to);
            return true;
        });
        if (passingThrough_ == to) passingThrough_ = nullptr;
    }
    // After a redirect the nested call has already entered the final control.
    if (QApplication::focusWidget() != to) return;
    if (const auto enter = enter_.constFind(to); enter != enter_.cend())
        dispatchReportingErrors([&] {
            (*enter)();
            return true;
        });
}
