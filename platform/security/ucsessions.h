#pragma once
// Logged-in users (UCTabUsersLogged): one row per open session, written at
// login and removed at log-off.

#include <QDateTime>
#include <QList>
#include <QString>

class Connection;

struct UCSession {
    QString id;
    int userId = 0;
    QString userName;
    QString applicationId;
    QString machineName;
    QDateTime started;
};

class UCSessions {
public:
    explicit UCSessions(Connection& db) : db_(db) {}

    // Records a session and answers its id.
    QString open(int userId, const QString& applicationId, const QString& machineName);
    void close(const QString& sessionId);
    // Every open session with its user's name, oldest first.
    QList<UCSession> all();

private:
    Connection& db_;
};
