#pragma once
// The type chosen in a save chooser decides the file's extension, so that
// whoever writes the file can read its format from the name it gets.

#include <QString>
#include <QStringList>

// The extensions a chooser's type names, without the dot: "Páginas HTML
// (*.html *.htm)" gives {"html", "htm"}; "Todos (*)" gives none.
QStringList typeSuffixes(const QString& type);

// The name a save chooser returns for the type chosen: kept when it already
// ends in one of the type's extensions, else with the type's first extension
// added ("vendas2" and "vendas2.pdf" under "(*.xlsx)" give "vendas2.xlsx" and
// "vendas2.pdf.xlsx"). Under a type without extensions a name without one
// gets `defaultSuffix`.
QString pathForType(const QString& path, const QString& type, const QString& defaultSuffix = {});
