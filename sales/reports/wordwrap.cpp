/*
 * Wraps text by measuring pixels: wrapToWidth joins words greedily while the joined line still
 * fits and hands an overwide word to brokenWord.
 */
#include "sales/reports/wordwrap.h"

#include <QFontMetrics>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// A word wider than the box, broken where the box ends.
QStringList brokenWord(const QString& word, const QFontMetrics& metrics, int width) {
    QStringList pieces;
    QString piece;
    for (const QChar ch : word) {
        // The check for an empty piece gives every piece at least one character, so a box narrower
        // than one letter still yields one character per line.
        if (!piece.isEmpty() && metrics.horizontalAdvance(piece + ch) > width) {
            pieces << piece;
            piece.clear();
        }
        piece += ch;
    }
    if (!piece.isEmpty()) pieces << piece;
    return pieces;
}

}  // namespace

QStringList wrapToWidth(const QString& text, const QFont& font, int widthPixels) {
    const QFontMetrics metrics(font);
    QStringList lines;
    QStringList paragraphs = QString(text).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').split(u'\n');
    if (paragraphs.last().isEmpty()) paragraphs.removeLast();  // a final line break starts no line
    for (const QString& paragraph : paragraphs) {
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + u' ' + word;
            if (metrics.horizontalAdvance(joined) <= widthPixels) {
                line = joined;
                continue;
            }
            if (!line.isEmpty()) lines << line;
            QStringList pieces = brokenWord(word, metrics, widthPixels);
            // Empty parts are skipped, so there is a last piece to take. It stays open for the
            // next word: pieces "abcd" and "ef" store "abcd" and go on with "ef".
            line = pieces.takeLast();
            lines << pieces;
        }
        lines << line;
    }
    return lines;
}
