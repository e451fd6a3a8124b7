#pragma once
// What text a Code 128 symbol can carry: ASCII, 0 to 127 (subset A the
// controls and capitals, B the printable characters, C digit pairs). Its
// FNC4 would lift one character by 128 into Latin-1 ("Ç", "É"), but the
// program's label jobs hand the printer the code's own bytes, for which no
// subset has a codeword, scanners decode FNC4 only when set up for it, and
// "€" is not in Latin-1 at all; a code with such a character is refused
// rather than printed as a symbol that scans to something else.

#include <QString>
#include <QStringList>

// The characters of `text` that Code 128 cannot carry, each once, in the
// order they first come; none when it carries the whole text.
QStringList charactersOutsideCode128(const QString& text);
