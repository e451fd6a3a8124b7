/*
 * Asks for a password and its confirmation until ucNewPasswordProblem accepts the pair or either
 * dialog is cancelled. After a problem both are asked again, since the mistake may be in the
 * first.
 */
#include "platform/security/ucpasswordprompt.h"

#include "platform/security/ucuserrules.h"
#include "platform/ui/dialogs.h"

using namespace Qt::StringLiterals;

std::optional<QString> ucAskNewPassword(const QString& title, const QString& prompt) {
    for (;;) {
        const std::optional<QString> password = dialogs().password(title, prompt);
        if (!password) return std::nullopt;
        const std::optional<QString> confirmation = dialogs().password(title, u"Confirme a senha:"_s);
        if (!confirmation) return std::nullopt;
        const QString problem = ucNewPasswordProblem(*password, *confirmation);
        if (problem.isEmpty()) return password;
        dialogs().error(problem);
    }
}
