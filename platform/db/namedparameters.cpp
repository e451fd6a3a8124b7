/*
 * Copies SQL text piece by piece, putting `?` where a `:name` stands and collecting the names in
 * the order of the marks. Quoted text and comments are copied whole, so a colon inside them is not
 * taken for a parameter.
 */
#include "platform/db/namedparameters.h"

namespace {

bool startsName(QChar c) { return c.isLetter() || c == u'_'; }
bool continuesName(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Index just past the quoted text that starts at `from` (quote doubled inside).
qsizetype skipQuoted(const QString& sql, qsizetype from) {
    const QChar quote = sql[from];
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // A quote left open runs to the end of the text.
    return i;
}

}  // namespace

PositionalSql toPositional(const QString& sql) {
    PositionalSql out;
    out.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        qsizetype end = i + 1;
        if (c == u'\'' || c == u'"') {
            end = skipQuoted(sql, i);
        } else if (c == u'-' && sql.mid(i, 2) == u"--") {
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? sql.size() : end;
        } else if (c == u'/' && sql.mid(i, 2) == u"/*") {
            end = sql.indexOf(u"*/", i + 2);
            end = end < 0 ? sql.size() : end + 2;
        } else if (c == u':' && i + 1 < sql.size() && startsName(sql[i + 1])) {
            // In `a = :id` the colon is at 4 and `end` goes from 6 to 7, so the name is the two
            // characters from 5, stored as ID. A colon before a digit or a blank is copied as it
            // is.
            end = i + 2;
            while (end < sql.size() && continuesName(sql[end])) ++end;
            out.names.append(sql.mid(i + 1, end - i - 1).toUpper());
            out.sql.append(u'?');
            i = end;
            continue;
        }
        out.sql.append(sql.mid(i, end - i));
        i = end;
    }
    return out;
}
