/*
 * Follows the application's focus changes and recolours one widget at a time, keeping its earlier
 * palette in saved_ for the way back. The screen is the parent object, so the watcher is destroyed
 * with it.
 */
#include "purchasing/focushighlight.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

// The colour Windows calls clSkyBlue.
const QColor FocusHighlight::SkyBlue(0xA6, 0xCA, 0xF0);

namespace {
bool highlightable(QWidget* widget) {
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
           qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QTextEdit*>(widget) ||
           qobject_cast<QPlainTextEdit*>(widget);
}
}  // namespace

FocusHighlight::FocusHighlight(QWidget* screen) : QObject(screen), screen_(screen) {
    connect(qApp, &QApplication::focusChanged, this, &FocusHighlight::focusChanged);
}

void FocusHighlight::focusChanged(QWidget*, QWidget* now) {
    // Restoring comes first: otherwise a widget focused twice running would have its blue palette
    // saved as its own. The QPointer is null if the widget has been destroyed meanwhile.
    if (highlighted_) highlighted_->setPalette(saved_);
    highlighted_ = nullptr;
    if (!now || !highlightable(now) || !screen_->isAncestorOf(now)) return;
    highlighted_ = now;
    saved_ = now->palette();
    QPalette sky = saved_;
    sky.setColor(QPalette::Base, SkyBlue);
    now->setPalette(sky);
}
