#include "platform/security/ucactivitylog.h"

#include "platform/db/connection.h"

namespace {
constexpr int messageLength = 1000;  // IBOBCLog.UCMsg
}

void UCActivityLog::write(int userId, int level, const QString& message) {
    db_.execute(QStringLiteral("insert into IBOBCLog (UCIdUser, UCApplicationId, UCData, UCLevel, UCMsg) "
                               "values (:user, :application, :at, :level, :message)"),
                {{QStringLiteral("user"), userId == 0 ? QVariant() : QVariant(userId)},
                 {QStringLiteral("application"), applicationId_},
                 {QStringLiteral("at"), QDateTime::currentDateTime()},
                 {QStringLiteral("level"), level},
                 {QStringLiteral("message"), message.left(messageLength)}});
}

QList<UCLogEntry> UCActivityLog::latest(int limit) {
    QList<UCLogEntry> entries;
    for (const QVariantList& row :
         db_.query(QStringLiteral("select first :limit g.UCData, g.UCIdUser, u.UCUserName, g.UCLevel, g.UCMsg "
                                  "from IBOBCLog g left join IBOBCTabUsers u on u.UCIdUser = g.UCIdUser "
                                  "where g.UCApplicationId = :application order by g.UCData desc"),
                   {{QStringLiteral("limit"), limit}, {QStringLiteral("application"), applicationId_}})
             .rows)
        entries << UCLogEntry{row[0].toDateTime(), row[1].toInt(), row[2].toString(), row[3].toInt(),
                              row[4].toString()};
    return entries;
}
