#pragma once
// The printer families a text report can be set for, and the command sets of
// those that take bytes: Epson and Rima dot-matrix printers speak ESC/P, HP
// printers PCL, and receipt printers ("bobina") ESC/POS. Each turns the
// report's page set-up and style bits (textstyle.h) into bytes. Graphic
// printers take drawn pages instead (textpages.h).

#include <QByteArray>
#include <QString>
#include <optional>

enum class TextPrinterKind { Epson, Rima, Hp, Bobina, Grafico };
enum class TextOrientation { Portrait, Landscape };

// The family a printer or model name belongs to, by the words it contains in
// any case, the first row that matches winning:
//   GRAFICO, HP, DESKJET, LASERJET, INKJET, STYLUS, EPL, USB   graphic
//   EPSON, GENERICO, LX-300, LX-810, FX-2170, FX-1170, LQ-1170, LQ-2170, OKIDATA   Epson
//   RIMA, EMILIA   Rima
//   PCL   HP
//   DARUMA, SIGTRON, SWEDA, BEMATECH   receipt printer
// Nothing for a name of no family.
std::optional<TextPrinterKind> textPrinterKindNamed(const QString& name);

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

// Throws std::logic_error for the graphic family, which takes no bytes.
const PrinterCommands& printerCommands(TextPrinterKind kind);
