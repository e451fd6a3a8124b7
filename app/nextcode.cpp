#include "app/nextcode.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Firebird's answers when another transaction holds or has stored the key.
bool isKeyCollision(const DatabaseError& error) {
    constexpr long collisions[] = {
        335544665,  // unique key violation
        335544349,  // duplicate value in a unique index
        335544336,  // deadlock / lock conflict on no wait
        335544345,  // lock conflict
        335544451,  // update conflict
    };
    return std::find(std::begin(collisions), std::end(collisions), error.gdsCode()) != std::end(collisions);
}

}  // namespace

int insertWithNextCode(Connection& db, const NextCodeQuery& query,
                       const std::function<void(Connection&, int code)>& insert, int attempts) {
    requireIdentifier(query.table);
    requireIdentifier(query.codeColumn);
    QString sql = u"select coalesce(max(%1), 0) + 1 from %2"_s.arg(query.codeColumn, query.table);
    if (!query.condition.isEmpty()) sql += u" where "_s + query.condition;

    // Inside the caller's transaction each try is a savepoint: a collision
    // undoes that try only, and the caller commits or rolls back the whole.
    const bool joined = db.inTransaction();
    int lastTried = 0;
    for (int attempt = 1;; ++attempt) {
        std::optional<TransactionGuard> transaction;
        if (joined) db.execute(u"savepoint next_code"_s);
        else transaction.emplace(db);
        int code = std::max(db.value(sql, query.params).toInt(), lastTried + 1);
        if (!query.lastGiven.isEmpty()) code = std::max(code, db.value(query.lastGiven).toInt() + 1);
        try {
            insert(db, code);
            if (joined) db.execute(u"release savepoint next_code only"_s);
            else transaction->commit();
            return code;
        } catch (const DatabaseError& error) {
            if (joined) db.execute(u"rollback to savepoint next_code"_s);
            if (!isKeyCollision(error) || attempt >= attempts) throw;
            lastTried = code;
            // Terminals that collided would all try the same next code
            // again: each waits a moment of its own first.
            QThread::msleep(QRandomGenerator::global()->bounded(1u, 2u + 2u * unsigned(std::min(attempt, 25))));
        }
    }
}
