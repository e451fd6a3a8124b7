#pragma once
// What a report base asks of its output: the printer and the copies set on
// it, the print dialog, the progress window, the preview, and the name the
// preview proposes for a PDF.

#include <QString>

struct PrintSettings {
    QString printerName{};  // empty: the default printer
    QString documentName{};  // the job's name; empty: the report's title
    int copies = 1;  // 0 leaves the printer's own count
    bool showSetup = false;  // the print dialog before anything is sent
    bool showProgress = false;  // a window with "Cancelar" while the pages are laid out and sent
    bool preview = false;  // the preview first, printing from its button
    QString pdfFileName{};  // the preview's proposal when it saves
};
