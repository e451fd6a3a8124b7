/*
 * Finds, swaps and strips an XML declaration by plain text search, without parsing the document,
 * so malformed XML passes through without an error.
 */
#include "nfe/transmission/declaracaoxml.h"

using namespace Qt::StringLiterals;

QString DeclaracaoUTF8(const QString& xml) {
    const QString inicio = xml.left(50).toLower();
    const qsizetype encoding = inicio.indexOf(u"encoding"_s);
    // The second search starts at the word "encoding", so a "utf-8" standing before it does not
    // count.
    if (encoding < 0 || inicio.indexOf(u"utf-8"_s, encoding) < 0) return {};
    const qsizetype de = xml.indexOf(u"<?"_s);
    const qsizetype ate = de < 0 ? -1 : xml.indexOf(u"?>"_s, de);
    // The 2 takes in the closing "?>": with de at 0 and ate at 36, 38 characters are copied.
    return ate < 0 ? QString() : xml.mid(de, ate + 2 - de);
}

QString ComDeclaracao(const QString& xml, const QString& declaracao) {
    qsizetype inicio = 0;
    while (inicio < xml.size() && xml[inicio].isSpace()) ++inicio;
    if (QStringView(xml).mid(inicio).startsWith(u"<?xml"_s)) {
        const qsizetype ate = xml.indexOf(u"?>"_s, inicio);
        // Blanks before the old declaration are kept. One that is never closed falls through and
        // gets the new declaration in front.
        if (ate >= 0) return xml.left(inicio) + declaracao + xml.mid(ate + 2);
    }
    return declaracao + xml;
}

QString SemDeclaracao(const QString& xml) {
    const QString texto = xml.trimmed();
    if (!texto.startsWith(u"<?xml"_s)) return texto;
    const qsizetype fim = texto.indexOf(u"?>"_s);
    return fim < 0 ? texto : texto.mid(fim + 2).trimmed();
}
