/*
 * Converts a mark's colour to its stored text and back, and tells dark marks from light. One name
 * table serves both directions, so a listed colour returns unchanged; any other colour travels as
 * hexadecimal digits. The window colour is looked up afresh on each reading, so it follows the
 * current palette.
 */
#include "service/ordercolor.h"

#include "platform/ui/bgrcolor.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct NamedColor {
    const char* name;
    QRgb rgb;
};

constexpr std::array standardColors{
    NamedColor{"clBlack", 0x000000}, NamedColor{"clMaroon", 0x800000},  NamedColor{"clGreen", 0x008000},
    NamedColor{"clOlive", 0x808000}, NamedColor{"clNavy", 0x000080},    NamedColor{"clPurple", 0x800080},
    NamedColor{"clTeal", 0x008080},  NamedColor{"clGray", 0x808080},    NamedColor{"clSilver", 0xC0C0C0},
    NamedColor{"clRed", 0xFF0000},   NamedColor{"clLime", 0x00FF00},    NamedColor{"clYellow", 0xFFFF00},
    NamedColor{"clBlue", 0x0000FF},  NamedColor{"clFuchsia", 0xFF00FF}, NamedColor{"clAqua", 0x00FFFF},
    NamedColor{"clWhite", 0xFFFFFF},
};

// Without a GUI application there is no palette to ask, so white is used.
QColor windowColor() { return qGuiApp ? QGuiApplication::palette().color(QPalette::Base) : QColor(Qt::white); }

}  // namespace

QString colorToText(const QColor& color) {
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (const NamedColor& named : standardColors)
        if (named.rgb == rgb) return QLatin1String(named.name);
    // Blue comes first and red last: red 255, green 128, blue 0 becomes "$000080FF".
    return QString::asprintf("$00%02X%02X%02X", color.blue(), color.green(), color.red());
}

QColor colorFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(WindowColorText, Qt::CaseInsensitive) == 0) return windowColor();
    for (const NamedColor& named : standardColors)
        if (trimmed.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) return QColor(named.rgb);
    // Only "$" with exactly eight digits goes on; the rest gives an invalid colour, which
    // colourMarkPaint treats as unmarked.
    if (trimmed.size() != 9 || !trimmed.startsWith(u'$')) return {};
    bool ok = false;
    const uint value = trimmed.mid(1).toUInt(&ok, 16);
    if (!ok) return {};
    return colorFromBgr(value);
}

bool isDarkMark(const QColor& color) {
    for (const char* name :
         {"clBlack", "clMaroon", "clRed", "clGreen", "clOlive", "clNavy", "clPurple", "clGray", "clBlue"})
        if (colorFromText(QLatin1String(name)) == color) return true;
    return false;
}
