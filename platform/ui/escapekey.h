#pragma once
// Esc on a form, when none of its controls took the key: a dialog's
// "Cancelar" or "Sair" is pressed, or the form closes.

class Form;
class QAbstractButton;
class QWidget;

// Esc presses `button` (while it is shown and enabled).
void setCancelButton(Form& form, QAbstractButton* button);
// Esc closes the form.
void setCloseOnEscape(Form& form);
// Esc that neither the form nor its controls took, once it reaches `holder`
// (the window of the main window's MDI area holding the form), closes the
// form: every screen there closes so, whatever keys of its own it has.
void setCloseOnEscape(Form& form, QWidget& holder);
