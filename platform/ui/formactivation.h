#pragma once

class Form;

// Which form of the program is the active one. FormActivate runs each time a
// form becomes the active form again: when it is shown, when the operator
// switches back to it, and when a modal form it opened closes. System dialogs
// (message boxes, prompts, choosers) leave the active form as it was.
namespace formactivation {

Form* activeForm();

// A change made by the program itself: a form shown, a modal form closed.
void setActive(Form* form);

// Changes reported by the window system. Ignored while a system dialog is up,
// while the program as a whole loses the focus, and for forms under a running
// modal form.
void windowActivated(Form* form);
void windowDeactivated(Form* form);

void modalStarted(Form* form);
void modalEnded(Form* form);

}  // namespace formactivation

// While alive (around a system dialog), window activation changes run no
// activation handler.
class ActivationFreeze {
public:
    ActivationFreeze();
    ~ActivationFreeze();
    ActivationFreeze(const ActivationFreeze&) = delete;
    ActivationFreeze& operator=(const ActivationFreeze&) = delete;
};
