/*
 * Hands out the rows of one open SELECT in batches, first those already held in memory, then those
 * still in the database cursor. Reading ahead, draining before a transaction ends and detaching on
 * close all fill or keep that memory, so callers go on fetching the same way. Once the statement
 * reference is dropped, nothing more is read from the database.
 */
#include "platform/db/firebirdcursor.h"

#include "platform/db/firebirdstatement.h"

#include <utility>

FirebirdCursor::FirebirdCursor(std::shared_ptr<FirebirdStatement> statement, isc_tr_handle* transaction,
                               std::function<void(FirebirdCursor*)> release,
                               std::function<void(const DatabaseError&)> failed)
    : statement_(std::move(statement)), transaction_(transaction), release_(std::move(release)),
      failed_(std::move(failed)), columns_(statement_->columns()) {}

FirebirdCursor::~FirebirdCursor() {
    finish();
    if (release_) release_(this);
}

void FirebirdCursor::finish() {
    if (!statement_) return;
    statement_->closeCursor();
    statement_.reset();
}

void FirebirdCursor::fetch(int count, QList<QVariantList>& rows) {
    // When readFirst() passes readAhead_ itself as the target, the list is empty and this loop is
    // skipped.
    while (count > 0 && !readAhead_.isEmpty()) {
        rows.append(readAhead_.takeFirst());
        --count;
    }
    // Told once; after that the cursor is at its end.
    if (count > 0 && lost_) throw *std::exchange(lost_, std::nullopt);
    if (!statement_) return;
    try {
        QVariantList row;
        for (; count > 0; --count) {
            if (!statement_->fetch(row)) {
                finish();
                return;
            }
            rows.append(std::move(row));
        }
    } catch (const DatabaseError& error) {
        // A cursor that failed once cannot go on.
        finish();
        // A copy: the connection may detach this cursor on the way.
        if (const auto failed = failed_) failed(error);
        throw;
    } catch (...) {
        finish();
        throw;
    }
}

void FirebirdCursor::readFirst() {
    // Its failure is the opening's, which the connection handles itself.
    const auto failed = std::exchange(failed_, nullptr);
    try {
        if (readAhead_.isEmpty()) fetch(1, readAhead_);
    } catch (...) {
        failed_ = failed;
        throw;
    }
    failed_ = failed;
}

void FirebirdCursor::readRest() {
    // A separate list, since fetch() first drains readAhead_ into its target: rows read ahead stay
    // in front of the rest.
    QList<QVariantList> rest;
    while (statement_) fetch(1000, rest);
    readAhead_.append(std::move(rest));
}

void FirebirdCursor::detach(std::optional<DatabaseError> lost) {
    // Must come before finish(), which clears statement_: a cursor already read to its end has
    // lost nothing and keeps no error.
    if (lost && statement_) lost_ = std::move(lost);
    finish();
    release_ = nullptr;
    failed_ = nullptr;
}
