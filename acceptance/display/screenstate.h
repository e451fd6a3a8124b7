#pragma once
// What the lane's steps wait for: the window a person has in front of him.

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace screen {

// The active window when it is a T (its keys go there), else null.
template <class T>
T* active() {
    return qobject_cast<T*>(QApplication::activeWindow());
}

// The message box in front with the text, else null.
inline QMessageBox* question(const QString& text) {
    auto* box = active<QMessageBox>();
    return box && box->text() == text ? box : nullptr;
}

// Whether `widget` has the keyboard: its window is the active one.
inline bool hasKeys(const QWidget* widget) { return widget && widget->isActiveWindow() && widget->hasFocus(); }

}  // namespace screen
