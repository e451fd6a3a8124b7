#pragma once
// A laid-out report as one HTML file: each page a box of its paper size with
// the items in place; pictures inline.

#include <QString>

struct PageModel;

// Throws std::runtime_error when the file cannot be written.
void writeHtml(const PageModel& model, const QString& path);
