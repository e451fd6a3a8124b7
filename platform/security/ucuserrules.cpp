#include "platform/security/ucuserrules.h"

QString ucNewPasswordProblem(const QString& password, const QString& confirmation) {
    if (password.isEmpty())
        return QStringLiteral("Informe a senha.");
    if (password != confirmation)
        return QStringLiteral("A senha e a confirmação não conferem.");
    return {};
}

QString ucUserProblem(const UCUser& user, const std::optional<UCUser>& owner, bool isNew, const QString& password,
                      const QString& confirmation) {
    if (user.name.trimmed().isEmpty())
        return QStringLiteral("Informe o nome.");
    if (user.profile)
        return {};
    if (user.login.trimmed().isEmpty())
        return QStringLiteral("Informe o login.");
    if (owner && owner->id != user.id)
        return QStringLiteral("O login %1 já está em uso.").arg(user.login);
    return isNew ? ucNewPasswordProblem(password, confirmation) : QString();
}
