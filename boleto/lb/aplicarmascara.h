#pragma once
// Edit-mask formatting of the printed CPF and CNPJ.

#include <QString>

// Mask "pattern;0;blank": each "0" of the pattern takes the next character of
// the value, a character after "\" (and any other sign) is inserted as it is.
// A leading "!" fills from the right: missing characters become blanks on the
// left and extra ones stay in front; otherwise missing characters become
// blanks at the end and extra ones stay at the end.
QString AplicarMascara(const QString& Mascara, const QString& Valor);
