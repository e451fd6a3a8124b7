/*
 * Runs reports as the print settings ask. prepareReports lays them out into a page model, and
 * outputPages then either prints it at once through printPages or hands it to the preview together
 * with the settings. Progress windows are made only when the settings want them, and their step
 * result carries the operator's cancel back as false.
 */
#include "platform/report/reportjob.h"

#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportprinter.h"
#include "platform/report/reportprogress.h"
#include "platform/ui/dialogs.h"

#include <memory>

using namespace Qt::StringLiterals;

// A false from the window's step makes the layout throw LayoutCancelled, which becomes an empty
// result here; other exceptions pass through. Without the window there is no callback, so nothing
// can cancel.
std::optional<PageModel> prepareReports(const std::vector<Report*>& reports, const PrintSettings& settings) {
    if (!settings.showProgress) return layoutReports(reports);
    ReportProgress window(reports.empty() ? QString() : reports.front()->title);
    window.show();
    try {
        return layoutReports(reports, [&](int page) { return window.step(u"Preparando página %1"_s.arg(page), page); });
    } catch (const LayoutCancelled&) {
        return std::nullopt;
    }
}

bool printPages(const PageModel& pages, const PrintSettings& settings) {
    PrintOptions options;
    options.printerName = settings.printerName;
    options.copies = settings.copies;
    options.documentName = settings.documentName;
    if (settings.showSetup)
        options.dialog = [](QPrinter& printer) { return dialogs().choosePrinter(printer, u"Imprimir"_s); };
    // Declared outside the block below because the progress callback holds a reference to it while
    // printReport runs.
    std::unique_ptr<ReportProgress> window;
    if (settings.showProgress) {
        window = std::make_unique<ReportProgress>(pages.title);
        // Shown once the dialog, if any, is done.
        options.progress = [&window](int page, int total) {
            if (!window->isVisible()) window->show();
            return window->step(u"Imprimindo página %1 de %2"_s.arg(page).arg(total), page, total);
        };
    }
    return printReport(pages, options);
}

bool outputPages(PageModel pages, const PrintSettings& settings) {
    if (!settings.preview) return printPages(pages, settings);
    ReportPreview preview(std::move(pages));
    preview.setPrintSettings(settings);
    preview.showModal();
    // Tells whether the pages were printed from the preview, not merely whether it was opened.
    return preview.printed();
}
