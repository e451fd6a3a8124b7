// The text of a formula label: how the formula lines are joined and cut, the
// blank lines that make up ten, and the "Fab:" line.

#include "labels/reports/formulalabel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDate today(2026, 12, 15);
const QString fab = u"Fab:15/12/2026                   Val: F H B        NR:"_s;

QStringList label(const std::vector<FormulaLine>& formula, int document = 7) {
    return formulaLabelLines(u"  MARIA DA SILVA "_s, formula, document, today);
}

}  // namespace

TEST(FormulaLabel, NoFormulaLineGivesTenLines) {
    const QStringList lines = label({});
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], u"MARIA DA SILVA - USO INTERNO"_s);
    for (int i = 1; i < 9; ++i) EXPECT_EQ(lines[i], u" "_s) << i;
    EXPECT_EQ(lines[9], fab + u"0007 "_s);
}

TEST(FormulaLabel, LinesAreJoinedAndCutAtSixty) {
    struct Case {
        const char* name;
        std::vector<FormulaLine> formula;
        QStringList formulaText;  // the lines after the name and the blank
    };
    const QString fiftyNine(59, u'A');
    const QString long130 = QString(130, u'B');
    const Case cases[] = {
        {"two lines: the comma follows the blank", {{u" X "_s, u"1"_s}, {u"Y"_s, u" 2 "_s}}, {u"X 1 , Y 2 "_s}},
        {"60 characters stay one line", {{QString(58, u'A'), u"Z"_s}}, {QString(58, u'A') + u" Z "_s}},
        {"an empty complement leaves two blanks", {{u"ALOE"_s, u""_s}}, {u"ALOE  "_s}},
        {"61 give 60 and the rest", {{fiftyNine, u"Z"_s}}, {fiftyNine + u' ', u"Z "_s}},
        {"one long line is cut once", {{long130, u"9"_s}}, {long130.left(60), long130.mid(60) + u" 9 "_s}},
    };
    for (const Case& c : cases) {
        const QStringList lines = label(c.formula);
        EXPECT_EQ(lines.mid(2, c.formulaText.size()), c.formulaText) << c.name;
        EXPECT_EQ(lines.size(), 10) << c.name;
    }
}

TEST(FormulaLabel, SixFormulaTextLinesFillTenExactlyAndMoreMakeItLonger) {
    // Every line of 50 + 20 characters passes 60 once joined: five of them make
    // one cut before each further line and two lines at the end, six in all.
    const FormulaLine full{QString(50, u'D'), QString(20, u'E')};
    QStringList lines = label(std::vector<FormulaLine>(5, full));
    ASSERT_EQ(lines.size(), 10);
    for (int i = 2; i < 8; ++i) EXPECT_NE(lines[i], u" "_s) << i;
    EXPECT_EQ(lines[2], QString(50, u'D') + u' ' + QString(9, u'E'));
    EXPECT_EQ(lines[8], u" "_s);
    lines = label(std::vector<FormulaLine>(6, full));
    EXPECT_EQ(lines.size(), 11);
}

TEST(FormulaLabel, DocumentNumberHasAtLeastFourDigits) {
    EXPECT_EQ(label({}, 7).last(), fab + u"0007 "_s);
    EXPECT_EQ(label({}, 12345).last(), fab + u"12345 "_s);
    EXPECT_EQ(label({}, 0).last(), fab + u"0000 "_s);
}
