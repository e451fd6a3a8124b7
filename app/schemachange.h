#pragma once
// One change of the schema that is safe to run again: a definition skipped
// when what it makes is there already, or a data statement.

#include <QString>
#include <functional>
#include <vector>

class Connection;

struct SchemaChange {
    enum class Guard { None, TableMissing, ColumnMissing, IndexMissing, TriggerPresent };
    enum class Phase {
        Definition,  // DDL
        Data,  // DML, run after the definitions are committed: Firebird
        // cannot use a column in the transaction that adds it
    };

    Guard guard = Guard::None;
    QString table;  // TableMissing, ColumnMissing
    QString name;  // column, index or trigger
    QString sql;
    Phase phase = Phase::Definition;

    // Whether the change still has to run on `db`.
    bool isPending(Connection& db) const;
};

SchemaChange addColumn(const QString& table, const QString& column, const QString& type);
SchemaChange createTable(const QString& table, const QString& sql);
SchemaChange createIndex(const QString& index, const QString& sql);
SchemaChange dropTrigger(const QString& trigger);
// A statement that can always run again (a type change, "create or alter").
SchemaChange definition(const QString& sql);
// The "create or alter" of a trigger as the schema scripts write it, read
// from them when the change runs (the scripts of every subsystem are there
// in the program, not in each test of one).
SchemaChange scriptedTrigger(const QString& trigger);
SchemaChange dataChange(const QString& sql);

// Runs the pending changes: definitions in one transaction, committed; then
// the data changes and `finish` (when given) in a second one. A failure rolls
// back the transaction it happened in and is thrown; what was committed
// before is skipped by the guards when the changes run again.
void applySchemaChanges(Connection& db, const std::vector<SchemaChange>& changes,
                        const std::function<void(Connection&)>& finish = {});
