/*
 * Exercises the record builder through its public calls: padding and overflow under both rules,
 * the refusal message with and without a raise function, and the position and width checks. A
 * table drives the first test, and each of its rows runs once cutting and once refusing.
 */
#include "platform/text/fixedwidthrecord.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

using Overflow = FixedWidthRecord::Overflow;

// Not derived from std::logic_error, unlike the std::length_error the record throws itself, so
// catching it proves that the given raise function was called.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void raiseRefused(const QString& message) { throw Refused(message.toStdString()); }

TEST(FixedWidthRecordTest, PadsAndCutsOrRefusesByTheFormatsRule) {
    struct Case {
        QString value;
        int n;
        bool right;
        QChar fill;
        QString cut;  // Overflow::Cut
        QString refused;  // Overflow::Refuse; empty when refused
    };
    // No row has a width of zero, so a valid result is never empty and an empty `refused` can
    // stand for a refusal.
    const Case cases[] = {
        {u"ab"_s, 4, false, u' ', u"ab  "_s, u"ab  "_s},
        {u"ab"_s, 4, true, u' ', u"  ab"_s, u"  ab"_s},
        {u"7"_s, 3, true, u'0', u"007"_s, u"007"_s},
        {u"x"_s, 3, false, u'0', u"x00"_s, u"x00"_s},
        {u"abc"_s, 3, false, u' ', u"abc"_s, u"abc"_s},
        {u""_s, 2, true, u' ', u"  "_s, u"  "_s},
        // Too long: both alignments keep the first characters when cut.
        {u"abcdef"_s, 3, false, u' ', u"abc"_s, {}},
        {u"abcdef"_s, 3, true, u'0', u"abc"_s, {}},
        {u"ação"_s, 2, false, u' ', u"aç"_s, {}},
    };
    for (const Case& c : cases) {
        for (const Overflow overflow : {Overflow::Cut, Overflow::Refuse}) {
            // The record is exactly as wide as its one field, so finished() also proves that the
            // field was filled to its width.
            FixedWidthRecord r(c.n, overflow, {u"%1|%2|%3"_s, raiseRefused});
            // Wrapped in a lambda so that the same call serves both the throwing and the normal
            // branch.
            const auto add = [&] {
                c.right ? r.rightText(c.value, c.n, u"F"_s, c.fill) : r.text(c.value, c.n, u"F"_s, c.fill);
            };
            const QString expected = overflow == Overflow::Cut ? c.cut : c.refused;
            if (expected.isEmpty()) {
                EXPECT_THROW(add(), Refused) << c.value.toStdString();
            } else {
                add();
                EXPECT_EQ(r.finished(), expected) << c.value.toStdString();
            }
        }
    }
}

TEST(FixedWidthRecordTest, RefusalNamesValueFieldAndWidthInTheFormatsOwnOrder) {
    // The template names the field before the value; the numbers, not the order in the text,
    // decide what goes where.
    FixedWidthRecord r(10, Overflow::Refuse, {u"%2 não cabe no campo de %3 caracteres: %1"_s, raiseRefused});
    try {
        // Five characters for four places: append() succeeds, then text() throws in the middle of
        // the chain.
        r.append(u"x").text(u"12345", 4, u"Instrução"_s);
        FAIL() << "not refused";
    } catch (const Refused& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), u"Instrução não cabe no campo de 4 caracteres: 12345"_s);
    }
    EXPECT_EQ(r.size(), 1);  // the refused field added nothing

    // Without a raise of its own the record throws std::length_error with the default text.
    try {
        // With no raise function given, the built-in message and exception type apply.
        FixedWidthRecord(3, Overflow::Refuse).text(u"abcd", 3, u"Nome"_s);
        FAIL() << "not refused";
    } catch (const std::length_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()), u"O valor \"abcd\" não cabe no campo Nome (3 posições)."_s);
    }
}

TEST(FixedWidthRecordTest, PositionsAndTotalWidthAreChecked) {
    // put() fills 1-2, blanks() 3-4 and zeros() 5, so the next put() has to start at 6.
    EXPECT_EQ(FixedWidthRecord(6).put(1, 2, u"ab").blanks(2).zeros(1).put(6, 6, u"z").finished(), u"ab  0z"_s);
    EXPECT_THROW(FixedWidthRecord(6).put(2, 3, u"ab"), std::logic_error);  // leaves a gap
    EXPECT_THROW(FixedWidthRecord(6).put(1, 3, u"ab"), std::logic_error);  // wrong width
    EXPECT_THROW(FixedWidthRecord(2).put(1, 3, u"abc"), std::logic_error);  // past the end
    // One character short fails just as one too many does; blanks() itself accepts both, and only
    // finished() notices.
    EXPECT_THROW(FixedWidthRecord(3).blanks(2).finished(), std::logic_error);
    EXPECT_THROW(FixedWidthRecord(3).blanks(4).finished(), std::logic_error);
}

TEST(FixedWidthRecordTest, AsciiUpperLeavesAccentedLettersAlone) {
    // Only a to z change: "ç", "ã" and "ß" stay as they are.
    EXPECT_EQ(asciiUpper(u"ação ß z1"), u"AçãO ß Z1"_s);
}

}  // namespace
