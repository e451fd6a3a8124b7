/*
 * Gathers the control names that the extra rights and the main menu refer to, grouped by screen,
 * then creates each registered screen and looks for them among its children. Rights come first,
 * then the menu's groups, walked through their submenus. Each name carries its own case rule from
 * the gathering to the lookup.
 */
#include "app/testing/namedcontrols.h"

#include "app/extrarights.h"
#include "app/menucatalog.h"
#include "app/menuopen.h"
#include "platform/ui/screens.h"

#include <QMap>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct NamedControl {
    QString name;
    // Rights find their controls in any case; the menu's preparations exactly.
    Qt::CaseSensitivity sensitivity;
};

struct ScreenControls {
    QString className;  // as first named
    QList<NamedControl> controls;
};

// By lower-case class name: screens match in any case.
using ControlsByScreen = QMap<QString, ScreenControls>;

// The first spelling of the class name is kept for creating and reporting the screen: after
// "Tfrmcaixa", a "TFrmCaixa" adds to the same group. Controls are not compared with those already
// there, so a name given twice is looked for twice.
void add(ControlsByScreen& named, const QString& className, const NamedControl& control) {
    ScreenControls& screen = named[className.toLower()];
    if (screen.className.isEmpty()) screen.className = className;
    screen.controls.append(control);
}

void addMenuEntries(const QList<MenuEntry>& entries, ControlsByScreen& named) {
    for (const MenuEntry& entry : entries) {
        if (entry.command == MenuCommand::Separator) continue;
        // A submenu's own name is not collected, only what lies under it.
        if (entry.command == MenuCommand::Submenu) {
            addMenuEntries(entry.children, named);
            continue;
        }
        // Each entry is a right on the main window by its component name.
        add(named, u"Tfrmmenu"_s, {entry.name, Qt::CaseInsensitive});
        for (const QString& screen : entry.screens)
            for (const QString& control : preparedControls(entry.preparation, screen))
                add(named, screen, {control, Qt::CaseSensitive});
    }
}

ControlsByScreen namedControls() {
    ControlsByScreen named;
    for (const ExtraRight& right : extraRights())
        for (const UCControlName& control : right.holdsOn)
            add(named, u'T' + control.formName, {control.componentName, Qt::CaseInsensitive});
    for (const MenuGroup& group : menuPrincipal()) addMenuEntries(group.entries, named);
    return named;
}

// Looks at children of any depth, so a control inside a panel counts. The names are compared here
// because a search by name in `findChildren` would match only the exact case.
bool hasChild(const QObject& parent, const NamedControl& control) {
    const QList<QObject*> children = parent.findChildren<QObject*>();
    return std::any_of(children.cbegin(), children.cend(), [&control](const QObject* child) {
        return child->objectName().compare(control.name, control.sensitivity) == 0;
    });
}

}  // namespace

QStringList missingNamedControls() {
    QStringList missing;
    for (const ScreenControls& screen : namedControls()) {
        if (!isScreenRegistered(screen.className)) continue;
        const std::unique_ptr<Form> form(createScreen(screen.className));
        for (const NamedControl& control : screen.controls)
            if (!hasChild(*form, control)) missing << screen.className + u'.' + control.name;
    }
    return missing;
}
