/*
 * Copies the text character by character, leaving out dots, hyphens, slashes and backslashes.
 */
#include "nfe/screens/sonumeros.h"

QString SoNumeros(const QString& texto) {
    QString resultado;
    resultado.reserve(texto.size());
    for (const QChar c : texto)
        if (c != u'.' && c != u'-' && c != u'/' && c != u'\\') resultado.append(c);
    return resultado;
}
