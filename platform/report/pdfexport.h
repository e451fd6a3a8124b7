#pragma once
// A laid-out report written as PDF: one PDF page per page, texts kept as text.

#include <QString>
#include <functional>

struct PageModel;

struct PdfInfo {
    QString title;
    QString keywords;
    QString creator;
};

// Told before each page is written (from 1, of the total); false stops the job.
using PageProgress = std::function<bool(int page, int pages)>;

// Throws std::runtime_error when the file cannot be written. False when the
// progress stopped the job. Either way a file already at `path` stays whole.
bool writePdf(const PageModel& model, const QString& path, const PdfInfo& info = {}, const PageProgress& progress = {});
