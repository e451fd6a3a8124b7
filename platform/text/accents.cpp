/*
 * Makes text plain by two separate routes. foldAccents lets the kept characters through first,
 * then sends the rest either to the fixed table or to Unicode decomposition, and both of these
 * answer with a blank when they find no plain character. RetiraAcentos has its own pair of
 * parallel strings and leaves unlisted characters alone.
 */
#include "platform/text/accents.h"

#include <iterator>
#include <string>

namespace {

bool keptAsIs(char16_t c) { return (c >= 0x20 && c <= 0x7E) || c == 0x08 || c == u'\n' || c == u'\r'; }

bool isPrintableAscii(QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; }

// Plain letters of Windows-1252 0xC0 to 0xFF (the same code points as Latin-1).
constexpr char16_t windows1252Plain[64 + 1] =
    u"AAAAAAACEEEEIIII"  // C0..CF
    u"DNOOOOOx0UUUUYbB"  // D0..DF
    u"aaaaaaaceeeeiiii"  // E0..EF
    u"onooooo/0uuuuyby";  // F0..FF

QChar byWindows1252Table(QChar c) {
    const char16_t code = c.unicode();
    return code >= 0xC0 && code <= 0xFF ? QChar(windows1252Plain[code - 0xC0]) : QChar(u' ');
}

// Canonical decomposition splits "ç" into "c" and a combining mark.
QChar byDecomposition(QChar c) {
    const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
    // A letter with no decomposition, such as "Ø", comes back as itself and so becomes a blank.
    return !decomposed.isEmpty() && isPrintableAscii(decomposed.front()) ? decomposed.front() : QChar(u' ');
}

constexpr char16_t counterAccented[] = u"àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ";
constexpr char16_t counterPlain[] = u"aaeouaoaeioucuAAEOUAOAEIOUCU";
static_assert(std::size(counterAccented) == std::size(counterPlain));

}  // namespace

QString RetiraAcentos(QStringView text) {
    QString result = text.toString();
    for (QChar& c : result) {
        // The position found here indexes the other string: "ç" is at 12, where counterPlain holds
        // "c".
        const auto* found = std::char_traits<char16_t>::find(counterAccented, std::size(counterAccented) - 1, c.unicode());
        if (found) c = QChar(counterPlain[found - counterAccented]);
    }
    return result;
}

QString foldAccents(QStringView text, AccentFolding folding) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (keptAsIs(c.unicode())) {
            result += c;
        } else if (folding == AccentFolding::Windows1252) {
            // Surrogate halves come here too and give a blank each, so the result is as long as
            // the input.
            result += byWindows1252Table(c);
        } else if (c.isSurrogate()) {
            // Skipping the low half turns a pair into one blank; a lone half also gives one.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
            result += u' ';
        } else {
            result += byDecomposition(c);
        }
    }
    return result;
}
