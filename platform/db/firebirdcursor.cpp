#include "platform/db/firebirdcursor.h"

#include "platform/db/firebirdstatement.h"

FirebirdCursor::FirebirdCursor(std::shared_ptr<FirebirdStatement> statement, isc_tr_handle* transaction,
                               std::function<void(FirebirdCursor*)> release)
    : statement_(std::move(statement)), transaction_(transaction), release_(std::move(release)),
      columns_(statement_->columns()) {}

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
    while (count > 0 && !readAhead_.isEmpty()) {
        rows.append(readAhead_.takeFirst());
        --count;
    }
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
    } catch (...) {
        // A cursor that failed once cannot go on.
        finish();
        throw;
    }
}

void FirebirdCursor::readRest() {
    QList<QVariantList> rest;
    while (statement_) fetch(1000, rest);
    readAhead_.append(std::move(rest));
}

void FirebirdCursor::detach() {
    finish();
    release_ = nullptr;
}
