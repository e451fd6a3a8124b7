/*
 * Turns a dataset's rows into tab-separated text, and such text into a one-sheet workbook. The
 * reading moves the dataset's own cursor, which a guard object restores, while the workbook step
 * works on the text alone and splits it again at the same tabs and line breaks.
 */
#include "service/gridexport.h"

#include "platform/db/dataset.h"
#include "platform/report/sheetcells.h"
#include "platform/report/workbookfile.h"
#include "platform/ui/dbgrid.h"

#include <xlsxwriter.h>


using namespace Qt::StringLiterals;

namespace {

// Puts the dataset back on its row however the reading ends.
class RowKeeper {
public:
    explicit RowKeeper(Dataset& rows) : rows_(rows), row_(rows.currentRow()) {}
    ~RowKeeper() {
        if (row_ >= 0 && row_ < rows_.recordCount()) rows_.setCurrentRow(row_);
    }
    RowKeeper(const RowKeeper&) = delete;
    RowKeeper& operator=(const RowKeeper&) = delete;

private:
    Dataset& rows_;
    int row_;
};

}  // namespace

QString gridText(Dataset& rows, const QList<GridColumn>& columns) {
    QString text;
    for (const GridColumn& column : columns) text += column.title + u'\t';
    text += u'\n';
    if (!rows.isActive()) return text;
    // Set up before fetchAll, so that a failure there also restores the row.
    RowKeeper keeper(rows);
    rows.fetchAll();
    for (int row = 0; row < rows.recordCount(); ++row) {
        rows.setCurrentRow(row);
        for (const GridColumn& column : columns) text += rows.fieldByName(column.field).displayText() + u'\t';
        text += u'\n';
    }
    return text;
}

void writeGridWorkbook(const QString& text, const QString& path) {
    WorkbookFile file(path);
    SheetCells sheet(file.book(), workbook_add_worksheet(file.book(), "Grid Data"));
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (int row = 0; row < lines.size(); ++row) {
        const QStringList cells = lines.at(row).split(u'\t');
        // Each line from gridText ends in a tab: "a", tab, "b", tab splits into three cells, and
        // the empty last one is skipped.
        for (int column = 0; column < cells.size(); ++column)
            if (!cells.at(column).isEmpty()) sheet.write(row, column, cells.at(column));
    }
    sheet.fitColumns();
    file.close();
}
