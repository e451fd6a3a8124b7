/*
 * Translates an edit mask into Qt's input mask and converts values between their shown and stored
 * forms. The constructor fills slots_ with one entry for each shown position, null for a typed
 * place and otherwise the literal itself, and reads the options after the first semicolon. stored
 * and format then walk slots_ beside the text, so slots_ must match the positions that inputMask_
 * shows.
 */
#include "platform/text/editmask.h"

using namespace Qt::StringLiterals;

namespace {

// Characters with a meaning of their own in Qt's input masks: a literal
// that is one of them must be escaped.
bool reservedByQt(QChar c) { return u"AaNnXx90Dd#HhBb<>!\\[]{};"_s.contains(c); }

}  // namespace

EditMask::EditMask(QStringView mask) {
    qsizetype i = 0;
    for (; i < mask.size(); ++i) {
        const QChar c = mask[i];
        // An unescaped semicolon ends the layout; an escaped one is consumed with its backslash
        // and never reaches this test.
        if (c == u';') break;
        auto place = [&](QChar qt) {
            slots_.append(QChar());
            inputMask_ += qt;
        };
        auto literal = [&](QChar l) {
            slots_.append(l);
            if (reservedByQt(l)) inputMask_ += u'\\';
            inputMask_ += l;
        };
        switch (c.unicode()) {
        case u'0':
            // The two notations cross over: here "0" is a required digit and "9" an optional one,
            // while Qt means the reverse.
            place(u'9');
            break;
        case u'9':
            place(u'0');
            break;
        case u'#':
            place(u'#');
            break;
        case u'L':
            place(u'A');
            break;
        case u'l':
            place(u'a');
            break;
        case u'A':
            place(u'N');
            break;
        case u'a':
            place(u'n');
            break;
        case u'C':
            place(u'X');
            break;
        case u'c':
            place(u'x');
            break;
        case u'!':
            break;
        case u'>':
            // Case switches take no position on screen, so they add no slot.
            inputMask_ += u'>';
            break;
        case u'<':
            if (i + 1 < mask.size() && mask[i + 1] == u'>') {
                // "<>" ends case conversion, which Qt writes as "!".
                inputMask_ += u'!';
                ++i;
            } else {
                inputMask_ += u'<';
            }
            break;
        case u'\\':
            if (i + 1 < mask.size()) literal(mask[++i]);
            break;
        default:
            literal(c);
            break;
        }
    }
    // What follows is the save flag and then the blank character: "00000-000;0;_" saves no
    // literals, shows "_" and gives Qt "99999-999;_".
    const QStringView rest = i < mask.size() ? mask.mid(i + 1) : QStringView();
    const qsizetype second = rest.indexOf(u';');
    const QStringView save = second < 0 ? rest : rest.left(second);
    if (save.trimmed() == u"0") savesLiterals_ = false;
    if (second >= 0 && second + 1 < rest.size()) blank_ = rest[second + 1];
    if (!slots_.isEmpty()) inputMask_ += u';' + QString(blank_);
}

QString EditMask::stored(QStringView shown) const {
    QString text;
    bool typed = false;
    for (qsizetype i = 0; i < slots_.size() && i < shown.size(); ++i) {
        const QChar literal = slots_[i];
        if (!literal.isNull()) {
            if (savesLiterals_) text += literal;
        } else if (shown[i] != blank_ && shown[i] != u' ') {
            // Places still holding the blank character or a space count as not typed.
            text += shown[i];
            typed = true;
        } else if (savesLiterals_) {
            // With literals saved, a space holds the empty place so that later characters keep
            // their positions; without them, gaps close up.
            text += u' ';
        }
    }
    // Literals alone are no value, so an untouched field is stored as empty.
    if (!typed) return {};
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

QString EditMask::format(QStringView stored) const {
    if (slots_.isEmpty() || stored.isEmpty()) return stored.toString();
    // A value of full length with every literal in its place was saved with literals and needs no
    // layout.
    if (stored.size() == slots_.size()) {
        bool laidOut = true;
        for (qsizetype i = 0; i < slots_.size() && laidOut; ++i)
            if (!slots_[i].isNull() && stored[i] != slots_[i]) laidOut = false;
        if (laidOut) return stored.toString();
    }
    QString text;
    qsizetype next = 0;
    for (const QChar literal : slots_) {
        // Stopping with the value leaves out the literals after it: "01234" in "00000-000" gets no
        // trailing hyphen.
        if (next >= stored.size()) break;
        if (!literal.isNull()) {
            text += literal;
            // A literal already in the value is used up here, so it is not written twice.
            if (stored[next] == literal) ++next;
        } else {
            text += stored[next++];
        }
    }
    // A value too long for the mask is returned whole instead of being cut.
    if (next < stored.size()) return stored.toString();
    return text;
}
