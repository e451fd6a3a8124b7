/*
 * Builds folder texts that end in a separator, so a file name can be appended to them directly.
 */
#include "nfe/transmission/pastaprograma.h"

#include <QCoreApplication>

QString PastaPrograma() { return ComBarraFinal(QCoreApplication::applicationDirPath()); }

QString ComBarraFinal(const QString& pasta) {
    QString texto = pasta.trimmed();
    if (!texto.isEmpty() && !texto.endsWith(u'/') && !texto.endsWith(u'\\')) texto += u'/';
    return texto;
}
