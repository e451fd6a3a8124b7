#pragma once
// A laid-out report written as PDF: one PDF page per page, texts kept as text.

#include <QString>

struct PageModel;

struct PdfInfo {
    QString title;
    QString keywords;
    QString creator;
};

// Throws std::runtime_error when the file cannot be written.
void writePdf(const PageModel& model, const QString& path, const PdfInfo& info = {});
