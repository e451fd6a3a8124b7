/*
 * Holds what a connection does unless its database overrides it, and the guard that ties a
 * transaction to a scope. The default cursor reads the whole result first, while generators and
 * procedures throw.
 */
#include "platform/db/connection.h"

#include "platform/db/cursor.h"
#include "platform/db/databaseerror.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QVariant Connection::value(const QString& sql, const Params& params) {
    const ResultSet result = query(sql, params);
    // No row and a null in the first column look the same to the caller.
    if (result.rows.isEmpty() || result.rows.front().isEmpty()) return {};
    return result.rows.front().front();
}

std::unique_ptr<Cursor> Connection::openCursor(const QString& sql, const Params& params) {
    return std::make_unique<ResultCursor>(query(sql, params));
}

qint64 Connection::nextGeneratorValue(const QString&, qint64) {
    throw DatabaseError(u"Este banco de dados não tem geradores."_s);
}

Params Connection::executeProcedure(const QString&, const Params&) {
    throw DatabaseError(u"Este banco de dados não tem procedimentos armazenados."_s);
}

TransactionGuard::TransactionGuard(Connection& connection) : connection_(connection) { connection_.beginTransaction(); }

TransactionGuard::~TransactionGuard() {
    if (done_) return;
    try {
        connection_.rollback();
    } catch (...) {
        // Nothing more can be done while unwinding; the database drops the
        // transaction with the connection.
    }
}

void TransactionGuard::commit() {
    connection_.commit();
    // Set only after the commit succeeds: if that throws, the destructor still rolls back.
    done_ = true;
}

// The first character must be a letter: "A$1" passes, while an empty name, "1A" and "A.B" throw.
void requireIdentifier(const QString& name) {
    static const QRegularExpression identifier(u"^[A-Za-z][A-Za-z0-9_$]{0,62}$"_s);
    if (!identifier.match(name).hasMatch()) throw DatabaseError(u"Nome inválido para o banco de dados: %1"_s.arg(name));
}
