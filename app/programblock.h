#pragma once
// The program's start: window icon, title, splash form, the data module's
// start-up, and the main window when the start flag allows it.

#include <QString>
#include <memory>

class Form;

// Runs the start in the running application. A database that cannot be
// opened (or none named) is told once, in the operator's words, and written
// to the error log, and the program ends. Answers the main window (Tfrmmenu
// from the screen registry), not shown yet: it shows after the login. Nothing
// when the program must end.
std::unique_ptr<Form> startProgram(const QString& programFolder);

// The login of the start, then the main window, maximised: nothing of the
// shop shows before a login, and the agenda its first show opens is the
// logged-in user's. False when the operator gave up the login.
bool logInAndShowMainWindow(Form& menu);
