#pragma once
// A text report for dot-matrix and receipt printers: pages of a set number of
// lines and columns, text placed at a line and column (both from 1) with style
// bits (textstyle.h). Rendered as printer bytes (Windows-1252 with the
// sequences of the printer kind, see printercommands.h) or as plain text for
// a preview.

#include "platform/text/currency.h"
#include "platform/textprint/printercommands.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class PrinterPort;

struct TextReportSettings {
    int pageLines = 66;  // page length in lines
    int columns = 80;  // width in columns
    int linesPerInch = 6;  // 6 or 8
    int defaultStyle = 16;  // TextStyle bits used where a text asks for 0
    bool preview = false;  // show the pages before they go to the printer
    TextPrinterKind printerKind = TextPrinterKind::Epson;  // the command set of the bytes
    TextOrientation orientation = TextOrientation::Portrait;  // for printers that turn the page
};

// What the print dialog may change before the report goes out.
struct TextPrintChoice {
    QString portName;
    int copies = 1;
};

class TextReport {
public:
    explicit TextReport(TextReportSettings settings = {});

    const TextReportSettings& settings() const { return settings_; }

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

    QByteArray printerBytes() const;
    QStringList previewPages() const;

    // The print dialog: gets the choice to edit, returns false to cancel.
    void setPrintDialog(std::function<bool(TextPrintChoice&)> dialog) { printDialog_ = std::move(dialog); }
    // Sends the report to the port (after the dialog, once per copy; with
    // `preview` set, after the preview window). Returns false when the dialog
    // or the preview was cancelled: nothing is printed then.
    bool close(PrinterPort& port);

private:
    struct Cell {
        QChar ch = u' ';
        int style = 0;
        bool written = false;
    };
    using Line = std::vector<Cell>;
    using Page = std::map<int, Line>;  // by line number

    void put(int line, int column, const QString& text, int style);
    QByteArray renderLine(const Line& line, int& printerStyle) const;
    int effectiveStyle(int style) const;
    const PrinterCommands& commands() const;

    TextReportSettings settings_;
    std::vector<Page> pages_;
    std::function<bool(TextPrintChoice&)> printDialog_;
};
