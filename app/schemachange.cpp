/*
 * Describes schema changes as data and runs the ones a database still lacks. The small builder
 * functions pair a statement with the guard that tells whether it is still needed, and
 * applySchemaChanges tests the guards, runs the definitions that are left and then the data
 * statements.
 */
#include "app/schemachange.h"

#include "platform/db/schemacatalog.h"
#include "app/schemascripts.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

bool SchemaChange::isPending(Connection& db) const {
    switch (guard) {
    case Guard::None:
        return true;
    case Guard::TableMissing:
        return !tableExists(db, table);
    case Guard::ColumnMissing:
        return !columnExists(db, table, name);
    case Guard::IndexMissing:
        return !indexExists(db, name);
    case Guard::TriggerPresent:
        return triggerExists(db, name);
    }
    return true;
}

SchemaChange addColumn(const QString& table, const QString& column, const QString& type) {
    return {SchemaChange::Guard::ColumnMissing, table, column, u"alter table %1 add %2 %3"_s.arg(table, column, type)};
}

SchemaChange createTable(const QString& table, const QString& sql) {
    return {SchemaChange::Guard::TableMissing, table, {}, sql};
}

SchemaChange createIndex(const QString& index, const QString& sql) {
    return {SchemaChange::Guard::IndexMissing, {}, index, sql};
}

SchemaChange dropTrigger(const QString& trigger) {
    return {SchemaChange::Guard::TriggerPresent, {}, trigger, u"drop trigger "_s + trigger};
}

SchemaChange definition(const QString& sql) { return {SchemaChange::Guard::None, {}, {}, sql}; }

// The empty sql is the mark by which applySchemaChanges looks the statement up by `name`.
SchemaChange scriptedTrigger(const QString& trigger) { return {SchemaChange::Guard::None, {}, trigger, {}}; }

SchemaChange dataChange(const QString& sql) {
    return {SchemaChange::Guard::None, {}, {}, sql, SchemaChange::Phase::Data};
}

void applySchemaChanges(Connection& db, const std::vector<SchemaChange>& changes,
                        const std::function<void(Connection&)>& finish) {
    std::vector<const SchemaChange*> definitions, data;
    for (const SchemaChange& change : changes) {
        // Data changes skip the guard and run every time, so their statements must bear repeating.
        // The guards are tested before any definition runs: the same column added twice in one
        // list would be pending twice, and the second statement would fail. The lists hold
        // pointers into `changes` and keep its order.
        if (change.phase == SchemaChange::Phase::Data) data.push_back(&change);
        else if (change.isPending(db)) definitions.push_back(&change);
    }
    if (!definitions.empty()) {
        TransactionGuard transaction(db);
        for (const SchemaChange* change : definitions)
            db.executeDirect(change->sql.isEmpty() ? triggerDefinition(change->name) : change->sql);
        transaction.commit();
    }
    // `finish` gets its transaction even when there is no data change, and it sees the new
    // definitions because they are already committed.
    if (!data.empty() || finish) {
        TransactionGuard transaction(db);
        for (const SchemaChange* change : data) db.execute(change->sql);
        if (finish) finish(db);
        transaction.commit();
    }
}
