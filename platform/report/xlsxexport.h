#pragma once
// A laid-out report as a spreadsheet: each printed line a row, each distinct
// left edge a column; amounts, quantities and dates stay numbers and dates
// (sheetcells.h). Page headers and footers appear once, from the first page;
// so do column headers.

#include <QString>

struct PageModel;

// Throws std::runtime_error when the file cannot be written.
void writeXlsx(const PageModel& model, const QString& path);
