#pragma once
// What an operator does on a screen: clicks into a box, types, leaves it with
// Tab or Enter, clicks a button or an item of a lookup's list. Every value
// reaches the form through its keyboard and mouse events, so the form's own
// handlers run as they do for a person.

#include <QString>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QWidget;

namespace op {

// Gives `box` the focus as a click into it does, showing first the tab page
// that holds it.
void focus(QWidget* box);
// Clicks into `box`, replaces what it shows with `text` key by key, and
// leaves it with Tab.
void fill(QWidget* box, const QString& text);
// The same, leaving with Enter, as a scanner ends its read.
void scan(QWidget* box, const QString& text);
// Clicks into `box` and types `text`, leaving the focus there.
void type(QWidget* box, const QString& text);
// Types `text` into the widget that has the focus, over what it selects.
void keys(const QString& text);
// Sends a key to the widget that has the focus (or to `to`).
void key(int key, QWidget* to = nullptr);
void tab();
void enter();
// A left click on the button; a missing one fails the test.
void click(QAbstractButton* button);
// The button of `form` captioned `caption` (without its "&"); null when none.
QAbstractButton* button(QWidget* form, const QString& caption);
// Clicks `button`, which opens a menu, and in it the entry captioned
// `caption`; false when the menu has none.
bool chooseFromMenu(QAbstractButton* button, const QString& caption);
// Clicks the option captioned `caption` (without its "&") among the
// buttons of `group`, a radio group; false when it has none.
bool choose(QWidget* group, const QString& caption);
// Opens the lookup's list and clicks the first item whose text starts with
// `text`; false when the list has none or the box does not show it then.
bool pick(QComboBox* lookup, const QString& text);

// Clicks the first row of the list that shows `text` in one of its cells;
// false when none does.
bool clickRow(QAbstractItemView* list, const QString& text);

}  // namespace op
