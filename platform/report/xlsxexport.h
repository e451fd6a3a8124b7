#pragma once
// A laid-out report as a spreadsheet: each printed line a row; the columns
// are those of the records (one per left edge of the detail bands' texts),
// and a heading, a total or a label goes into the column it stands over, so
// it sits above or below its figures. Amounts, quantities and dates stay
// numbers and dates (sheetcells.h); each column is as wide as what it holds.
// Page headers and footers appear once, from the first page; so do column
// headers.

#include <QString>

struct PageModel;

// Throws std::runtime_error when the file cannot be written.
void writeXlsx(const PageModel& model, const QString& path);
