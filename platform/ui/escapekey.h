#pragma once
// Esc on a form, when none of its controls took the key: a dialog's
// "Cancelar" or "Sair" is pressed, or the form closes.

class Form;
class QAbstractButton;

// Esc presses `button` (while it is shown and enabled).
void setCancelButton(Form& form, QAbstractButton* button);
// Esc closes the form.
void setCloseOnEscape(Form& form);
