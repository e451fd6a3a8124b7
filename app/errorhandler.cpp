/*
 * Logs an error before showing it, and turns an exception that escapes a dispatched event into
 * such a report and a false result, so that it travels no further.
 */
#include "app/errorhandler.h"

#include "app/errorlog.h"
#include "platform/ui/dialogs.h"

#include <QString>

void reportUnhandledError(const QString& message) {
    appendErrorLog(message);
    dialogs().error(message);
}

bool dispatchReportingErrors(const std::function<bool()>& dispatch) {
    try {
        return dispatch();
    } catch (const std::exception& failure) {
        reportUnhandledError(QString::fromUtf8(failure.what()));
    } catch (...) {
        reportUnhandledError(QStringLiteral("Erro desconhecido."));
    }
    return false;
}
