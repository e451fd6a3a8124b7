/*
 * Checks how splitOrderClause cuts a select into the text before its outermost order by, the sort
 * items, and what follows them. The items are flattened into one string, so a table row can state
 * the expected result as plain text.
 */
#include "platform/db/orderclause.h"

#include <gtest/gtest.h>

namespace {

TEST(OrderClause, FindsTheTopLevelOrderAndWhatFollowsIt) {
    struct Case {
        const char* sql;
        const char* head;
        const char* items;  // expression, a minus before a descending one
        const char* tail;
    };
    // An order by inside a subquery, a quoted text, a comment or a quoted name does not count. One
    // followed by a union leaves the whole statement in the head. Row limits and locking go to the
    // tail, even without an order by, while "asc", "nulls last" and the final semicolon appear
    // nowhere in the result.
    const Case cases[] = {
        {"select * from t", "select * from t", "", ""},
        {"select * from t order by nome", "select * from t", "nome", ""},
        {"select * from t ORDER  BY a.nome desc, 2 asc nulls last;", "select * from t", "-a.nome,2", ""},
        {"select * from t where x in (select y from u order by y) order by cod descending",
         "select * from t where x in (select y from u order by y)", "-cod", ""},
        {"select first 1 * from caixa where t = :term order by cax_id desc rows 5",
         "select first 1 * from caixa where t = :term", "-cax_id", "rows 5"},
        {"select * from t where nome = 'order by x' -- order by y\norder by z for update with lock",
         "select * from t where nome = 'order by x' -- order by y", "z", "for update with lock"},
        {"select * from t rows 10", "select * from t", "", "rows 10"},
        {"select a from t order by a union select b from u", "select a from t order by a union select b from u", "",
         ""},
        {"select \"Order By\" from t order by coalesce(a, ',') , b", "select \"Order By\" from t", "coalesce(a, ','),b",
         ""},
    };
    for (const Case& c : cases) {
        const OrderClause clause = splitOrderClause(QString::fromUtf8(c.sql));
        QStringList items;
        // For "a.nome desc, 2 asc" this builds "-a.nome" and "2", joined below as "-a.nome,2".
        for (const OrderClause::Item& item : clause.items) items << (item.descending ? "-" : "") + item.expression;
        EXPECT_EQ(clause.head, c.head) << c.sql;
        EXPECT_EQ(items.join(','), c.items) << c.sql;
        EXPECT_EQ(clause.tail, c.tail) << c.sql;
    }
}

}  // namespace
