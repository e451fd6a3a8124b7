/*
 * Keeps a table of screen factories by name and opens screens from it. Both ways of opening check
 * the name, ask the gate, build the form and let the caller set it up before it shows.
 * openScreen() then waits and frees the form, while openScreenModeless() hands it back still open.
 * The table and the gate are shared by the whole program.
 */
#include "platform/ui/screens.h"

#include "platform/ui/centring.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/formactivation.h"
#include "platform/ui/mdishell.h"
#include "platform/ui/reportform.h"

#include <QHash>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Built on first use, so static initialisers elsewhere may register screens in any order.
QHash<QString, ScreenFactory>& registry() {
    static QHash<QString, ScreenFactory> screens;
    return screens;
}

QString keyOf(const QString& className) { return className.toLower(); }

const ScreenGate*& gateInForce() {
    static const ScreenGate* gate = nullptr;
    return gate;
}

// False, after telling the operator, when the gate refuses the screen.
bool passesGate(const QString& className) {
    const ScreenGate* gate = gateInForce();
    if (!gate || gate->allows(className)) return true;
    gate->refuse(className);
    return false;
}

}  // namespace

void registerScreen(const QString& className, ScreenFactory factory) {
    // Names differing only in case share a key, and a later registration replaces the earlier.
    registry().insert(keyOf(className), std::move(factory));
}

void unregisterScreen(const QString& className) { registry().remove(keyOf(className)); }

bool isScreenRegistered(const QString& className) { return registry().contains(keyOf(className)); }

QHash<QString, ScreenFactory> registeredScreens() { return registry(); }

Form* createScreen(const QString& className) {
    const auto found = registry().constFind(keyOf(className));
    return found == registry().constEnd() ? nullptr : (*found)();
}

// The gate is not owned: it must outlive its use here, or be replaced with null first.
void setScreenGate(const ScreenGate* gate) { gateInForce() = gate; }

const ScreenGate* screenGate() { return gateInForce(); }

// Asks silently, whereas screenMayOpen() also has the gate tell the operator.
bool screenAllowed(const QString& className) {
    const ScreenGate* gate = gateInForce();
    return !gate || gate->allows(className);
}

bool screenMayOpen(const QString& className) { return passesGate(className); }

bool mayOfferRegistration(const QString& className, const QString& notFound) {
    if (screenAllowed(className)) return true;
    dialogs().warning(notFound, u"Atenção"_s);
    return false;
}

std::optional<int> openScreen(const QString& className, Form* caller, const ScreenSetUp& setUp) {
    if (!isScreenRegistered(className)) return std::nullopt;
    // A refused screen counts as cancelled; nullopt is kept for a screen that is unknown or not
    // built.
    if (!passesGate(className)) return mrCancel;
    std::unique_ptr<Form> form(createScreen(className));
    if (!form) return std::nullopt;
    if (setUp) setUp(*form);
    if (auto* report = qobject_cast<ReportForm*>(form.get())) {
        // Set up first, since the report may depend on it; the form is freed on return.
        report->putOut();
        return mrCancel;
    }
    return form->showModal(caller);
}

Form* openScreenModeless(const QString& className, const ScreenSetUp& setUp, QWidget* owner) {
    // Null covers both an unknown and a refused screen; only the refusal is told to the operator.
    if (!isScreenRegistered(className) || !passesGate(className)) return nullptr;
    Form* form = createScreen(className);
    if (!form) return nullptr;
    if (setUp) setUp(*form);
    form->setReleaseOnClose(true);
    // A modal window blocks the main window and its MDI area, so a form opened from one becomes
    // its child window instead.
    if (owner && owner->window()->isModal()) {
        form->setParent(owner->window(), Qt::Window);
        showScreen(*form);
    } else if (MdiShell* shell = MdiShell::current()) shell->openChild(form);
    else showScreen(*form);
    return form;
}

void showScreen(Form& form) {
    // A screen already visible keeps its place; only a hidden one is centred, before it shows.
    if (form.isVisible()) form.raise();
    else centreWindow(form, MdiShell::current());
    form.show();
    form.activateWindow();
    formactivation::setActive(&form);
}
