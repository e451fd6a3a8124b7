#include "platform/textprint/textpages.h"

#include "platform/report/textmeasure.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

#include <QHash>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr QSizeF A4{210, 297};  // mm
// About the edge laser and inkjet printers cannot print on.
constexpr double SheetMargin = 5;
constexpr double MmPerInch = 25.4;
constexpr double PointsPerInch = 72;

double charactersPerInch(int style) {
    switch (style & TextStyle::PitchMask) {
    case TextStyle::Cpi5:
        return 5;
    case TextStyle::Cpi12:
        return 12;
    case TextStyle::Cpi17:
        return 17;
    case TextStyle::Cpi20:
        return 20;
    default:
        return 10;
    }
}

QFont monospaced() {
    QFont font(u"Liberation Mono"_s);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// The face of each style: as tall as the line allows (at most the 12 points
// of a 10-pitch printer face), stretched so that every character advances
// exactly one cell of its pitch.
class Faces {
public:
    Faces(int linesPerInch, double scale)
        : height_(std::min(12.0, PointsPerInch / linesPerInch) * scale), scale_(scale) {
        QFont probe = monospaced();
        probe.setPointSizeF(100);
        advancePerPoint_ = textWidth(u"0"_s, probe) / MmPerInch * PointsPerInch / 100;
    }

    QFont face(int style) {
        const auto it = faces_.constFind(style);
        if (it != faces_.constEnd()) return *it;
        const double advance = PointsPerInch / charactersPerInch(style) * scale_;
        const int stretch = std::clamp(int(std::lround(100 * advance / (advancePerPoint_ * height_))), 1, 4000);
        QFont font = monospaced();
        font.setPointSizeF(advance / (advancePerPoint_ * stretch / 100.0));
        font.setStretch(stretch);
        font.setBold(style & TextStyle::Bold);
        font.setItalic(style & TextStyle::Italic);
        font.setUnderline(style & TextStyle::Underline);
        faces_.insert(style, font);
        return font;
    }

private:
    double height_;  // points
    double scale_;
    double advancePerPoint_;  // of the unstretched face
    QHash<int, QFont> faces_;
};

// Where a report's lines and columns fall on the sheet.
struct SheetGeometry {
    QSizeF sheet;
    double scale = 1;  // below 1 when the text page is larger than the sheet
    double column = 0;  // mm, one cell of the default pitch, scaled
    double line = 0;  // mm, scaled
    int linesPerSheet = 1;

    explicit SheetGeometry(const TextReport& report) {
        const TextReportSettings& settings = report.settings();
        sheet = settings.orientation == TextOrientation::Landscape ? A4.transposed() : A4;
        const QSizeF room = sheet - QSizeF(2 * SheetMargin, 2 * SheetMargin);
        const double lineHeight = MmPerInch / settings.linesPerInch;
        const double cell = MmPerInch / charactersPerInch(report.baseStyle());
        const bool continuous = settings.pageLines == 1;
        scale = std::min(1.0, room.width() / (settings.columns * cell));
        if (!continuous) scale = std::min(scale, room.height() / (settings.pageLines * lineHeight));
        column = cell * scale;
        line = lineHeight * scale;
        linesPerSheet = continuous ? std::max(1, int(room.height() / line)) : settings.pageLines;
    }
};

}  // namespace

PageModel drawTextReport(const TextReport& report) {
    const SheetGeometry geometry(report);
    Faces faces(report.settings().linesPerInch, geometry.scale);
    PageModel model;
    model.title = report.settings().title;
    for (int index = 0; index < report.pageCount(); ++index) {
        const size_t first = model.pages.size();
        model.pages.push_back(Page{geometry.sheet, {}, {}});
        for (const TextLine& line : report.pageLines(index)) {
            const size_t sheetIndex = first + size_t((line.number - 1) / geometry.linesPerSheet);
            while (model.pages.size() <= sheetIndex) model.pages.push_back(Page{geometry.sheet, {}, {}});
            const double top = SheetMargin + (line.number - 1) % geometry.linesPerSheet * geometry.line;
            int column = 0;  // from 0
            for (const TextRun& run : line.runs) {
                // Blanks are only room: an item holds a printed text from the
                // first character that shows to the last.
                const QString text = run.text.trimmed();
                if (run.printed && !text.isEmpty()) {
                    const double cell = MmPerInch / charactersPerInch(run.style) * geometry.scale;
                    const double left = SheetMargin + column * geometry.column + run.text.indexOf(text) * cell;
                    PageItem item;
                    item.rect = QRectF(left, top, text.size() * cell, geometry.line);
                    item.text = text;
                    item.font = faces.face(run.style);
                    model.pages[sheetIndex].items.push_back(std::move(item));
                }
                column += int(run.text.size());
            }
        }
    }
    return model;
}
