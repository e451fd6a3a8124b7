/*
 * Answers what the connected database already holds by querying Firebird's system tables. The
 * existence checks count matching rows through one helper. Names are put in upper case, as
 * Firebird stores names written without quotes, so callers may pass either case; a name created in
 * quotes with small letters is not found by the table, column and index checks.
 */
#include "app/schemacatalog.h"

#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

bool anyRow(Connection& db, const QString& sql, const Params& params) { return db.value(sql, params).toLongLong() > 0; }

}  // namespace

bool tableExists(Connection& db, const QString& table) {
    return anyRow(db, u"select count(*) from rdb$relations where rdb$relation_name = :tabela"_s,
                  {{u"tabela"_s, table.toUpper()}});
}

// The system flag limits the answer to user columns: a column of a system table gives false.
bool columnExists(Connection& db, const QString& table, const QString& column) {
    return anyRow(db,
                  u"select count(*) from rdb$relation_fields where rdb$system_flag = 0 "
                  "and rdb$field_name = :campo and rdb$relation_name = :tabela"_s,
                  {{u"campo"_s, column.toUpper()}, {u"tabela"_s, table.toUpper()}});
}

bool triggerExists(Connection& db, const QString& trigger) {
    return anyRow(db, u"select count(*) from rdb$triggers where upper(rdb$trigger_name) = :par"_s,
                  {{u"par"_s, trigger.toUpper()}});
}

bool indexExists(Connection& db, const QString& index) {
    return anyRow(db, u"select count(*) from rdb$indices where rdb$index_name = :indice"_s,
                  {{u"indice"_s, index.toUpper()}});
}

std::optional<int> columnPrecision(Connection& db, const QString& table, const QString& column) {
    const ResultSet result = db.query(
        u"select f.rdb$field_precision as preci from rdb$relation_fields r "
        "join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
        "where r.rdb$relation_name = :tabela and r.rdb$field_name = :campo"_s,
        {{u"tabela"_s, table.toUpper()}, {u"campo"_s, column.toUpper()}});
    // No value means the column was not found, while a precision stored as null reads as 0.
    if (result.rows.isEmpty()) return std::nullopt;
    return result.rows.front().front().toInt();
}
