/*
 * Lists the distinct characters above 127, walking code points so that a surrogate pair counts as
 * one.
 */
#include "platform/text/code128charset.h"

QStringList charactersOutsideCode128(const QString& text) {
    QStringList outside;
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (c > 127 && !outside.contains(character)) outside << character;
    }
    return outside;
}
