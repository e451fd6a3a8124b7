#pragma once
// A Firebird cursor kept open between fetches (internal to platform/db). Its
// connection reads the rest of it before the transaction it runs in ends, and
// closes it when the connection closes: it never outlives its transaction.

#include "platform/db/cursor.h"

#include <ibase.h>

#include <functional>
#include <memory>

class FirebirdStatement;

class FirebirdCursor : public Cursor {
public:
    // `statement` has its cursor open in `transaction`; `release` is called
    // once, when the cursor goes, unless the connection detached it first.
    FirebirdCursor(std::shared_ptr<FirebirdStatement> statement, isc_tr_handle* transaction,
                   std::function<void(FirebirdCursor*)> release);
    ~FirebirdCursor() override;

    const QList<Column>& columns() const override { return columns_; }
    void fetch(int count, QList<QVariantList>& rows) override;
    bool atEnd() const override { return !statement_ && readAhead_.isEmpty(); }

    isc_tr_handle* transaction() const { return transaction_; }
    // Reads every remaining row into memory and closes the database cursor:
    // its transaction is about to end.
    void readRest();
    // Closes the database cursor, keeping what was read: the connection is
    // closing.
    void detach();

private:
    void finish();

    std::shared_ptr<FirebirdStatement> statement_;  // null once the database cursor is closed
    isc_tr_handle* transaction_;
    std::function<void(FirebirdCursor*)> release_;
    QList<Column> columns_;
    QList<QVariantList> readAhead_;
};
