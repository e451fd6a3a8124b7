#pragma once
// Enter and leave handlers of a screen's controls, told where the focus goes:
// the screens decide on leaving a field by the control the operator moves to.
// A leave handler that sends the focus elsewhere passes the control it was
// going to: that one is neither entered nor left.

#include <QHash>
#include <QObject>
#include <functional>

class QWidget;

class FocusTransitions : public QObject {
public:
    explicit FocusTransitions(QWidget* screen);

    void onEnter(QWidget* control, std::function<void()> handler);
    void onExit(QWidget* control, std::function<void(QWidget* towards)> handler);

private:
    void moved(QWidget* from, QWidget* to);

    QWidget* screen_;
    QHash<QWidget*, std::function<void()>> enter_;
    QHash<QWidget*, std::function<void(QWidget*)>> exit_;
    QWidget* passingThrough_ = nullptr;
};
