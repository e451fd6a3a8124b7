#pragma once
// Which right governs each screen, asked wherever a screen opens: a screen
// that an entry of the main menu opens needs that entry's right on every
// path (menu, toolbar, key, code box, another screen's button), and the quick
// registrations need the right of what they register. The item screens'
// product pickers serve item entry and stay open to all; what they open
// beside picking (extra bar codes, the data sheet) asks the product
// registers' rights, and the accounts, wherever they open from, the right of
// the screen they belong to ("Recebimentos", "Pagamentos").

#include "platform/ui/screens.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class UserControl;

struct GovernedScreen {
    QString className;
    QStringList rights;  // entries of the main menu (component names); any one opens the screen
    QString caption;  // what the operator is told he may not open
};

// Every screen a right governs, from the main menu and the quick registrations.
const QList<GovernedScreen>& governedScreens();

// The gate of the user-control pack: in force while this object lives.
class ScreenRights : public QObject, public ScreenGate {
    Q_OBJECT
public:
    ScreenRights(const UserControl& control, QObject* parent = nullptr);
    ~ScreenRights() override;

    bool allows(const QString& className) const override;
    void refuse(const QString& className) const override;

private:
    const UserControl& control_;
};
