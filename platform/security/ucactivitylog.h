#pragma once
// The activity log (IBOBCLog): who did what, when, at which level.

#include <QDateTime>
#include <QList>
#include <QString>

class Connection;

struct UCLogEntry {
    QDateTime when;
    int userId = 0;
    QString userName;
    int level = 0;
    QString message;
};

class UCActivityLog {
public:
    UCActivityLog(Connection& db, QString applicationId) : db_(db), applicationId_(std::move(applicationId)) {}

    // Messages longer than the column are cut, not refused.
    void write(int userId, int level, const QString& message);
    // The newest `limit` entries of this application, newest first.
    QList<UCLogEntry> latest(int limit = 1000);

private:
    Connection& db_;
    QString applicationId_;
};
