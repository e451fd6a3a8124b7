#include "platform/text/code128charset.h"

QString charactersOutsideCode128(const QString& text) {
    QString outside;
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (c > 127 && !outside.contains(character)) outside += character;
    }
    return outside;
}
