#include "platform/text/digits.h"

#include <algorithm>

QString digitsOnly(QStringView text) {
    // Written in place and cut to length: no growth check for each digit.
    QString digits(text.size(), Qt::Uninitialized);
    const QChar* end =
        std::copy_if(text.begin(), text.end(), digits.data(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    digits.truncate(end - digits.constData());
    return digits;
}
