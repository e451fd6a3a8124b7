#include "platform/textprint/textreport.h"

#include "platform/device/printerport.h"
#include "platform/text/windows1252.h"
#include "platform/textprint/textpreview.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textstyle.h"

#include <stdexcept>

namespace {

// The lowest pitch bit wins when a caller sets more than one.
int singlePitch(int style) {
    const int pitch = style & TextStyle::PitchMask;
    return pitch & -pitch;
}

}  // namespace

const PrinterCommands& TextReport::commands() const { return printerCommands(settings_.printerKind); }

TextReport::TextReport(TextReportSettings settings) : settings_(settings), pages_(1) {
    if (settings_.pageLines < 1 || settings_.columns < 1) throw std::invalid_argument("Tamanho de página inválido.");
}

int TextReport::effectiveStyle(int style) const {
    const int base = style == TextStyle::Default ? settings_.defaultStyle : style;
    int pitch = singlePitch(base);
    if (pitch == 0) pitch = singlePitch(settings_.defaultStyle);
    if (pitch == 0) pitch = TextStyle::Cpi10;
    return (base & TextStyle::FaceMask) | pitch;
}

void TextReport::put(int line, int column, const QString& text, int style) {
    if (line < 1 || column < 1) return;  // off the page to the top or left: nothing to place
    Line& cells = pages_.back()[line];
    const int effective = effectiveStyle(style);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const size_t at = size_t(column - 1 + i);
        if (cells.size() <= at) cells.resize(at + 1);
        cells[at] = {text[i], effective, true};
    }
}

void TextReport::print(int line, int column, const QString& text, int style) { put(line, column, text, style); }

void TextReport::printCentered(int line, int column, const QString& text, int style) {
    put(line, std::max(1, column - int(text.size()) / 2), text, style);
}

void TextReport::printNumber(int line, int column, const QString& mask, Currency value, int style) {
    const QString text = formatFloat(mask, value);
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

void TextReport::newPage() { pages_.emplace_back(); }

QByteArray TextReport::renderLine(const Line& line, int& printerStyle) const {
    size_t end = line.size();
    while (end > 0 && !line[end - 1].written) --end;
    QString run;
    QByteArray out;
    int runStyle = printerStyle;
    auto flush = [&] {
        out += commands().styleChange(printerStyle, runStyle) + toWindows1252(run);
        printerStyle = runStyle;
        run.clear();
    };
    const int blankStyle = effectiveStyle(TextStyle::Default);
    for (size_t i = 0; i < end; ++i) {
        const int style = line[i].written ? line[i].style : blankStyle;
        if (style != runStyle && !run.isEmpty()) flush();
        runStyle = style;
        run += line[i].ch;
    }
    if (!run.isEmpty()) flush();
    return out;
}

QByteArray TextReport::printerBytes() const {
    const PrinterCommands& printer = commands();
    const int startStyle = effectiveStyle(TextStyle::Default);
    QByteArray out = printer.start({settings_.pageLines, settings_.linesPerInch, settings_.orientation});
    out += printer.styleChange(0, startStyle);
    int printerStyle = startStyle;
    for (const Page& page : pages_) {
        int lineNumber = 1;
        for (const auto& [number, cells] : page) {
            for (; lineNumber < number; ++lineNumber) out += "\r\n";
            out += renderLine(cells, printerStyle);
        }
        // Faces are switched off before the feed so nothing stays underlined.
        out += printer.styleChange(printerStyle, printerStyle & TextStyle::PitchMask);
        printerStyle &= TextStyle::PitchMask;
        out += printer.pageEnd();
    }
    return out + printer.finish();
}

QStringList TextReport::previewPages() const {
    QStringList pages;
    for (const Page& page : pages_) {
        QStringList lines;
        for (const auto& [number, cells] : page) {
            while (lines.size() < number - 1) lines << QString();
            QString text;
            for (const Cell& cell : cells) text += cell.ch;
            lines << text;
        }
        pages << lines.join(u'\n');
    }
    return pages;
}

bool TextReport::close(PrinterPort& port) {
    if (settings_.preview) {
        TextPreview preview(previewPages());
        if (preview.showModal() != mrOk) return false;
    }
    TextPrintChoice choice{port.portName(), 1};
    if (printDialog_ && !printDialog_(choice)) return false;
    port.setPortName(choice.portName);
    const QByteArray bytes = printerBytes();
    port.open();
    for (int copy = 0; copy < std::max(1, choice.copies); ++copy) port.send(bytes);
    port.close();
    return true;
}
