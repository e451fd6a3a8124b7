#pragma once
// A line edit made to edit one field the way the field presents itself: its
// edit mask, its case as the operator types, its size, numbers aligned right,
// and a "." typed into a decimal number taken as the decimal comma.

#include <QString>

class Field;
class QLineEdit;

// Sets the edit up for the field; nullptr makes it a plain edit again.
void presentField(QLineEdit& edit, const Field* field);

// What the edit shows while the operator types the field's value.
QString editorText(const Field& field);

// What the field takes of the edit's text: the typed part of a masked text;
// for a date, the date typed in any of the date boxes' shapes ("16012027").
QString typedText(const QLineEdit& edit, const Field& field);

bool isNumberField(const Field& field);
