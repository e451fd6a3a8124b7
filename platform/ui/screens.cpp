#include "platform/ui/screens.h"

#include "platform/ui/centring.h"
#include "platform/ui/formactivation.h"
#include "platform/ui/mdishell.h"
#include "platform/ui/reportform.h"

#include <QHash>

#include <memory>

namespace {

QHash<QString, ScreenFactory>& registry() {
    static QHash<QString, ScreenFactory> screens;
    return screens;
}

QString keyOf(const QString& className) { return className.toLower(); }

}  // namespace

void registerScreen(const QString& className, ScreenFactory factory) {
    registry().insert(keyOf(className), std::move(factory));
}

void unregisterScreen(const QString& className) { registry().remove(keyOf(className)); }

bool isScreenRegistered(const QString& className) { return registry().contains(keyOf(className)); }

QHash<QString, ScreenFactory> registeredScreens() { return registry(); }

Form* createScreen(const QString& className) {
    const auto found = registry().constFind(keyOf(className));
    return found == registry().constEnd() ? nullptr : (*found)();
}

std::optional<int> openScreen(const QString& className, Form* caller, const ScreenSetUp& setUp) {
    std::unique_ptr<Form> form(createScreen(className));
    if (!form) return std::nullopt;
    if (setUp) setUp(*form);
    if (auto* report = qobject_cast<ReportForm*>(form.get())) {
        report->putOut();
        return mrCancel;
    }
    return form->showModal(caller);
}

Form* openScreenModeless(const QString& className, const ScreenSetUp& setUp) {
    Form* form = createScreen(className);
    if (!form) return nullptr;
    if (setUp) setUp(*form);
    form->setReleaseOnClose(true);
    if (MdiShell* shell = MdiShell::current()) shell->openChild(form);
    else showScreen(*form);
    return form;
}

void showScreen(Form& form) {
    if (form.isVisible()) form.raise();
    else centreWindow(form, MdiShell::current());
    form.show();
    form.activateWindow();
    formactivation::setActive(&form);
}
