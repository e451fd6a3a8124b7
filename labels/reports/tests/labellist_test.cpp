// The selection list, its running count with the leftover of the last sheet,
// and its expansion into one print row per label.

#include "labels/reports/labelselection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds the rows that the tests below feed to LabelSelection and LabelList, which need neither
// screen nor database. Only code, description and number of labels are filled, as counting,
// ordering and expansion are checked on these alone. The number may be zero or negative, which the
// expansion has to cope with.
LabelRow product(int code, int labels, const QString& description = u"PRODUTO"_s) {
    LabelRow row;
    row.codigo = code;
    row.descricao = description;
    row.etiquetas = labels;
    return row;
}

TEST(LabelSelection, LeftoverFollowsTheRowsAddedAndRemovedOnSheetLayouts) {
    // The steps of a case run on one selection, so each expected text depends on the steps before
    // it.
    struct Step {
        int layout;
        int add;  // labels of a new row; 0 removes the current row
        const char* shown;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"ink jet", {{3, 10, "70"}, {3, 70, "00"}, {3, 0, "70"}}},
        {"A4 15x26", {{12, 1, "125"}}},
        {"A4 17x31", {{13, 95, "01"}}},
        {"A5", {{14, 30, "20"}}},
        // Rows added on a layout without a sheet are not counted; removing one
        // on layout 3 takes the count below zero.
        {"below zero", {{0, 5, "0"}, {3, 0, "85"}}},
    };
    // For the ink jet sheet of 80: 10 labels leave 70, 70 more fill it (00), and removing those 70
    // gives 70 again. On the A5 sheet of 25, 30 labels use 5 of a second sheet and leave 20.
    // Removing 5 that were never counted gives 80 + 5 = 85.
    for (const auto& c : cases) {
        LabelSelection selection;
        for (const Step& step : c.steps) {
            // A new row becomes the current one, so a removal takes out the row added last.
            if (step.add) selection.add(product(1, step.add), step.layout);
            else selection.removeCurrent(step.layout);
            EXPECT_EQ(selection.leftover(step.layout), QString::fromLatin1(step.shown)) << c.name;
        }
    }
}

TEST(LabelSelection, LeftoverText) {
    // No labels and exactly full sheets both read 00, never 80: nothing has been started on a
    // further sheet.
    EXPECT_EQ(leftoverText(0, 80), u"00"_s);
    // Filled to two digits: 80 - 75 = 5 prints as 05.
    EXPECT_EQ(leftoverText(75, 80), u"05"_s);
    EXPECT_EQ(leftoverText(1, 80), u"79"_s);
    EXPECT_EQ(leftoverText(160, 80), u"00"_s);
    // A negative count keeps its sign in the remainder, so the result exceeds a whole sheet: 80 +
    // 5.
    EXPECT_EQ(leftoverText(-5, 80), u"85"_s);
}

TEST(LabelSelection, IncludingAllReplacesTheListAndCountsOnAnyLayout) {
    LabelSelection selection;
    selection.add(product(9, 4), 3);
    // The 4 labels added before are dropped with their row, so the count is 3 x 2 = 6 and not 10.
    selection.replaceAll({product(1, 2), product(2, 2), product(3, 2)});
    EXPECT_EQ(selection.count(), 6);
    ASSERT_EQ(selection.list().size(), 3);
    // Rows go in one before the other, so the last one given stands first.
    EXPECT_EQ(selection.list().rows()[0].codigo, 3);
}

TEST(LabelSelection, RemovingFromAnEmptyListDoesNothing) {
    LabelSelection selection;
    selection.removeCurrent(3);
    EXPECT_EQ(selection.count(), 0);
    EXPECT_TRUE(selection.list().isEmpty());
}

TEST(LabelList, ProductsAddedOneAfterAnotherPrintInTheOrderOfAdding) {
    LabelSelection selection;
    selection.add(product(1, 2, u"A"_s), 0);
    selection.add(product(2, 1, u"B"_s), 0);
    selection.add(product(3, 3, u"C"_s), 0);
    // Rows asking for zero or fewer labels stay in the selection but give no print row.
    selection.add(product(4, 0, u"NONE"_s), 0);
    selection.add(product(5, -2, u"NEGATIVE"_s), 0);
    // The selection holds the products newest first; the expansion turns them round again and
    // repeats each one as many times as it has labels.
    const LabelList labels = expandLabels(selection.list());
    QStringList printed;
    for (const LabelRow& row : labels.rows()) printed << row.descricao;
    EXPECT_EQ(printed, (QStringList{u"A"_s, u"A"_s, u"B"_s, u"C"_s, u"C"_s, u"C"_s}));
    EXPECT_EQ(labels.currentRow(), 0);
}

TEST(LabelList, ARowAddedAfterMovingGoesBeforeTheSelectedRow) {
    LabelList list;
    list.insert(product(1, 1));
    list.insert(product(2, 1));  // 2, 1
    // Row 1 is product 1, so the next insert lands between 2 and 1 and becomes the current row.
    list.setCurrentRow(1);
    list.insert(product(3, 1));  // 2, 3, 1
    EXPECT_EQ(list.currentRow(), 1);
    std::vector<int> codes;
    for (const LabelRow& row : list.rows()) codes.push_back(row.codigo);
    EXPECT_EQ(codes, (std::vector<int>{2, 3, 1}));
    list.setCurrentRow(2);
    // The last of three rows is removed, so the current row moves back to index 1, the new last
    // one.
    list.removeCurrent();
    EXPECT_EQ(list.currentRow(), 1);
}

TEST(LabelList, PrintRowsKeepTheFirst20CharactersOfTheDescription) {
    LabelList selection;
    selection.insert(product(1, 1, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678"_s));
    // The letters A to T; the cut is made while expanding, and the description in the selection is
    // given whole.
    EXPECT_EQ(expandLabels(selection).rows()[0].descricao, u"ABCDEFGHIJKLMNOPQRST"_s);
}

}  // namespace
