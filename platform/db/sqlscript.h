#pragma once
// SQL scripts as isql reads them: statements end with the terminator (";"
// until "SET TERM" changes it, as procedure and trigger bodies need),
// comments and quoted text never end a statement.

#include <QStringList>

class Connection;

class SqlScript {
public:
    // The statements of `script`, without terminators, comment-only pieces
    // or SET TERM lines. "COMMIT" stays a statement of its own.
    static QStringList statements(const QString& script);

    // Runs each statement as written (no parameter substitution: `:name`
    // belongs to procedure bodies). "COMMIT" commits the caller's transaction
    // and opens a new one; outside a transaction every statement commits on
    // its own. isql settings (SET SQL DIALECT, SET NAMES, SET AUTODDL) are
    // skipped. Stops at the first statement that fails.
    static void run(Connection& connection, const QString& script);
};
