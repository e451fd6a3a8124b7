#include "platform/text/code128charset.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Code128Charset, OnlyCharactersBeyondAsciiAreOutsideEachOnceInOrder) {
    const struct {
        QString text;
        QStringList outside;
    } cases[] = {
        {u"7891000000305"_s, {}},
        {u"ABC-12 >~"_s, {}},
        {u"\t\x1f\x7f"_s, {}},  // controls (subset A) and DEL (subset B)
        {u"AÇO-12345"_s, {u"Ç"_s}},
        {u"CAFÉ-ÇÉÇ"_s, {u"É"_s, u"Ç"_s}},
        {u"abc€123"_s, {u"€"_s}},
        {u"\u00a0"_s, {u"\u00a0"_s}},  // a no-break space looks like a blank but is not ASCII
        {u"A😀"_s, {u"😀"_s}},
    };
    for (const auto& c : cases) EXPECT_EQ(charactersOutsideCode128(c.text), c.outside) << c.text.toStdString();
}
