/*
 * Logs an error that escaped an event dispatch, shows it in the operator's words and makes the
 * dispatch return false.
 */
#include "platform/ui/errorhandler.h"

#include "platform/ui/databasemessages.h"
#include "platform/ui/errorlog.h"
#include "platform/ui/dialogs.h"

#include <QString>

using namespace Qt::StringLiterals;

void reportUnhandledError(const QString& message) {
    appendErrorLog(message);
    // Calls showMessage directly because error() would log a database report a second time.
    dialogs().showMessage({operatorMessage(message), u"Erro"_s, DialogIcon::Error, DialogButtons::Ok, {}});
}

bool dispatchReportingErrors(const std::function<bool()>& dispatch) {
    try {
        return dispatch();
    } catch (const std::exception& failure) {
        reportUnhandledError(QString::fromUtf8(failure.what()));
    } catch (...) {
        reportUnhandledError(u"Erro desconhecido."_s);
    }
    return false;
}
