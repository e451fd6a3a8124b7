#pragma once
// The main window with the shop's owner (the privileged "Admin" a new
// database gets) logged in: the screens that let only privileged users type
// over a price they propose let him, as in the shop.

#include <memory>

class Tfrmmenu;

class LoggedInOwner {
public:
    LoggedInOwner();
    ~LoggedInOwner();
    Tfrmmenu& menu() const { return *menu_; }

private:
    std::unique_ptr<Tfrmmenu> menu_;
};
