#pragma once
// A Firebird cursor kept open between fetches (internal to platform/db). Its
// connection reads the rest of it before the transaction it runs in ends, and
// closes it when the connection closes: it never outlives its transaction.

#include "platform/db/cursor.h"
#include "platform/db/databaseerror.h"

#include <ibase.h>

#include <functional>
#include <memory>
#include <optional>

class FirebirdStatement;

class FirebirdCursor : public Cursor {
public:
    // `statement` has its cursor open in `transaction`; `release` is called
    // once, when the cursor goes, unless the connection detached it first.
    // A fetch that fails passes its error to `failed`, which the connection
    // uses to let go of an attachment the server no longer has (and throws).
    FirebirdCursor(std::shared_ptr<FirebirdStatement> statement, isc_tr_handle* transaction,
                   std::function<void(FirebirdCursor*)> release,
                   std::function<void(const DatabaseError&)> failed = {});
    ~FirebirdCursor() override;

    const QList<Column>& columns() const override { return columns_; }
    void fetch(int count, QList<QVariantList>& rows) override;
    bool atEnd() const override { return !statement_ && readAhead_.isEmpty() && !lost_; }

    isc_tr_handle* transaction() const { return transaction_; }
    // Reads every remaining row into memory and closes the database cursor:
    // its transaction is about to end.
    void readRest();
    // Reads the first row ahead, so that a connection the server dropped
    // shows at once, while the query can still run again.
    void readFirst();
    // Closes the database cursor, keeping what was read: the connection is
    // closing. With `lost`, the rows it had not read yet are gone with the
    // server: reading them throws that error instead of ending short.
    void detach(std::optional<DatabaseError> lost = std::nullopt);

private:
    void finish();

    std::shared_ptr<FirebirdStatement> statement_;  // null once the database cursor is closed
    isc_tr_handle* transaction_;
    std::function<void(FirebirdCursor*)> release_;
    std::function<void(const DatabaseError&)> failed_;
    std::optional<DatabaseError> lost_;
    QList<Column> columns_;
    QList<QVariantList> readAhead_;
};
