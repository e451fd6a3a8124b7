/*
 * Maps the theme setting to a skin and installs the matching Qt style, keeping the platform's own
 * style name so that the plain skin can return after another.
 */
#include "app/skin.h"

#include "platform/ui/panelcachestyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

namespace {

// The style the platform gave the application before any skin replaced it.
QString platformStyle() {
    // Captured on the first call only, which therefore has to come before any setStyle.
    static const QString name = QApplication::style()->name();
    return name;
}

QString windows10Style() {
    const QStringList available = QStyleFactory::keys();
    // The first style this Qt installation offers wins, so the order is the preference.
    for (const char* name : {"windows11", "windowsvista", "Windows"})
        if (available.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) return QString::fromLatin1(name);
    return u"Fusion"_s;
}

}  // namespace

Skin skinForTheme(const QString& tema) {
    if (tema == u"N") return Skin::Plain;
    if (tema == u"10") return Skin::Windows10;
    return Skin::Designed;
}

void applySkin(Skin skin) {
    // Fetched for every skin, even those that ignore it, so that the first call records the name
    // before the style is replaced.
    const QString plain = platformStyle();
    switch (skin) {
    case Skin::Plain:
        QApplication::setStyle(plain);
        break;
    case Skin::Windows10:
        QApplication::setStyle(windows10Style());
        break;
    case Skin::Designed:
        QApplication::setStyle(new PanelCacheStyle(QStyleFactory::create(u"Fusion"_s)));
        break;
    }
}
