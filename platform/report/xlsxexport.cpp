#include "platform/report/xlsxexport.h"

#include "platform/report/pagemodel.h"
#include "platform/report/sheetcells.h"
#include "platform/report/workbookfile.h"

#include <xlsxwriter.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace {

bool repeatsOnEveryPage(BandType band) {
    return band == BandType::PageHeader || band == BandType::ColumnHeader || band == BandType::PageFooter;
}

long leftKey(const QRectF& rect) { return std::lround(rect.left()); }

using Columns = std::map<long, double>;  // left edge: right edge, mm

double overlap(const QRectF& a, long left, double right) {
    return std::min(a.right(), right) - std::max(a.left(), double(left));
}

// A text set where a column is: its left edge on the column's, or its right
// edge on the column's when it is aligned right, give or take a little.
bool standsOn(const PageItem& item, long left, double right) {
    constexpr double near = 2;
    return item.alignment & Qt::AlignRight ? std::abs(item.rect.right() - right) <= near
                                           : std::abs(item.rect.left() - double(left)) <= near;
}

const PlacedBand* detailBandHolding(const Page& page, const PageItem& item) {
    for (const PlacedBand& band : page.bands)
        if (band.type == BandType::Detail && band.rect.adjusted(-0.01, -0.01, 0.01, 0.01).contains(item.rect.center()))
            return &band;
    return nullptr;
}

// The columns of the sheet, keyed by a left edge in millimetres: those of
// the records, one set per detail band (a report with its items under each
// document has two), then any a text beside them needs. A text of a record
// has its record's column; the texts of another row (headings, totals, a
// title) go under the record columns of the detail band they match best.
class SheetColumns {
public:
    explicit SheetColumns(const PageModel& model) {
        // A record's empty texts mark their columns too: a heading over a
        // column printed empty ("Nota" of sales without a note) keeps it.
        for (const Page& page : model.pages)
            for (const PageItem& item : page.items) {
                if (item.kind != PageItem::Kind::Text || item.band != BandType::Detail) continue;
                const PlacedBand* band = detailBandHolding(page, item);
                for (Columns* columns : {&levels_[band ? band->name : QString()], &all_}) {
                    double& right = (*columns)[leftKey(item.rect)];
                    right = std::max(right, item.rect.right());
                }
            }
    }

    // The column of each text of one printed row, in the row's order.
    std::vector<long> place(const std::vector<const PageItem*>& row) const {
        std::vector<long> placed;
        const Columns* level = levelFor(row);
        std::set<long> taken;
        for (const PageItem* item : row) {
            const long column = item->band == BandType::Detail || !level ? leftKey(item->rect) : under(*level, *item, taken);
            taken.insert(column);
            placed.push_back(column);
        }
        return placed;
    }

    // A text much wider than its column (a title) runs over the empty cells
    // beside it and does not size the column.
    bool fits(const PageItem& item, long column) const {
        const auto record = all_.find(column);
        return record == all_.end() || item.rect.width() <= 1.5 * (record->second - double(record->first)) + 2;
    }

private:
    // The record columns a row of headings or totals belongs to: those most
    // of its texts stand on, then those they cover most.
    const Columns* levelFor(const std::vector<const PageItem*>& row) const {
        const Columns* best = nullptr;
        std::pair<int, double> bestScore{-1, 0};
        for (const auto& [name, columns] : levels_) {
            std::pair<int, double> score{0, 0};
            for (const PageItem* item : row) {
                double most = 0;
                bool stands = false;
                for (const auto& [left, right] : columns) {
                    stands = stands || standsOn(*item, left, right);
                    most = std::max(most, overlap(item->rect, left, right));
                }
                score.first += stands;
                score.second += most;
            }
            if (score > bestScore) {
                bestScore = score;
                best = &columns;
            }
        }
        return best;
    }

    // Under the free column the text stands on; else the one it covers most,
    // unless it spans several (a title); else the one where it starts (ends,
    // when aligned right), or the nearest free one before that. Only a text
    // with no free record column left gets a column of its own.
    long under(const Columns& columns, const PageItem& item, const std::set<long>& taken) const {
        std::optional<long> covered;
        double most = 0;
        for (const auto& [left, right] : columns) {
            if (taken.contains(left)) continue;
            if (standsOn(item, left, right)) return left;
            if (const double shared = overlap(item.rect, left, right); shared > most) {
                most = shared;
                covered = left;
            }
        }
        if (covered && fits(item, *covered)) return *covered;
        const double edge = item.alignment & Qt::AlignRight ? item.rect.right() : item.rect.left();
        std::optional<long> before, after;
        for (const auto& [left, right] : columns) {
            if (taken.contains(left)) continue;
            if (edge >= double(left) - 1 && edge <= right + 1) return left;
            if (double(left) <= edge) before = left;
            else if (!after) after = left;
        }
        return before.value_or(after.value_or(leftKey(item.rect)));
    }

    std::map<QString, Columns> levels_;  // by detail band
    Columns all_;
};

}  // namespace

void writeXlsx(const PageModel& model, const QString& path) {
    // Rows by page and top edge (to the millimetre).
    std::map<std::pair<size_t, long>, std::vector<const PageItem*>> rows;
    for (size_t p = 0; p < model.pages.size(); ++p)
        for (const PageItem& item : model.pages[p].items) {
            if (item.kind != PageItem::Kind::Text || item.text.isEmpty() || (p > 0 && repeatsOnEveryPage(item.band)))
                continue;
            rows[{p, std::lround(item.rect.top())}].push_back(&item);
        }
    const SheetColumns columns(model);
    struct Cell {
        int row;
        long column;
        const PageItem* item;
    };
    std::vector<Cell> cells;
    std::set<long> used;
    int row = 0;
    for (const auto& [key, items] : rows) {
        const std::vector<long> placed = columns.place(items);
        for (size_t i = 0; i < items.size(); ++i) {
            used.insert(placed[i]);
            cells.push_back({row, placed[i], items[i]});
        }
        ++row;
    }
    std::map<long, int> indexOf;
    for (long column : used) indexOf.emplace(column, int(indexOf.size()));

    WorkbookFile file(path);
    lxw_workbook* book = file.book();
    QByteArray title = model.title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = title.data();
    workbook_set_properties(book, &properties);
    SheetCells sheet(book, workbook_add_worksheet(book, nullptr));
    for (const Cell& c : cells)
        sheet.write(c.row, indexOf.at(c.column), c.item->text, c.item->value, columns.fits(*c.item, c.column));
    sheet.fitColumns();
    file.close();
}
