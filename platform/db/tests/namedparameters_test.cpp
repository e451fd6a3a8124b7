/*
 * Checks toPositional against a table of SQL texts: named parameters outside quotes and comments
 * become question marks, and their names come back in upper case, in order of appearance.
 */
#include "platform/db/namedparameters.h"

#include <gtest/gtest.h>

TEST(NamedParameters, BecomePositionalOutsideLiteralsAndComments) {
    struct Case {
        const char* sql;
        const char* positional;
        QStringList names;
    };
    // A repeated name is listed again, so ":a, :b, :A" gives three marks and the names A, B, A,
    // one per mark. A digit right after the colon starts no parameter, so ":1" stays, while
    // ":data1" is replaced whole.
    const Case cases[] = {
        {"select * from cliente where cli_codigo = :cli", "select * from cliente where cli_codigo = ?", {"CLI"}},
        {"select :a, :b, :A from t", "select ?, ?, ? from t", {"A", "B", "A"}},
        {"update t set x = ':nao' where y = :sim", "update t set x = ':nao' where y = ?", {"SIM"}},
        {"select 'it''s :x' from t where a=:a", "select 'it''s :x' from t where a=?", {"A"}},
        {"select \"col:x\" from t", "select \"col:x\" from t", {}},
        {"select 1 -- :comentario\nfrom t where a = :a", "select 1 -- :comentario\nfrom t where a = ?", {"A"}},
        {"select /* :x */ 1 from t where d = :data1", "select /* :x */ 1 from t where d = ?", {"DATA1"}},
        {"select cast('10:30' as time) from t where h = :hora_1",
         "select cast('10:30' as time) from t where h = ?",
         {"HORA_1"}},
        {"select a from t where b = :1", "select a from t where b = :1", {}},
    };
    for (const Case& c : cases) {
        const PositionalSql result = toPositional(QString::fromUtf8(c.sql));
        EXPECT_EQ(result.sql, QString::fromUtf8(c.positional)) << c.sql;
        EXPECT_EQ(result.names, c.names) << c.sql;
    }
}
