/*
 * Finds the first problem in a record or password, so the order of the tests decides which message
 * the operator sees.
 */
#include "platform/security/ucuserrules.h"

using namespace Qt::StringLiterals;

QString ucNewPasswordProblem(const QString& password, const QString& confirmation) {
    if (password.isEmpty()) return u"Informe a senha."_s;
    if (password != confirmation) return u"A senha e a confirmação não conferem."_s;
    return {};
}

QString ucUserProblem(const UCUser& user, const std::optional<UCUser>& owner, bool isNew, const QString& password,
                      const QString& confirmation) {
    if (user.name.trimmed().isEmpty()) return u"Informe o nome."_s;
    // A profile needs only a name.
    if (user.profile) return {};
    if (user.login.trimmed().isEmpty()) return u"Informe o login."_s;
    // User 5 may keep its own login because the ids are equal; a new user, still with id 0, is
    // refused.
    if (owner && owner->id != user.id) return u"O login %1 já está em uso."_s.arg(user.login);
    return isNew ? ucNewPasswordProblem(password, confirmation) : QString();
}
