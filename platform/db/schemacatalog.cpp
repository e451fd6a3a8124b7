/*
 * Answers questions about a database's schema by querying the rdb$ system tables through the given
 * connection. The existence checks share one helper that counts matching rows, and names passed in
 * are put in upper case before they are compared. Index equivalence is judged by reading index
 * segments in order and gathering them by index. The snapshot renders the schema as sorted lines,
 * so that two of them can be compared.
 */
#include "platform/db/schemacatalog.h"

#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

// A count answers one row even when nothing matches, so the test is on its value and not on
// whether a row came back.
bool anyRow(Connection& db, const QString& sql, const Params& params) { return db.value(sql, params).toLongLong() > 0; }

}  // namespace

// Views are kept in rdb$relations too, so the answer is also true for a view of that name.
bool tableExists(Connection& db, const QString& table) {
    return anyRow(db, u"select count(*) from rdb$relations where rdb$relation_name = :tabela"_s,
                  {{u"tabela"_s, table.toUpper()}});
}

bool columnExists(Connection& db, const QString& table, const QString& column) {
    return anyRow(db,
                  u"select count(*) from rdb$relation_fields where rdb$system_flag = 0 "
                  "and rdb$field_name = :campo and rdb$relation_name = :tabela"_s,
                  {{u"campo"_s, column.toUpper()}, {u"tabela"_s, table.toUpper()}});
}

bool triggerExists(Connection& db, const QString& trigger) {
    // The stored name is put in upper case as well, so a trigger created with a quoted lower-case
    // name is found.
    return anyRow(db, u"select count(*) from rdb$triggers where upper(rdb$trigger_name) = :par"_s,
                  {{u"par"_s, trigger.toUpper()}});
}

bool indexExists(Connection& db, const QString& index) {
    return anyRow(db, u"select count(*) from rdb$indices where rdb$index_name = :indice"_s,
                  {{u"indice"_s, index.toUpper()}});
}

// The precision belongs to the column's domain in rdb$fields, which rdb$field_source names; hence
// the join.
std::optional<int> columnPrecision(Connection& db, const QString& table, const QString& column) {
    const ResultSet result = db.query(
        u"select f.rdb$field_precision as preci from rdb$relation_fields r "
        "join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
        "where r.rdb$relation_name = :tabela and r.rdb$field_name = :campo"_s,
        {{u"tabela"_s, table.toUpper()}, {u"campo"_s, column.toUpper()}});
    if (result.rows.isEmpty()) return std::nullopt;
    // A column that exists but has no precision gives null, which becomes 0. Only a missing column
    // gives nothing.
    return result.rows.front().front().toInt();
}

bool generatorExists(Connection& db, const QString& generator) {
    return anyRow(db, u"select count(*) from rdb$generators where rdb$generator_name = :gerador"_s,
                  {{u"gerador"_s, generator.toUpper()}});
}

bool procedureExists(Connection& db, const QString& procedure) {
    return anyRow(db, u"select count(*) from rdb$procedures where rdb$procedure_name = :proc"_s,
                  {{u"proc"_s, procedure.toUpper()}});
}

bool constraintExists(Connection& db, const QString& table, const QString& constraint) {
    return anyRow(db,
                  u"select count(*) from rdb$relation_constraints where rdb$relation_name = :tabela "
                  "and rdb$constraint_name = :restricao"_s,
                  {{u"tabela"_s, table.toUpper()}, {u"restricao"_s, constraint.toUpper()}});
}

// The query gives one row per index segment, sorted by index and position, and the loop gathers
// the segments of each index to compare them with the wanted list. Column order matters: an index
// on (A, B) does not serve for (B, A). Expression indexes are left out, and a null flag counts as
// 0, that is, as not unique or ascending.
bool equivalentIndexExists(Connection& db, const QString& table, const QStringList& columns, bool unique,
                           bool descending) {
    const ResultSet rows = db.query(
        u"select i.rdb$index_name, s.rdb$field_name from rdb$indices i "
        "join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
        "where i.rdb$relation_name = :tabela and i.rdb$expression_blr is null "
        "and coalesce(i.rdb$unique_flag, 0) = :unico and coalesce(i.rdb$index_type, 0) = :desc "
        "order by i.rdb$index_name, s.rdb$field_position"_s,
        {{u"tabela"_s, table.toUpper()}, {u"unico"_s, unique ? 1 : 0}, {u"desc"_s, descending ? 1 : 0}});
    QStringList wanted;
    for (const QString& column : columns) wanted << column.toUpper();
    QString index;
    QStringList segments;
    // Runs one step past the last row, because an index is judged only when the next one begins.
    // With the rows (I1, A), (I1, B), (I2, A) and A, B wanted, the match is found at the third
    // row; without I2 it is found at the extra step.
    for (qsizetype i = 0; i <= rows.rows.size(); ++i) {
        const bool last = i == rows.rows.size();
        // The system tables pad names with blanks, and a padded column name would not equal the
        // wanted one.
        const QString name = last ? QString() : rows.rows.at(i).at(0).toString().trimmed();
        if (last || name != index) {
            // `index` is empty before the first row, when there is nothing to judge yet.
            if (!index.isEmpty() && segments == wanted) return true;
            index = name;
            segments.clear();
        }
        if (!last) segments << rows.rows.at(i).at(1).toString().trimmed();
    }
    return false;
}

QStringList schemaSnapshot(Connection& db) {
    QStringList items;
    // Each query sorts its own lines and the queries run in a fixed order, so an unchanged schema
    // gives the same list. Length and precision may be null, and a null joined with `||` would
    // make the whole line null; hence the coalesce.
    for (const char* sql :
         {"select trim(r.rdb$relation_name) || '.' || trim(r.rdb$field_name) || ' ' || f.rdb$field_type || ' ' || "
          "coalesce(f.rdb$field_length, 0) || ' ' || coalesce(f.rdb$field_precision, 0) from rdb$relation_fields r "
          "join rdb$fields f on f.rdb$field_name = r.rdb$field_source where r.rdb$system_flag = 0 order by 1",
          "select trim(rdb$index_name) from rdb$indices where coalesce(rdb$system_flag, 0) = 0 order by 1",
          "select trim(rdb$trigger_name) || ' ' || rdb$trigger_inactive from rdb$triggers "
          "where coalesce(rdb$system_flag, 0) = 0 order by 1",
          "select trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = 0 order by 1"})
        for (const QVariantList& row : db.query(QString::fromLatin1(sql)).rows) items << row.front().toString();
    return items;
}
