// Code 128 widths, counted by hand: 11 modules for the start, each data
// character, each change of subset and the check character, 13 for the stop.

#include "labels/component/code128.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

Code128Run b(const QString& text) { return {false, text}; }
Code128Run c(const QString& text) { return {true, text}; }

}  // namespace

TEST(Code128, DigitPairsGoInSubsetCWhereTheyMakeTheSymbolShorter) {
    const struct {
        QString data;
        QList<Code128Run> runs;
        int modules;
    } cases[] = {
        // 13 digits: start C, six pairs, to B, the last digit, check, stop.
        {u"7891000000305"_s, {c(u"789100000030"_s), b(u"5"_s)}, 11 * 10 + 13},
        {u"123456789012"_s, {c(u"123456789012"_s)}, 11 * 8 + 13},
        {u"12345678901234567890"_s, {c(u"12345678901234567890"_s)}, 11 * 12 + 13},
        {u"AB1234"_s, {b(u"AB"_s), c(u"1234"_s)}, 11 * 7 + 13},
        // Two digits after letters gain nothing from a change: they stay in B.
        {u"AB12"_s, {b(u"AB12"_s)}, 11 * 6 + 13},
        {u"1234567ABC"_s, {c(u"123456"_s), b(u"7ABC"_s)}, 11 * 10 + 13},
        {u"A123456B"_s, {b(u"A"_s), c(u"123456"_s), b(u"B"_s)}, 11 * 9 + 13},
        {u"ABC-12"_s, {b(u"ABC-12"_s)}, 11 * 8 + 13},
        {u"1"_s, {b(u"1"_s)}, 11 * 3 + 13},
        {u"12"_s, {c(u"12"_s)}, 11 * 3 + 13},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.data.toStdString());
        EXPECT_EQ(code128Runs(t.data, true), t.runs);
        EXPECT_EQ(code128Modules(t.runs), t.modules);
    }
}

TEST(Code128, WithoutDigitPairsEveryCharacterIsOneOfSubsetB) {
    EXPECT_EQ(code128Runs(u"7891000000305"_s, false), QList{b(u"7891000000305"_s)});
    EXPECT_EQ(code128Modules(code128Runs(u"7891000000305"_s, false)), 11 * 15 + 13);
    EXPECT_EQ(code128Modules(code128Runs(u"ABCDEFGHIJKLMNOPQRST"_s, false)), 11 * 22 + 13);
    // DEL is a character of subset B; a control character is one of subset
    // A, shifted to from B. Nothing beyond ASCII reaches here: such a code is refused.
    EXPECT_EQ(code128Modules(code128Runs(u"A\x7f"_s, false)), 11 * 4 + 13);
    EXPECT_EQ(code128Modules(code128Runs(u"\t1"_s, false)), 11 * 5 + 13);
    EXPECT_TRUE(code128Runs(u""_s, true).isEmpty());
}

// Three columns starting at 52, 312 and 579 dots on a stock of 813: the
// three-across layouts at 203 dpi.
TEST(Code128, TheWidestModuleThatKeepsEachSymbolAndItsQuietZonesInItsColumn) {
    const QList<int> columns{52, 312, 579};
    const struct {
        int modules;
        std::optional<int> module;
    } cases[] = {
        // 2 dots: 101 x 2 + 2 x 20 = 242 within the narrowest pitch of 260,
        // and the last ends at 579 + 202 + 20 = 801.
        {101, 2},
        // 2 dots: 246 + 40 = 286 over 260; 1 dot: 123 + 20 = 143.
        {123, 1},
        {178, 1},
        // 1 dot, the last column: 579 + 224 + 10 = 813, the stock's edge.
        {224, 1},
        {225, std::nullopt},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.modules);
        EXPECT_EQ(widestFittingModule(t.modules, columns, 813, 2), t.module);
    }
    // Columns closer together: 52 + 128 + 10 = 190, just clear of 200 - 10.
    EXPECT_EQ(widestFittingModule(128, {52, 200, 579}, 813, 2), 1);
    EXPECT_EQ(widestFittingModule(129, {52, 200, 579}, 813, 2), std::nullopt);
    // The left quiet zone stays on the stock too.
    EXPECT_EQ(widestFittingModule(101, {15, 312, 579}, 813, 2), 1);
    EXPECT_EQ(widestFittingModule(60, {9}, 813, 2), std::nullopt);
}
