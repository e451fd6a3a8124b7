/*
 * Reads and writes users, profiles and their rights in the database. Users and profiles share one
 * table; userFromRow and userParams translate between its rows and UCUser, with selectUsers fixing
 * the column order. Rights are read and written for applicationId_ alone, whereas remove deletes
 * them for every application. Passwords are hashed before they are written, and only passwordHash
 * reads them back, apart from the user data.
 */
#include "platform/security/ucuserstore.h"

#include "platform/db/connection.h"
#include "platform/security/ucpasswordhash.h"

using namespace Qt::StringLiterals;

namespace {

// The users' select with its condition and order.
QString selectUsers(const QString& tail) {
    // The tail becomes part of the SQL, so values belong in parameters such as :id. userFromRow
    // reads these columns by position; a new one goes at the end or its indexes must move too.
    return u"select UCIdUser, UCUserName, UCLogin, UCEmail, UCTypeRec, UCProfile, UCPrivileged, "
           "UCInative from IBOBCTabUsers "_s +
           tail;
}

// A null profile reads as 0, the value that nullWhenZero turns back into null on writing.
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
    if (rows.rows.isEmpty()) return std::nullopt;
    return userFromRow(rows.rows.first());
}

// An empty login must be null: the unique index on UCLogin would let only one user have an empty
// text, while nulls may repeat.
QVariant nullWhenEmpty(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
QVariant nullWhenZero(int id) { return id == 0 ? QVariant() : QVariant(id); }

// The names must match the placeholders in add and update. For a profile the login and profile
// link are written as null whatever the record holds, so a profile cannot have a profile of its
// own.
Params userParams(const UCUser& user) {
    return {{u"id"_s, user.id},
            {u"name"_s, user.name},
            {u"login"_s, user.profile ? QVariant() : nullWhenEmpty(user.login)},
            {u"email"_s, nullWhenEmpty(user.email)},
            {u"type"_s, user.profile ? u"P"_s : u"U"_s},
            {u"profile"_s, user.profile ? QVariant() : nullWhenZero(user.profileId)},
            {u"privileged"_s, user.privileged ? 1 : 0},
            {u"inactive"_s, user.inactive ? 1 : 0}};
}

}  // namespace

// Gives one spelling for lookups in the set from effectiveRights: "FrmVendas" and "btnGravar"
// become "frmvendas/btngravar". A key built in another way may miss a right that was given.
QString ucRightKey(const QString& formName, const QString& componentName) {
    return (formName + u'/' + componentName).toLower();
}

UCUserStore::UCUserStore(Connection& db, QString applicationId) : db_(db), applicationId_(std::move(applicationId)) {}

// Profiles are not counted, so a database holding only profiles still answers false.
bool UCUserStore::hasUsers() {
    return db_.value(u"select count(*) from IBOBCTabUsers where UCTypeRec = 'U'"_s).toLongLong() > 0;
}

QList<UCUser> UCUserStore::all() {
    QList<UCUser> users;
    for (const QVariantList& row : db_.query(selectUsers(u"order by UCUserName, UCIdUser"_s)).rows)
        users << userFromRow(row);
    return users;
}

std::optional<UCUser> UCUserStore::find(int id) {
    return firstUser(db_.query(selectUsers(u"where UCIdUser = :id"_s), {{u"id"_s, id}}));
}

// Uses the same upper(UCLogin) as the unique index, so "ana" finds "Ana" and at most one user can
// match. Inactive users are found as well; the caller has to look at the flag.
std::optional<UCUser> UCUserStore::findByLogin(const QString& login) {
    return firstUser(
        db_.query(selectUsers(u"where UCTypeRec = 'U' and upper(UCLogin) = upper(:login)"_s), {{u"login"_s, login}}));
}

// Empty for an unknown id or a null password; ucpassword::matches answers false for an empty text.
QString UCUserStore::passwordHash(int id) {
    return db_.value(u"select UCPassword from IBOBCTabUsers where UCIdUser = :id"_s, {{u"id"_s, id}}).toString();
}

// The id in the given record is ignored: a copy takes the next generator value, which is returned
// so the caller can reach the new row. For a profile the password argument is dropped and null is
// stored.
int UCUserStore::add(const UCUser& user, const QString& password) {
    UCUser row = user;
    row.id = int(db_.nextGeneratorValue(u"GEN_IBOBCTABUSERS"_s));
    Params params = userParams(row);
    params[u"password"_s] = row.profile ? QVariant() : QVariant(ucpassword::hash(password));
    db_.execute(
        u"insert into IBOBCTabUsers (UCIdUser, UCUserName, UCLogin, UCEmail, UCTypeRec, "
        "UCProfile, UCPrivileged, UCInative, UCPassword, UCPASSEXPIRED, UCUserExpired, "
        "UCUserDaysSun) values (:id, :name, :login, :email, :type, :profile, :privileged, "
        ":inactive, :password, 'F', 0, 0)"_s,
        params);
    return row.id;
}

// Leaves the password and expiry columns alone; a new password goes through setPassword.
void UCUserStore::update(const UCUser& user) {
    db_.execute(
        u"update IBOBCTabUsers set UCUserName = :name, UCLogin = :login, UCEmail = :email, "
        "UCTypeRec = :type, UCProfile = :profile, UCPrivileged = :privileged, "
        "UCInative = :inactive where UCIdUser = :id"_s,
        userParams(user));
}

void UCUserStore::setPassword(int id, const QString& password) {
    db_.execute(u"update IBOBCTabUsers set UCPassword = :password where UCIdUser = :id"_s,
                {{u"id"_s, id}, {u"password"_s, ucpassword::hash(password)}});
}

// The three statements share one transaction, so that rights or profile links are not left
// pointing at a deleted row. Users of a removed profile stay, but without a profile and its
// rights.
void UCUserStore::remove(int id) {
    const Params key{{u"id"_s, id}};
    TransactionGuard transaction(db_);
    db_.execute(u"delete from IBOBCTabRights where UCIdUser = :id"_s, key);
    db_.execute(u"update IBOBCTabUsers set UCProfile = null where UCProfile = :id"_s, key);
    db_.execute(u"delete from IBOBCTabUsers where UCIdUser = :id"_s, key);
    transaction.commit();
}

QList<UCRightKey> UCUserStore::rights(int id) {
    QList<UCRightKey> rights;
    for (const QVariantList& row :
         db_.query(u"select UCFormName, UCCompName from IBOBCTabRights "
                   "where UCIdUser = :id and UCModule = :module order by UCFormName, UCCompName"_s,
                   {{u"id"_s, id}, {u"module"_s, applicationId_}})
             .rows)
        rights << UCRightKey{row[0].toString(), row[1].toString()};
    return rights;
}

// Replaces the whole list for this application, so a right absent from it is taken away and an
// empty list clears them all. Between the delete and the inserts the user has no rights, hence the
// transaction.
void UCUserStore::setRights(int id, const QList<UCRightKey>& rights) {
    TransactionGuard transaction(db_);
    db_.execute(u"delete from IBOBCTabRights where UCIdUser = :id and UCModule = :module"_s,
                {{u"id"_s, id}, {u"module"_s, applicationId_}});
    for (const UCRightKey& right : rights) grant(id, right);
    transaction.commit();
}

// The matching columns are the table's primary key, so granting a right already held, or listed
// twice, updates its row instead of failing on a duplicate.
void UCUserStore::grant(int id, const UCRightKey& right) {
    db_.execute(
        u"update or insert into IBOBCTabRights (UCIdUser, UCModule, UCFormName, UCCompName) "
        "values (:id, :module, :form, :component) "
        "matching (UCIdUser, UCModule, UCFormName, UCCompName)"_s,
        {{u"id"_s, id},
         {u"module"_s, applicationId_},
         {u"form"_s, right.formName},
         {u"component"_s, right.componentName}});
}

// Joins the user's own rights with those of its profile. For user 12 with profile 3 it reads the
// rows of both 12 and 3, and the set merges rights given twice. Without a profile the subquery
// yields null, which matches no row. The privileged flag plays no part here.
QSet<QString> UCUserStore::effectiveRights(int id) {
    QSet<QString> keys;
    for (const QVariantList& row : db_.query(u"select r.UCFormName, r.UCCompName from IBOBCTabRights r "
                                             "where r.UCModule = :module and (r.UCIdUser = :id or r.UCIdUser = "
                                             "(select u.UCProfile from IBOBCTabUsers u where u.UCIdUser = :id))"_s,
                                             {{u"id"_s, id}, {u"module"_s, applicationId_}})
                                       .rows)
        keys.insert(ucRightKey(row[0].toString(), row[1].toString()));
    return keys;
}
