#pragma once
// "&Usuários": users and profiles, with their data, passwords and rights.

#include "platform/security/ucuserstore.h"
#include "platform/ui/form.h"

#include <optional>

class QTableWidget;
class UserControl;

class UCUsersForm : public Form {
    Q_OBJECT
public:
    explicit UCUsersForm(UserControl& control, QWidget* parent = nullptr);

    // Selects the row of the user or profile with this name; false when absent.
    bool select(const QString& name);

private:
    void reload();
    std::optional<UCUser> selected() const;
    void addNew(bool profile);
    void editSelected();
    void removeSelected();
    void editRights();
    void setPassword();

    UserControl& control_;
    QList<UCUser> users_;
    QTableWidget* grdUsuarios;
};
