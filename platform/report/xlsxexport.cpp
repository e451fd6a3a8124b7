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

double overlap(const QRectF& a, double left, double right) {
    return std::min(a.right(), right) - std::max(a.left(), left);
}

// The columns of the sheet, keyed by a left edge in millimetres: those of
// the records first, then any a text beside them needs.
class SheetColumns {
public:
    void addRecord(const QRectF& rect) {
        double& right = records_[leftKey(rect)];
        right = std::max(right, rect.right());
    }

    // The column of a text whose row already fills `taken`. A record's text
    // has its own; another goes under the record column it covers most, or,
    // when it spans several (a title) or none, where it starts (ends, when
    // aligned right), else the nearest free one before that; only a text
    // with no free record column left gets a column of its own.
    long place(const PageItem& item, const std::set<long>& taken) const {
        const long own = leftKey(item.rect);
        if (item.band == BandType::Detail || records_.contains(own)) return own;
        std::optional<long> covered;
        double most = 0;
        for (const auto& [left, right] : records_) {
            const double shared = overlap(item.rect, double(left), right);
            if (!taken.contains(left) && shared > most) {
                most = shared;
                covered = left;
            }
        }
        if (covered && fits(item, *covered)) return *covered;
        const double edge = item.alignment & Qt::AlignRight ? item.rect.right() : item.rect.left();
        std::optional<long> before, after;
        for (const auto& [left, right] : records_) {
            if (taken.contains(left)) continue;
            if (edge >= double(left) - 1 && edge <= right + 1) return left;
            if (double(left) <= edge) before = left;
            else if (!after) after = left;
        }
        return before.value_or(after.value_or(own));
    }

    // A text much wider than its column (a title) runs over the empty cells
    // beside it and does not size the column.
    bool fits(const PageItem& item, long column) const {
        const auto record = records_.find(column);
        return record == records_.end() || item.rect.width() <= 1.5 * (record->second - double(column)) + 2;
    }

private:
    std::map<long, double> records_;  // left edge: right edge
};

}  // namespace

void writeXlsx(const PageModel& model, const QString& path) {
    // Rows by page and top edge (to the millimetre).
    std::map<std::pair<size_t, long>, std::vector<const PageItem*>> rows;
    SheetColumns columns;
    for (size_t p = 0; p < model.pages.size(); ++p)
        for (const PageItem& item : model.pages[p].items) {
            if (item.kind != PageItem::Kind::Text || item.text.isEmpty() || (p > 0 && repeatsOnEveryPage(item.band)))
                continue;
            rows[{p, std::lround(item.rect.top())}].push_back(&item);
            if (item.band == BandType::Detail) columns.addRecord(item.rect);
        }
    struct Cell {
        int row;
        long column;
        const PageItem* item;
    };
    std::vector<Cell> cells;
    std::set<long> used;
    int row = 0;
    for (const auto& [key, items] : rows) {
        std::set<long> taken;
        for (const PageItem* item : items) {
            const long column = columns.place(*item, taken);
            taken.insert(column);
            used.insert(column);
            cells.push_back({row, column, item});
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
