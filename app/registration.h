#pragma once

// The application shell's part of the program: its screens (the main window,
// the about box, the report e-mail) in the screen registry.
void registerApp();
