#pragma once
// Fields the stock report screens share: a date box that may be left empty,
// a code with its lookup button and the name it stands for, and the row of
// the buttons.

#include <QDate>

#include <initializer_list>
#include <optional>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

QDateEdit* stockDateEdit(QWidget* parent, const QString& name);
void clearDate(QDateEdit* box);
// Empty when the box was cleared: the operator is told and the box focused.
std::optional<QDate> typedDate(QDateEdit* box);

// The "..." button that opens a code's lookup; the mouse only, the keys stay in the code.
QPushButton* lookupButton(QWidget* parent, const QString& name);
// A code, the button of its lookup and the name it stands for, in a row.
QHBoxLayout* lookupRow(QLineEdit* code, QPushButton* lookup, QLabel* name);

// The buttons at the right of a row, in order.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);
