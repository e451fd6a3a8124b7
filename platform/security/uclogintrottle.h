#pragma once
// Slows down guessing: once a login has failed `freeFailures` times in a row,
// each further attempt for it waits, the wait doubling with every failure (at
// most `maximum`). A success clears the count. Logins match without case.

#include <QHash>
#include <QString>

#include <chrono>

class UCLoginThrottle {
public:
    UCLoginThrottle(int freeFailures, std::chrono::milliseconds firstDelay,
                    std::chrono::milliseconds maximum = std::chrono::seconds(30));

    std::chrono::milliseconds delayBeforeAttempt(const QString& login) const;
    void failed(const QString& login);
    void succeeded(const QString& login);

private:
    int freeFailures_;
    std::chrono::milliseconds firstDelay_;
    std::chrono::milliseconds maximum_;
    QHash<QString, int> failures_;
};
