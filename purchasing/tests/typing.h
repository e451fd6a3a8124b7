#pragma once
// What a person does on a purchasing screen, sent as keyboard and mouse
// events: clicking into a box, typing over what it shows, leaving it with
// Tab, pressing a key, clicking a button or an item of a lookup's list.

#include <QString>

class QAbstractButton;
class QComboBox;
class QWidget;

namespace typing {

// Clicks into `box`, its window made active first.
void focus(QWidget* box);
// Clicks into `box`, types `text` over what it shows and leaves it with Tab.
void fill(QWidget* box, const QString& text);
// Sends `key` to the control that has the focus.
void press(int key);
// A left click in the middle of the button.
void click(QAbstractButton* button);
// Clicks into the lookup, types the start of an item's text to choose it and
// leaves with Tab; false when no item starts so.
bool choose(QComboBox* lookup, const QString& text);

}  // namespace typing
