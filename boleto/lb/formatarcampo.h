#pragma once
// The field filler every bank rule runs its pieces through.

#include <QChar>
#include <QString>
#include <QStringView>

// Upper-cases and trims Texto, folds accented capitals to plain letters,
// blanks any other character outside the accepted set, and fits the result
// to Largura: left-aligned keeps the first characters, right-aligned the last.
// A fill character other than a digit or an ASCII letter becomes a blank.
QString FormatarCampo(QStringView Texto, int Largura, bool AlinharEsquerda, QChar Preenchimento);

// The same, written over the Largura characters at `destino`, so a record is
// filled in place without a string per field.
void FormatarCampoEm(QChar* destino, QStringView Texto, int Largura, bool AlinharEsquerda, QChar Preenchimento);
