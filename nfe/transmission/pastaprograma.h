#pragma once
// The folder of the program's executable, where the fiscal settings keep
// their default folders and files.

#include <QString>

// With a trailing "/".
QString PastaPrograma();
// `pasta` trimmed and ending in "/" (an empty text stays empty).
QString ComBarraFinal(const QString& pasta);
