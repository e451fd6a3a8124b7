#include "platform/report/xlsxexport.h"

#include "platform/report/pagemodel.h"
#include "platform/report/sheetcells.h"
#include "platform/report/workbookfile.h"

#include <xlsxwriter.h>

#include <map>
#include <set>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

bool repeatsOnEveryPage(BandType band) {
    return band == BandType::PageHeader || band == BandType::ColumnHeader || band == BandType::PageFooter;
}

}  // namespace

void writeXlsx(const PageModel& model, const QString& path) {
    // Rows by page and top edge (to the millimetre), columns by left edge.
    std::map<std::pair<size_t, long>, std::vector<const PageItem*>> rows;
    std::set<long> lefts;
    for (size_t p = 0; p < model.pages.size(); ++p)
        for (const PageItem& item : model.pages[p].items) {
            if (item.kind != PageItem::Kind::Text || item.text.isEmpty() || (p > 0 && repeatsOnEveryPage(item.band)))
                continue;
            rows[{p, std::lround(item.rect.top())}].push_back(&item);
            lefts.insert(std::lround(item.rect.left()));
        }
    std::map<long, lxw_col_t> columnOf;
    for (long left : lefts) columnOf.emplace(left, lxw_col_t(columnOf.size()));

    WorkbookFile file(path);
    lxw_workbook* book = file.book();
    QByteArray title = model.title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = title.data();
    workbook_set_properties(book, &properties);
    SheetCells cells(book, workbook_add_worksheet(book, nullptr));
    int row = 0;
    for (const auto& [key, items] : rows) {
        for (const PageItem* item : items)
            cells.write(row, int(columnOf.at(std::lround(item->rect.left()))), item->text, item->value);
        ++row;
    }
    file.close();
}
