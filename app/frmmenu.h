#pragma once
// Tfrmmenu: the program's main window, an MDI parent titled with the
// program's name. Screens opened without waiting live in its MDI area.

#include "platform/ui/form.h"

class MdiShell;

class Tfrmmenu : public Form {
    Q_OBJECT
public:
    explicit Tfrmmenu(QWidget* parent = nullptr);

    MdiShell* shell() const { return shell_; }

private:
    MdiShell* shell_;
};
