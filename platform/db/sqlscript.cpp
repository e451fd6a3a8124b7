/*
 * Splits a script into statements in one pass over its characters, then sends them in order to a
 * connection. The splitter steps over quoted text and comments as whole pieces and acts on SET
 * TERM itself, while run() turns COMMIT into calls on the connection.
 */
#include "platform/db/sqlscript.h"

#include "platform/db/connection.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Matched after the old terminator was cut off: "SET TERM ^ ;" arrives as "SET TERM ^" and
// captures "^".
const QRegularExpression SetTerm(uR"(^SET\s+TERM\s+(\S+)$)"_s, QRegularExpression::CaseInsensitiveOption);
const QRegularExpression Commit(uR"(^COMMIT(\s+WORK)?$)"_s, QRegularExpression::CaseInsensitiveOption);
const QRegularExpression IsqlSetting(uR"(^SET\s+(SQL\s+DIALECT|NAMES|AUTODDL)\b)"_s,
                                     QRegularExpression::CaseInsensitiveOption);

}  // namespace

QStringList SqlScript::statements(const QString& script) {
    QStringList result;
    QString terminator = u";"_s;
    QString current;
    bool hasCode = false;
    auto finish = [&] {
        const QString statement = current.trimmed();
        current.clear();
        // Pieces holding only blanks or comments end here and give no statement.
        if (!hasCode) return;
        hasCode = false;
        const auto term = SetTerm.match(statement);
        if (term.hasMatch()) terminator = term.captured(1);
        else result << statement;
    };
    qsizetype i = 0;
    while (i < script.size()) {
        const QChar c = script[i];
        qsizetype end = i + 1;
        // A doubled quote belongs to the text: in 'a''b' the search resumes after the pair. Text
        // never closed runs to the end of the script.
        if (c == u'\'' || c == u'"') {
            end = script.indexOf(c, i + 1);
            while (end >= 0 && end + 1 < script.size() && script[end + 1] == c) end = script.indexOf(c, end + 2);
            end = end < 0 ? script.size() : end + 1;
            hasCode = true;
        } else if (c == u'-' && script.mid(i, 2) == u"--") {
            end = script.indexOf(u'\n', i);
            end = end < 0 ? script.size() : end;
        } else if (c == u'/' && script.mid(i, 2) == u"/*") {
            end = script.indexOf(u"*/", i + 2);
            end = end < 0 ? script.size() : end + 2;
        } else if (script.mid(i, terminator.size()).compare(terminator, Qt::CaseInsensitive) == 0) {
            finish();
            i += terminator.size();
            continue;
        } else if (!c.isSpace()) {
            hasCode = true;
        }
        if (hasCode) current += script.mid(i, end - i);  // comments before a statement are dropped
        i = end;
    }
    // The last statement may come without a terminator.
    finish();
    return result;
}

void SqlScript::run(Connection& connection, const QString& script) {
    for (const QString& statement : statements(script)) {
        if (IsqlSetting.match(statement).hasMatch()) continue;
        if (Commit.match(statement).hasMatch()) {
            if (connection.inTransaction()) {
                // A new transaction follows at once, so the caller still has one to end after
                // run().
                connection.commit();
                connection.beginTransaction();
            }
            continue;
        }
        connection.executeDirect(statement);
    }
}
