#pragma once
// Where a window opens: centred on the window it opens over, as the eye
// expects, and never remembered from one run to the next.

class QWidget;

// Centres a window that has not placed itself on `anchor`'s window (or on the
// screen when there is none shown), inside the screen's free area. Forms
// opened modally, screens of the main window and shown screens all open so.
void centreWindow(QWidget& window, const QWidget* anchor);
