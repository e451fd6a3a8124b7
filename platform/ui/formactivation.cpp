/*
 * Keeps one program-wide record of the active form, the running modal forms and the open freezes.
 * Window events pass through the freeze and modal checks before they change it, while setActive()
 * skips them.
 */
#include "platform/ui/formactivation.h"

#include "platform/ui/form.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

struct ActivationState {
    QPointer<Form> active;
    std::vector<QPointer<Form>> modals;  // innermost last
    // A count, not a flag, so that freezes can nest.
    int freezes = 0;
};

ActivationState& state() {
    static ActivationState s;
    return s;
}

bool blockedByModal(Form* form) {
    auto& modals = state().modals;
    // Forms destroyed while still listed leave null pointers, which would otherwise block every
    // other form.
    std::erase_if(modals, [](const QPointer<Form>& f) { return f.isNull(); });
    return !modals.empty() && modals.back() != form;
}

}  // namespace

namespace formactivation {

Form* activeForm() { return state().active; }

void setActive(Form* form) {
    if (state().active == form) return;
    // Recorded before the handler runs, so FormActivate() already finds this form active.
    state().active = form;
    if (form) form->FormActivate();
}

void windowActivated(Form* form) {
    if (state().freezes > 0 || blockedByModal(form)) return;
    setActive(form);
}

void windowDeactivated(Form* form) {
    // Losing the focus to another program is not a change of active form.
    if (state().freezes > 0 || !QApplication::activeWindow()) return;
    if (state().active == form) state().active = nullptr;
}

void modalStarted(Form* form) { state().modals.emplace_back(form); }

void modalEnded(Form* form) {
    auto& modals = state().modals;
    modals.erase(std::remove(modals.begin(), modals.end(), form), modals.end());
}

}  // namespace formactivation

ActivationFreeze::ActivationFreeze() { ++state().freezes; }
ActivationFreeze::~ActivationFreeze() { --state().freezes; }
