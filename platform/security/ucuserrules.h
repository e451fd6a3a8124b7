#pragma once
// Checks before a user, a profile or a password is saved. Each answers the
// message for the operator, or an empty text when all is well.

#include "platform/security/ucuserstore.h"

#include <optional>

// A new password typed twice.
QString ucNewPasswordProblem(const QString& password, const QString& confirmation);

// `owner` is the user that already has the login, if any; a new user also
// brings its password and confirmation.
QString ucUserProblem(const UCUser& user, const std::optional<UCUser>& owner, bool isNew, const QString& password,
                      const QString& confirmation);
