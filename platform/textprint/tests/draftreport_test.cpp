/*
 * Builds small page models by hand, runs draftReport on them and reads the result back as preview
 * lines and settings. The helpers text and onePage make the input, and linesOf splits a preview
 * page into its lines. Positions are given in millimetres, chosen so that the expected rows and
 * columns can be worked out by hand.
 */
#include "platform/report/pagemodel.h"
#include "platform/textprint/draftreport.h"
#include "platform/textprint/textstyle.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A text of an A4 page at `left`, `top` (millimetres), `width` wide, 4 mm high.
PageItem text(double left, double top, double width, const QString& value,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false) {
    // The kind is left at its default, which draftReport has to take as text.
    PageItem item;
    item.rect = QRectF(left, top, width, 4);
    item.text = value;
    item.alignment = alignment;
    item.font.setBold(bold);
    return item;
}

PageModel onePage(std::vector<PageItem> items) {
    PageModel model;
    model.title = u"Pedido"_s;
    Page page;
    page.size = QSizeF(210, 297);
    page.items = std::move(items);
    // Every model made here also carries a frame, so the tests show that items other than texts
    // leave no trace in the output.
    PageItem frame;
    frame.kind = PageItem::Kind::Rectangle;
    frame.rect = QRectF(5, 5, 200, 50);
    page.items.push_back(frame);
    model.pages.push_back(std::move(page));
    return model;
}

// A page that does not exist gives an empty text instead of an access out of range.
QStringList linesOf(const TextReport& report, int page = 0) { return report.previewPages().value(page).split(u'\n'); }

}  // namespace

TEST(DraftReport, TextsGoToTheNearestCellsByTheirAlignment) {
    // 25,4 mm is ten columns at 10 cpi and six lines at 6 lpi.
    const TextReport report = draftReport(onePage({
        text(0, 0, 50.8, u"Cliente"_s),
        text(25.4, 25.4 - 2, 25.4, u"12,50"_s, Qt::AlignRight | Qt::AlignVCenter),
        text(50.8, 25.4 - 2, 25.4, u"ABC"_s, Qt::AlignHCenter | Qt::AlignVCenter, true),
    }));
    // 210 mm is 82.7 columns at 10 cpi and 297 mm is 70.2 lines; both are rounded down.
    EXPECT_EQ(report.settings().columns, 82);
    EXPECT_EQ(report.settings().pageLines, 70);
    EXPECT_EQ(report.settings().defaultStyle, TextStyle::Cpi10);
    const QStringList lines = linesOf(report);
    // The second row is read at index 6, so a short page must stop the test here.
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], u"Cliente"_s);
    // The number has columns 11 to 20 and ends at 20, hence 15 spaces before it. The centred ABC
    // has columns 21 to 30 and starts at 21 + (10 - 3) / 2 = 24, hence three spaces between them.
    EXPECT_EQ(lines[6], u"               12,50   ABC"_s);
    // Preview text carries no faces, so bold is checked on the run itself, the last one of the
    // last line.
    const std::vector<TextLine> written = report.pageLines(0);
    const TextRun& bold = written.back().runs.back();
    EXPECT_EQ(bold.text, u"ABC"_s);
    EXPECT_TRUE(bold.style & TextStyle::Bold);
}

TEST(DraftReport, PitchNarrowsUntilEveryTextFitsAndLongerTextsAreCut) {
    struct Case {
        QString value;
        int columns;  // of the page
        QString printed;
    };
    // 25,4 mm holds 10, 12 or 17 characters by the pitch.
    const Case cases[] = {
        {u"1234567890"_s, 82, u"1234567890"_s},
        {u"123456789012"_s, 99, u"123456789012"_s},
        {u"12345678901234567"_s, 140, u"12345678901234567"_s},
        {u"12345678901234567890"_s, 140, u"12345678901234567"_s},
    };
    // The page columns show which pitch was chosen: 82, 99 and 140 stand for 10, 12 and 17 cpi.
    // Twenty characters fit none of them, so the last case stays at 17 and loses three.
    for (const Case& c : cases) {
        const TextReport report = draftReport(onePage({text(0, 0, 25.4, c.value)}));
        EXPECT_EQ(report.settings().columns, c.columns) << c.value.toStdString();
        EXPECT_EQ(linesOf(report).value(0), c.printed) << c.value.toStdString();
    }
}

TEST(DraftReport, CloseTextsTakeEightLinesToTheInchAndPagesStayApart) {
    PageModel model = onePage({text(0, 0.5, 50, u"primeira"_s), text(0, 2, 50, u"segunda"_s)});
    // Only the first page needs the closer spacing, but the report has one spacing for all its
    // pages.
    model.pages.push_back(onePage({text(0, 0, 50, u"outra página"_s)}).pages.front());
    const TextReport report = draftReport(model);
    EXPECT_EQ(report.settings().linesPerInch, 8);
    EXPECT_EQ(report.pageCount(), 2);
    EXPECT_EQ(linesOf(report, 0).mid(0, 2), (QStringList{u"primeira"_s, u"segunda"_s}));
    EXPECT_EQ(linesOf(report, 1).value(0), u"outra página"_s);
}
