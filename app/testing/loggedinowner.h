#pragma once
// The main window with the shop's owner, a privileged user, logged in: the
// screens that let only privileged users type over a price they propose let
// him, as in the shop.

#include "app/testing/operatorlogin.h"

class LoggedInOwner : public OperatorLogin {
public:
    LoggedInOwner() : OperatorLogin({}, true) {}
};
