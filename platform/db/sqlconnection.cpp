/*
 * Runs SQL on SQLite or MySQL through a QtSql connection registered under a name of its own.
 * Statements with parameters pass through Impl::run(), which turns named parameters into
 * positional ones, binds and executes; query() then copies the rows out, while execute() keeps
 * just the count of rows changed. open() must come first, and the transaction flag in Impl decides
 * whether begin, commit and rollback go ahead. fail() turns driver errors into DatabaseError.
 */
#include "platform/db/sqlconnection.h"

#include "platform/db/databaseerror.h"
#include "platform/db/namedparameters.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace {

// Qt keeps connections in one registry per process, and adding a name already there replaces the
// older connection. The counter gives platform_db_0, platform_db_1 and so on; relaxed order is
// enough, since the numbers need only differ.
QString uniqueConnectionName() {
    static QAtomicInt counter;
    return u"platform_db_%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

// The driver gives its code as text: "1062" is passed on as 1062, while an empty or non-numeric
// code becomes 0.
[[noreturn]] void fail(const QSqlError& error) {
    bool numeric = false;
    const long code = error.nativeErrorCode().toLong(&numeric);
    throw DatabaseError(error.text(), 0, numeric ? code : 0);
}

// Types without a case of their own, unknown ones included, are treated as String.
FieldType qtFieldType(const QSqlField& field) {
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QByteArray:
        return FieldType::Binary;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::Bool:
        return FieldType::Boolean;
    default:
        return FieldType::String;
    }
}

// Currency travels as exact decimal text; the database converts it.
QVariant bindable(const QVariant& value) {
    if (holdsCurrency(value)) return value.value<Currency>().toPlain();
    return value;
}

}  // namespace

struct SqlConnection::Impl {
    DatabaseKind kind;
    SqlServer server;
    QString name = uniqueConnectionName();
    // Set and cleared by the transaction methods alone, so a transaction begun with SQL text
    // through executeDirect() is not seen here.
    bool transaction = false;

    // The handle is fetched for each use instead of being kept, because removeDatabase() needs
    // every copy gone. The false stops Qt from opening a closed connection by itself.
    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }

    // Parameter names are put in upper case before the lookup, so {"cli", 10} answers to CLI. A
    // name in the statement that the caller did not supply gives an invalid QVariant, which is
    // bound as null.
    QSqlQuery run(const QString& sql, const Params& params) {
        QSqlDatabase db = database();
        if (!db.isOpen()) throw DatabaseError(u"A conexão com o banco de dados não está aberta."_s);
        const PositionalSql positional = toPositional(sql);
        QHash<QString, QVariant> byName;
        for (auto it = params.begin(); it != params.end(); ++it) byName.insert(it.key().toUpper(), it.value());
        QSqlQuery query(db);
        // Must be set before the statement executes. Rows can then be read just once and in order,
        // which is how query() reads them, and Qt need not cache them.
        query.setForwardOnly(true);
        // MySQL hands DECIMAL over as exact text this way.
        if (kind == DatabaseKind::MySQL) query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!query.prepare(positional.sql)) fail(query.lastError());
        for (const QString& name : positional.names) query.addBindValue(bindable(byName.value(name)));
        if (!query.exec()) fail(query.lastError());
        return query;
    }
};

// Stores the settings only; no connection is registered with Qt until open().
SqlConnection::SqlConnection(DatabaseKind kind, SqlServer server) : d(std::make_unique<Impl>()) {
    d->kind = kind;
    d->server = std::move(server);
}

std::unique_ptr<SqlConnection> SqlConnection::sqlite(const QString& file) {
    SqlServer server;
    server.database = file;
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<SqlConnection>(new SqlConnection(DatabaseKind::SQLite, server));
}

std::unique_ptr<SqlConnection> SqlConnection::mysql(const SqlServer& server) {
    return std::unique_ptr<SqlConnection>(new SqlConnection(DatabaseKind::MySQL, server));
}

SqlConnection::~SqlConnection() { close(); }

DatabaseKind SqlConnection::kind() const { return d->kind; }

void SqlConnection::open() {
    if (isOpen()) return;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(d->kind == DatabaseKind::SQLite ? u"QSQLITE"_s : u"QMYSQL"_s, d->name);
        db.setDatabaseName(d->server.database);
        if (d->kind == DatabaseKind::MySQL) {
            db.setHostName(d->server.host);
            db.setPort(d->server.port);
            db.setUserName(d->server.user);
            db.setPassword(d->server.password);
        }
        db.setConnectOptions(d->server.options);
        if (db.open()) return;
        const QSqlError error = db.lastError();
        // The error is copied first, as it goes with the handle. The handle is then emptied so
        // that no copy is in use when the name is removed, which leaves open() free to be tried
        // again.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(d->name);
        fail(error);
    }
}

// Rolls back a transaction still in progress, ignoring the result, and does nothing when the name
// is not registered, so a second call or the destructor after it is harmless.
void SqlConnection::close() {
    if (!QSqlDatabase::contains(d->name)) return;
    {
        // This inner block ends the handle's life before removeDatabase() below; a live copy would
        // make Qt warn that the connection is still in use.
        QSqlDatabase db = d->database();
        if (d->transaction) db.rollback();
        db.close();
    }
    d->transaction = false;
    QSqlDatabase::removeDatabase(d->name);
}

bool SqlConnection::isOpen() const { return d->database().isOpen(); }

void SqlConnection::beginTransaction() {
    if (d->transaction) throw DatabaseError(u"Já existe uma transação em andamento."_s);
    QSqlDatabase db = d->database();
    if (!db.transaction()) fail(db.lastError());
    // Set only after the driver accepted, so a failed start leaves no transaction to commit.
    d->transaction = true;
}

void SqlConnection::commit() {
    if (!d->transaction) throw DatabaseError(u"Nenhuma transação em andamento."_s);
    // Cleared before the attempt: a commit that fails is rolled back here and its error thrown, so
    // either way the transaction is over and a later rollback() by the caller does nothing.
    d->transaction = false;
    QSqlDatabase db = d->database();
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        fail(error);
    }
}

void SqlConnection::rollback() {
    // Unlike commit(), this is silent without a transaction, so cleanup code may call it in either
    // case.
    if (!d->transaction) return;
    d->transaction = false;
    QSqlDatabase db = d->database();
    if (!db.rollback()) fail(db.lastError());
}

bool SqlConnection::inTransaction() const { return d->transaction; }

qint64 SqlConnection::execute(const QString& sql, const Params& params) {
    // QtSql gives -1 when the driver cannot tell the number of rows.
    return d->run(sql, params).numRowsAffected();
}

void SqlConnection::executeDirect(const QString& sql) {
    // Goes round run(), so nothing is prepared or replaced and a :name inside a trigger body
    // reaches the database as written.
    QSqlQuery query(d->database());
    if (!query.exec(sql)) fail(query.lastError());
}

ResultSet SqlConnection::query(const QString& sql, const Params& params) {
    QSqlQuery query = d->run(sql, params);
    ResultSet result;
    const QSqlRecord record = query.record();
    // One flag per column, settled before any row is read. On MySQL, DECIMAL(15,2) has precision 2
    // and becomes Numeric with scale 2; one with more decimals than Currency holds stays Float.
    QList<bool> decimal;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        Column column;
        column.name = field.name();
        column.table = field.tableName();
        column.type = qtFieldType(field);
        // MySQL DECIMAL: a double column with a fixed count of decimals.
        decimal << (d->kind == DatabaseKind::MySQL && column.type == FieldType::Float && field.precision() >= 0 &&
                    field.precision() <= Currency::Decimals);
        if (decimal.back()) {
            column.type = FieldType::Numeric;
            column.scale = field.precision();
        }
        result.columns << column;
    }
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i) {
            const QVariant value = query.value(i);
            // Nulls are set apart first, since they have no text to parse. A typed null from Qt is
            // replaced by an invalid QVariant, the form in which nulls travel in a ResultSet.
            if (decimal[i] && !value.isNull()) row << currencyValue(*Currency::parsePlain(value.toString()));
            else row << (value.isNull() ? QVariant() : value);
        }
        result.rows << row;
    }
    return result;
}

QStringList SqlConnection::primaryKey(const QString& table) {
    requireIdentifier(table);
    QStringList names;
    if (d->kind == DatabaseKind::SQLite) {
        const ResultSet info = query(u"pragma table_info(%1)"_s.arg(table));
        QMap<int, QString> byPosition;
        for (const QVariantList& row : info.rows)
            if (row[info.indexOf(u"pk"_s)].toInt() > 0)
                byPosition.insert(row[info.indexOf(u"pk"_s)].toInt(), row[info.indexOf(u"name"_s)].toString());
        return byPosition.values();
    }
    // MySQL names the constraint of every primary key PRIMARY. A table without one gives an empty
    // list.
    const ResultSet keys = query(
        u"select column_name from information_schema.key_column_usage "
        "where table_schema = database() and table_name = :t "
        "and constraint_name = 'PRIMARY' order by ordinal_position"_s,
        {{u"t"_s, table}});
    for (const QVariantList& row : keys.rows) names << row.front().toString();
    return names;
}
