#pragma once
// Applies the current user's rights to every screen as it first shows:
// controls the user may not use are hidden before anyone sees them.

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
