/*
 * Decides whether a schema statement still has work to do, so that a script can be run again on a
 * database that already has part of it. Patterns recognise the statement and capture its names,
 * and the catalog is then asked whether the result is already there. An ALTER TABLE is divided
 * into its actions, each judged alone, and rebuilt with the pending ones. The answer is nothing
 * when all is done, otherwise the statement to run; one that no pattern recognises comes back
 * unchanged.
 */
#include "platform/db/schemastatement.h"

#include "platform/db/schemacatalog.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// A pattern anchored at the start, where <name> stands for an identifier,
// plain or quoted.
QRegularExpression pattern(QString text) {
    // Each <name> adds one capture group, quotes included, and so shifts the numbers of the groups
    // after it.
    text.replace(u"<name>"_s, uR"(("[^"]+"|[A-Za-z_][A-Za-z0-9_$]*))"_s);
    // The dot must match line breaks too, as the lists of columns and actions often span several
    // lines.
    return QRegularExpression(
        u'^' + text, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

const QRegularExpression CreateObject =
    pattern(uR"(CREATE\s+(TABLE|VIEW|GENERATOR|SEQUENCE|TRIGGER|PROCEDURE)\s+<name>)"_s);
// Groups: 1 UNIQUE, 2 the direction, 3 the index, 4 the table, 5 the rest, normally the column
// list in parentheses.
const QRegularExpression CreateIndex =
    pattern(uR"(CREATE\s+(UNIQUE\s+)?(?:(ASC|ASCENDING|DESC|DESCENDING)\s+)?INDEX\s+<name>\s+ON\s+<name>\s*(.*)$)"_s);
const QRegularExpression AlterTable = pattern(uR"(ALTER\s+TABLE\s+<name>\s+(.*)$)"_s);
const QRegularExpression AddConstraint = pattern(uR"(ADD\s+CONSTRAINT\s+<name>)"_s);
const QRegularExpression AddUnnamed = pattern(uR"(ADD\s+(PRIMARY|UNIQUE|FOREIGN|CHECK)\b)"_s);
const QRegularExpression AddColumn = pattern(uR"(ADD\s+<name>)"_s);
// The closing `$` leaves out changes of type or position, which do not end in a new name.
const QRegularExpression RenameColumn = pattern(uR"(ALTER\s+(?:COLUMN\s+)?<name>\s+TO\s+<name>\s*$)"_s);
const QRegularExpression DropConstraint = pattern(uR"(DROP\s+CONSTRAINT\s+<name>)"_s);
const QRegularExpression DropColumn = pattern(uR"(DROP\s+<name>\s*$)"_s);

// A name as the catalog questions take it: without quotes.
QString catalogName(const QString& identifier) {
    // `"NOME"` has six characters, so the four from index 1 are kept.
    return identifier.startsWith(u'"') ? identifier.mid(1, identifier.size() - 2) : identifier;
}

// The pieces of `text` between commas outside parentheses and quotes, with
// line comments dropped.
QStringList topLevelItems(const QString& text) {
    QStringList items;
    QString current;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Quoted text is copied whole, so commas and parentheses in it do not count. A doubled
        // quote reads as two quoted pieces side by side, which gives the same text.
        if (c == u'\'' || c == u'"') {
            qsizetype end = text.indexOf(c, i + 1);
            end = end < 0 ? text.size() - 1 : end;
            current += text.mid(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == u'-' && text.mid(i, 2) == u"--") {
            const qsizetype end = text.indexOf(u'\n', i);
            // The loop's own step then passes the line break, so one is added here to keep the
            // words on either side apart.
            i = end < 0 ? text.size() : end;
            current += u'\n';
            continue;
        }
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        if (c == u',' && depth == 0) {
            items << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty()) items << current.trimmed();
    return items;
}

bool objectExists(Connection& db, const QString& kind, const QString& name) {
    const QString upper = kind.toUpper();
    if (upper == u"TABLE" || upper == u"VIEW") return tableExists(db, name);
    if (upper == u"GENERATOR" || upper == u"SEQUENCE") return generatorExists(db, name);
    if (upper == u"TRIGGER") return triggerExists(db, name);
    // PROCEDURE is the one kind of the CREATE pattern left at this point.
    return procedureExists(db, name);
}

// An index is pending only when neither its name nor an equivalent index under another name is
// there.
bool indexPending(Connection& db, const QRegularExpressionMatch& index) {
    if (indexExists(db, catalogName(index.captured(3)))) return false;
    const QString columnList = index.captured(5).trimmed();
    if (!columnList.startsWith(u'(')) return true;  // an expression index is known by its name only
    QStringList columns;
    // The outer parentheses come off before the split: `(A, B)` becomes `A, B`, then A and B.
    for (const QString& column : topLevelItems(columnList.mid(1, columnList.size() - 2)))
        columns << catalogName(column);
    return !equivalentIndexExists(db, catalogName(index.captured(4)), columns, !index.captured(1).isEmpty(),
                                  index.captured(2).startsWith(u'D', Qt::CaseInsensitive));
}

bool actionPending(Connection& db, const QString& table, const QString& action) {
    // The order of the ADD tests matters: the column pattern would also match `ADD CONSTRAINT X`
    // or `ADD PRIMARY KEY` and look for a column called CONSTRAINT or PRIMARY.
    if (const auto m = AddConstraint.match(action); m.hasMatch())
        return !constraintExists(db, table, catalogName(m.captured(1)));
    // Without a name there is nothing to ask the catalog about, so the action counts as pending.
    if (AddUnnamed.match(action).hasMatch()) return true;
    if (const auto m = AddColumn.match(action); m.hasMatch())
        return !columnExists(db, table, catalogName(m.captured(1)));
    // Pending only while the old name is there and the new one is not; after the rename the old
    // name is gone and the action is skipped.
    if (const auto m = RenameColumn.match(action); m.hasMatch())
        return columnExists(db, table, catalogName(m.captured(1))) &&
               !columnExists(db, table, catalogName(m.captured(2)));
    if (const auto m = DropConstraint.match(action); m.hasMatch())
        return constraintExists(db, table, catalogName(m.captured(1)));
    if (const auto m = DropColumn.match(action); m.hasMatch())
        return columnExists(db, table, catalogName(m.captured(1)));
    return true;  // a type change and the like can run again
}

}  // namespace

// With column A already there, `alter table T add A int, add B int` comes back as `alter table T
// add B int`.
std::optional<QString> pendingSchemaStatement(Connection& db, const QString& statement) {
    if (const auto m = CreateObject.match(statement); m.hasMatch()) {
        if (objectExists(db, m.captured(1), catalogName(m.captured(2)))) return std::nullopt;
        return statement;
    }
    if (const auto m = CreateIndex.match(statement); m.hasMatch()) {
        if (!indexPending(db, m)) return std::nullopt;
        return statement;
    }
    if (const auto m = AlterTable.match(statement); m.hasMatch()) {
        const QString table = catalogName(m.captured(1));
        const QStringList actions = topLevelItems(m.captured(2));
        QStringList pending;
        for (const QString& action : actions)
            if (actionPending(db, table, action)) pending << action;
        if (pending.isEmpty()) return std::nullopt;
        // With every action pending the text is returned untouched, line comments included, since
        // the split drops them.
        if (pending.size() == actions.size()) return statement;
        // The table name goes back as captured, because a quoted name needs its quotes in the
        // statement.
        return u"alter table %1 %2"_s.arg(m.captured(1), pending.join(u",\n  "_s));
    }
    // Anything else, such as CREATE OR ALTER or a DROP of a whole object, is run each time.
    return statement;
}
