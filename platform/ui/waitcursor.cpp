/*
 * Pushes the wait cursor onto Qt's override stack and, if it did so, pops it again on destruction.
 */
#include "platform/ui/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

WaitCursor::WaitCursor() : m_shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (m_shown) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    if (m_shown && QCoreApplication::instance()) QGuiApplication::restoreOverrideCursor();
}
