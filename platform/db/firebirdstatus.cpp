/*
 * Turns a Firebird status vector that reports an error into a thrown DatabaseError carrying the
 * client library's message lines, the SQL code and the engine code.
 */
#include "platform/db/firebirdstatus.h"

#include "platform/db/databaseerror.h"

#include <QStringList>

namespace {

// Errors a terminal meets when another holds the row it wants to change.
bool isLockConflict(ISC_STATUS code) {
    return code == isc_lock_conflict || code == isc_deadlock || code == isc_update_conflict;
}

}  // namespace

void checkStatus(const ISC_STATUS* status) {
    // A vector that holds only warnings has zero in its second entry, so it passes.
    if (status[0] == 1 && status[1] != 0) throwStatus(status);
}

void throwStatus(const ISC_STATUS* status) {
    QStringList lines;
    // fb_interpret moves this copy along; `status` must keep pointing at the start for the codes
    // below.
    const ISC_STATUS* cursor = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) lines << QString::fromUtf8(buffer);
    const long sqlCode = isc_sqlcode(status);
    const long gdsCode = long(status[1]);
    if (isLockConflict(status[1]))
        lines.prepend(QStringLiteral("O registro está em uso por outro terminal. Tente novamente em instantes."));
    throw DatabaseError(lines.join(u'\n'), sqlCode, gdsCode);
}
