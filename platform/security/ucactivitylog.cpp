/*
 * Writes activity entries to IBOBCLog and reads them back, both under the application id given at
 * construction, so programs sharing the table see only their own entries.
 */
#include "platform/security/ucactivitylog.h"

#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {
// Must follow the width of the column if that changes.
constexpr int messageLength = 1000;  // IBOBCLog.UCMsg
}

void UCActivityLog::write(int userId, int level, const QString& message) {
    db_.execute(
        u"insert into IBOBCLog (UCIdUser, UCApplicationId, UCData, UCLevel, UCMsg) "
        "values (:user, :application, :at, :level, :message)"_s,
        {{u"user"_s, userId == 0 ? QVariant() : QVariant(userId)},
         {u"application"_s, applicationId_},
         {u"at"_s, shopNow()},
         {u"level"_s, level},
         {u"message"_s, message.left(messageLength)}});
}

// The left join keeps entries whose user is null or no longer exists; their name comes back empty,
// and a null user reads as 0 again.
QList<UCLogEntry> UCActivityLog::latest(int limit) {
    QList<UCLogEntry> entries;
    for (const QVariantList& row :
         db_.query(u"select first :limit g.UCData, g.UCIdUser, u.UCUserName, g.UCLevel, g.UCMsg "
                   "from IBOBCLog g left join IBOBCTabUsers u on u.UCIdUser = g.UCIdUser "
                   "where g.UCApplicationId = :application order by g.UCData desc"_s,
                   {{u"limit"_s, limit}, {u"application"_s, applicationId_}})
             .rows)
        entries << UCLogEntry{row[0].toDateTime(), row[1].toInt(), row[2].toString(), row[3].toInt(),
                              row[4].toString()};
    return entries;
}
