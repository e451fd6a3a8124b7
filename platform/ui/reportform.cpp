/*
 * Turns a standard exception from output() into a message, so putOut() returns normally.
 */
#include "platform/ui/reportform.h"

#include "platform/ui/dialogs.h"

#include <exception>

void ReportForm::putOut() {
    try {
        output();
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}
