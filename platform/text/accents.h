#pragma once
// Accented letters made plain for texts that must stay within printable
// ASCII, such as XML fields and bank records.

#include <QString>
#include <QStringView>

// Which characters count as accented letters, and what each becomes.
enum class AccentFolding {
    // Every character whose canonical decomposition begins with a printable
    // ASCII one ("Ç" -> "C", "ŝ" -> "s"), one character for each code point.
    Decomposition,
    // The letters of Windows-1252 0xC0 to 0xFF by the banks' table, look-alikes
    // too ("Æ" -> "A", "ß" -> "B", "Ø" -> "0", "×" -> "x"), one character for
    // each UTF-16 unit, as fixed-width records count them.
    Windows1252,
};

// Printable ASCII, backspace, CR and LF stay; accented letters become plain
// ones; every other character becomes a blank.
QString foldAccents(QStringView text, AccentFolding folding);

// The counters' receipt and export table: only the 28 accented letters
// "àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ" become plain; every other character,
// "è" and "Ñ" included, stays as it is.
QString RetiraAcentos(QStringView text);
