#pragma once
// Unpacking of a distributed document: Base64 text of a gzip (or zlib)
// stream.

#include <QByteArray>
#include <QString>

// Larger documents are refused: a small docZip must not inflate without end.
inline constexpr qsizetype TamanhoMaximoDocZip = 32 * 1024 * 1024;

// The document's bytes; throws EZEDuDFeException when the text is not
// Base64, the data is not a complete compressed stream, or it inflates
// beyond `limite` bytes.
QByteArray DescompactarDocZip(const QString& base64, qsizetype limite = TamanhoMaximoDocZip);
