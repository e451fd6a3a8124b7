#include "labels/component/productbarcode.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Digits only, the last one the EAN check digit of the others (weights 3
// and 1 from the right).
bool validEan(const QString& code) {
    if (!std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return false;
    int sum = 0;
    for (qsizetype i = code.size() - 2, weight = 3; i >= 0; --i, weight = 4 - weight)
        sum += int(code[i].unicode() - u'0') * int(weight);
    return code.back().unicode() - u'0' == (10 - sum % 10) % 10;
}

}  // namespace

ProductSymbology productSymbology(const QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed.size() == 13 && validEan(trimmed)) return ProductSymbology::Ean13;
    if (trimmed.size() == 8 && validEan(trimmed)) return ProductSymbology::Ean8;
    return ProductSymbology::Code128;
}

LabelBarcode labelBarcode(const QString& storedCode, LabelLanguage language) {
    // Types by symbology (EAN-13, EAN-8, Code 128) in each language; the
    // Code 128 types choose their subsets themselves.
    struct Types {
        const char16_t *ean13, *ean8, *code128;
    };
    static constexpr Types types[] = {{u"F", u"G", u"E"}, {u"E30", u"E80", u"1"}, {u"E", u"8", u"C"}};
    const Types& t = types[int(language)];
    const QString code = storedCode.trimmed();
    switch (productSymbology(code)) {
    case ProductSymbology::Ean13:
        return {QString::fromUtf16(t.ean13), code};
    case ProductSymbology::Ean8:
        return {QString::fromUtf16(t.ean8), code};
    case ProductSymbology::Code128:
        break;
    }
    return {QString::fromUtf16(t.code128), code};
}
