/*
 * Collects text in a grid of styled character cells, page by page, and turns it into printer
 * bytes, preview text or drawn pages. The placing methods write through put() on the last page,
 * newPage() opens the next one, and pageLines() groups the cells into the runs that the bytes and
 * the preview are built from. close() drives the output: the dialog first, then the writer if one
 * is set, then the preview and the printer, with a PDF file or a graphic printer branching off on
 * the way.
 */
#include "platform/textprint/textreport.h"

#include "platform/device/printerport.h"
#include "platform/report/pdfexport.h"
#include "platform/report/reportjob.h"
#include "platform/text/accents.h"
#include "platform/text/numberformat.h"
#include "platform/text/windows1252.h"
#include "platform/textprint/textpages.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textstyle.h"
#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The lowest pitch bit wins when a caller sets more than one.
int singlePitch(int style) {
    const int pitch = style & TextStyle::PitchMask;
    // Keeps the lowest set bit: 48 (Cpi10 and Cpi12) gives 16. No pitch at all gives 0, which
    // effectiveStyle() takes as "not set".
    return pitch & -pitch;
}

// What the operator answered in the print dialog.
void takePrinterChoice(const QPrinter& printer, TextPrintChoice& choice) {
    choice.copies = std::max(1, printer.copyCount());
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        choice.fileName = printer.outputFileName();
        return;
    }
    // A file name left from an earlier answer would make close() write a PDF instead of printing.
    choice.fileName.clear();
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        choice.printerName = printer.printerName();
}

}  // namespace

bool chooseTextPrint(TextPrintChoice& choice, const QString& caption) {
    QPrinter printer;
    printer.setPrinterName(choice.printerName);
    if (!dialogs().choosePrinter(printer, caption)) return false;
    takePrinterChoice(printer, choice);
    return true;
}

// The report starts with one empty page, so put() can rely on pages_.back().
TextReport::TextReport(TextReportSettings settings) : settings_(std::move(settings)), pages_(1) {
    if (settings_.pageLines < 1 || settings_.columns < 1) throw std::invalid_argument("Tamanho de página inválido.");
}

bool TextReport::selectPrinter(const QString& text) {
    for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters()) {
        if (!printer.printerName().contains(text, Qt::CaseInsensitive) &&
            !printer.description().contains(text, Qt::CaseInsensitive))
            continue;
        settings_.printerName = printer.printerName();
        // When the names map to no family, the printer kind set before stays.
        if (const auto kind = textPrinterKindNamed(printer.description() + u' ' + printer.printerName()))
            settings_.printerKind = *kind;
        return true;
    }
    return false;
}

int TextReport::effectiveStyle(int style) const {
    const int base = style == TextStyle::Default ? settings_.defaultStyle : style;
    int pitch = singlePitch(base);
    // Only the pitch is borrowed from the default, not its faces: with default 18 (italic, Cpi10),
    // a text of style 1 gets 17, bold at Cpi10 without italic.
    if (pitch == 0) pitch = singlePitch(settings_.defaultStyle);
    if (pitch == 0) pitch = TextStyle::Cpi10;
    return (base & TextStyle::FaceMask) | pitch;
}

void TextReport::put(int line, int column, const QString& text, int style) {
    if (line < 1 || column < 1) return;  // off the page to the top or left: nothing to place
    Line& cells = pages_.back()[line];
    const int effective = effectiveStyle(style);
    const QString placed = settings_.plainLetters ? foldAccents(text, AccentFolding::Decomposition) : text;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const size_t at = size_t(column - 1 + i);
        // Text at column 5 of a new line fills indexes 4 and up; indexes 0 to 3 are created as
        // unwritten blanks. Text placed over earlier text replaces it cell by cell, spaces
        // included.
        if (cells.size() <= at) cells.resize(at + 1);
        cells[at] = {placed[i].unicode(), std::uint8_t(effective), true};
    }
}

void TextReport::print(int line, int column, const QString& text, int style) { put(line, column, text, style); }

void TextReport::printCentered(int line, int column, const QString& text, int style) {
    // Five characters centred on column 40 start at 38 and end at 42. A text too wide for the left
    // side starts at column 1, since put() would drop it whole at a lower column.
    put(line, std::max(1, column - int(text.size()) / 2), text, style);
}

void TextReport::printNumber(int line, int column, const QString& mask, Currency value, int style) {
    const QString text = formatFloat(mask, value);
    // With a mask of 10 at column 20, a text of 6 starts at 24 and ends at 29, the field's last
    // column. A text longer than the mask grows to the left.
    const int start = column + int(mask.size()) - int(text.size());
    put(line, std::max(1, start), text, style);
}

void TextReport::rule(int line, int fromColumn, int toColumn, int style) {
    if (toColumn >= fromColumn) put(line, fromColumn, QString(toColumn - fromColumn + 1, u'-'), style);
}

void TextReport::frame(int topLine, int leftColumn, int bottomLine, int rightColumn, int style) {
    if (bottomLine <= topLine || rightColumn <= leftColumn) return;
    const QString edge = u'+' + QString(rightColumn - leftColumn - 1, u'-') + u'+';
    put(topLine, leftColumn, edge, style);
    put(bottomLine, leftColumn, edge, style);
    for (int line = topLine + 1; line < bottomLine; ++line) {
        put(line, leftColumn, QString(u'|'), style);
        put(line, rightColumn, QString(u'|'), style);
    }
}

void TextReport::newPage() {
    pages_.emplace_back();
    // The new page is already in place, so the finished one is second from the end: index 0 when
    // there are now two pages. The handler may throw to stop the writer.
    if (pageFinished_) pageFinished_(int(pages_.size()) - 2);
}

// Blanks never written take the default style.
std::vector<TextRun> TextReport::runsOf(const Line& line) const {
    std::vector<TextRun> runs;
    const int blankStyle = effectiveStyle(TextStyle::Default);
    for (const Cell& cell : line) {
        const int style = cell.written ? cell.style : blankStyle;
        // A typed space and an unwritten blank of the same style still go into separate runs, so
        // that `printed` holds for the whole run.
        if (runs.empty() || runs.back().style != style || runs.back().printed != cell.written)
            runs.push_back({{}, style, cell.written});
        runs.back().text += QChar(cell.ch);
    }
    return runs;
}

std::vector<TextLine> TextReport::pageLines(int page) const {
    std::vector<TextLine> lines;
    for (const auto& [number, cells] : pages_.at(size_t(page))) lines.push_back({number, runsOf(cells)});
    return lines;
}

QByteArray TextReport::printerBytes() const {
    const PrinterCommands& printer = printerCommands(settings_.printerKind);
    const int startStyle = effectiveStyle(TextStyle::Default);
    QByteArray out = printer.start({settings_.pageLines, settings_.linesPerInch, settings_.orientation});
    out += printer.styleChange(0, startStyle);
    int printerStyle = startStyle;
    for (int page = 0; page < pageCount(); ++page) {
        int lineNumber = 1;
        for (const TextLine& line : pageLines(page)) {
            for (; lineNumber < line.number; ++lineNumber) out += "\r\n";
            for (const TextRun& run : line.runs) {
                out += printer.styleChange(printerStyle, run.style) + toWindows1252(run.text);
                printerStyle = run.style;
            }
        }
        // Faces are switched off before the feed so nothing stays underlined.
        out += printer.styleChange(printerStyle, printerStyle & TextStyle::PitchMask);
        // The pitch carries over to the next page, whose first style change is worked out from it.
        printerStyle &= TextStyle::PitchMask;
        out += printer.pageEnd();
    }
    return out + printer.finish();
}

QString TextReport::previewPage(int page) const {
    // Entry n - 1 holds line n; skipped lines are filled with empty strings to keep that true.
    QStringList lines;
    for (const TextLine& line : pageLines(page)) {
        while (lines.size() < line.number - 1) lines << QString();
        QString text;
        for (const TextRun& run : line.runs) text += run.text;
        lines << text;
    }
    return lines.join(u'\n');
}

QStringList TextReport::previewPages() const {
    QStringList pages;
    for (int page = 0; page < pageCount(); ++page) pages << previewPage(page);
    return pages;
}

namespace {

// Thrown through the writer when its preview is closed.
struct PreviewClosed {};

}  // namespace

bool TextReport::writeWhilePreviewing(const std::function<void(TextReport&)>& writer) {
    TextPreview preview({});
    preview.setWindowModality(Qt::ApplicationModal);
    preview.setWriting(true);
    preview.show();
    struct Restore {
        std::function<void(int)>& handler;
        std::function<void(int)> kept;
        ~Restore() { handler = std::move(kept); }
    } restore{pageFinished_, pageFinished_};
    pageFinished_ = [this, &preview](int page) {
        preview.addPage(previewPage(page));
        // Lets the window draw and take clicks between pages, as the writer holds this thread. The
        // check below depends on it to notice a closed preview.
        QCoreApplication::processEvents();
        if (!preview.isVisible()) throw PreviewClosed{};
    };
    try {
        writer(*this);
    } catch (const PreviewClosed&) {
        return false;
    }
    // No newPage() follows the last page, so the handler never saw it.
    preview.addPage(previewPage(pageCount() - 1));
    preview.setWriting(false);
    // The same window goes on as the modal preview, never hidden meanwhile.
    return preview.showModal() == mrOk;
}

bool TextReport::close(PrinterPort& port) {
    TextPrintChoice choice;
    choice.portName = port.portName();
    choice.printerName = settings_.printerName;
    choice.printerKind = settings_.printerKind;
    if (printDialog_ && !printDialog_(choice)) return false;
    settings_.printerName = choice.printerName;
    settings_.printerKind = choice.printerKind;
    // Taken out so that it runs once: a second close() sends the pages already written. A
    // cancelled dialog returns before this and leaves the writer in place.
    const auto writer = std::exchange(writer_, nullptr);
    // "Print to file" answered the dialog's "Imprimir": the pages go into the
    // file at once, with no preview to print from again.
    if (!choice.fileName.isEmpty()) {
        if (writer) writer(*this);
        return writePdf(drawTextReport(*this), choice.fileName, {settings_.title, {}, {}});
    }
    // Only the byte printers stream. A graphic printer needs all its pages first, because
    // printDrawn() hands over the complete drawn report and leaves the preview to outputPages().
    const bool streamed = writer && settings_.preview && settings_.printerKind != TextPrinterKind::Grafico;
    if (writer && !streamed) writer(*this);
    if (settings_.printerKind == TextPrinterKind::Grafico) return printDrawn(choice.copies);
    if (streamed) {
        if (!writeWhilePreviewing(writer)) return false;
    } else if (settings_.preview) {
        TextPreview preview(previewPages());
        if (preview.showModal() != mrOk) return false;
    }
    if (settings_.printerName.isEmpty()) {
        port.setPortName(choice.portName);
        sendBytes(port, choice.copies);
        return true;
    }
    // The chosen printer gets a port of its own, so the caller's port keeps its name.
    PrinterPort queue(PortMap({{settings_.printerName, u"queue:"_s + settings_.printerName}}));
    queue.setPortName(settings_.printerName);
    sendBytes(queue, choice.copies);
    return true;
}

void TextReport::sendBytes(PrinterPort& port, int copies) const {
    const QByteArray bytes = printerBytes();
    port.open();
    // Each copy is the whole report, so copies come out one after another in page order.
    for (int copy = 0; copy < std::max(1, copies); ++copy) port.send(bytes);
    port.close();
}

bool TextReport::printDrawn(int copies) {
    PrintSettings print;
    print.printerName = settings_.printerName;
    print.documentName = settings_.title;
    print.copies = std::max(1, copies);
    print.showProgress = settings_.showProgress;
    print.preview = settings_.preview;
    return outputPages(drawTextReport(*this), print);
}
