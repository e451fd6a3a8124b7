#pragma once
// Cells of a spreadsheet from what a report or a list shows, so that amounts,
// quantities and dates stay numbers and dates a spreadsheet can add and sort.
// A value that is a number or a date is written as one; a text printed as a
// Brazilian decimal number ("1.234,56", "-0,500", "R$ 12,50", "66,67%") or as
// a date ("05/03/2026", "05/03/2026 14:30") is read back into one, keeping
// the decimals, money sign, percentage or time it showed; any other text
// stays text, codes such as "000123" or "5.102" and sentences included.

#include <QHash>
#include <QString>
#include <QVariant>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

class SheetCells {
public:
    SheetCells(lxw_workbook* book, lxw_worksheet* sheet);

    // `value`: the data behind `text`, when the caller has it. A cell that
    // `sizesColumn` counts for its column's width (fitColumns).
    void write(int row, int column, const QString& text, const QVariant& value = {}, bool sizesColumn = true);

    // Makes each column written wide enough for the longest text of its
    // cells, as the spreadsheet shows it.
    void fitColumns();

private:
    lxw_format* format(const QString& numberFormat);

    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    QHash<QString, lxw_format*> formats_;
    QHash<int, qsizetype> widest_;  // characters, by column
};
