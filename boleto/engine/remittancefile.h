#pragma once
// Framing of a CNAB remittance file: one record per line, Windows-1252,
// CR LF after every line, the last one included.

#include <QString>
#include <QStringList>

// The writers' items as file lines: an item holding several records (split
// at CR LF, CR or LF) gives one line each; an empty item stays an empty line.
QStringList remittanceLines(const QStringList& items);

// Replaces the file at `path` only once every byte is written, so a failure
// leaves any earlier file as it was. Throws BoletoError when it cannot.
void writeRemittanceFile(const QString& path, const QStringList& lines);
