#pragma once
// The program's start: window icon, title, splash form, the data module's
// start-up, and the main window when the start flag allows it.

#include <QString>
#include <memory>

class Form;

// Runs the start in the running application. A failure of the data module's
// start-up is shown once and written to the error log, and the start goes on.
// Answers the main window (Tfrmmenu from the screen registry), shown
// maximised, or nothing when the program must end.
std::unique_ptr<Form> startProgram(const QString& programFolder);
