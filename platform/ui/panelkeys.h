#pragma once
// Panels that lie over a screen and are worked in as a modal window is: while
// one of them shows, the Alt keys of the screen's buttons press only the
// buttons inside the panel the operator works in (the last of `panels`
// showing); the buttons behind it, which the panel covers, are out of reach.
// Keys the screen itself takes (F keys, Esc) are its own to give.

#include <initializer_list>

class QWidget;

void keepButtonKeysInPanels(QWidget* screen, std::initializer_list<QWidget*> panels);
