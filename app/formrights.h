#pragma once
// Applies the current user's rights to every screen as it first shows:
// controls the user may not use are hidden before anyone sees them, or
// disabled on a screen that has its own rights component (UCControls).

#include <QObject>

class UserControl;

class FormRights : public QObject {
    Q_OBJECT
public:
    // Watches the whole application while it lives.
    FormRights(UserControl& control, QObject* parent = nullptr);
    ~FormRights() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UserControl& control_;
};

// The form name whose rights a screen takes, when not its class name without
// the "T": a screen standing in place of another keeps that one's rights.
inline constexpr char RightsFormProperty[] = "rightsForm";

// A screen's own rights component: the controls of the screen the user may
// not use are disabled instead of hidden.
class UCControls : public QObject {
    Q_OBJECT
public:
    explicit UCControls(QObject* form) : QObject(form) {}
};
