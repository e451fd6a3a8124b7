#pragma once

// Lets forms with key preview see key presses before their controls
// (installed once, on the application).
void installKeyPreview();
