#pragma once
// The command sets of the printer families a text report can be set for:
// Epson and Rima dot-matrix printers speak ESC/P, HP printers PCL, and
// receipt printers ("bobina") ESC/POS. Each turns the report's page set-up
// and style bits (textstyle.h) into bytes.

#include <QByteArray>
#include <QString>
#include <optional>

enum class TextPrinterKind { Epson, Rima, Hp, Bobina };
enum class TextOrientation { Portrait, Landscape };

// The family a printer model name belongs to ("EPSON LX-300", "hp", "Bobina"),
// by its first word, case-insensitive; nothing for a name of no family.
std::optional<TextPrinterKind> textPrinterKindNamed(const QString& model);

struct TextPageSetup {
    int pageLines = 66;
    int linesPerInch = 6;
    TextOrientation orientation = TextOrientation::Portrait;
};

class PrinterCommands {
public:
    virtual ~PrinterCommands() = default;
    // Resets the printer and sets up the page, with no style selected yet.
    virtual QByteArray start(const TextPageSetup& page) const = 0;
    // Only what differs between the two styles (each: faces plus one pitch).
    virtual QByteArray styleChange(int from, int to) const = 0;
    // Ends a page: the last line and the feed to the next page.
    virtual QByteArray pageEnd() const = 0;
    virtual QByteArray finish() const { return {}; }
};

const PrinterCommands& printerCommands(TextPrinterKind kind);
