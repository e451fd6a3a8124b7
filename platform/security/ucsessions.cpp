#include "platform/security/ucsessions.h"

#include "platform/db/connection.h"

#include <QUuid>

QString UCSessions::open(int userId, const QString& applicationId, const QString& machineName) {
    const QString id = QUuid::createUuid().toString();
    db_.execute(QStringLiteral("insert into UCTabUsersLogged (UCIdLogon, UCIdUser, UCApplicationId, UCMachineName, "
                               "UCData) values (:logon, :user, :application, :machine, :started)"),
                {{QStringLiteral("logon"), id},
                 {QStringLiteral("user"), userId},
                 {QStringLiteral("application"), applicationId},
                 {QStringLiteral("machine"), machineName},
                 {QStringLiteral("started"), QDateTime::currentDateTime()}});
    return id;
}

void UCSessions::close(const QString& sessionId) {
    db_.execute(QStringLiteral("delete from UCTabUsersLogged where UCIdLogon = :logon"),
                {{QStringLiteral("logon"), sessionId}});
}

QList<UCSession> UCSessions::all() {
    QList<UCSession> sessions;
    for (const QVariantList& row :
         db_.query(QStringLiteral("select l.UCIdLogon, l.UCIdUser, u.UCUserName, l.UCApplicationId, "
                                  "l.UCMachineName, l.UCData from UCTabUsersLogged l "
                                  "left join IBOBCTabUsers u on u.UCIdUser = l.UCIdUser order by l.UCData"))
             .rows)
        sessions << UCSession{row[0].toString(), row[1].toInt(),      row[2].toString(),
                              row[3].toString(), row[4].toString(), row[5].toDateTime()};
    return sessions;
}
