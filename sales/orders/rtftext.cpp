/*
 * Turns RTF into plain text in one pass over the bytes, without building a document tree. A stack
 * holds, for each open group, whether its text is hidden; control words either change that state
 * or add a character, and other formatting is dropped.
 */
#include "sales/orders/rtftext.h"

#include "platform/text/windows1252.h"

#include <QSet>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Destinations whose group holds no text of the document.
const QSet<QByteArray> hiddenDestinations = {"fonttbl",   "colortbl", "stylesheet", "info",      "pict",
                                             "header",    "footer",   "listtable",  "themedata", "latentstyles",
                                             "datastore", "xmlnstbl", "rsidtbl",    "generator"};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

QString rtfPlainText(const QByteArray& rtf) {
    QString text;
    // The bottom entry stands for the text outside any group and is never popped, so back() stays
    // valid even with a surplus closing brace.
    std::vector<bool> hidden{false};  // per open group
    int skipAfterUnicode = 0;
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            // A nested group inherits the state, so everything inside a hidden destination stays
            // hidden.
            hidden.push_back(hidden.back());
            continue;
        }
        if (c == '}') {
            if (hidden.size() > 1) hidden.pop_back();
            continue;
        }
        if (c == '\r' || c == '\n') continue;
        if (c != '\\') {
            if (skipAfterUnicode > 0) --skipAfterUnicode;
            else if (!hidden.back()) text += fromWindows1252(QByteArray(1, c));
            continue;
        }
        if (++i >= n) break;
        const char next = rtf[i];
        if (next == '\\' || next == '{' || next == '}') {
            if (!hidden.back()) text += QChar::fromLatin1(next);
            continue;
        }
        if (next == '*') {  // an ignorable destination
            hidden.back() = true;
            continue;
        }
        if (next == '\'') {  // a character of the code page in two hex digits
            const QByteArray hex = rtf.mid(i + 1, 2);
            i += 2;
            if (skipAfterUnicode > 0) --skipAfterUnicode;
            else if (!hidden.back()) text += fromWindows1252(QByteArray(1, char(hex.toInt(nullptr, 16))));
            continue;
        }
        if (!isLetter(next)) continue;  // other control symbols
        qsizetype end = i;
        while (end < n && isLetter(rtf[end])) ++end;
        const QByteArray word = rtf.mid(i, end - i);
        qsizetype numberEnd = end;
        if (numberEnd < n && rtf[numberEnd] == '-') ++numberEnd;
        while (numberEnd < n && rtf[numberEnd] >= '0' && rtf[numberEnd] <= '9') ++numberEnd;
        const int parameter = rtf.mid(end, numberEnd - end).toInt();
        // Leaves i on the last character consumed, as the loop adds one. A single space after the
        // word is its delimiter and not text: "\par Total" gives a line break and "Total".
        i = numberEnd < n && rtf[numberEnd] == ' ' ? numberEnd : numberEnd - 1;
        if (hiddenDestinations.contains(word)) hidden.back() = true;
        if (hidden.back()) continue;
        if (word == "par" || word == "line") text += u'\n';
        else if (word == "tab") text += u'\t';
        else if (word == "u") {
            text += QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter));
            skipAfterUnicode = 1;
        }
    }
    return text.trimmed();
}
