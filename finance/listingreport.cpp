/*
 * Collects lines of text cells in memory and lays them out as pages only when pages() is called.
 * Each added line stores the index of the column set current at that moment, so a later
 * useColumns() moves only the lines that follow it. pages() builds one page header and one detail
 * band, and two callbacks walk the stored lines: the first picks the line for a record, the second
 * reshapes the band to fit it. placeCells() positions both the column titles and the detail cells,
 * which keeps them aligned.
 */
#include "finance/listingreport.h"

#include "platform/clock/shopclock.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

constexpr double LineHeight = 5;

QFont listingFont(bool bold = false) {
    QFont font(u"DejaVu Sans"_s, 8);
    font.setBold(bold);
    return font;
}

ReportElement listingText(const QString& name, QRectF rect, const QString& value, bool bold = false,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    ReportElement element = ReportElement::label(name, rect, value);
    element.font = listingFont(bold);
    element.alignment = alignment;
    return element;
}

// Starts at 1 because a heading needs one cell even when the column sets are empty; sets of 5 and
// 8 columns give 8.
int widestSet(const std::vector<QList<ListingColumn>>& sets) {
    qsizetype widest = 1;
    for (const QList<ListingColumn>& set : sets) widest = std::max(widest, set.size());
    return int(widest);
}

// The cells of one line placed under `columns` in the band's elements c0...
void placeCells(ReportBand& band, const QList<ListingColumn>& columns, const QStringList& cells, bool bold) {
    double x = 0;
    // Element 0 is the background fill, so column i lives in element i + 1. Elements past the last
    // column get zero width and no text, so nothing of a wider line can show there, and value()
    // gives an empty string when the line has fewer cells than columns.
    for (size_t i = 0; i + 1 < band.elements.size(); ++i) {
        ReportElement& cell = band.elements[i + 1];
        const bool used = qsizetype(i) < columns.size();
        const double width = used ? columns.at(qsizetype(i)).width : 0;
        cell.rect = {x, 0, width, LineHeight};
        cell.text = used ? cells.value(qsizetype(i)) : QString();
        cell.font = listingFont(bold);
        cell.alignment = (used && columns.at(qsizetype(i)).right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // A gap of 2 mm follows a column that has a width: widths 20 and 30 start at 0 and 22, and
        // the next column at 54.
        x += width + (width > 0 ? 2 : 0);
    }
}

}  // namespace

// The first column set is stored even when it is empty, so index 0 and back() are valid before
// useColumns() is called. Cells added under an empty set are not shown.
ListingReport::ListingReport(QString title, QStringList header, QList<ListingColumn> columns,
                             QPageLayout::Orientation orientation, QList<ListingColumn> groups)
    : title_(std::move(title)), header_(std::move(header)), orientation_(orientation), pageColumns_(!columns.isEmpty()),
      groups_(std::move(groups)) {
    columnSets_.push_back(std::move(columns));
}

// Sets are appended and must not be removed or reordered, since stored lines refer to them by
// index.
void ListingReport::useColumns(QList<ListingColumn> columns) { columnSets_.push_back(std::move(columns)); }

// The column index 0 is a filler: pages() gives a heading a single column as wide as the page.
void ListingReport::heading(const QString& text) { lines_.push_back({Kind::Heading, {text}, 0}); }

void ListingReport::columnTitles() {
    QStringList titles;
    for (const ListingColumn& column : columnSets_.back()) titles << column.title;
    total(titles);
}

void ListingReport::row(const QStringList& cells) { lines_.push_back({Kind::Row, cells, int(columnSets_.size()) - 1}); }

void ListingReport::total(const QStringList& cells) {
    lines_.push_back({Kind::Total, cells, int(columnSets_.size()) - 1});
}

void ListingReport::shadedRow(const QStringList& cells) {
    lines_.push_back({Kind::Shaded, cells, int(columnSets_.size()) - 1});
}

// A row without cells still takes up one line of height.
void ListingReport::blank() { lines_.push_back({Kind::Row, {}, int(columnSets_.size()) - 1}); }

PageModel ListingReport::pages() const {
    Report report;
    report.title = title_;
    report.orientation = orientation_;
    const double width = report.printableWidth();

    double y = 0;
    ReportBand header(BandType::PageHeader, u"PageHeaderBand1"_s, 0);
    for (qsizetype i = 0; i < header_.size(); ++i) {
        const bool first = i == 0;
        header.add(listingText(u"QRLabel%1"_s.arg(i + 1), {0, y, width, first ? 7.0 : LineHeight}, header_.at(i), first,
                               first ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter));
        y += first ? 7 : LineHeight;
    }
    // The page number and the print time sit at the right of the first two header lines and do not
    // advance y.
    ReportElement page = ReportElement::pageNumber({width - 40, 0, 40, LineHeight}, u"Pag: {page}"_s);
    page.font = listingFont();
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    header.add(page);
    header.add(listingText(u"QRSysData1"_s, {width - 50, LineHeight, 50, LineHeight},
                           shopNow().toString(u"dd/MM/yyyy hh:mm:ss"_s), false,
                           Qt::AlignRight | Qt::AlignVCenter));
    // Titles placed as a line of cells would be, copied into the page header.
    auto titleRow = [&](const QList<ListingColumn>& columns) {
        ReportBand titles(BandType::Detail, {}, LineHeight);
        // Stands in for the background fill, because placeCells() leaves the first element alone.
        titles.add(ReportElement::label(u"fill"_s, {}, {}));
        QStringList names;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            titles.add(ReportElement::label(u"c%1"_s.arg(i), {}, {}));
            names << columns.at(i).title;
        }
        placeCells(titles, columns, names, true);
        for (size_t i = 1; i < titles.elements.size(); ++i) {
            ReportElement cell = titles.elements[i];
            // placeCells() puts cells at the top of their band, so they are moved down to the
            // current header position.
            cell.rect.moveTop(y + 1);
            header.add(cell);
        }
        y += LineHeight + 1;
    };
    if (!groups_.isEmpty()) titleRow(groups_);
    if (pageColumns_) titleRow(columnSets_.front());
    header.add(ReportElement::line({0, y + 0.5, width, 0}));
    // Three header lines and one title row give y = 7 + 5 + 5 + 6 = 23, a rule at 23.5 and a
    // height of 24.5.
    header.height = y + 1.5;
    report.pageHeader = header;

    ReportBand detail(BandType::Detail, u"DetailBand1"_s, LineHeight);
    ReportElement fill = ReportElement::rectangle({0, 0, width, LineHeight}, 0);
    fill.name = u"fill"_s;
    fill.filled = true;
    fill.color = QColor(221, 221, 221);
    detail.add(fill);
    for (int i = 0; i < std::max(widestSet(columnSets_), 1); ++i) detail.add(listingText(u"c%1"_s.arg(i), {}, {}));
    // Both callbacks hold copies of this pointer, so the index set for a record is the one read
    // when its band is printed.
    auto current = std::make_shared<size_t>(0);
    report.detail.name = u"lines"_s;
    // Records count from 1: record 1 is lines_[0], and the first record past the last line answers
    // false.
    report.detail.onDataRecord = [this, current](int record) {
        *current = size_t(record - 1);
        return *current < lines_.size();
    };
    detail.beforePrint = [this, current, width](ReportBand& band) {
        const Line& line = lines_.at(*current);
        // Set for each line, shaded or not, so the grey does not carry over to the next one.
        band.elements.front().visible = line.kind == Kind::Shaded;
        if (line.kind == Kind::Heading) {
            placeCells(band, {{{}, width, false}}, line.cells, true);
            return true;
        }
        placeCells(band, columnSets_.at(size_t(line.columns)), line.cells, line.kind == Kind::Total);
        return true;
    };
    report.detail.detail = detail;
    return layoutReport(report);
}
