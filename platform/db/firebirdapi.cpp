#include "platform/db/firebirdapi.h"

#include "platform/db/databaseerror.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Errors a terminal meets when another holds the row it wants to change.
bool isLockConflict(ISC_STATUS code) {
    return code == isc_lock_conflict || code == isc_deadlock || code == isc_update_conflict;
}

QByteArray connectParameters(const QString& user, const QString& password) {
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    auto add = [&dpb](char item, const QByteArray& value) {
        dpb.append(item);
        dpb.append(char(value.size()));
        dpb.append(value);
    };
    add(isc_dpb_user_name, user.toUtf8());
    if (!password.isEmpty()) add(isc_dpb_password, password.toUtf8());
    add(isc_dpb_lc_ctype, "UTF8");
    return dpb;
}

}  // namespace

void checkStatus(const ISC_STATUS* status) {
    if (status[0] == 1 && status[1] != 0) throwStatus(status);
}

void throwStatus(const ISC_STATUS* status) {
    QStringList lines;
    const ISC_STATUS* cursor = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) lines << QString::fromUtf8(buffer);
    const long sqlCode = isc_sqlcode(status);
    const long gdsCode = long(status[1]);
    if (isLockConflict(status[1]))
        lines.prepend(u"O registro está em uso por outro terminal. Tente novamente em instantes."_s);
    throw DatabaseError(lines.join(u'\n'), sqlCode, gdsCode);
}

isc_db_handle attachDatabase(const QString& database, const QString& user, const QString& password) {
    const QByteArray path = database.toUtf8();
    const QByteArray dpb = connectParameters(user, password);
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_attach_database(status, 0, path.constData(), &db, short(dpb.size()), dpb.constData());
    checkStatus(status);
    return db;
}
