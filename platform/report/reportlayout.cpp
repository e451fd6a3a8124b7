/*
 * Turns reports into pages of placed items. For each report a Layout walks the detail section
 * record by record, descending into sub-details, and sends each band through printBand, which
 * measures it, breaks the page if needed and has place add its items. The cursor y_ and the open
 * row of columns are shared by all of these steps. Page-number texts keep their placeholders until
 * the last page is done, and footers read a snapshot of the last record because the data has moved
 * on by then.
 */
#include "platform/report/reportlayout.h"

#include "platform/report/barcode.h"
#include "platform/report/report.h"
#include "platform/report/reportdata.h"
#include "platform/report/reporttotals.h"
#include "platform/report/textmeasure.h"
#include "platform/text/valuetext.h"

#include <QHash>
#include <QSet>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using FieldReader = std::function<QVariant(const QString&)>;

// For bands printed outside a record: any field reads as an invalid value.
QVariant noField(const QString&) { return {}; }

// The values of the fields a set of bands shows, kept from one record so the
// footers printed after the data moved on still show the last record.
class RecordSnapshot {
public:
    // Reads through the live reader, so it has to run before the data moves to the next record.
    void capture(const QSet<QString>& fields, const FieldReader& read) {
        values_.clear();
        for (const QString& f : fields) values_.insert(f, read(f));
    }
    FieldReader reader() const {
        // The reader holds its own copy of the values. It stays good after the next capture and
        // after the snapshot is gone, which the summary relies on.
        return [values = values_](const QString& f) { return values.value(f); };
    }

private:
    QHash<QString, QVariant> values_;
};

void collectFields(const std::optional<ReportBand>& band, QSet<QString>& fields) {
    if (band)
        for (const ReportElement& e : band->elements)
            if (!e.field.isEmpty()) fields.insert(e.field);
}

QRectF fitKeepingAspect(const QSizeF& image, const QRectF& box) {
    if (image.isEmpty()) return box;
    // A 200 x 100 picture in a 40 x 40 box becomes 40 x 20, placed 10 below the box's top.
    const QSizeF fitted = image.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.left() + (box.width() - fitted.width()) / 2, box.top() + (box.height() - fitted.height()) / 2,
                  fitted.width(), fitted.height());
}

// The layout of one report, good for a single run since run moves the pages out. It keeps
// references to the report and the callback, so both must outlive it.
class Layout {
public:
    Layout(Report& report, const std::function<bool()>& onPage) : report_(report), onPage_(onPage) {}

    std::vector<Page> run() {
        // Totals are registered before the first page starts, because starting it already prints
        // bands. The report's own bands total the root section's records.
        for (auto* band :
             {&report_.titleBand, &report_.pageHeader, &report_.columnHeader, &report_.summary, &report_.pageFooter})
            if (*band) totals_.follow(report_.detail, **band);
        followTotals(report_.detail);
        startPage();
        runSection(report_.detail, true);
        // Without a summary no later band would close a part-filled row, and a growing page would
        // end above it.
        closeColumnRow();
        if (report_.summary) printBand(*report_.summary, summaryFields_);
        finishPage();
        resolvePageNumbers();
        return std::move(pages_);
    }

private:
    double pageHeight() const { return report_.orientedPageSize().height(); }
    // The lowest point a flowing band may reach: on a 297 mm page with a 10 mm margin and a 15 mm
    // footer, 272. A growing page has no limit, so it does not break.
    double bodyBottom() const {
        if (report_.growingPage) return std::numeric_limits<double>::infinity();
        return pageHeight() - report_.marginBottom - (report_.pageFooter ? report_.pageFooter->height : 0);
    }

    void startPage() {
        // A refused page unwinds the whole layout from whatever depth it was in.
        if (!onPage_()) throw LayoutCancelled();
        // A page of a long report holds as many items as the one before it:
        // room made at once spares moving them as the page fills.
        const size_t items = pages_.empty() ? 0 : pages_.back().items.size();
        const size_t bands = pages_.empty() ? 0 : pages_.back().bands.size();
        pages_.push_back(Page{report_.orientedPageSize(), {}, {}});
        pages_.back().items.reserve(items);
        pages_.back().bands.reserve(bands);
        y_ = report_.marginTop;
        // Placed without the space check, which could otherwise start another page from inside
        // this one.
        if (report_.pageHeader) printBand(*report_.pageHeader, noField, false);
        if (pages_.size() == 1 && report_.titleBand) printBand(*report_.titleBand, noField, false);
        if (report_.columnHeader) printBand(*report_.columnHeader, noField, false);
        // Where the body begins under the headers; ensureSpace compares with it to tell whether
        // the page has body content yet.
        bodyTop_ = y_;
    }

    // The footer sits at a fixed place, so its before-print event is run here instead of through
    // printBand, and its own height is used without stretching for memos. When the event leaves it
    // out of a page of fixed size, its space stays empty, as bodyBottom has reserved it.
    void finishPage() {
        ReportBand* footer = report_.pageFooter ? &*report_.pageFooter : nullptr;
        if (footer && footer->beforePrint && !footer->beforePrint(*footer)) footer = nullptr;
        // With the content ending at 80, a 10 mm footer and a 10 mm margin, the page becomes 100
        // high and the footer starts at 80. The height must be set first, as the footer is placed
        // from it.
        if (report_.growingPage)
            pages_.back().size.setHeight(y_ + (footer ? footer->height : 0) + report_.marginBottom);
        if (footer)
            place(*footer, noField, report_.marginLeft,
                  pages_.back().size.height() - report_.marginBottom - footer->height, report_.printableWidth(),
                  footer->height);
    }

    void ensureSpace(double height) {
        // The tolerance lets a band that fits exactly stay despite rounding. The second test keeps
        // a band taller than the body from leaving a page with headers alone: on a fresh page it
        // is placed anyway.
        if (y_ + height > bodyBottom() + 1e-9 && y_ > bodyTop_ + 1e-9) {
            finishPage();
            startPage();
        }
    }

    // A band grows to the bottom of its lowest visible memo: one starting at 2 mm with 12 mm of
    // text makes a 5 mm band 14 high. Other elements do not stretch it.
    double measure(const ReportBand& band, const FieldReader& fields) const {
        double height = band.height;
        for (const ReportElement& e : band.elements)
            if (e.visible && e.kind == ReportElement::Kind::Memo)
                height = std::max(height, e.rect.top() + memoHeight(e, fields));
        return height;
    }

    static QString memoText(const ReportElement& e, const FieldReader& fields) {
        return e.field.isEmpty() ? e.text : valueText(fields(e.field));
    }
    // Used both to measure the band and to size the item, so the two agree; a short text keeps the
    // box's own height.
    static double memoHeight(const ReportElement& e, const FieldReader& fields) {
        return std::max(e.rect.height(), wrappedTextHeight(memoText(e, fields), e.font, e.rect.width()));
    }

    // Page-flow bands pass `flow`; the header bands of a page are placed as they come.
    void printBand(ReportBand& band, const FieldReader& fields, bool flow = true, bool inColumns = false) {
        // Runs before measuring, since the event may change texts and heights. A band left out
        // takes no space and does not close an open row of columns.
        if (band.beforePrint && !band.beforePrint(band)) return;
        const double height = measure(band, fields);
        if (inColumns) {
            printInColumn(band, fields, height);
            return;
        }
        // A full-width band starts below the open row; y_ still stands at that row's top until it
        // is closed.
        closeColumnRow();
        if (flow) ensureSpace(height);
        place(band, fields, report_.marginLeft, y_, report_.printableWidth(), height);
        y_ += height;
    }

    void printInColumn(ReportBand& band, const FieldReader& fields, double height) {
        const int columns = report_.columns;
        // With 190 mm printable, three columns and 5 mm between them, each is 60 wide; from a left
        // margin of 10 they start at 10, 75 and 140.
        const double width = (report_.printableWidth() - report_.columnSpacing * (columns - 1)) / columns;
        // The first cell asks for the space and fixes the row's top, so the cells of a row share
        // one page.
        if (column_ == 0) {
            ensureSpace(height);
            rowTop_ = y_;
            rowHeight_ = 0;
        }
        place(band, fields, report_.marginLeft + column_ * (width + report_.columnSpacing), rowTop_, width, height);
        rowHeight_ = std::max(rowHeight_, height);
        if (++column_ == columns) closeColumnRow();
    }

    void closeColumnRow() {
        if (column_ == 0) return;
        // The next band goes under the tallest cell, not under the last one.
        y_ = rowTop_ + rowHeight_;
        column_ = 0;
    }

    // Puts the band on the current page at the given spot and moves no cursor; that is left to the
    // callers. Hidden elements are skipped, but `i` remains the element's position in the band, by
    // which the totals are looked up.
    void place(const ReportBand& band, const FieldReader& fields, double x, double y, double width, double height) {
        Page& page = pages_.back();
        page.bands.push_back({band.type, band.name, QRectF(x, y, width, height)});
        for (size_t i = 0; i < band.elements.size(); ++i)
            if (band.elements[i].visible)
                fill(page.items.emplace_back(band.elements[i].font), band, i, fields, QPointF(x, y));
        // Comes after the elements have read their totals, since those run from the band's
        // previous printing.
        totals_.printed(band);
    }

    // Makes `it`, the page's newest item (in its element's font already),
    // show element `index` of `band`.
    void fill(PageItem& it, const ReportBand& band, size_t index, const FieldReader& fields, QPointF origin) {
        const ReportElement& e = band.elements[index];
        const QRectF rect = e.rect.translated(origin);
        it.band = band.type;
        it.rect = rect;
        it.alignment = e.alignment;
        it.angle = e.angle;
        it.penWidth = e.penWidth;
        it.filled = e.filled;
        it.color = e.color;
        auto source = [&] { return e.field.isEmpty() ? e.text : valueText(fields(e.field)); };
        switch (e.kind) {
        case ReportElement::Kind::Label:
            it.text = e.text;
            break;
        case ReportElement::Kind::DataText:
            // The raw value is kept beside the text formatted by the mask.
            it.value = fields(e.field);
            it.text = valueText(it.value, e.mask);
            break;
        case ReportElement::Kind::Sum:
        case ReportElement::Kind::Count:
            it.value = totals_.value(band, index);
            it.text = valueText(it.value, e.mask);
            break;
        case ReportElement::Kind::Memo:
            it.text = memoText(e, fields);
            it.wordWrap = true;
            it.rect.setHeight(memoHeight(e, fields));
            break;
        case ReportElement::Kind::PageNumber:
            // Remembered by page and item index, because pointers would go stale as the vectors
            // grow.
            it.text = e.text;
            // Filled in once the report is laid out and the page count known.
            pageNumberItems_.push_back({pages_.size() - 1, pages_.back().items.size() - 1});
            break;
        case ReportElement::Kind::Line:
            it.kind = PageItem::Kind::Line;
            break;
        case ReportElement::Kind::Rectangle:
            it.kind = PageItem::Kind::Rectangle;
            break;
        case ReportElement::Kind::Picture:
            it.kind = PageItem::Kind::Image;
            it.setImage(e.picture);
            // The painter stretches an image over its whole rectangle, so the aspect has to be
            // settled here.
            it.rect = fitKeepingAspect(e.picture.size(), rect);
            break;
        case ReportElement::Kind::Barcode:
            it.kind = PageItem::Kind::Bars;
            it.text = source();
            it.setBars(barcodeBars(e.barcode, it.text, rect));
            break;
        case ReportElement::Kind::QrCode:
            it.kind = PageItem::Kind::Bars;
            it.text = source();
            it.setBars(qrCodeModules(it.text, rect));
            break;
        }
        // Wrapped text grows downwards instead, and turned text does not run along the box's
        // width, so neither is shrunk.
        if (e.fitWidth && it.kind == PageItem::Kind::Text && !it.wordWrap && it.angle == 0)
            it.font = fontToFit(it.text, it.font, rect.width());
    }

    void resolvePageNumbers() {
        const QString total = QString::number(pages_.size());
        // Indices count from 0: "Página {page} de {pages}" on index 1 of 5 pages becomes "Página 2
        // de 5". The total covers this report alone.
        for (const auto& [page, index] : pageNumberItems_) {
            QString& text = pages_[page].items[index].text;
            text.replace(u"{page}"_s, QString::number(page + 1)).replace(u"{pages}"_s, total);
        }
    }

    // Ties group, header and footer bands to the records of the section they belong to, then does
    // the same for the sub-details.
    void followTotals(const ReportSection& section) {
        for (const ReportGroup& g : section.groups)
            for (const auto* band : {&g.header, &g.footer})
                if (*band) totals_.follow(section, **band);
        for (const auto* band : {&section.header, &section.footer})
            if (*band) totals_.follow(section, **band);
        for (const ReportSection& sub : section.subDetails) followTotals(sub);
    }

    // Prints one section from its first record to its last, calling itself for the sub-details of
    // each record. A section without records prints nothing, not even its header and footer.
    // `root` marks the report's main section, which alone may use columns and feeds the summary.
    void runSection(ReportSection& section, bool root) {
        // Has to come before the first read, as it may reopen the data for the master's record.
        if (section.beforeOpen) section.beforeOpen();
        ReportData* data = section.data;
        // Reads the source at the moment of the call, so its values change as soon as the data
        // moves.
        const FieldReader current = data ? FieldReader([data](const QString& f) { return data->value(f); }) : noField;
        int recordNumber = 1;
        // Moves to the first or the next record and tells whether there is one. Without data, the
        // event gets the number: 1 at the start, then one more each time.
        auto nextExists = [&](bool atStart) {
            if (data) {
                atStart ? data->first() : data->next();
                return !data->eof();
            }
            return section.onDataRecord && section.onDataRecord(atStart ? recordNumber = 1 : ++recordNumber);
        };
        if (!nextExists(true)) return;

        QSet<QString> footerFields;
        for (const ReportGroup& g : section.groups) collectFields(g.footer, footerFields);
        collectFields(section.footer, footerFields);
        // The summary is printed after this method returns, so its fields must be in the snapshot
        // too.
        if (root) collectFields(report_.summary, footerFields);

        if (section.header) printBand(*section.header, current);
        std::vector<QString> keys(section.groups.size());
        // The outermost group whose key differs, or the number of groups when none does. With keys
        // A and X, a next record of B and X gives 0, one of A and Y gives 1. An outer change also
        // breaks the groups inside it, even where their own keys are equal.
        auto firstChangedGroup = [&] {
            size_t g = 0;
            while (g < keys.size() && current(section.groups[g].keyField).toString() == keys[g]) ++g;
            return g;
        };
        const bool columns = root && report_.columns > 1;
        RecordSnapshot last;
        // Starting from 0 opens all groups for the first record; later rounds reopen just those
        // that broke.
        for (size_t opened = 0;;) {
            // Headers go from the outermost group inwards.
            for (size_t g = opened; g < section.groups.size(); ++g) {
                keys[g] = current(section.groups[g].keyField).toString();
                if (section.groups[g].header) printBand(*section.groups[g].header, current);
            }
            printBand(section.detail, current, true, columns);
            totals_.addRecord(section, current);
            // Run while the master still stands on its record, so beforeOpen can read it.
            for (ReportSection& sub : section.subDetails) runSection(sub, false);

            // Must come before the move below: the footers belong to the record just printed,
            // while `current` would already show the next one.
            last.capture(footerFields, current);
            const bool more = nextExists(false);
            // At the end of the data 0 closes all groups, whatever their keys.
            const size_t broken = more ? firstChangedGroup() : 0;
            // Footers go from the innermost group outwards, the reverse of the headers. With three
            // groups and `broken` at 1, groups 2 and 1 are closed and group 0 stays open.
            for (size_t g = section.groups.size(); g-- > broken;)
                if (section.groups[g].footer) printBand(*section.groups[g].footer, last.reader());
            if (!more) break;
            opened = broken;
        }
        if (section.footer) printBand(*section.footer, last.reader());
        // Outlives the local snapshot, since the reader carries its values with it.
        if (root) summaryFields_ = last.reader();
    }

    Report& report_;
    const std::function<bool()>& onPage_;
    std::vector<Page> pages_;
    std::vector<std::pair<size_t, size_t>> pageNumberItems_;
    // Stays the empty reader when the root section had no records, so a summary is still printed,
    // without field values.
    FieldReader summaryFields_ = noField;
    ReportTotals totals_;
    // The next free position, in millimetres from the page's top.
    double y_ = 0;
    double bodyTop_ = 0;
    // The next cell to fill in the open row; 0 means that no row is open.
    int column_ = 0;
    double rowTop_ = 0;
    double rowHeight_ = 0;
};

}  // namespace

PageModel layoutReport(Report& report) { return layoutReports({&report}); }

PageModel layoutReports(const std::vector<Report*>& reports, const std::function<bool(int page)>& onPage) {
    PageModel model;
    int begun = 0;
    // Counts on across the reports while their printed numbers start again: reports of 3 and 2
    // pages are announced as 1 to 5 but numbered 1 to 3 and 1 to 2.
    const std::function<bool()> pageBegun = [&] { return !onPage || onPage(++begun); };
    for (Report* report : reports) {
        // The first title that is not empty names the whole model.
        if (model.title.isEmpty()) model.title = report->title;
        // The pages are returned by value, so they outlive the temporary Layout and can be moved
        // into the model.
        for (Page& page : Layout(*report, pageBegun).run()) model.pages.push_back(std::move(page));
    }
    return model;
}
