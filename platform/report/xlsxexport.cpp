#include "platform/report/xlsxexport.h"

#include "platform/report/pagemodel.h"
#include "platform/report/workbookfile.h"
#include "platform/text/currency.h"

#include <xlsxwriter.h>

#include <map>
#include <set>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

bool repeatsOnEveryPage(BandType band) {
    return band == BandType::PageHeader || band == BandType::ColumnHeader || band == BandType::PageFooter;
}

std::optional<double> numberOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<Currency>()) return value.value<Currency>().toDouble();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return std::nullopt;
    }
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
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");

    lxw_row_t row = 0;
    for (const auto& [key, items] : rows) {
        for (const PageItem* item : items) {
            const lxw_col_t col = columnOf.at(std::lround(item->rect.left()));
            if (const auto number = numberOf(item->value)) {
                worksheet_write_number(sheet, row, col, *number,
                                       item->value.metaType() == QMetaType::fromType<Currency>() ? money : nullptr);
            } else {
                worksheet_write_string(sheet, row, col, item->text.toUtf8().constData(), nullptr);
            }
        }
        ++row;
    }
    file.close();
}
