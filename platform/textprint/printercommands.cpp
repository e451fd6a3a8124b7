/*
 * Builds the byte sequences of three printer command sets and picks one by printer family. A job
 * is start, then text with styleChange between runs, pageEnd after each page and finish at the
 * close. The command objects hold no state: the caller passes the style in force and the next one,
 * and only the difference is sent. A printer name is first turned into a family by
 * textPrinterKindNamed, and the family into a command set by printerCommands.
 */
#include "platform/textprint/printercommands.h"

#include "platform/textprint/textstyle.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Sends `on` or `off` when a face bit differs between two styles.
QByteArray faceChange(int from, int to, int bit, const QByteArray& on, const QByteArray& off) {
    // Only the one bit is compared, so changes of other faces or of the pitch send nothing here.
    if ((from & bit) == (to & bit)) return {};
    return (to & bit) ? on : off;
}

// In these classes the escape byte often stands in a literal of its own. A hex escape takes in
// every hex digit after it, so writing E, F, C or a digit straight after \x1b would make a
// different character.
class EscP : public PrinterCommands {
public:
    QByteArray start(const TextPageSetup& page) const override {
        QByteArray out("\x1b@");  // reset
        out += page.linesPerInch == 8 ? "\x1b"
                                        "0"
                                      : "\x1b"
                                        "2";  // 1/8" or 1/6" line spacing
        // The page length travels in a single byte, so it is held between 1 and 127.
        out += QByteArray(
                   "\x1b"
                   "C",
                   2) +
               char(std::clamp(page.pageLines, 1, 127));
        return out;
    }
    QByteArray styleChange(int from, int to) const override {
        QByteArray out;
        // After start no pitch is selected, so a first change from style 0 finds a difference and
        // sends the pitch.
        if ((from & TextStyle::PitchMask) != (to & TextStyle::PitchMask)) out += pitch(to & TextStyle::PitchMask);
        out += faceChange(from, to, TextStyle::Bold,
                          "\x1b"
                          "E",
                          "\x1b"
                          "F");
        out += faceChange(from, to, TextStyle::Italic,
                          "\x1b"
                          "4",
                          "\x1b"
                          "5");
        // The explicit length keeps the closing zero byte, which a plain C string would lose.
        out += faceChange(from, to, TextStyle::Underline, QByteArray("\x1b-\x01", 3), QByteArray("\x1b-\x00", 3));
        return out;
    }
    // The carriage return and line feed finish the last line before the form feed ejects the page.
    QByteArray pageEnd() const override { return "\r\n\x0c"; }

private:
    // Selects one pitch, cancelling the others.
    static QByteArray pitch(int pitch) {
        // Each sequence sets all three parts, the base pitch (P or M), condensed (0F on, 12 off)
        // and double width (W), so nothing is left over from the previous pitch. 5 cpi is 10 cpi
        // at double width, and 17 and 20 cpi are 10 and 12 cpi condensed.
        switch (pitch) {
        case TextStyle::Cpi5:
            return QByteArray("\x1bP\x12\x1bW\x01", 6);
        case TextStyle::Cpi12:
            return QByteArray("\x1bM\x12\x1bW\x00", 6);
        case TextStyle::Cpi17:
            return QByteArray("\x1bP\x0f\x1bW\x00", 6);
        case TextStyle::Cpi20:
            return QByteArray("\x1bM\x0f\x1bW\x00", 6);
        default:
            return QByteArray("\x1bP\x12\x1bW\x00", 6);
        }
    }
};

class Pcl : public PrinterCommands {
public:
    QByteArray start(const TextPageSetup& page) const override {
        QByteArray out(
            "\x1b"
            "E");  // reset
        // Orientation goes before line spacing and text length, because a change of orientation in
        // PCL resets them.
        out += page.orientation == TextOrientation::Landscape ? "\x1b&l1O" : "\x1b&l0O";
        // A spacing other than 8 is sent as 6, as the other command sets do.
        out += "\x1b&l" + QByteArray::number(page.linesPerInch == 8 ? 8 : 6) + "D";
        out += "\x1b&l" + QByteArray::number(std::max(page.pageLines, 1)) + "F";  // text length in lines
        out += "\x1b(s0P";  // fixed spacing
        return out;
    }
    QByteArray styleChange(int from, int to) const override {
        QByteArray out;
        // PCL takes the pitch as a number of characters per inch, so one command replaces the old
        // pitch and nothing has to be cancelled.
        if ((from & TextStyle::PitchMask) != (to & TextStyle::PitchMask))
            out += "\x1b(s" + pitch(to & TextStyle::PitchMask) + "H";
        out += faceChange(from, to, TextStyle::Bold, "\x1b(s3B", "\x1b(s0B");
        out += faceChange(from, to, TextStyle::Italic, "\x1b(s1S", "\x1b(s0S");
        out += faceChange(from, to, TextStyle::Underline, "\x1b&d0D", "\x1b&d@");
        return out;
    }
    QByteArray pageEnd() const override { return "\r\n\x0c"; }
    QByteArray finish() const override {
        return "\x1b"
               "E";
    }  // the next job starts from a reset printer

private:
    static QByteArray pitch(int pitch) {
        // 17 cpi is sent as 16.67, and a pitch not listed becomes 10.
        switch (pitch) {
        case TextStyle::Cpi5:
            return "5";
        case TextStyle::Cpi12:
            return "12";
        case TextStyle::Cpi17:
            return "16.67";
        case TextStyle::Cpi20:
            return "20";
        default:
            return "10";
        }
    }
};

// Receipt printers have no pitches: 5 cpi is double width, 17 and 20 cpi the
// small font; no italic, and paper that runs on, so a page ends in a blank line.
class EscPos : public PrinterCommands {
public:
    // Page length and orientation are not used, as a roll has neither.
    QByteArray start(const TextPageSetup& page) const override {
        QByteArray out("\x1b@");
        out += page.linesPerInch == 8 ? QByteArray(
                                            "\x1b"
                                            "3\x16",
                                            3)
                                      : QByteArray(
                                            "\x1b"
                                            "2");
        return out;
    }
    QByteArray styleChange(int from, int to) const override {
        QByteArray out;
        // Compares the resulting font, not the pitch bits, so going from 17 to 20 cpi sends
        // nothing. Width is tested separately: from 17 to 5 cpi both commands are sent.
        if (font(from) != font(to)) out += QByteArray("\x1bM", 2) + char(font(to));
        if (width(from) != width(to)) out += QByteArray("\x1d!", 2) + char(width(to));
        out += faceChange(from, to, TextStyle::Bold,
                          QByteArray("\x1b"
                                     "E\x01",
                                     3),
                          QByteArray("\x1b"
                                     "E\x00",
                                     3));
        out += faceChange(from, to, TextStyle::Underline, QByteArray("\x1b-\x01", 3), QByteArray("\x1b-\x00", 3));
        return out;
    }
    QByteArray pageEnd() const override { return "\r\n\r\n"; }

private:
    static int font(int style) { return (style & (TextStyle::Cpi17 | TextStyle::Cpi20)) ? 1 : 0; }
    // Double width sits in the high half of the size byte; 0 restores normal size.
    static int width(int style) { return (style & TextStyle::Cpi5) ? 0x10 : 0; }
};

}  // namespace

// Matches parts of words too, since it looks for each word anywhere in the name.
std::optional<TextPrinterKind> textPrinterKindNamed(const QString& name) {
    struct Family {
        TextPrinterKind kind;
        QStringList words;
    };
    // The order of the rows decides names with words of several families: "EPSON LX-300 USB" is
    // graphic because of USB, and "HP PCL" is graphic because HP comes before PCL.
    static const Family families[] = {
        {TextPrinterKind::Grafico,
         {u"GRAFICO"_s, u"HP"_s, u"DESKJET"_s, u"LASERJET"_s, u"INKJET"_s, u"STYLUS"_s, u"EPL"_s, u"USB"_s}},
        {TextPrinterKind::Epson,
         {u"EPSON"_s, u"GENERICO"_s, u"LX-300"_s, u"LX-810"_s, u"FX-2170"_s, u"FX-1170"_s, u"LQ-1170"_s, u"LQ-2170"_s,
          u"OKIDATA"_s}},
        {TextPrinterKind::Rima, {u"RIMA"_s, u"EMILIA"_s}},
        {TextPrinterKind::Hp, {u"PCL"_s}},
        {TextPrinterKind::Bobina, {u"DARUMA"_s, u"SIGTRON"_s, u"SWEDA"_s, u"BEMATECH"_s}},
    };
    for (const Family& family : families)
        for (const QString& word : family.words)
            if (name.contains(word, Qt::CaseInsensitive)) return family.kind;
    return std::nullopt;
}

// The three objects are created at the first call and last until the program ends, so callers may
// keep the reference.
const PrinterCommands& printerCommands(TextPrinterKind kind) {
    static const EscP escP;
    static const Pcl pcl;
    static const EscPos escPos;
    switch (kind) {
    case TextPrinterKind::Hp:
        return pcl;
    case TextPrinterKind::Bobina:
        return escPos;
    case TextPrinterKind::Epson:
    case TextPrinterKind::Rima:
        // Both dot-matrix families leave the switch and share ESC/P.
        break;
    case TextPrinterKind::Grafico:
        throw std::logic_error("A graphic printer takes drawn pages, not printer bytes.");
    }
    return escP;
}
