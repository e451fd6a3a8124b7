#pragma once
// A text report for dot-matrix and receipt printers: pages of a set number of
// lines and columns, text placed at a line and column (both from 1) with style
// bits (textstyle.h). Rendered as printer bytes (Windows-1252 with the
// sequences of the printer kind, see printercommands.h), as pages drawn for a
// graphic printer (textpages.h), or as plain text for a preview.

#include "platform/text/currency.h"
#include "platform/textprint/printercommands.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class PrinterPort;

struct TextReportSettings {
    int pageLines = 66;  // page length in lines; 1: continuous paper
    int columns = 80;  // width in columns
    int linesPerInch = 6;  // 6 or 8
    int defaultStyle = 16;  // TextStyle bits used where a text asks for 0
    bool preview = false;  // show the pages before they go to the printer
    TextPrinterKind printerKind = TextPrinterKind::Epson;  // the command set of the bytes, or drawn pages
    TextOrientation orientation = TextOrientation::Portrait;  // for printers that turn the page
    // A printer of the print manager; empty: the port close() is given.
    QString printerName{};
    QString title{};  // the name of the print job
    bool showProgress = true;  // a window with "Cancelar" while drawn pages are sent
    // Accented letters printed as plain ones, for printers without them.
    bool plainLetters = false;
};

// What the print dialog may change before the report goes out.
struct TextPrintChoice {
    QString portName;
    int copies = 1;
    QString printerName;  // empty: the port
    TextPrinterKind printerKind = TextPrinterKind::Epson;
    // A file chosen in the dialog ("print to file"): the pages are drawn into
    // it as PDF, in place of the printer and the port.
    QString fileName;
};

// The print dialog under `caption` for a text report: the printer, the
// copies, or a PDF file chosen in place of a printer. False when cancelled.
bool chooseTextPrint(TextPrintChoice& choice, const QString& caption);

// A stretch of one line set in one style (faces and one pitch, resolved):
// text printed there, or the blank room between texts.
struct TextRun {
    QString text;
    int style = 0;
    bool printed = true;
};

struct TextLine {
    int number = 1;  // from 1
    std::vector<TextRun> runs;  // from column 1, one cell per character
};

class TextReport {
public:
    explicit TextReport(TextReportSettings settings = {});

    const TextReportSettings& settings() const { return settings_; }
    void setPrinterKind(TextPrinterKind kind) { settings_.printerKind = kind; }
    void setOrientation(TextOrientation orientation) { settings_.orientation = orientation; }
    // Chooses the print manager's printer whose name or description holds
    // `text` in any case, and the family its names map to when they map to
    // one (textPrinterKindNamed). False, with nothing changed, when none does.
    bool selectPrinter(const QString& text);

    void print(int line, int column, const QString& text, int style = 0);
    // Centred on `column`.
    void printCentered(int line, int column, const QString& text, int style = 0);
    // Right-aligned in a field as wide as the mask, starting at `column`.
    void printNumber(int line, int column, const QString& mask, Currency value, int style = 0);
    // A line of '-' from one column to another (inclusive).
    void rule(int line, int fromColumn, int toColumn, int style = 0);
    // A box of '+', '-' and '|' with the given corners.
    void frame(int topLine, int leftColumn, int bottomLine, int rightColumn, int style = 0);
    void newPage();

    int pageCount() const { return int(pages_.size()); }
    int currentPage() const { return int(pages_.size()); }

    // The written lines of a page (from 0), in order.
    std::vector<TextLine> pageLines(int page) const;
    // The style a text of style 0 gets: the default faces and pitch.
    int baseStyle() const { return effectiveStyle(0); }
    // For the families that take bytes; throws std::logic_error for a graphic printer.
    QByteArray printerBytes() const;
    QStringList previewPages() const;

    // The print dialog: gets the choice to edit, returns false to cancel.
    void setPrintDialog(std::function<bool(TextPrintChoice&)> dialog) { printDialog_ = std::move(dialog); }
    // A report written as it goes out: close() runs the writer once the
    // print dialog is answered. With the preview on, each page shows as soon
    // as it is finished, so a long report is read while the rest is still
    // being written; closing the preview then stops the writer.
    void setWriter(std::function<void(TextReport&)> writer) { writer_ = std::move(writer); }
    // Called with a page (from 0) each time it is finished by newPage().
    void setPageFinished(std::function<void(int page)> handler) { pageFinished_ = std::move(handler); }
    // The preview text of one page (from 0).
    QString previewPage(int page) const;
    // Sends the report out: first the dialog; then, with `preview` set, the
    // preview window; then the printer bytes, once per copy, to the printer
    // of the print manager or else to the port, or the drawn pages to a
    // graphic printer (printed from the preview's button when it shows).
    // A file chosen in the dialog gets the drawn pages as PDF at once, with
    // no preview. Returns false when the dialog, the preview or the progress
    // window was cancelled: nothing is printed then.
    bool close(PrinterPort& port);

private:
    // Four bytes: a report of a hundred thousand lines keeps every one.
    struct Cell {
        char16_t ch = u' ';
        std::uint8_t style = 0;  // the style bits, resolved (textstyle.h)
        bool written = false;
    };
    using Line = std::vector<Cell>;
    using Page = std::map<int, Line>;  // by line number

    void put(int line, int column, const QString& text, int style);
    std::vector<TextRun> runsOf(const Line& line) const;
    int effectiveStyle(int style) const;
    bool printDrawn(int copies);
    void sendBytes(PrinterPort& port, int copies) const;
    // Runs the writer with each finished page in a preview; false when the
    // preview was closed, before or after the last page.
    bool writeWhilePreviewing(const std::function<void(TextReport&)>& writer);

    TextReportSettings settings_;
    std::vector<Page> pages_;
    std::function<bool(TextPrintChoice&)> printDialog_;
    std::function<void(TextReport&)> writer_;
    std::function<void(int)> pageFinished_;
};
