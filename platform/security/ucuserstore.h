#pragma once
// Users, profiles and their rights as the user-control tables keep them.
// A user may belong to one profile and then also has the profile's rights.

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class Connection;

struct UCUser {
    int id = 0;
    QString name;
    QString login;  // empty for a profile
    QString email;
    bool profile = false;
    int profileId = 0;  // the user's profile, 0 for none
    bool privileged = false;
    bool inactive = false;
};

// A right's key: a component of a form.
struct UCRightKey {
    QString formName;
    QString componentName;
    friend bool operator==(const UCRightKey&, const UCRightKey&) = default;
};

class UCUserStore {
public:
    // Rights are kept per application (UCModule).
    UCUserStore(Connection& db, QString applicationId);

    bool hasUsers();
    // Users and profiles, by name.
    QList<UCUser> all();
    std::optional<UCUser> find(int id);
    std::optional<UCUser> findByLogin(const QString& login);  // users only, login without case
    // The stored password hash of a user; empty when none.
    QString passwordHash(int id);

    // Adds a user (with its password) or a profile (password ignored) and
    // answers its id. A login another user has fails with a database error.
    int add(const UCUser& user, const QString& password = {});
    void update(const UCUser& user);
    void setPassword(int id, const QString& password);
    // Removes the row, its rights and, for a profile, the link of its users.
    void remove(int id);

    // The rights given to the user or profile itself.
    QList<UCRightKey> rights(int id);
    void setRights(int id, const QList<UCRightKey>& rights);
    void grant(int id, const UCRightKey& right);
    // Own and profile rights of a user, as "form/component" in lower case.
    QSet<QString> effectiveRights(int id);

private:
    Connection& db_;
    QString applicationId_;
};

// The key effectiveRights() uses for a right.
QString ucRightKey(const QString& formName, const QString& componentName);
