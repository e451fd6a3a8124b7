#pragma once
// Framing of a CNAB remittance file: one record per line, Windows-1252,
// CR LF after every line, the last one included.

#include "boleto/engine/boletoerror.h"

#include <QString>
#include <QStringList>

// The writers' items as file lines: an item holding several records (split
// at CR LF, CR or LF) gives one line each; an empty item stays an empty line.
QStringList remittanceLines(const QStringList& items);

// A remittance file's name that is already on disk.
class RemittanceFileTaken : public BoletoError {
public:
    explicit RemittanceFileTaken(const QString& path);
};

// Writes the file at `path` whole or not at all, and never over another
// file: a remittance not yet sent to the bank must not be lost. Throws
// RemittanceFileTaken when the name is taken, BoletoError when it cannot
// write.
// With a `pendingSuffix` the records wait whole under `path` + suffix, a name
// no upload to the bank takes, and `path` is held by an empty file, which no
// bank accepts, until putRemittanceInPlace: a program that stops between
// the two leaves nothing the bank could take twice.
void writeRemittanceFile(const QString& path, const QStringList& lines, const QString& pendingSuffix = {});

// Moves the records waiting under `path` + `pendingSuffix` onto `path`, over
// its empty hold, in one step. Done already (by another terminal finishing
// the same file): nothing to do. Throws BoletoError when it cannot.
void putRemittanceInPlace(const QString& path, const QString& pendingSuffix);
