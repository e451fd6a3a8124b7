/*
 * Works on a copy: "12.345/6-7" becomes "1234567"; commas and spaces stay.
 */
#include "sales/counter/tirapontuacao.h"

QString TiraPontuacao(const QString& text) {
    QString plain = text;
    plain.removeIf([](QChar c) { return c == u'.' || c == u'-' || c == u'/' || c == u'\\'; });
    return plain;
}
