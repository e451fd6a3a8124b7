#pragma once
// Edits whose text is selected when the focus comes to them, however it
// comes (the screen's own move, a window closing, Tab), so that what is
// typed next replaces it: a quantity typed into a box that still shows the
// last one would otherwise join it ("2" becoming "22"). A mouse click places
// the cursor as usual.

class QLineEdit;

void selectTextOnEntry(QLineEdit* edit);
