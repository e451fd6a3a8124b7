#pragma once
// ZIP archives: write or update an archive from a list of files (each stored
// under its own file name, no folders), list and read entries back.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Creates the archive or adds to it; an entry of the same name is replaced.
// Throws std::runtime_error with the reason; the archive is left as it was.
void addFilesToZip(const QString& archive, const QStringList& files);

QStringList zipEntryNames(const QString& archive);
QByteArray readZipEntry(const QString& archive, const QString& name);
