/*
 * Maps a laid-out page model in millimetres onto the character grid of a TextReport. Pitch and
 * line spacing are chosen first, from the whole model, since the page size in columns and lines
 * and every text position depend on them. The report is then created with those settings and
 * filled page by page.
 */
#include "platform/textprint/draftreport.h"

#include "platform/report/pagemodel.h"
#include "platform/textprint/textstyle.h"

#include <cmath>

namespace {

constexpr double MillimetresPerInch = 25.4;

struct Pitch {
    int charactersPerInch;
    int style;
};
// Ordered from widest to narrowest, because pitchFor takes the first that fits and falls back to
// the last.
constexpr Pitch Pitches[] = {{10, TextStyle::Cpi10}, {12, TextStyle::Cpi12}, {17, TextStyle::Cpi17}};

// Blank texts are left out here, so they influence neither the pitch nor the spacing.
bool isText(const PageItem& item) { return item.kind == PageItem::Kind::Text && !item.text.trimmed().isEmpty(); }

// Characters of `width` millimetres at a pitch.
int cellsIn(double width, int charactersPerInch) {
    // Rounds to the nearest cell, so 25.4 mm gives exactly 10, 12 or 17 cells.
    return int(std::floor(width / MillimetresPerInch * charactersPerInch + 0.5));
}

// One line of a text: a wrapped text keeps its first line only.
QString firstLine(const QString& text) { return text.section(u'\n', 0, 0).trimmed(); }

// One pitch serves the whole report: a single text that is too long on any page narrows all pages.
Pitch pitchFor(const PageModel& model) {
    for (const Pitch& pitch : Pitches) {
        bool fits = true;
        for (const Page& page : model.pages)
            for (const PageItem& item : page.items)
                if (isText(item) && firstLine(item.text).size() > cellsIn(item.rect.width(), pitch.charactersPerInch))
                    fits = false;
        if (fits) return pitch;
    }
    return Pitches[std::size(Pitches) - 1];
}

int lineOf(const PageItem& item, int linesPerInch) {
    return int(std::floor(item.rect.center().y() / MillimetresPerInch * linesPerInch)) + 1;
}

// 6 lines to the inch unless two texts that stand side by side in width
// would fall on one line.
int linesPerInchFor(const PageModel& model) {
    for (const Page& page : model.pages) {
        for (const PageItem& item : page.items) {
            if (!isText(item)) continue;
            for (const PageItem& other : page.items) {
                if (&other == &item || !isText(other)) continue;
                const bool sameLine = lineOf(item, 6) == lineOf(other, 6);
                // Centres up to 1 mm apart count as one row and may share a line.
                const bool apart = std::abs(item.rect.center().y() - other.rect.center().y()) > 1.0;
                // Strict comparisons: boxes that only touch at an edge do not overlap.
                const bool overlapInWidth =
                    item.rect.left() < other.rect.right() && other.rect.left() < item.rect.right();
                if (sameLine && apart && overlapInWidth) return 8;
            }
        }
    }
    return 6;
}

}  // namespace

TextReport draftReport(const PageModel& model, TextReportSettings settings) {
    const Pitch pitch = pitchFor(model);
    const int linesPerInch = linesPerInchFor(model);
    // A model without pages gets A4 measures, so the settings stay meaningful. With pages, the
    // first one sets the size for the whole report.
    const QSizeF size = model.pages.empty() ? QSizeF(210, 297) : model.pages.front().size;
    // The grid fields and the default style always come from the model, replacing what the caller
    // passed; the title is replaced only when empty.
    settings.linesPerInch = linesPerInch;
    // Rounds down so that no partial line or column counts: A4 at 6 lines per inch and 10 cpi
    // gives 70 lines and 82 columns.
    settings.pageLines = int(std::floor(size.height() / MillimetresPerInch * linesPerInch));
    settings.columns = int(std::floor(size.width() / MillimetresPerInch * pitch.charactersPerInch));
    settings.defaultStyle = pitch.style;
    if (settings.title.isEmpty()) settings.title = model.title;

    TextReport report(settings);
    for (size_t p = 0; p < model.pages.size(); ++p) {
        if (p > 0) report.newPage();
        for (const PageItem& item : model.pages[p].items) {
            if (!isText(item)) continue;
            // At least one cell, so a very narrow box still prints one character.
            const int room = std::max(1, cellsIn(item.rect.width(), pitch.charactersPerInch));
            const QString text = firstLine(item.text).left(room);
            const int left = cellsIn(item.rect.left(), pitch.charactersPerInch) + 1;
            int column = left;
            // With left at 11, a room of 10 and five characters, right alignment starts at column
            // 16, and the text ends in column 20, the last of its room.
            if (item.alignment & Qt::AlignRight) column = left + room - int(text.size());
            else if (item.alignment & Qt::AlignHCenter) column = left + (room - int(text.size())) / 2;
            // Bold text names its pitch along with the face; plain text passes 0, and the pitch is
            // in the default style.
            const int style = item.font.bold() ? (pitch.style | TextStyle::Bold) : 0;
            // A text that begins left of the page is moved to the first column.
            report.print(lineOf(item, linesPerInch), std::max(1, column), text, style);
        }
    }
    return report;
}
