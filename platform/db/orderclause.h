#pragma once
// The top-level ORDER BY of a SELECT's text (internal to platform/db): where
// it sits, so that a dataset can replace it, and what it names, so that a
// dataset knows its own order. Strings, quoted names, comments and anything
// inside parentheses are skipped.

#include <QList>
#include <QString>

struct OrderClause {
    // The text before the clause, and what follows it (ROWS, FOR UPDATE...).
    // Without a clause, `head` is the whole select up to such a trailing part.
    QString head;
    QString tail;
    // The clause's items as written, each with its direction.
    struct Item {
        QString expression;
        bool descending = false;
    };
    QList<Item> items;
};

OrderClause splitOrderClause(const QString& sql);
