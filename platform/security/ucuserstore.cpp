#include "platform/security/ucuserstore.h"

#include "platform/db/connection.h"
#include "platform/security/ucpasswordhash.h"

namespace {

// The users' select with its condition and order.
QString selectUsers(const QString& tail) {
    return QStringLiteral("select UCIdUser, UCUserName, UCLogin, UCEmail, UCTypeRec, UCProfile, UCPrivileged, "
                          "UCInative from IBOBCTabUsers ") +
           tail;
}

UCUser userFromRow(const QVariantList& row) {
    UCUser user;
    user.id = row[0].toInt();
    user.name = row[1].toString();
    user.login = row[2].toString();
    user.email = row[3].toString();
    user.profile = row[4].toString() == u"P";
    user.profileId = row[5].toInt();
    user.privileged = row[6].toInt() != 0;
    user.inactive = row[7].toInt() != 0;
    return user;
}

std::optional<UCUser> firstUser(const ResultSet& rows) {
    if (rows.rows.isEmpty())
        return std::nullopt;
    return userFromRow(rows.rows.first());
}

QVariant nullWhenEmpty(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
QVariant nullWhenZero(int id) { return id == 0 ? QVariant() : QVariant(id); }

Params userParams(const UCUser& user) {
    return {{QStringLiteral("id"), user.id},
            {QStringLiteral("name"), user.name},
            {QStringLiteral("login"), user.profile ? QVariant() : nullWhenEmpty(user.login)},
            {QStringLiteral("email"), nullWhenEmpty(user.email)},
            {QStringLiteral("type"), user.profile ? QStringLiteral("P") : QStringLiteral("U")},
            {QStringLiteral("profile"), user.profile ? QVariant() : nullWhenZero(user.profileId)},
            {QStringLiteral("privileged"), user.privileged ? 1 : 0},
            {QStringLiteral("inactive"), user.inactive ? 1 : 0}};
}

}  // namespace

QString ucRightKey(const QString& formName, const QString& componentName) {
    return (formName + u'/' + componentName).toLower();
}

UCUserStore::UCUserStore(Connection& db, QString applicationId) : db_(db), applicationId_(std::move(applicationId)) {}

bool UCUserStore::hasUsers() {
    return db_.value(QStringLiteral("select count(*) from IBOBCTabUsers where UCTypeRec = 'U'")).toLongLong() > 0;
}

QList<UCUser> UCUserStore::all() {
    QList<UCUser> users;
    for (const QVariantList& row :
         db_.query(selectUsers(QStringLiteral("order by UCUserName, UCIdUser"))).rows)
        users << userFromRow(row);
    return users;
}

std::optional<UCUser> UCUserStore::find(int id) {
    return firstUser(db_.query(selectUsers(QStringLiteral("where UCIdUser = :id")),
                               {{QStringLiteral("id"), id}}));
}

std::optional<UCUser> UCUserStore::findByLogin(const QString& login) {
    return firstUser(
        db_.query(selectUsers(QStringLiteral("where UCTypeRec = 'U' and upper(UCLogin) = upper(:login)")),
                  {{QStringLiteral("login"), login}}));
}

QString UCUserStore::passwordHash(int id) {
    return db_.value(QStringLiteral("select UCPassword from IBOBCTabUsers where UCIdUser = :id"),
                     {{QStringLiteral("id"), id}})
        .toString();
}

int UCUserStore::add(const UCUser& user, const QString& password) {
    UCUser row = user;
    row.id = int(db_.nextGeneratorValue(QStringLiteral("GEN_IBOBCTABUSERS")));
    Params params = userParams(row);
    params[QStringLiteral("password")] = row.profile ? QVariant() : QVariant(ucpassword::hash(password));
    db_.execute(QStringLiteral("insert into IBOBCTabUsers (UCIdUser, UCUserName, UCLogin, UCEmail, UCTypeRec, "
                               "UCProfile, UCPrivileged, UCInative, UCPassword, UCPASSEXPIRED, UCUserExpired, "
                               "UCUserDaysSun) values (:id, :name, :login, :email, :type, :profile, :privileged, "
                               ":inactive, :password, 'F', 0, 0)"),
                params);
    return row.id;
}

void UCUserStore::update(const UCUser& user) {
    db_.execute(QStringLiteral("update IBOBCTabUsers set UCUserName = :name, UCLogin = :login, UCEmail = :email, "
                               "UCTypeRec = :type, UCProfile = :profile, UCPrivileged = :privileged, "
                               "UCInative = :inactive where UCIdUser = :id"),
                userParams(user));
}

void UCUserStore::setPassword(int id, const QString& password) {
    db_.execute(QStringLiteral("update IBOBCTabUsers set UCPassword = :password where UCIdUser = :id"),
                {{QStringLiteral("id"), id}, {QStringLiteral("password"), ucpassword::hash(password)}});
}

void UCUserStore::remove(int id) {
    const Params key{{QStringLiteral("id"), id}};
    TransactionGuard transaction(db_);
    db_.execute(QStringLiteral("delete from IBOBCTabRights where UCIdUser = :id"), key);
    db_.execute(QStringLiteral("update IBOBCTabUsers set UCProfile = null where UCProfile = :id"), key);
    db_.execute(QStringLiteral("delete from IBOBCTabUsers where UCIdUser = :id"), key);
    transaction.commit();
}

QList<UCRightKey> UCUserStore::rights(int id) {
    QList<UCRightKey> rights;
    for (const QVariantList& row :
         db_.query(QStringLiteral("select UCFormName, UCCompName from IBOBCTabRights "
                                  "where UCIdUser = :id and UCModule = :module order by UCFormName, UCCompName"),
                   {{QStringLiteral("id"), id}, {QStringLiteral("module"), applicationId_}})
             .rows)
        rights << UCRightKey{row[0].toString(), row[1].toString()};
    return rights;
}

void UCUserStore::setRights(int id, const QList<UCRightKey>& rights) {
    TransactionGuard transaction(db_);
    db_.execute(QStringLiteral("delete from IBOBCTabRights where UCIdUser = :id and UCModule = :module"),
                {{QStringLiteral("id"), id}, {QStringLiteral("module"), applicationId_}});
    for (const UCRightKey& right : rights)
        grant(id, right);
    transaction.commit();
}

void UCUserStore::grant(int id, const UCRightKey& right) {
    db_.execute(QStringLiteral("update or insert into IBOBCTabRights (UCIdUser, UCModule, UCFormName, UCCompName) "
                               "values (:id, :module, :form, :component) "
                               "matching (UCIdUser, UCModule, UCFormName, UCCompName)"),
                {{QStringLiteral("id"), id},
                 {QStringLiteral("module"), applicationId_},
                 {QStringLiteral("form"), right.formName},
                 {QStringLiteral("component"), right.componentName}});
}

QSet<QString> UCUserStore::effectiveRights(int id) {
    QSet<QString> keys;
    for (const QVariantList& row :
         db_.query(QStringLiteral("select r.UCFormName, r.UCCompName from IBOBCTabRights r "
                                  "where r.UCModule = :module and (r.UCIdUser = :id or r.UCIdUser = "
                                  "(select u.UCProfile from IBOBCTabUsers u where u.UCIdUser = :id))"),
                   {{QStringLiteral("id"), id}, {QStringLiteral("module"), applicationId_}})
             .rows)
        keys.insert(ucRightKey(row[0].toString(), row[1].toString()));
    return keys;
}
