/*
 * Keeps the list of open sessions in a table. open inserts a row under a new id and returns it,
 * and close deletes the row with that id, so the caller has to keep it until log-off. A session
 * that ends without close stays in what all returns.
 */
#include "platform/security/ucsessions.h"

#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"

#include <QUuid>

using namespace Qt::StringLiterals;

QString UCSessions::open(int userId, const QString& applicationId, const QString& machineName) {
    // The text form has braces and hyphens, 38 characters in all, which just fills UCIdLogon
    // varchar(38).
    const QString id = QUuid::createUuid().toString();
    db_.execute(
        u"insert into UCTabUsersLogged (UCIdLogon, UCIdUser, UCApplicationId, UCMachineName, "
        "UCData) values (:logon, :user, :application, :machine, :started)"_s,
        {{u"logon"_s, id},
         {u"user"_s, userId},
         {u"application"_s, applicationId},
         {u"machine"_s, machineName},
         {u"started"_s, shopNow()}});
    return id;
}

void UCSessions::close(const QString& sessionId) {
    db_.execute(u"delete from UCTabUsersLogged where UCIdLogon = :logon"_s, {{u"logon"_s, sessionId}});
}

// The left join keeps sessions whose user has since been deleted; their user name comes out empty.
// The row indexes follow the order of the selected columns.
QList<UCSession> UCSessions::all() {
    QList<UCSession> sessions;
    for (const QVariantList& row : db_.query(u"select l.UCIdLogon, l.UCIdUser, u.UCUserName, l.UCApplicationId, "
                                             "l.UCMachineName, l.UCData from UCTabUsersLogged l "
                                             "left join IBOBCTabUsers u on u.UCIdUser = l.UCIdUser order by l.UCData"_s)
                                       .rows)
        sessions << UCSession{row[0].toString(), row[1].toInt(),    row[2].toString(),
                              row[3].toString(), row[4].toString(), row[5].toDateTime()};
    return sessions;
}
