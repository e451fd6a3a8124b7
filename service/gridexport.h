#pragma once
// ExportaGrade's content: a grid's column titles and then every row's field
// texts, each followed by a tab, one line per row; and the workbook it goes
// into, one cell per field on the sheet "Grid Data" (amounts and dates as
// numbers and dates, sheetcells.h).

#include <QList>
#include <QString>

class Dataset;
struct GridColumn;

// Reads every row of `rows` and goes back to the row it was on, also when
// reading fails.
QString gridText(Dataset& rows, const QList<GridColumn>& columns);
// Throws std::runtime_error when the file cannot be written.
void writeGridWorkbook(const QString& text, const QString& path);
