/*
 * Cuts a SELECT into the text before its ORDER BY, the items of that clause and what trails it.
 * The text is first reduced to words with their offsets and parenthesis depth; the split then
 * looks only at words of depth 0, so the ORDER BY of a subquery or a window is passed over. The
 * text between the clause and the tail is scanned a second time to part it at its commas.
 */
#include "platform/db/orderclause.h"

using namespace Qt::StringLiterals;

namespace {

// `start` and `end` are offsets into the scanned text, `end` just past the word. `depth` counts
// the parentheses open around it.
struct Word {
    QString upper;
    qsizetype start;
    qsizetype end;
    int depth;
};

// Index just past the quoted text or comment starting at `i`, or `i` when none starts there.
qsizetype skipQuotedOrComment(const QString& sql, qsizetype i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"') {
        qsizetype j = i + 1;
        while (j < sql.size()) {
            if (sql[j] == c) {
                if (j + 1 < sql.size() && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return j;
    }
    if (sql.mid(i, 2) == u"--") {
        const qsizetype end = sql.indexOf(u'\n', i);
        return end < 0 ? sql.size() : end;
    }
    if (sql.mid(i, 2) == u"/*") {
        const qsizetype end = sql.indexOf(u"*/", i + 2);
        return end < 0 ? sql.size() : end + 2;
    }
    return i;
}

// Keywords and names outside strings and comments, with their nesting depth.
QList<Word> wordsOf(const QString& sql) {
    QList<Word> words;
    int depth = 0;
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype skipped = skipQuotedOrComment(sql, i);
        // An unchanged index means that no quote or comment starts here. Otherwise the scan jumps
        // over it, so a parenthesis inside a string does not disturb the depth.
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = sql[i];
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        if (c.isLetter() || c == u'_') {
            qsizetype end = i + 1;
            while (end < sql.size() && (sql[end].isLetterOrNumber() || sql[end] == u'_' || sql[end] == u'$')) ++end;
            // A word is taken whole, so a table called ORDERS does not read as ORDER.
            words.append({sql.mid(i, end - i).toUpper(), i, end, depth});
            i = end;
            continue;
        }
        ++i;
    }
    return words;
}

// FOR and WITH count only together with the word after them, since WITH alone can also open a
// common table expression.
bool endsOrder(const QList<Word>& words, qsizetype at) {
    static const QStringList trailing = {u"ROWS"_s, u"OFFSET"_s, u"FETCH"_s, u"LIMIT"_s};
    const QString& word = words[at].upper;
    if (trailing.contains(word)) return true;
    const QString next = at + 1 < words.size() ? words[at + 1].upper : QString();
    return (word == u"FOR" && next == u"UPDATE") || (word == u"WITH" && next == u"LOCK");
}

// Splits the clause's text at top-level commas.
QList<OrderClause::Item> itemsOf(const QString& text) {
    QList<OrderClause::Item> items;
    QStringList parts;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype skipped = skipQuotedOrComment(text, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        if (text[i] == u'(') ++depth;
        if (text[i] == u')') --depth;
        // A comma inside parentheses belongs to a call: `coalesce(A, B), C` gives two parts, not
        // three.
        if (text[i] == u',' && depth == 0) {
            parts << text.mid(from, i - from);
            from = i + 1;
        }
        ++i;
    }
    // The last part has no comma after it. Empty text also leaves one part here, which is dropped
    // below for having no expression.
    parts << text.mid(from);
    for (QString part : parts) {
        part = part.trimmed();
        OrderClause::Item item;
        // The placement of nulls stands after the direction, so it must come off first: `NOME DESC
        // NULLS LAST` becomes `NOME DESC`, then `NOME` with `descending` set. The placement itself
        // is not kept in the item.
        static const QStringList nulls = {u" NULLS FIRST"_s, u" NULLS LAST"_s};
        for (const QString& placement : nulls)
            if (part.endsWith(placement, Qt::CaseInsensitive)) part.chop(placement.size());
        // The blank before each word keeps a column whose name merely ends in DESC or ASC from
        // being cut.
        static const QStringList descending = {u" DESC"_s, u" DESCENDING"_s};
        static const QStringList ascending = {u" ASC"_s, u" ASCENDING"_s};
        for (const QString& word : descending)
            if (part.endsWith(word, Qt::CaseInsensitive)) {
                part.chop(word.size());
                item.descending = true;
            }
        for (const QString& word : ascending)
            if (part.endsWith(word, Qt::CaseInsensitive)) part.chop(word.size());
        item.expression = part.trimmed();
        if (!item.expression.isEmpty()) items << item;
    }
    return items;
}

}  // namespace

// For `select A from T order by B desc rows 5` the head is `select A from T`, the one item is B
// descending and the tail is `rows 5`.
OrderClause splitOrderClause(const QString& sql) {
    const QList<Word> words = wordsOf(sql);
    qsizetype order = -1, tail = -1;
    for (qsizetype w = 0; w < words.size(); ++w) {
        if (words[w].depth != 0) continue;
        if (words[w].upper == u"ORDER" && w + 1 < words.size() && words[w + 1].upper == u"BY") {
            order = w;
            // A trailing word met before ORDER BY, such as a column called LIMIT, is not the tail,
            // so the search for one starts again.
            tail = -1;
        } else if (words[w].upper == u"UNION") {
            // What was found before a UNION belongs to an earlier select; only a clause after the
            // last one orders the whole result.
            order = tail = -1;
        } else if (tail < 0 && endsOrder(words, w)) {
            // The first trailing word is kept, so `ROWS 10 WITH LOCK` stays together in one tail.
            tail = w;
        }
    }
    QString trimmed = sql.trimmed();
    while (trimmed.endsWith(u';')) trimmed = trimmed.chopped(1).trimmed();
    const qsizetype tailStart = tail >= 0 ? words[tail].start : trimmed.size();
    OrderClause clause;
    clause.tail = trimmed.mid(tailStart).trimmed();
    if (order < 0 || (tail >= 0 && tail < order)) {
        clause.head = trimmed.left(tailStart).trimmed();
        return clause;
    }
    const qsizetype itemsStart = words[order + 1].end;
    clause.head = trimmed.left(words[order].start).trimmed();
    clause.items = itemsOf(trimmed.mid(itemsStart, tailStart - itemsStart));
    return clause;
}
