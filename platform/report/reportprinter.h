#pragma once
// A laid-out report sent to a printer, with or without the print dialog.

#include "platform/report/pdfexport.h"

#include <QString>
#include <functional>

class QPrinter;
struct PageModel;

struct PrintOptions {
    QString printerName;  // empty: the default printer
    QString outputFileName;  // a PDF written in place of a printer ("print to file")
    int copies = 1;
    bool oneSided = true;
    // The print dialog, when the report asks for it: may change the printer
    // and returns false when the operator cancels.
    std::function<bool(QPrinter&)> dialog;
    // Told before each page goes out; false cancels the job and nothing is sent.
    PageProgress progress;
    QString documentName;  // the job's name; empty: the report's title
};

// Returns false when the dialog or the progress was cancelled (nothing
// printed); throws std::runtime_error when the printer does not exist or
// refuses the job.
bool printReport(const PageModel& model, const PrintOptions& options);

// Whether the print manager has a printer of that name.
bool printerInstalled(const QString& name);
