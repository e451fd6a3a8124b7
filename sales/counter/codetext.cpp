/*
 * Tests and cleans typed text character by character without changing its argument; the
 * description test builds on the one for digits and commas.
 */
#include "sales/counter/codetext.h"

using namespace Qt::StringLiterals;

bool ApenasNumeros(QStringView text) {
    for (QChar c : text)
        if (!(c >= u'0' && c <= u'9') && c != u',') return false;
    return true;
}

QString TiraPontos(QStringView text) {
    QString plain;
    plain.reserve(text.size());
    for (QChar c : text)
        if (c != u'.' && c != u'-' && c != u'/' && c != u'\\') plain += c;
    return plain;
}

bool looksLikeDescription(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    // "ARROZ" has n = 5, so "RO" is tested and passes on; "ABC" leaves an empty piece, which
    // counts as numeric and answers false.
    const qsizetype n = trimmed.size();
    // Characters 3 to n-1 of the field's text.
    if (ApenasNumeros(QStringView(text).mid(2, qMax<qsizetype>(0, n - 3)))) return false;
    const QChar first = text.at(0);
    return first != u'-' && !(first >= u'1' && first <= u'9');
}
