#pragma once
// A laid-out report sent to a printer, with or without the print dialog.

#include <QString>
#include <functional>

class QPrinter;
struct PageModel;

struct PrintOptions {
    QString printerName;  // empty: the default printer
    int copies = 1;
    bool oneSided = true;
    // The print dialog, when the report asks for it: may change the printer
    // and returns false when the operator cancels.
    std::function<bool(QPrinter&)> dialog;
};

// Returns false when the dialog was cancelled (nothing printed); throws
// std::runtime_error when the printer does not exist or fails.
bool printReport(const PageModel& model, const PrintOptions& options);
