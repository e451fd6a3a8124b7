// The update of an edited row, and for a register's rows the check that
// another terminal has not changed it since it was read.

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/rowchanges.h"
#include "platform/db/sqlnames.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;
using namespace sqlnames;

// Saves an edited row and, with the change check on, compares the row as stored now with the row
// as it was read before anything is written. writeChanges() runs the check, the update and a
// second read in one transaction, and requireRowAsRead() loops until the stored row matches or it
// throws. Both rely on tableColumns() and readStoredRow() giving values in the same order,
// position k of one belonging to index k of the other. Three versions of a row meet here: the one
// read (rows_), the one edited (buffer_) and the one stored.
void Dataset::setChangeCheck(bool on, const QStringList& keptElsewhere) {
    changeCheck_ = on;
    keptElsewhere_.clear();
    for (const QString& column : keptElsewhere) keptElsewhere_ << column.toUpper();
}

// Columns joined from other tables are left out, so a change in those rows is not taken for a
// change of this one.
QList<int> Dataset::tableColumns() const {
    QList<int> columns;
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].table.compare(updateTable_, Qt::CaseInsensitive) == 0) columns << i;
    return columns;
}

QVariantList Dataset::readStoredRow(const QList<int>& columns, bool written) {
    QStringList names;
    for (int i : columns) names << sqlName(baseName(columns_[i]));
    Params params;
    QString sql =
        u"select %1 from %2 where %3"_s.arg(names.join(u", "_s), updateTable_, keyConditions(params, written));
    // The lock keeps the row from changing between this comparison and the update that follows it
    // in the same transaction.
    if (!written && connection_->kind() == DatabaseKind::Firebird) sql += u" with lock"_s;
    const ResultSet stored = connection_->query(sql, params);
    if (stored.rows.isEmpty()) throw DatabaseError(RegistroNaoEncontrado);
    return stored.rows.front();
}

void Dataset::writeChanges(const QString& assignments, Params params) {
    std::optional<TransactionGuard> transaction;
    if (changeCheck_) {
        if (!connection_->inTransaction()) transaction.emplace(*connection_);
        requireRowAsRead(transaction);
    }
    const qint64 changed = connection_->execute(
        u"update %1 set %2 where %3"_s.arg(updateTable_, assignments, keyConditions(params)), params);
    // No row changed means the key no longer finds one, for example because the row was deleted
    // meanwhile.
    if (changed == 0) throw DatabaseError(RegistroNaoEncontrado);
    if (!changeCheck_) return;
    // What triggers stored with it, so the next save compares with the row as it is.
    const QList<int> columns = tableColumns();
    const QVariantList stored = readStoredRow(columns, true);
    for (int k = 0; k < columns.size(); ++k) buffer_[columns[k]] = stored.value(k);
    // Empty when the connection was already in a transaction; committing is then left to whoever
    // began it.
    if (transaction) transaction->commit();
}

void Dataset::requireRowAsRead(std::optional<TransactionGuard>& transaction, bool deleting) {
    const QList<int> columns = tableColumns();
    for (;;) {
        const QVariantList stored = readStoredRow(columns);
        // A reference, so the values taken below replace those in the fetched row itself and
        // become the basis of the next comparison.
        QVariantList& read = rows_[storeIndex(current_)];
        QList<ChangedValue> changes;
        for (int k = 0; k < columns.size(); ++k) {
            const int i = columns[k];
            // A column other work keeps counts only where this save would
            // write over its new value.
            const bool writtenOver = !deleting &&
                                     !valueconversion::sameValue(buffer_[i], read.value(i), columns_[i].type) &&
                                     !valueconversion::sameValue(buffer_[i], stored.value(k), columns_[i].type);
            // With a kept column read as 10 and stored as 7, an edit still holding 10 is skipped
            // here, while an edit to 9 is reported.
            if (!writtenOver && keptElsewhere_.contains(baseName(columns_[i]).toUpper())) continue;
            if (valueconversion::sameValue(stored.value(k), read.value(i), columns_[i].type)) continue;
            const Field& f = field(i);
            changes << ChangedValue{f.name(), f.displayLabel(), f.displayText(read.value(i)),
                                    f.displayText(stored.value(k))};
        }
        if (changes.isEmpty()) return;
        if (deleting)
            throw DatabaseError(
                u"O registro foi alterado em outro terminal depois que foi lido; nada foi excluído.\n"_s +
                    changedValuesText(changes),
                0, 0, DatabaseError::Reason::RowChanged);
        // The row is not held while the operator decides.
        const bool own = transaction.has_value();
        transaction.reset();
        const ChangedRowChoice choice = resolveChangedRow(changes);
        if (choice == ChangedRowChoice::Refuse)
            throw DatabaseError(u"O registro foi alterado em outro terminal depois que foi lido; nada foi gravado.\n"_s +
                                    changedValuesText(changes),
                                0, 0, DatabaseError::Reason::RowChanged);
        // What the other terminal stored is taken, and the operator's edit
        // keeps only the values the operator changed.
        for (int k = 0; k < columns.size(); ++k) {
            const int i = columns[k];
            // Must run before read[i] is replaced, as it tells an untouched value by comparing
            // with the old one. Read 10, stored 12: an edit still at 10 becomes 12, an edit to 15
            // stays 15.
            if (valueconversion::sameValue(buffer_[i], read.value(i), columns_[i].type)) buffer_[i] = stored.value(k);
            read[i] = stored.value(k);
        }
        if (choice == ChangedRowChoice::TakeStored) {
            cancel();
            throw DatabaseError(u"As suas alterações não foram gravadas: o registro mostra agora o que o outro "
                                "terminal gravou."_s,
                                0, 0, DatabaseError::Reason::RowChanged);
        }
        // The row was unlocked during the question, so the loop reads and compares it again; a
        // further change by another terminal asks again.
        if (own) transaction.emplace(*connection_);
    }
}
