#pragma once
// The caller's transaction when it has one, otherwise one of its own: the
// steps of a save run alone or as one transaction with the rest of the save.

#include "platform/db/connection.h"

#include <optional>

class JoinedTransaction {
public:
    explicit JoinedTransaction(Connection& db) {
        if (!db.inTransaction()) own_.emplace(db);
    }
    // Commits a transaction of its own; a joined one is the caller's to end.
    void commit() {
        if (own_) own_->commit();
    }

private:
    std::optional<TransactionGuard> own_;
};
