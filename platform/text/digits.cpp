#include "platform/text/digits.h"

QString digitsOnly(QStringView text) {
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits;
}
