#pragma once
// Paints the edit, combo box or memo of a screen that has the focus sky blue
// and gives the one that had it before its colour back.

#include <QObject>
#include <QPalette>
#include <QPointer>

class QWidget;

class FocusHighlight : public QObject {
    Q_OBJECT
public:
    // Watches the focus within `screen` while `screen` lives.
    explicit FocusHighlight(QWidget* screen);

    static const QColor SkyBlue;

private:
    void focusChanged(QWidget* old, QWidget* now);

    QWidget* screen_;
    QPointer<QWidget> highlighted_;
    QPalette saved_;
};
